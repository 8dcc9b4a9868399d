/*
 * Splits a matrix into rotation, translation and scale, rebuilds matrices from them, and inverts
 * or compares transforms. The scaled inverses share SafeScaleReciprocal, so a flattened axis
 * yields 0 instead of infinity.
 */
#include "Core/Math/Transform.h"

#include "Core/Math/RotationMatrix.h"

namespace
{
// 1 / S per axis, with 0 for an axis whose scale is too small to invert.
FVector SafeScaleReciprocal(const FVector& S, double Tolerance = SMALL_NUMBER)
{
    // The test uses the magnitude, so mirrored axes still invert: (2, 0, -4) gives (0.5, 0,
    // -0.25).
    return {FMath::Abs(S.X) <= Tolerance ? 0.0 : 1.0 / S.X, FMath::Abs(S.Y) <= Tolerance ? 0.0 : 1.0 / S.Y,
            FMath::Abs(S.Z) <= Tolerance ? 0.0 : 1.0 / S.Z};
}
}

FTransform::FTransform(const FMatrix& InMatrix)
{
    FVector X, Y, Z;
    InMatrix.GetScaledAxes(X, Y, Z);
    Scale3D = InMatrix.GetScaleVector();
    // A mirroring matrix cannot be a rotation: carry the mirror as a negative X scale.
    if (InMatrix.Determinant() < 0.0)
    {
        // Scale and axis flip together, so their product is unchanged while the axes become a
        // proper rotation. A mirror on Y also ends up on X: scale (1, -1, 1) becomes (-1, 1, 1)
        // with a 180 degree turn about Z.
        Scale3D.X = -Scale3D.X;
        X = -X;
    }
    Rotation = FMatrix(X, Y, Z, FVector()).ToQuat();
    Translation = InMatrix.GetOrigin();
}

FVector FTransform::InverseTransformPosition(const FVector& P) const
{
    // Undoes the forward steps in reverse. Scale comes last because it acts along the local axes,
    // which exist only after unrotating.
    return Rotation.UnrotateVector(P - Translation) * SafeScaleReciprocal(Scale3D);
}

FVector FTransform::InverseTransformVector(const FVector& V) const
{
    return Rotation.UnrotateVector(V) * SafeScaleReciprocal(Scale3D);
}

FTransform FTransform::GetRelativeTransform(const FTransform& Other) const
{
    // Solves R * Other == *this for R under the composition rule of operator*.
    const FVector InvScale = SafeScaleReciprocal(Other.Scale3D);
    const FQuat InvRotation = Other.Rotation.Inverse();
    FTransform Result;
    // Quaternion products do not commute: the inverse must stand on the left to cancel
    // Other.Rotation in operator*.
    Result.Rotation = InvRotation * Rotation;
    Result.Scale3D = Scale3D * InvScale;
    // With no rotation, X = 10 under a parent at 4 with scale 2 gives (10 - 4) * 0.5 = 3, and
    // composing returns 2 * 3 + 4 = 10.
    Result.Translation = InvRotation.RotateVector(Translation - Other.Translation) * InvScale;
    return Result;
}

// Solves R * *this == Identity: unrotated, scale 2 and translation 6 give scale 0.5 and
// translation -3.
FTransform FTransform::Inverse() const { return FTransform().GetRelativeTransform(*this); }

FVector FTransform::GetUnitAxis(EAxis Axis) const
{
    switch (Axis)
    {
    case EAxis::X: return Rotation.RotateVector(FVector(1.0, 0.0, 0.0));
    case EAxis::Y: return Rotation.RotateVector(FVector(0.0, 1.0, 0.0));
    case EAxis::Z: return Rotation.RotateVector(FVector(0.0, 0.0, 1.0));
    case EAxis::None: break;
    }
    return FVector();
}

FVector FTransform::GetScaledAxis(EAxis Axis) const
{
    switch (Axis)
    {
    case EAxis::X: return Rotation.RotateVector(FVector(Scale3D.X, 0.0, 0.0));
    case EAxis::Y: return Rotation.RotateVector(FVector(0.0, Scale3D.Y, 0.0));
    case EAxis::Z: return Rotation.RotateVector(FVector(0.0, 0.0, Scale3D.Z));
    case EAxis::None: break;
    }
    return FVector();
}

bool FTransform::Equals(const FTransform& Other, double Tolerance) const
{
    // One Tolerance covers rotation, centimetres and scale factors, so widening it for distances
    // loosens all three.
    return EqualsNoScale(Other, Tolerance) && Scale3D.Equals(Other.Scale3D, Tolerance);
}

bool FTransform::EqualsNoScale(const FTransform& Other, double Tolerance) const
{
    return Rotation.Equals(Other.Rotation, Tolerance) && Translation.Equals(Other.Translation, Tolerance);
}

FMatrix FTransform::ToMatrixWithScale() const
{
    return FMatrix(GetScaledAxis(EAxis::X), GetScaledAxis(EAxis::Y), GetScaledAxis(EAxis::Z), Translation);
}

FMatrix FTransform::ToMatrixNoScale() const
{
    FMatrix Result = FRotationMatrix::Make(Rotation);
    Result.SetOrigin(Translation);
    return Result;
}

FString FTransform::ToString() const
{
    return FString::Printf("Translation(%s) Rotation(%s) Scale(%s)", *Translation.ToString(), *Rotation.Rotator().ToString(),
                           *Scale3D.ToString());
}
