// On-screen touch controls: whether the platform wants them shown. This is a desktop build with
// keyboard, mouse and gamepad, and no touch screen is used for play, so the answer is no.
#pragma once

class FVirtualJoystick
{
public:
    static bool ShouldDisplayTouchInterface() { return false; }
};
