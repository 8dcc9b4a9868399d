// FEnhancedActionKeyMapping: one key driving one input action inside a mapping context, with the
// modifiers that shape the key's value (applied in order) and the triggers that decide when the
// action fires (none: the default, firing on every frame the action's summed value is not zero).
#pragma once

#include "Input/InputCoreTypes.h"
#include "Input/InputModifier.h"
#include "Input/InputTrigger.h"

#include <vector>

class UInputAction;

struct FEnhancedActionKeyMapping
{
    const UInputAction* Action = nullptr;  // an asset; not owned
    FKey Key;
    std::vector<FInputModifier> Modifiers;
    std::vector<FInputTrigger> Triggers;
};

// Content writes a mapping as {"Action": "/Game/Input/IA_Move", "Key": "W", "Modifiers": [...],
// "Triggers": [...]}; Action and Key are required, the lists optional. A missing action asset, an
// unknown key or a bad modifier refuses the mapping (and with it the property that holds it).
template <>
struct TPropertyTraits<FEnhancedActionKeyMapping>
{
    static bool Import(FEnhancedActionKeyMapping& Out, const nlohmann::json& V, const FPropertyContext& Context, FString& OutError);
    static nlohmann::json Export(const FEnhancedActionKeyMapping& V);
};
