// FInputTrigger: decides, from a mapping's value each frame, whether its action is idle, building
// up (Ongoing) or firing (Triggered). An action's state is the strongest of its mappings' states;
// mappings without triggers make it Triggered on every frame the action's summed value is not zero
// (so W and S held together give zero and end a move). The action's trigger events come from the
// change of its state between two frames:
//   None -> Triggered: Started, Triggered      None -> Ongoing: Started, Ongoing
//   Triggered -> Triggered: Triggered          Ongoing -> Ongoing: Ongoing
//   Ongoing -> Triggered: Triggered            Triggered -> Ongoing: Ongoing
//   Triggered -> None: Completed               Ongoing -> None: Canceled
#pragma once

#include "Object/Property.h"

enum class ETriggerState : uint8
{
    None,
    Ongoing,
    Triggered,
};

enum class EInputTriggerType : uint8
{
    Down,      // Triggered on every frame the value is actuated
    Pressed,   // Triggered once, on the frame the value becomes actuated
    Released,  // Ongoing while actuated, Triggered once on the frame it stops being actuated
};

struct FInputTrigger
{
    EInputTriggerType Type = EInputTriggerType::Down;
    float ActuationThreshold = 0.5f;  // value length (0..1) from which the input counts as actuated

    bool IsActuated(double MagnitudeSq) const { return MagnitudeSq >= double(ActuationThreshold) * double(ActuationThreshold) && MagnitudeSq > 0.0; }
    // This frame's state from the last frame's and this frame's value lengths, squared.
    ETriggerState Evaluate(double LastMagnitudeSq, double MagnitudeSq) const;
};

// Content writes a trigger as its type name ("Pressed") or as {"Type": "Down",
// "ActuationThreshold": 0.3}.
template <>
struct TPropertyTraits<FInputTrigger>
{
    static bool Import(FInputTrigger& Out, const nlohmann::json& V, const FPropertyContext& Context, FString& OutError);
    static nlohmann::json Export(const FInputTrigger& V);
};
