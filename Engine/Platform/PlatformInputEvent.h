// Input as the platform layer reports it: device events already named by the engine's key names
// ("SpaceBar", "LeftMouseButton", "Gamepad_LeftX"), so the layer above only forwards them to a
// player's input. The platform never sees players or controllers.
#pragma once

#include "Core/CoreTypes.h"
#include "Core/Name.h"

enum class EPlatformInputType : uint8
{
    Pressed,   // a key or button went down
    Released,  // a key or button went up
    Repeat,    // a held key repeated (keyboard auto-repeat)
    Axis,      // an axis moved: mouse axes carry a delta (px, wheel notches), sticks and triggers a value
    Cursor,    // the cursor is at (CursorX, CursorY); Key is none
};

struct FPlatformInputEvent
{
    EPlatformInputType Type = EPlatformInputType::Pressed;
    FName Key;           // the engine key name
    float Value = 1.f;   // buttons: 1 (0 on release); axes: see EPlatformInputType::Axis
    bool bGamepad = false;
    int32 GamepadIndex = 0;  // for gamepad events: which gamepad, 0 for the first one seen
    float CursorX = 0.f, CursorY = 0.f;  // Cursor: px of the drawable from its top left
};
