// FTransform: rotation (FQuat), translation (FVector, cm) and per-axis scale (FVector). A point is
// transformed by scaling, then rotating, then translating. A * B means "first A, then B", so a
// child's world transform is Relative * ParentWorld. Composition keeps the three parts separate, as
// game engines do: it is exact unless a rotated child sits under a non-uniformly scaled parent, in
// which case the shear such a product would need is dropped.
#pragma once

#include "Core/Math/Axis.h"
#include "Core/Math/Matrix.h"
#include "Core/Math/Vector.h"

class FTransform
{
public:
    static const FTransform Identity;

    // The identity transform.
    constexpr FTransform() = default;
    constexpr explicit FTransform(const FVector& InTranslation) : Translation(InTranslation) {}
    constexpr explicit FTransform(const FQuat& InRotation) : Rotation(InRotation) {}
    explicit FTransform(const FRotator& InRotation) : Rotation(InRotation) {}
    constexpr FTransform(const FQuat& InRotation, const FVector& InTranslation, const FVector& InScale3D = FVector(1.0))
        : Rotation(InRotation), Translation(InTranslation), Scale3D(InScale3D)
    {
    }
    FTransform(const FRotator& InRotation, const FVector& InTranslation, const FVector& InScale3D = FVector(1.0))
        : Rotation(InRotation), Translation(InTranslation), Scale3D(InScale3D)
    {
    }
    // Decomposes a matrix: scale from the axis lengths, rotation from the normalised axes.
    explicit FTransform(const FMatrix& InMatrix);

    // First this, then Other: (A * B).TransformPosition(P) == B.TransformPosition(A.TransformPosition(P))
    // whenever B's scale is uniform (see the banner for the non-uniform case).
    FTransform operator*(const FTransform& Other) const
    {
        // This first, then Other: scales multiply, rotations compose (Other's applied last) and
        // this translation is carried through Other. Inline: every attached component's world
        // transform is made by it.
        FTransform Result;
        Result.Rotation = Other.Rotation * Rotation;
        Result.Scale3D = Scale3D * Other.Scale3D;
        Result.Translation = Other.Rotation.RotateVector(Other.Scale3D * Translation) + Other.Translation;
        return Result;
    }
    FTransform& operator*=(const FTransform& Other) { return *this = *this * Other; }

    // Scale, rotate, translate.
    FVector TransformPosition(const FVector& P) const { return Rotation.RotateVector(Scale3D * P) + Translation; }
    // Rotate, translate (scale ignored).
    FVector TransformPositionNoScale(const FVector& P) const { return Rotation.RotateVector(P) + Translation; }
    // Scale, rotate (a direction or offset: no translation).
    FVector TransformVector(const FVector& V) const { return Rotation.RotateVector(Scale3D * V); }
    FVector TransformVectorNoScale(const FVector& V) const { return Rotation.RotateVector(V); }
    // Exact inverse of TransformPosition; an axis whose scale is nearly 0 maps to 0.
    FVector InverseTransformPosition(const FVector& P) const;
    FVector InverseTransformPositionNoScale(const FVector& P) const { return Rotation.UnrotateVector(P - Translation); }
    // Exact inverse of TransformVector; an axis whose scale is nearly 0 maps to 0.
    FVector InverseTransformVector(const FVector& V) const;
    FVector InverseTransformVectorNoScale(const FVector& V) const { return Rotation.UnrotateVector(V); }
    // A local rotation turned into this frame: Rotation * Q.
    FQuat TransformRotation(const FQuat& Q) const { return Rotation * Q; }
    // A rotation in this frame expressed locally: Rotation.Inverse() * Q.
    FQuat InverseTransformRotation(const FQuat& Q) const { return Rotation.Inverse() * Q; }

    // This transform relative to Other: X.GetRelativeTransform(P) * P == X for any non-zero scales.
    FTransform GetRelativeTransform(const FTransform& Other) const;
    // The transform with Inverse() * T == Identity. Its TransformPosition undoes this transform's
    // exactly when the scale is uniform; with non-uniform scale use InverseTransformPosition.
    FTransform Inverse() const;

    FVector GetLocation() const { return Translation; }
    void SetLocation(const FVector& V) { Translation = V; }
    FVector GetTranslation() const { return Translation; }
    void SetTranslation(const FVector& V) { Translation = V; }
    void AddToTranslation(const FVector& Delta) { Translation += Delta; }
    FQuat GetRotation() const { return Rotation; }
    void SetRotation(const FQuat& Q) { Rotation = Q; }
    FRotator Rotator() const { return Rotation.Rotator(); }
    FVector GetScale3D() const { return Scale3D; }
    void SetScale3D(const FVector& S) { Scale3D = S; }
    void SetComponents(const FQuat& InRotation, const FVector& InTranslation, const FVector& InScale3D)
    {
        Rotation = InRotation;
        Translation = InTranslation;
        Scale3D = InScale3D;
    }
    void SetIdentity() { *this = FTransform(); }
    // Largest and smallest absolute axis scale.
    double GetMaximumAxisScale() const { return Scale3D.GetAbsMax(); }
    double GetMinimumAxisScale() const { return Scale3D.GetAbsMin(); }

    // The rotated axis, unit length; the zero vector for EAxis::None.
    FVector GetUnitAxis(EAxis Axis) const;
    // The rotated axis scaled by that axis' scale.
    FVector GetScaledAxis(EAxis Axis) const;

    // Rotation (as a rotation: Q and -Q equal), translation and scale each within Tolerance.
    bool Equals(const FTransform& Other, double Tolerance = KINDA_SMALL_NUMBER) const;
    bool EqualsNoScale(const FTransform& Other, double Tolerance = KINDA_SMALL_NUMBER) const;
    bool ContainsNaN() const { return Rotation.ContainsNaN() || Translation.ContainsNaN() || Scale3D.ContainsNaN(); }

    // Matrix with the same effect on points (rows: scaled rotated axes, then translation).
    FMatrix ToMatrixWithScale() const;
    FMatrix ToMatrixNoScale() const;

    FString ToString() const;

private:
    FQuat Rotation;                     // unit quaternion
    FVector Translation;                // cm
    FVector Scale3D = FVector(1.0);     // per local axis, 1 = unscaled
};

inline constexpr FTransform FTransform::Identity{};
