// FMatrix: a 4x4 matrix of doubles in the row-vector convention: a point P is transformed as
// P * M, so the rows are the images of the X, Y and Z axes and the last row holds the translation.
// A * B applies A first, then B.
#pragma once

#include "Core/Math/Axis.h"
#include "Core/Math/Vector.h"
#include "Core/Math/Vector4.h"

struct FMatrix
{
    double M[4][4]; // [row][column]; row 3 is the translation

    static const FMatrix Identity;

    // The identity matrix.
    constexpr FMatrix() : M{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}} {}
    // Rows X, Y and Z (with w 0) and the origin W (with w 1).
    constexpr FMatrix(const FVector& InX, const FVector& InY, const FVector& InZ, const FVector& InW)
        : M{{InX.X, InX.Y, InX.Z, 0}, {InY.X, InY.Y, InY.Z, 0}, {InZ.X, InZ.Y, InZ.Z, 0}, {InW.X, InW.Y, InW.Z, 1}}
    {
    }

    // Product: P * (A * B) == (P * A) * B.
    FMatrix operator*(const FMatrix& Other) const;
    FMatrix& operator*=(const FMatrix& Other) { return *this = *this * Other; }
    bool operator==(const FMatrix& Other) const;
    bool operator!=(const FMatrix& Other) const { return !(*this == Other); }
    bool Equals(const FMatrix& Other, double Tolerance = KINDA_SMALL_NUMBER) const;

    // P * M for a homogeneous vector.
    FVector4 TransformFVector4(const FVector4& P) const;
    // A point: rotated, scaled and translated.
    FVector TransformPosition(const FVector& P) const;
    // A direction: rotated and scaled, not translated.
    FVector TransformVector(const FVector& V) const;
    // Transforms by the inverse matrix.
    FVector InverseTransformPosition(const FVector& P) const;
    FVector InverseTransformVector(const FVector& V) const;

    FMatrix GetTransposed() const;
    double Determinant() const;
    // The inverse; a singular matrix (determinant 0) yields the identity.
    FMatrix Inverse() const;

    // Row of the given axis (scale included); the zero vector for EAxis::None.
    FVector GetScaledAxis(EAxis Axis) const;
    // Row of the given axis, normalised.
    FVector GetUnitAxis(EAxis Axis) const { return GetScaledAxis(Axis).GetSafeNormal(); }
    void GetScaledAxes(FVector& OutX, FVector& OutY, FVector& OutZ) const;
    // Replaces the row of the given axis.
    void SetAxis(EAxis Axis, const FVector& V);
    FVector GetOrigin() const { return {M[3][0], M[3][1], M[3][2]}; }
    void SetOrigin(const FVector& V)
    {
        M[3][0] = V.X;
        M[3][1] = V.Y;
        M[3][2] = V.Z;
    }
    // Length of each axis row (0 for a row shorter than Tolerance).
    FVector GetScaleVector(double Tolerance = SMALL_NUMBER) const;
    // Copy with the translation row cleared.
    FMatrix RemoveTranslation() const;

    // Orientation of the axis rows (scale ignored).
    FRotator Rotator() const;
    // Quaternion of the axis rows (scale ignored); the identity for a degenerate matrix.
    FQuat ToQuat() const;

    FString ToString() const;
};

inline constexpr FMatrix FMatrix::Identity{};
