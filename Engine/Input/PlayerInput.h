// UPlayerInput: one player controller's view of its devices. Devices (the platform layer) and tests
// feed it the same way: key and button events with InputKey, analog movement with InputAxis. The
// player controller then processes it first in every frame, before any actor ticks, and routes the
// result through its input stack (bound keys and enhanced input actions).
#pragma once

#include "Input/InputCoreTypes.h"
#include "Object/Class.h"

class APlayerController;

class UPlayerInput : public UObject
{
    GF_CLASS(UPlayerInput, UObject)
public:
    // The input of a player controller, made on first use; null for a null controller.
    static UPlayerInput* ForController(APlayerController* Controller);

    // A key or button went down (IE_Pressed), up (IE_Released) or repeated. AmountDepressed is the
    // analog amount for buttons that have one (triggers). Returns true when the key is known.
    bool InputKey(const FKey& Key, EInputEvent Event, float AmountDepressed = 1.f, bool bGamepad = false);
    // An axis moved: mouse axes add Delta up for the frame (counts of pixels); stick and trigger axes
    // hold Delta as their current value (-1..1, 0..1) until changed.
    bool InputAxis(const FKey& Key, float Delta, float DeltaTime, int32 NumSamples = 1, bool bGamepad = false);
    // Releases every held key (raising releases) and zeroes every axis, e.g. when the window loses focus.
    void FlushPressedKeys();
    bool IsPressed(const FKey& Key) const;
    // The key's current value: 1/0 for buttons, the axis value for axes.
    float GetKeyValue(const FKey& Key) const;
};
