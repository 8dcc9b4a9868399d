// UPlayerInput: one player controller's view of its devices, and the per-frame step that turns it
// into bound calls. Devices (the platform layer) and tests feed it the same way: key and button
// events with InputKey, analog movement with InputAxis. Events wait until the controller processes
// input, first thing in the next frame (before any actor ticks); ProcessInputStack then
//   1. evaluates the enhanced input actions of the local player's applied mapping contexts: each
//      mapping's key value goes through its modifiers, the values of one action's mappings are
//      summed, the triggers give its state (see FInputTrigger), and the change of state since last
//      frame gives the action's trigger events;
//   2. walks the input stack top to bottom (the possessed pawn's component, then the controller's):
//      on each component, the key bindings of this frame's key events in the order they arrived,
//      then the enhanced action bindings (Started, Ongoing, Triggered, Canceled, Completed).
// Conventions devices must follow: MouseX is positive to the right and MouseY positive when the
// mouse moves away from the player (up), in pixels; stick axes are -1..1 with +Y pushed up;
// trigger axes 0..1. The 2D keys (Mouse2D, Gamepad_Left2D, Gamepad_Right2D) read their two 1D axes.
// Game thread only: devices feed it from the main loop's event pump, between frames.
#pragma once

#include "Core/Math/Vector.h"
#include "Input/InputActionValue.h"
#include "Input/InputCoreTypes.h"
#include "Input/InputTrigger.h"
#include "Object/Class.h"
#include "Object/WeakObjectPtr.h"

#include <unordered_map>
#include <vector>

class APlayerController;
class UInputComponent;
class UInputMappingContext;
class UEnhancedInputLocalPlayerSubsystem;
enum class ETriggerEvent : uint8;

class UPlayerInput : public UObject
{
    GF_CLASS(UPlayerInput, UObject)
public:
    // The input of a player controller, made on first use and owned by the controller; null for a
    // null controller.
    static UPlayerInput* ForController(APlayerController* Controller);
    // The controller's input if it has one already (never makes one).
    static UPlayerInput* FindForController(const APlayerController* Controller);

    // A key or button went down (IE_Pressed), up (IE_Released) or repeated (IE_Repeat, while held).
    // AmountDepressed is the analog amount for buttons that have one (0..1). A press of a key that
    // is already down counts as a repeat; a release of a key that is up is dropped. A key pressed
    // and released within one frame still counts as down for that frame, so a tap is never lost.
    // Returns false for an unknown key.
    bool InputKey(const FKey& Key, EInputEvent Event, float AmountDepressed = 1.f, bool bGamepad = false);
    // An axis moved: mouse axes add Delta up for the frame (pixels) and return to zero after the
    // frame is processed; stick and trigger axes hold Delta as their value (-1..1, 0..1) until
    // changed. Returns false for a key that is not a 1D axis (the 2D keys are read from their axes).
    bool InputAxis(const FKey& Key, float Delta, float DeltaTime, int32 NumSamples = 1, bool bGamepad = false);
    // Releases every held key and zeroes every axis, e.g. when the window loses focus. The
    // releases are raised like device releases, at the next processing: released bindings fire
    // and held actions complete.
    void FlushPressedKeys();

    // The button is down now (as of the last event fed in).
    bool IsPressed(const FKey& Key) const;
    // The key's current value: AmountDepressed or 0 for buttons, the axis value for axes (for mouse
    // axes, the sum of this frame's deltas so far); the X of a 2D key.
    float GetKeyValue(const FKey& Key) const;
    // A 2D key's two axes as (X, Y, 0); for any other key (GetKeyValue, 0, 0).
    FVector GetKeyVectorValue(const FKey& Key) const;
    // Either of the two keys of the modifier is down.
    bool IsShiftPressed() const;
    bool IsCtrlPressed() const;
    bool IsAltPressed() const;
    bool IsCmdPressed() const;

    // An action's value and trigger state as of the last processing (zero and None when unmapped).
    FInputActionValue GetActionValue(const UInputAction* Action) const;
    ETriggerState GetActionTriggerState(const UInputAction* Action) const;

    // Runs one frame of input through the stack (index 0 first). Subsystem may be null (no enhanced
    // input). Null or destroyed components are skipped. A component with bBlockInput stops the walk
    // below it. A key binding that fires with bConsumeInput hides that key event from the
    // components below. While the game is paused only key bindings with bExecuteWhenPaused fire and
    // no action events are raised (action states still advance).
    void ProcessInputStack(const std::vector<UInputComponent*>& Stack, UEnhancedInputLocalPlayerSubsystem* Subsystem, float DeltaTime, bool bGamePaused);

private:
    struct FKeyState
    {
        bool bDown = false;
        float Value = 0.f;               // button amount or axis value (mouse: this frame's sum)
        bool bPressedThisFrame = false;
        bool bReleasedThisFrame = false;
    };
    struct FKeyEvent
    {
        FKey Key;
        EInputEvent Event = IE_Pressed;
        bool bShift = false, bCtrl = false, bAlt = false, bCmd = false;  // modifiers held at the event
    };
    struct FActionState
    {
        TWeakObjectPtr<UInputAction> Action;
        const UInputAction* RawAction = nullptr;
        ETriggerState State = ETriggerState::None;
        FInputActionValue Value;
        uint8 Events = 0;  // ETriggerEvent bits raised this frame
        bool bSeen = false;
    };
    struct FMappingMemory
    {
        const UInputMappingContext* Context = nullptr;
        const UInputAction* Action = nullptr;
        FKey Key;
        double MagnitudeSq = 0.0;  // last frame's value length, squared (for Pressed / Released triggers)
    };

    const FKeyState* FindKey(const FKey& Key) const;
    void AddEvent(const FKey& Key, EInputEvent Event);
    // The value a mapping reads for its key this frame.
    FVector KeyFrameValue(const FKey& Key) const;
    size_t FindOrAddAction(const UInputAction* Action);  // index into Actions
    const FActionState* FindAction(const UInputAction* Action) const;
    void EvaluateActions(UEnhancedInputLocalPlayerSubsystem* Subsystem);
    void EndFrame();
    void DispatchKeyEvents(UInputComponent& Component, const std::vector<FKeyEvent>& Events, std::vector<bool>& Consumed, bool bGamePaused);
    void DispatchActionEvents(UInputComponent& Component);

    std::unordered_map<FKey, FKeyState, FKeyHash> Keys;
    std::vector<FKeyEvent> PendingEvents;
    std::vector<FActionState> Actions;
    std::vector<FMappingMemory> MappingMemory;
};
