// UInputMappingContext: a set of key-to-action mappings that a player's input subsystem applies
// with a priority. Within one context a key may drive several actions; between contexts the one
// with the higher priority takes the key (see UEnhancedInputLocalPlayerSubsystem).
//
// Content format (Content/Input/IMC_*.json, loaded by path as "/Game/Input/IMC_Default"):
//   {"Class": "InputMappingContext",
//    "Properties": {
//      "ContextDescription": "Default play controls",
//      "Mappings": [
//        {"Action": "/Game/Input/IA_Jump", "Key": "SpaceBar"},
//        {"Action": "/Game/Input/IA_Move", "Key": "S",
//         "Modifiers": [{"Type": "Swizzle", "Order": "YXZ"}, "Negate"]},
//        {"Action": "/Game/Input/IA_Move", "Key": "Gamepad_Left2D",
//         "Modifiers": [{"Type": "DeadZone", "LowerThreshold": 0.2, "DeadZoneType": "Radial"}],
//         "Triggers": ["Down"]}]}}
// Modifier and trigger forms are described beside FInputModifier and FInputTrigger.
#pragma once

#include "Input/EnhancedActionKeyMapping.h"
#include "Object/Class.h"

class UInputMappingContext : public UObject
{
    GF_CLASS(UInputMappingContext, UObject)
public:
    static void StaticReflect(UClass& C);
    FText ContextDescription;
    std::vector<FEnhancedActionKeyMapping> Mappings;

    // Adds a mapping of Key to Action and returns it, so modifiers and triggers can be added.
    FEnhancedActionKeyMapping& MapKey(const UInputAction* Action, const FKey& Key);
    // Removes every mapping of Key to Action.
    void UnmapKey(const UInputAction* Action, const FKey& Key);
};
