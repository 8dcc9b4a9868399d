// FRotationMatrix: the pure rotation FMatrix of an orientation, and builders of orthonormal bases
// from one or two axes. Rows are the rotated X (forward), Y (right) and Z (up) axes, so
// FRotationMatrix(R).GetScaledAxis(EAxis::X) == R.Vector(). Every basis built here is orthonormal
// with Z = X ^ Y, the same handedness as FRotator's frames.
#pragma once

#include "Core/Math/Matrix.h"

struct FRotationMatrix : public FMatrix
{
    explicit FRotationMatrix(const FRotator& Rot);

    static FMatrix Make(const FRotator& Rot) { return FRotationMatrix(Rot); }
    static FMatrix Make(const FQuat& Rot);

    // Single-axis builders: the given axis is kept (normalised) and the remaining roll is fixed by
    // a reference direction, world up (Z) unless the axis is within KINDA_SMALL_NUMBER of parallel
    // to Z, then world forward (X).
    //   MakeFromX: the Z axis is the reference made orthogonal to X (no roll: matches
    //              FRotator(pitch, yaw, 0) of the direction).
    //   MakeFromY: the Z axis is the reference made orthogonal to Y.
    //   MakeFromZ: the X axis is the reference made orthogonal to Z (so MakeFromZ(up) is identity).
    // A zero axis gives the identity.
    static FMatrix MakeFromX(const FVector& XAxis);
    static FMatrix MakeFromY(const FVector& YAxis);
    static FMatrix MakeFromZ(const FVector& ZAxis);

    // Two-axis builders: the first axis is kept exactly (normalised); the second is made
    // orthogonal to it (its component along the first removed, then normalised); the third
    // completes the frame. When the second axis is zero or parallel to the first, the matching
    // single-axis builder is used instead.
    static FMatrix MakeFromXY(const FVector& XAxis, const FVector& YAxis);
    static FMatrix MakeFromXZ(const FVector& XAxis, const FVector& ZAxis);
    static FMatrix MakeFromYX(const FVector& YAxis, const FVector& XAxis);
    static FMatrix MakeFromYZ(const FVector& YAxis, const FVector& ZAxis);
    static FMatrix MakeFromZX(const FVector& ZAxis, const FVector& XAxis);
    static FMatrix MakeFromZY(const FVector& ZAxis, const FVector& YAxis);
};
