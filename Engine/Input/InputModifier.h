// FInputModifier: one step that reshapes a key's raw value before it reaches its input action.
// A mapping applies its modifiers in order to a 3D value (a button or 1D axis fills X, a 2D axis X
// and Y). Modifiers are plain values inside their mapping, so a mapping context owns everything it
// needs and copies freely.
#pragma once

#include "Core/Math/Vector.h"
#include "Object/Property.h"

enum class EInputModifierType : uint8
{
    Negate,    // multiplies the flagged axes by -1
    Swizzle,   // reorders the axes (Order)
    DeadZone,  // zeroes small values and rescales the rest to 0..1 (thresholds, DeadZoneType)
    Scalar,    // multiplies each axis by Scalar
};

// The new axis order: YXZ makes (X, Y, Z) into (Y, X, Z), so a key that fills X drives Y instead.
enum class EInputAxisSwizzle : uint8
{
    YXZ,
    ZYX,
    XZY,
    YZX,
    ZXY,
};

enum class EDeadZoneType : uint8
{
    Axial,   // each axis on its own (a square dead zone)
    Radial,  // the vector's length (a round dead zone; a stick's diagonal keeps its direction)
};

struct FInputModifier
{
    EInputModifierType Type = EInputModifierType::Negate;
    // Negate: the axes to flip.
    bool bX = true;
    bool bY = true;
    bool bZ = true;
    // Swizzle.
    EInputAxisSwizzle Order = EInputAxisSwizzle::YXZ;
    // DeadZone: below LowerThreshold the value is 0; from there to UpperThreshold it rises
    // linearly from 0 to 1; above UpperThreshold it is 1 (sign and direction kept).
    float LowerThreshold = 0.2f;  // 0..1
    float UpperThreshold = 1.f;   // 0..1, above LowerThreshold (otherwise the zone is a step at LowerThreshold)
    EDeadZoneType DeadZoneType = EDeadZoneType::Radial;
    // Scalar: per-axis factor.
    FVector Scalar = FVector(1, 1, 1);

    static FInputModifier Negate(bool bInX = true, bool bInY = true, bool bInZ = true);
    static FInputModifier Swizzle(EInputAxisSwizzle InOrder = EInputAxisSwizzle::YXZ);
    static FInputModifier DeadZone(float Lower = 0.2f, float Upper = 1.f, EDeadZoneType InType = EDeadZoneType::Radial);
    static FInputModifier Scale(const FVector& InScalar);

    // The value after this modifier.
    FVector Apply(const FVector& Value) const;
};

// Content writes a modifier as its type name ("Negate": every default) or as an object with the
// type and the fields it changes: {"Type": "Negate", "bX": false, "bZ": false},
// {"Type": "Swizzle", "Order": "YXZ"}, {"Type": "DeadZone", "LowerThreshold": 0.2,
// "UpperThreshold": 1, "DeadZoneType": "Radial"}, {"Type": "Scalar", "Scalar": [0.07, 0.07, 1]}.
// An unknown type or field is refused.
template <>
struct TPropertyTraits<FInputModifier>
{
    static bool Import(FInputModifier& Out, const nlohmann::json& V, const FPropertyContext& Context, FString& OutError);
    static nlohmann::json Export(const FInputModifier& V);
};
