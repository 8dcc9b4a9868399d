/*
 * Builds input modifiers, applies them to a value and converts them to and from JSON. One struct
 * carries the fields of all modifier types, and Type selects which of them Apply reads and Export
 * writes. The factory functions and Import start from a default modifier and set just what they
 * are given. Apply keeps nothing between calls, so its result depends only on the modifier and the
 * value.
 */
#include "Input/InputModifier.h"
#include "Object/Reflect.h"

#include "Core/Math/MathUtility.h"

#include <cmath>

// The names stand in the order of the enumerators in the header; keep the two lists in step.
// Content files use these spellings.
GF_ENUM_NAMES(EInputModifierType, "Negate", "Swizzle", "DeadZone", "Scalar")
GF_ENUM_NAMES(EInputAxisSwizzle, "YXZ", "ZYX", "XZY", "YZX", "ZXY")
GF_ENUM_NAMES(EDeadZoneType, "Axial", "Radial")

FInputModifier FInputModifier::Negate(bool bInX, bool bInY, bool bInZ)
{
    FInputModifier M;
    M.Type = EInputModifierType::Negate;
    M.bX = bInX;
    M.bY = bInY;
    M.bZ = bInZ;
    return M;
}

FInputModifier FInputModifier::Swizzle(EInputAxisSwizzle InOrder)
{
    FInputModifier M;
    M.Type = EInputModifierType::Swizzle;
    M.Order = InOrder;
    return M;
}

FInputModifier FInputModifier::DeadZone(float Lower, float Upper, EDeadZoneType InType)
{
    // The thresholds are stored unchecked; DeadZoneRemap handles an Upper that is not above Lower.
    FInputModifier M;
    M.Type = EInputModifierType::DeadZone;
    M.LowerThreshold = Lower;
    M.UpperThreshold = Upper;
    M.DeadZoneType = InType;
    return M;
}

FInputModifier FInputModifier::Scale(const FVector& InScalar)
{
    FInputModifier M;
    M.Type = EInputModifierType::Scalar;
    M.Scalar = InScalar;
    return M;
}

namespace
{
// Maps a length (>= 0) through the dead zone: 0 below Lower, 0..1 between, 1 above Upper.
double DeadZoneRemap(double Length, double Lower, double Upper)
{
    if (Length < Lower)
        return 0.0;
    // Must come before the division, which would otherwise divide by zero or by a negative width.
    // With both thresholds at 0.5, a length of 0.49 gives 0 and 0.5 gives 1.
    if (Upper <= Lower)
        return 1.0;
    // With thresholds 0.2 and 1, a length of 0.6 gives 0.4 / 0.8 = 0.5, and 1.2 is clamped to 1.
    return std::clamp((Length - Lower) / (Upper - Lower), 0.0, 1.0);
}
}  // namespace

FVector FInputModifier::Apply(const FVector& V) const
{
    switch (Type)
    {
    case EInputModifierType::Negate:
        return FVector(bX ? -V.X : V.X, bY ? -V.Y : V.Y, bZ ? -V.Z : V.Z);
    case EInputModifierType::Swizzle:
        switch (Order)
        {
        // The first three orders swap two axes and undo themselves when applied twice. The last
        // two rotate all three and undo each other: YZX turns (1, 2, 3) into (2, 3, 1), and ZXY
        // turns that back into (1, 2, 3).
        case EInputAxisSwizzle::YXZ: return FVector(V.Y, V.X, V.Z);
        case EInputAxisSwizzle::ZYX: return FVector(V.Z, V.Y, V.X);
        case EInputAxisSwizzle::XZY: return FVector(V.X, V.Z, V.Y);
        case EInputAxisSwizzle::YZX: return FVector(V.Y, V.Z, V.X);
        case EInputAxisSwizzle::ZXY: return FVector(V.Z, V.X, V.Y);
        }
        return V;
    case EInputModifierType::DeadZone:
    {
        const double Lower = LowerThreshold;
        const double Upper = UpperThreshold;
        if (DeadZoneType == EDeadZoneType::Axial)
        {
            // The remap takes a length, so each axis goes in without its sign and gets it back
            // afterwards: with thresholds 0.2 and 1, -0.6 becomes -0.5.
            auto Axis = [&](double A) { return std::copysign(DeadZoneRemap(std::abs(A), Lower, Upper), A); };
            return FVector(Axis(V.X), Axis(V.Y), Axis(V.Z));
        }
        const double Length = V.Size();
        // A zero vector has no direction to keep, and the line below divides by the length.
        if (Length <= 0.0)
            return FVector::ZeroVector;
        // Scales the whole vector, so its direction stays. With thresholds 0.2 and 1, (0.36, 0.48,
        // 0) has length 0.6, is multiplied by 0.5 / 0.6 and becomes (0.3, 0.4, 0).
        return V * (DeadZoneRemap(Length, Lower, Upper) / Length);
    }
    case EInputModifierType::Scalar:
        return FVector(V.X * Scalar.X, V.Y * Scalar.Y, V.Z * Scalar.Z);
    }
    return V;
}

