// What widget input handlers receive and answer. Keys are the engine's key names ("Escape",
// "Gamepad_Special_Right", "LeftMouseButton"), the same names the input module's keys carry.
#pragma once

#include "Core/Math/Vector2D.h"
#include "Core/Name.h"

struct FWidgetKeyEvent
{
    FName Key;
    bool bRepeat = false;
    FName GetKey() const { return Key; }
    bool IsRepeat() const { return bRepeat; }
};

struct FWidgetPointerEvent
{
    FName Button;                 // the button that changed
    FVector2D ScreenPosition;     // px from the viewport's top left
    FName GetEffectingButton() const { return Button; }
};

// A handler's answer: handled events go no further.
struct FReply
{
    bool bHandled = false;
    static FReply Handled() { return {true}; }
    static FReply Unhandled() { return {false}; }
    bool IsEventHandled() const { return bHandled; }
};
