// Keys and input events. An FKey is a named key, button or axis of the keyboard, the mouse or a
// gamepad; EKeys holds the ones the engine knows. Keys compare by name (ignoring case), so a key
// read from a content file ("SpaceBar", "Gamepad_LeftX") is the same key as the constant.
#pragma once

#include "Core/Name.h"
#include "Object/Property.h"

enum EInputEvent : uint8
{
    IE_Pressed,
    IE_Released,
    IE_Repeat,
    IE_DoubleClick,
    IE_Axis,
    IE_MAX,
};

struct FKey
{
    FKey() = default;
    explicit FKey(FName InName) : KeyName(InName) {}
    explicit FKey(const char* InName) : KeyName(InName) {}

    FName GetFName() const { return KeyName; }
    FString ToString() const { return KeyName.ToString(); }
    // Known to the engine (one of EKeys).
    bool IsValid() const;
    bool IsGamepadKey() const;
    bool IsMouseButton() const;
    // An analog axis (mouse movement, sticks, triggers' analog value) rather than a button.
    bool IsAxis1D() const;
    bool IsAxis2D() const;
    // A relative axis (mouse movement, the wheel): its value is the sum of this frame's deltas and
    // goes back to zero after each frame. Other axes hold their last value.
    bool IsMouseAxis() const;
    // One of the Shift, Ctrl, Alt and Cmd keys that chords test.
    bool IsModifierKey() const;
    bool operator==(const FKey& Other) const { return KeyName == Other.KeyName; }
    bool operator!=(const FKey& Other) const { return !(*this == Other); }

private:
    FName KeyName;
};

struct FKeyHash
{
    size_t operator()(const FKey& Key) const;
};

struct EKeys
{
    // Mouse
    static const FKey MouseX, MouseY, Mouse2D, MouseScrollUp, MouseScrollDown, MouseWheelAxis;
    static const FKey LeftMouseButton, RightMouseButton, MiddleMouseButton, ThumbMouseButton, ThumbMouseButton2;
    // Keyboard
    static const FKey BackSpace, Tab, Enter, Pause, CapsLock, Escape, SpaceBar, PageUp, PageDown, End, Home;
    static const FKey Left, Up, Right, Down, Insert, Delete;
    static const FKey Zero, One, Two, Three, Four, Five, Six, Seven, Eight, Nine;
    static const FKey A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z;
    static const FKey NumPadZero, NumPadOne, NumPadTwo, NumPadThree, NumPadFour, NumPadFive, NumPadSix, NumPadSeven, NumPadEight, NumPadNine;
    static const FKey Multiply, Add, Subtract, Decimal, Divide;
    static const FKey F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12;
    static const FKey NumLock, ScrollLock, LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt, LeftCommand, RightCommand;
    static const FKey Semicolon, Equals, Comma, Underscore, Hyphen, Period, Slash, Tilde, LeftBracket, Backslash, RightBracket, Apostrophe;
    // Gamepad
    static const FKey Gamepad_Left2D, Gamepad_LeftX, Gamepad_LeftY, Gamepad_Right2D, Gamepad_RightX, Gamepad_RightY;
    static const FKey Gamepad_LeftTriggerAxis, Gamepad_RightTriggerAxis;
    static const FKey Gamepad_LeftThumbstick, Gamepad_RightThumbstick, Gamepad_Special_Left, Gamepad_Special_Right;
    static const FKey Gamepad_FaceButton_Bottom, Gamepad_FaceButton_Right, Gamepad_FaceButton_Left, Gamepad_FaceButton_Top;
    static const FKey Gamepad_LeftShoulder, Gamepad_RightShoulder, Gamepad_LeftTrigger, Gamepad_RightTrigger;
    static const FKey Gamepad_DPad_Up, Gamepad_DPad_Down, Gamepad_DPad_Right, Gamepad_DPad_Left;
    static const FKey Invalid;

    // Every known key, in declaration order.
    static const std::vector<FKey>& GetAllKeys();
};

// Content writes a key as its name ("SpaceBar", "Gamepad_Left2D"); a name the engine does not know
// is refused.
template <>
struct TPropertyTraits<FKey>
{
    static bool Import(FKey& Out, const nlohmann::json& V, const FPropertyContext&, FString& OutError);
    static nlohmann::json Export(const FKey& V);
};

// A key with the modifier keys that must be held with it. A chord with no modifiers matches its
// key whatever modifiers are held.
struct FInputChord
{
    FKey Key;
    bool bShift = false;
    bool bCtrl = false;
    bool bAlt = false;
    bool bCmd = false;

    FInputChord() = default;
    FInputChord(const FKey& InKey, bool bInShift = false, bool bInCtrl = false, bool bInAlt = false, bool bInCmd = false)
        : Key(InKey), bShift(bInShift), bCtrl(bInCtrl), bAlt(bInAlt), bCmd(bInCmd) {}
    bool operator==(const FInputChord&) const = default;
};
