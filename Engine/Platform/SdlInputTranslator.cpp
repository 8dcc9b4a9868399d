/*
 * Turns one SDL event at a time into zero or more engine input events appended to the caller's
 * vector. Lookup functions map SDL codes to key names and return null for codes without one, which
 * Translate then drops. Axis values are normalised on the way: sticks get a dead zone, vertical
 * axes are flipped so up is positive, and triggers also produce button events. State kept between
 * calls is the list of gamepads seen and their last trigger values, so a device's events must all
 * go through the same translator, in order.
 */
#include "Platform/SdlInputTranslator.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace
{
// Works from keycodes, which follow the keyboard layout, not the physical key position. The
// returned names are string literals, so the pointers stay valid for the whole run.
const char* KeyName(SDL_Keycode Key)
{
    // SDL's letter codes are consecutive, so the offset is the table index: SDLK_c - SDLK_a is 2,
    // giving "C". The digit and function key ranges below work the same way, and each table must
    // have one entry per code in its range.
    if (Key >= SDLK_a && Key <= SDLK_z)
    {
        static const char* const Letters[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                              "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
        return Letters[Key - SDLK_a];
    }
    if (Key >= SDLK_0 && Key <= SDLK_9)
    {
        static const char* const Digits[] = {"Zero", "One", "Two", "Three", "Four", "Five", "Six", "Seven", "Eight", "Nine"};
        return Digits[Key - SDLK_0];
    }
    // F1 to F12 are consecutive; SDLK_F5 - SDLK_F1 is 4, giving "F5". Higher function keys fall
    // through to the switch and get no name.
    if (Key >= SDLK_F1 && Key <= SDLK_F12)
    {
        static const char* const Functions[] = {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};
        return Functions[Key - SDLK_F1];
    }
    switch (Key)
    {
    case SDLK_SPACE: return "SpaceBar";
    case SDLK_ESCAPE: return "Escape";
    case SDLK_RETURN: return "Enter";
    // Shares its name with the main Return key, so the layer above cannot tell the two apart.
    case SDLK_KP_ENTER: return "Enter";
    case SDLK_TAB: return "Tab";
    case SDLK_BACKSPACE: return "BackSpace";
    case SDLK_PAUSE: return "Pause";
    case SDLK_CAPSLOCK: return "CapsLock";
    case SDLK_PAGEUP: return "PageUp";
    case SDLK_PAGEDOWN: return "PageDown";
    case SDLK_END: return "End";
    case SDLK_HOME: return "Home";
    case SDLK_LEFT: return "Left";
    case SDLK_UP: return "Up";
    case SDLK_RIGHT: return "Right";
    case SDLK_DOWN: return "Down";
    case SDLK_INSERT: return "Insert";
    case SDLK_DELETE: return "Delete";
    case SDLK_KP_0: return "NumPadZero";
    case SDLK_KP_1: return "NumPadOne";
    case SDLK_KP_2: return "NumPadTwo";
    case SDLK_KP_3: return "NumPadThree";
    case SDLK_KP_4: return "NumPadFour";
    case SDLK_KP_5: return "NumPadFive";
    case SDLK_KP_6: return "NumPadSix";
    case SDLK_KP_7: return "NumPadSeven";
    case SDLK_KP_8: return "NumPadEight";
    case SDLK_KP_9: return "NumPadNine";
    case SDLK_KP_MULTIPLY: return "Multiply";
    case SDLK_KP_PLUS: return "Add";
    case SDLK_KP_MINUS: return "Subtract";
    case SDLK_KP_PERIOD: return "Decimal";
    case SDLK_KP_DIVIDE: return "Divide";
    case SDLK_NUMLOCKCLEAR: return "NumLock";
    case SDLK_SCROLLLOCK: return "ScrollLock";
    case SDLK_LSHIFT: return "LeftShift";
    case SDLK_RSHIFT: return "RightShift";
    case SDLK_LCTRL: return "LeftControl";
    case SDLK_RCTRL: return "RightControl";
    case SDLK_LALT: return "LeftAlt";
    case SDLK_RALT: return "RightAlt";
    case SDLK_LGUI: return "LeftCommand";
    case SDLK_RGUI: return "RightCommand";
    case SDLK_SEMICOLON: return "Semicolon";
    case SDLK_EQUALS: return "Equals";
    case SDLK_COMMA: return "Comma";
    case SDLK_MINUS: return "Hyphen";
    case SDLK_PERIOD: return "Period";
    case SDLK_SLASH: return "Slash";
    case SDLK_BACKQUOTE: return "Tilde";
    case SDLK_LEFTBRACKET: return "LeftBracket";
    case SDLK_BACKSLASH: return "Backslash";
    case SDLK_RIGHTBRACKET: return "RightBracket";
    case SDLK_QUOTE: return "Apostrophe";
    default: return nullptr;
    }
}

const char* MouseButtonName(uint8 Button)
{
    switch (Button)
    {
    case SDL_BUTTON_LEFT: return "LeftMouseButton";
    case SDL_BUTTON_RIGHT: return "RightMouseButton";
    case SDL_BUTTON_MIDDLE: return "MiddleMouseButton";
    case SDL_BUTTON_X1: return "ThumbMouseButton";
    case SDL_BUTTON_X2: return "ThumbMouseButton2";
    default: return nullptr;
    }
}

// Face buttons are named by position, not by label: SDL's A is the bottom one. Buttons not listed,
// such as the guide button, yield null and are dropped.
const char* ControllerButtonName(uint8 Button)
{
    switch (Button)
    {
    case SDL_CONTROLLER_BUTTON_A: return "Gamepad_FaceButton_Bottom";
    case SDL_CONTROLLER_BUTTON_B: return "Gamepad_FaceButton_Right";
    case SDL_CONTROLLER_BUTTON_X: return "Gamepad_FaceButton_Left";
    case SDL_CONTROLLER_BUTTON_Y: return "Gamepad_FaceButton_Top";
    case SDL_CONTROLLER_BUTTON_BACK: return "Gamepad_Special_Left";
    case SDL_CONTROLLER_BUTTON_START: return "Gamepad_Special_Right";
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return "Gamepad_LeftThumbstick";
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return "Gamepad_RightThumbstick";
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return "Gamepad_LeftShoulder";
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return "Gamepad_RightShoulder";
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return "Gamepad_DPad_Up";
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return "Gamepad_DPad_Down";
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return "Gamepad_DPad_Left";
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return "Gamepad_DPad_Right";
    default: return nullptr;
    }
}

// Maps a raw stick position to -1..1 with a dead zone around the centre.
float StickValue(int16 Raw, bool bInvert)
{
    // The raw range is lopsided: -32768 / 32767 lies just below -1, so it is clamped.
    float V = std::max(float(Raw) / 32767.f, -1.f);
    if (bInvert)
        V = -V;
    const float Magnitude = std::fabs(V);
    // The caller still pushes this 0, so a stick that springs back to the centre is reported as
    // released instead of keeping its last value.
    if (Magnitude < FSdlInputTranslator::StickDeadZone)
        return 0.f;
    // Rescale so the value starts from 0 at the dead zone's edge.
    return std::copysign((Magnitude - FSdlInputTranslator::StickDeadZone) / (1.f - FSdlInputTranslator::StickDeadZone), V);
}

// Callers pass a non-null Key. GamepadIndex keeps its default here and is filled in by FStamp when
// Translate returns.
void Push(std::vector<FPlatformInputEvent>& Out, EPlatformInputType Type, const char* Key, float Value, bool bGamepad)
{
    FPlatformInputEvent E;
    E.Type = Type;
    E.Key = FName(Key);
    E.Value = Value;
    E.bGamepad = bGamepad;
    Out.push_back(E);
}
}  // namespace

// Numbers gamepads in the order of their first button or axis event, not of connection. If ids 5
// and 9 arrive in that order they get 0 and 1, and 5 gives 0 again later. Entries are not removed
// here, so an index handed out keeps its meaning.
int32 FSdlInputTranslator::GamepadIndexOf(int32 InstanceId)
{
    for (size_t I = 0; I < GamepadInstances.size(); ++I)
        if (GamepadInstances[I] == InstanceId)
            return int32(I);
    GamepadInstances.push_back(InstanceId);
    // Grows in step with GamepadInstances, so one index fits both; both triggers start as not
    // pressed.
    TriggerValues.push_back({0.f, 0.f});
    return int32(GamepadInstances.size()) - 1;
}

void FSdlInputTranslator::Translate(const SDL_Event& Event, std::vector<FPlatformInputEvent>& Out)
{
    // Events from here on belong to this SDL event; earlier entries in Out must not get its
    // gamepad index.
    const size_t First = Out.size();
    // Stays -1 for keyboard and mouse, which turns the stamping off.
    int32 Gamepad = -1;
    if (Event.type == SDL_CONTROLLERBUTTONDOWN || Event.type == SDL_CONTROLLERBUTTONUP)
        Gamepad = GamepadIndexOf(Event.cbutton.which);
    else if (Event.type == SDL_CONTROLLERAXISMOTION)
        Gamepad = GamepadIndexOf(Event.caxis.which);
    // Stamps the gamepad index in its destructor, so it covers whatever the switch pushed, however
    // many events that was. Out is held by reference and its size is read only at the end.
    struct FStamp
    {
        std::vector<FPlatformInputEvent>& Out;
        size_t First;
        int32 Gamepad;
        ~FStamp()
        {
            if (Gamepad >= 0)
                for (size_t I = First; I < Out.size(); ++I)
                    Out[I].GamepadIndex = Gamepad;
        }
    } Stamp{Out, First, Gamepad};
    switch (Event.type)
    {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (const char* Name = KeyName(Event.key.keysym.sym))
        {
            const bool bDown = Event.type == SDL_KEYDOWN;
            // Release is tested first because the repeat flag matters only for a key that is down.
            const EPlatformInputType Type = !bDown ? EPlatformInputType::Released : Event.key.repeat ? EPlatformInputType::Repeat : EPlatformInputType::Pressed;
            Push(Out, Type, Name, bDown ? 1.f : 0.f, false);
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (const char* Name = MouseButtonName(Event.button.button))
        {
            const bool bDown = Event.type == SDL_MOUSEBUTTONDOWN;
            Push(Out, bDown ? EPlatformInputType::Pressed : EPlatformInputType::Released, Name, bDown ? 1.f : 0.f, false);
        }
        break;
    case SDL_MOUSEMOTION:
        // An axis that did not move sends nothing, so a purely horizontal motion gives MouseX and
        // a cursor event but no MouseY.
        if (Event.motion.xrel != 0)
            Push(Out, EPlatformInputType::Axis, "MouseX", float(Event.motion.xrel), false);
        if (Event.motion.yrel != 0)
            Push(Out, EPlatformInputType::Axis, "MouseY", float(-Event.motion.yrel), false);  // SDL's +Y is down
        if (Event.motion.xrel != 0 || Event.motion.yrel != 0)
        {
            // Where the cursor is now, in window coordinates (the window scales them to its drawable).
            FPlatformInputEvent Cursor;
            Cursor.Type = EPlatformInputType::Cursor;
            Cursor.CursorX = float(Event.motion.x);
            Cursor.CursorY = float(Event.motion.y);
            Out.push_back(Cursor);
        }
        break;
    case SDL_MOUSEWHEEL:
    {
        int32 Y = Event.wheel.y;
        // A flipped wheel reports the opposite sign; negating it gives the same direction on every
        // setup.
        if (Event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
            Y = -Y;
        // Purely horizontal scrolling has Y at 0 and produces no events.
        if (Y != 0)
        {
            const char* Name = Y > 0 ? "MouseScrollUp" : "MouseScrollDown";
            // A wheel has no held state, so each event sends a press and its release together, and
            // bindings to the scroll keys still fire. The notch count is only in the axis: Y = -3
            // gives MouseWheelAxis -3 and a single MouseScrollDown press and release.
            Push(Out, EPlatformInputType::Axis, "MouseWheelAxis", float(Y), false);
            Push(Out, EPlatformInputType::Pressed, Name, 1.f, false);
            Push(Out, EPlatformInputType::Released, Name, 0.f, false);
        }
        break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (const char* Name = ControllerButtonName(Event.cbutton.button))
        {
            const bool bDown = Event.type == SDL_CONTROLLERBUTTONDOWN;
            Push(Out, bDown ? EPlatformInputType::Pressed : EPlatformInputType::Released, Name, bDown ? 1.f : 0.f, true);
        }
        break;
    case SDL_CONTROLLERAXISMOTION:
    {
        const int16 Raw = Event.caxis.value;
        switch (Event.caxis.axis)
        {
        case SDL_CONTROLLER_AXIS_LEFTX: Push(Out, EPlatformInputType::Axis, "Gamepad_LeftX", StickValue(Raw, false), true); break;
        // SDL's stick Y grows downwards, so both Y axes are inverted: a raw -32767 (fully up)
        // becomes +1.
        case SDL_CONTROLLER_AXIS_LEFTY: Push(Out, EPlatformInputType::Axis, "Gamepad_LeftY", StickValue(Raw, true), true); break;
        case SDL_CONTROLLER_AXIS_RIGHTX: Push(Out, EPlatformInputType::Axis, "Gamepad_RightX", StickValue(Raw, false), true); break;
        case SDL_CONTROLLER_AXIS_RIGHTY: Push(Out, EPlatformInputType::Axis, "Gamepad_RightY", StickValue(Raw, true), true); break;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
        {
            const bool bLeft = Event.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT;
            const float Value = std::clamp(float(Raw) / 32767.f, 0.f, 1.f);
            // The id was registered at the top of this function, so this lookup adds nothing. Slot
            // 0 is the left trigger, slot 1 the right.
            float& Previous = TriggerValues[size_t(GamepadIndexOf(Event.caxis.which))][bLeft ? 0 : 1];
            Push(Out, EPlatformInputType::Axis, bLeft ? "Gamepad_LeftTriggerAxis" : "Gamepad_RightTriggerAxis", Value, true);
            // Only a crossing of the threshold makes a button event. If it were 0.5, going from
            // 0.3 to 0.7 would send a press with value 0.7, going on to 0.9 only the axis, and
            // falling to exactly 0.5 a release, since the test is strictly greater.
            const bool bWasDown = Previous > TriggerPressThreshold, bIsDown = Value > TriggerPressThreshold;
            if (bIsDown != bWasDown)
                Push(Out, bIsDown ? EPlatformInputType::Pressed : EPlatformInputType::Released, bLeft ? "Gamepad_LeftTrigger" : "Gamepad_RightTrigger",
                     bIsDown ? Value : 0.f, true);
            // Stored after the comparison; Previous refers to the stored value, so an earlier
            // write would hide every crossing.
            Previous = Value;
            break;
        }
        default: break;
        }
        break;
    }
    default: break;
    }
}
