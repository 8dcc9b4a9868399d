// Comparison helpers for the math tests: each returns an AssertionResult that prints both values
// on failure, for use as EXPECT_TRUE(VectorsNear(A, B)).
#pragma once

#include "Core/Math/LinearColor.h"
#include "Core/Math/Matrix.h"
#include "Core/Math/Transform.h"
#include "Core/Math/Vector.h"

#include <gtest/gtest.h>

// Equals decides the result, and the text after it is built only on a mismatch. The default
// tolerance of 1e-9 suits double components; pass a larger one where the expected value is itself
// rounded.
inline ::testing::AssertionResult VectorsNear(const FVector& A, const FVector& B, double Tolerance = 1.e-9)
{
    if (A.Equals(B, Tolerance))
        return ::testing::AssertionSuccess();
    // ToString prints three decimals, so a miss of 1e-7 would show two identical triples. The
    // bracketed copy with twelve significant digits makes such a difference visible.
    return ::testing::AssertionFailure() << "(" << *A.ToString() << ") vs (" << *B.ToString() << ") "
                                         << FString::Printf("[%.12g %.12g %.12g]", A.X, A.Y, A.Z).Str() << " vs "
                                         << FString::Printf("[%.12g %.12g %.12g]", B.X, B.Y, B.Z).Str();
}

// Same rotation: Q and -Q count as equal.
inline ::testing::AssertionResult QuatsNear(const FQuat& A, const FQuat& B, double Tolerance = 1.e-9)
{
    if (A.Equals(B, Tolerance))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << *A.ToString() << " vs " << *B.ToString();
}

// Per-axis comparison with the differences wrapped into (-180, 180].
inline ::testing::AssertionResult RotatorsNear(const FRotator& A, const FRotator& B, double Tolerance = 1.e-6)
{
    if (A.Equals(B, Tolerance))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << *A.ToString() << " vs " << *B.ToString();
}

// The tolerance is a float and much looser than the vector default, because single precision
// resolves only about 1.2e-7 near 1.
inline ::testing::AssertionResult ColorsNear(const FLinearColor& A, const FLinearColor& B, float Tolerance = 1.e-5f)
{
    if (A.Equals(B, Tolerance))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << *A.ToString() << " vs " << *B.ToString();
}

// One tolerance covers rotation, location and scale together. A pair that differs only in the sign
// of the quaternion still passes.
inline ::testing::AssertionResult TransformsNear(const FTransform& A, const FTransform& B, double Tolerance = 1.e-9)
{
    if (A.Equals(B, Tolerance))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << *A.ToString() << " vs " << *B.ToString();
}

inline ::testing::AssertionResult MatricesNear(const FMatrix& A, const FMatrix& B, double Tolerance = 1.e-9)
{
    if (A.Equals(B, Tolerance))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << *A.ToString() << " vs " << *B.ToString();
}

// Rows unit length, mutually orthogonal and Z == X ^ Y (a proper rotation, no mirror).
inline ::testing::AssertionResult IsRotationBasis(const FMatrix& M, double Tolerance = 1.e-9)
{
    // Scaled axes keep the row lengths, so leftover scale fails the unit check below; normalised
    // axes would hide it.
    const FVector X = M.GetScaledAxis(EAxis::X);
    const FVector Y = M.GetScaledAxis(EAxis::Y);
    const FVector Z = M.GetScaledAxis(EAxis::Z);
    const bool bUnit = FMath::Abs(X.Size() - 1.0) <= Tolerance && FMath::Abs(Y.Size() - 1.0) <= Tolerance &&
                       FMath::Abs(Z.Size() - 1.0) <= Tolerance;
    // The operator | is the dot product, which is 0 for rows at right angles.
    const bool bOrthogonal =
        FMath::Abs(X | Y) <= Tolerance && FMath::Abs(Y | Z) <= Tolerance && FMath::Abs(Z | X) <= Tolerance;
    // A mirrored basis passes both checks above: X, Y and -Z are still unit length and orthogonal.
    // Only the cross product exposes it, since X ^ Y gives Z and not -Z.
    const bool bRightOrder = (X ^ Y).Equals(Z, Tolerance);
    if (bUnit && bOrthogonal && bRightOrder)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "not an orthonormal X,Y,Z=X^Y basis: " << *M.ToString();
}