// Fills a local modifier and copies it to Out only on success, so a failed import leaves Out as it
// was. Fields the content does not name get their defaults, not Out's former values.
bool TPropertyTraits<FInputModifier>::Import(FInputModifier& Out, const nlohmann::json& V, const FPropertyContext& Context, FString& OutError)
{
    FInputModifier M;
    if (V.is_string())
    {
        if (!TPropertyTraits<EInputModifierType>::Import(M.Type, V, Context, OutError))
            return false;
        Out = M;
        return true;
    }
    if (!V.is_object())
    {
        OutError = "expected a modifier: a type name or an object with a \"Type\"";
        return false;
    }
    const auto TypeIt = V.find("Type");
    if (TypeIt == V.end())
    {
        OutError = "a modifier needs a \"Type\"";
        return false;
    }
    if (!TPropertyTraits<EInputModifierType>::Import(M.Type, *TypeIt, Context, OutError))
        return false;
    for (auto It = V.begin(); It != V.end(); ++It)
    {
        const std::string& Field = It.key();
        bool bOk = true;
        if (Field == "Type")
            continue;
        // Fields are accepted whatever the type: a "Scalar" on a Negate modifier is stored, but
        // Apply ignores it and Export does not write it.
        if (Field == "bX")
            bOk = TPropertyTraits<bool>::Import(M.bX, *It, Context, OutError);
        else if (Field == "bY")
            bOk = TPropertyTraits<bool>::Import(M.bY, *It, Context, OutError);
        else if (Field == "bZ")
            bOk = TPropertyTraits<bool>::Import(M.bZ, *It, Context, OutError);
        else if (Field == "Order")
            bOk = TPropertyTraits<EInputAxisSwizzle>::Import(M.Order, *It, Context, OutError);
        else if (Field == "LowerThreshold")
            bOk = TPropertyTraits<float>::Import(M.LowerThreshold, *It, Context, OutError);
        else if (Field == "UpperThreshold")
            bOk = TPropertyTraits<float>::Import(M.UpperThreshold, *It, Context, OutError);
        else if (Field == "DeadZoneType")
            bOk = TPropertyTraits<EDeadZoneType>::Import(M.DeadZoneType, *It, Context, OutError);
        else if (Field == "Scalar")
            bOk = TPropertyTraits<FVector>::Import(M.Scalar, *It, Context, OutError);
        else
        {
            OutError = FString::Printf("unknown modifier field '%s'", Field.c_str());
            return false;
        }
        if (!bOk)
        {
            // Puts the field name in front of the inner message. The new text is complete before
            // it replaces OutError, so the old text can still be read here.
            OutError = FString::Printf("modifier field '%s': %s", Field.c_str(), *OutError);
            return false;
        }
    }
    Out = M;
    return true;
}

// Writes the object form even when every field has its default, and only the fields that the type
// uses.
nlohmann::json TPropertyTraits<FInputModifier>::Export(const FInputModifier& M)
{
    nlohmann::json J = {{"Type", TPropertyTraits<EInputModifierType>::Export(M.Type)}};
    switch (M.Type)
    {
    case EInputModifierType::Negate:
        J["bX"] = M.bX;
        J["bY"] = M.bY;
        J["bZ"] = M.bZ;
        break;
    case EInputModifierType::Swizzle:
        J["Order"] = TPropertyTraits<EInputAxisSwizzle>::Export(M.Order);
        break;
    case EInputModifierType::DeadZone:
        J["LowerThreshold"] = M.LowerThreshold;
        J["UpperThreshold"] = M.UpperThreshold;
        J["DeadZoneType"] = TPropertyTraits<EDeadZoneType>::Export(M.DeadZoneType);
        break;
    case EInputModifierType::Scalar:
        J["Scalar"] = TPropertyTraits<FVector>::Export(M.Scalar);
        break;
    }
    return J;
}
