// Turns SDL events into engine input events. Keyboard keys by their position-independent key code,
// mouse buttons, mouse motion as MouseX/MouseY deltas (+Y up) followed by a Cursor event with
// the cursor's window position, the wheel as MouseWheelAxis plus a
// MouseScrollUp/Down press and release, and game controllers through SDL's controller mapping:
// buttons to the Gamepad_* keys, sticks to Gamepad_LeftX/LeftY/RightX/RightY in -1..1 with +Y up
// (inside StickDeadZone they read 0), triggers to the trigger axes in 0..1 plus the trigger buttons,
// pressed above TriggerPressThreshold. Gamepads are numbered in the order their first event arrives
// (GamepadIndex 0, 1...), so gamepad n can drive local player n.
#pragma once

#include "Platform/PlatformInputEvent.h"

#include <array>
#include <vector>

union SDL_Event;

struct FSdlInputTranslator
{
    static constexpr float StickDeadZone = 0.12f;        // fraction of full deflection
    static constexpr float TriggerPressThreshold = 0.3f; // fraction of full pull

    // Appends the engine events for one SDL event (none for events that are not input). Trigger
    // buttons need the previous trigger values, so use one translator per device stream.
    void Translate(const SDL_Event& Event, std::vector<FPlatformInputEvent>& Out);

private:
    int32 GamepadIndexOf(int32 InstanceId);
    std::vector<int32> GamepadInstances;             // SDL instance ids by gamepad index
    std::vector<std::array<float, 2>> TriggerValues;  // per gamepad: left, right last reported pull
};
