/*
 * Checks matrix products, inverses and the extraction of rotation and scale, then the
 * FRotationMatrix builders that make a frame from one or two axes. Matrices are built from small
 * translation and scale helpers and from rotators, and results are compared with hand-worked
 * vectors or with the rotator and quaternion forms of the same turn. The builder tests share one
 * table of directions, so each builder meets the same vertical, near-vertical and unnormalised
 * inputs.
 */
#include "Core/Math/Matrix.h"
#include "Core/Math/RotationMatrix.h"
#include "Core/Math/Transform.h"

#include "MathTestHelpers.h"

#include <gtest/gtest.h>

namespace
{
// The rows are the X, Y and Z axes followed by the origin, so the translation sits in the last
// row. That is what lets a row vector multiply from the left.
FMatrix Translation(const FVector& T) { return FMatrix(FVector(1, 0, 0), FVector(0, 1, 0), FVector(0, 0, 1), T); }
FMatrix Scale(const FVector& S) { return FMatrix(FVector(S.X, 0, 0), FVector(0, S.Y, 0), FVector(0, 0, S.Z), FVector()); }

// None of these is zero, so GetSafeNormal gives a usable unit axis for each. Lengths vary on
// purpose, and some entries lie on or very close to the vertical, where a cross product with world
// up vanishes or loses precision.
const FVector Directions[] = {
    {1, 0, 0},  {0, 1, 0},    {-1, 0, 0},      {3, -4, 0},       {1, 1, 1},         {-2, 0.5, -3},
    {0, 0, 1},  {0, 0, -4},   {1e-4, 0, 1},    {0.02, 0.01, -1}, {-0.3, -0.9, 0.2}, {0, -1, 1e-3},
};
}

TEST(FMatrixTest, RowVectorConventionAppliesTheLeftMatrixFirst)
{
    const FMatrix Move = Translation(FVector(10, 0, 0));
    const FMatrix Turn = FRotationMatrix(FRotator(0, 90, 0));
    // Move then turn: (1,0,0) -> (11,0,0) -> (0,11,0).
    EXPECT_TRUE(VectorsNear((Move * Turn).TransformPosition(FVector(1, 0, 0)), FVector(0, 11, 0)));
    // Turn then move: (1,0,0) -> (0,1,0) -> (10,1,0).
    EXPECT_TRUE(VectorsNear((Turn * Move).TransformPosition(FVector(1, 0, 0)), FVector(10, 1, 0)));
    // Directions ignore the translation row.
    EXPECT_TRUE(VectorsNear((Turn * Move).TransformVector(FVector(1, 0, 0)), FVector(0, 1, 0)));
    // W = 1 makes the translation count, and it stays exactly 1 because the last column of both
    // factors is (0, 0, 0, 1).
    const FVector4 P = (Move * Turn).TransformFVector4(FVector4(FVector(1, 0, 0), 1.0));
    EXPECT_TRUE(VectorsNear(P.XYZ(), FVector(0, 11, 0)));
    EXPECT_EQ(P.W, 1.0);
    EXPECT_EQ(Move.GetOrigin(), FVector(10, 0, 0));
}

TEST(FMatrixTest, InverseUndoesGeneralAndAffineMatrices)
{
    const FMatrix Affine = Scale(FVector(2, 0.5, 3)) * FRotationMatrix(FRotator(20, -70, 15)) * Translation(FVector(5, -6, 7));
    FMatrix General;
    // The last column is not (0, 0, 0, 1), so an inverse that assumed an affine matrix would fail
    // on this one.
    const double Values[4][4] = {{2, -1, 0, 0.5}, {1, 3, -2, 0}, {0, 1, 4, 1}, {-1, 0, 2, 3}};
    for (int32 r = 0; r < 4; ++r)
        for (int32 c = 0; c < 4; ++c)
            General.M[r][c] = Values[r][c];

    for (const FMatrix& M : {Affine, General})
    {
        EXPECT_TRUE(MatricesNear(M * M.Inverse(), FMatrix::Identity, 1e-12));
        EXPECT_TRUE(MatricesNear(M.Inverse() * M, FMatrix::Identity, 1e-12));
    }
    const FVector P(1, 2, 3);
    EXPECT_TRUE(VectorsNear(Affine.InverseTransformPosition(Affine.TransformPosition(P)), P, 1e-12));
    // TransformVector leaves out the translation, so its inverse has to leave it out too;
    // otherwise (5, -6, 7) would leak into the result.
    EXPECT_TRUE(VectorsNear(Affine.InverseTransformVector(Affine.TransformVector(P)), P, 1e-12));

    // Determinants multiply: 2 * 3 * 4 = 24 for a pure scale, 1 for a rotation, and a matrix times
    // its inverse must give 1.
    EXPECT_NEAR(Scale(FVector(2, 3, 4)).Determinant(), 24.0, 1e-12);
    EXPECT_NEAR(FRotationMatrix(FRotator(20, -70, 15)).Determinant(), 1.0, 1e-12);
    EXPECT_NEAR(General.Determinant() * General.Inverse().Determinant(), 1.0, 1e-12);
    // Singular: a safe identity rather than infinities.
    EXPECT_EQ(Scale(FVector(1, 0, 1)).Inverse(), FMatrix::Identity);
}

TEST(FMatrixTest, RotationAndQuatIgnoreScaleAndTranslation)
{
    const FRotator R(25, 140, -60);
    // Scaling comes first, along the local axes, so it only stretches the rotation's rows: their
    // lengths become 3, 0.25 and 7. Dividing the lengths out recovers the rotation. A scale
    // applied after the turn would shear the rows instead.
    const FMatrix M = Scale(FVector(3, 0.25, 7)) * FRotationMatrix(R) * Translation(FVector(100, 200, 300));
    EXPECT_TRUE(RotatorsNear(M.Rotator(), R, 1e-9));
    EXPECT_TRUE(QuatsNear(M.ToQuat(), R.Quaternion(), 1e-12));
    EXPECT_TRUE(VectorsNear(M.GetScaleVector(), FVector(3, 0.25, 7), 1e-12));
    EXPECT_TRUE(VectorsNear(M.GetUnitAxis(EAxis::Y), R.GetRightVector(), 1e-12));
    EXPECT_EQ(M.RemoveTranslation().GetOrigin(), FVector::ZeroVector);
    EXPECT_EQ(M.GetScaledAxis(EAxis::None), FVector::ZeroVector);
}

TEST(FMatrixTest, ToQuatHandlesHalfTurnsOnEveryAxis)
{
    // Half turns have a trace of -1, which exercises each largest-diagonal branch.
    const FRotator HalfTurns[] = {{0, 180, 0}, {0, 0, 180}, {180, 0, 0}, {0, 180, 180}, {90, 180, 0}, {0, 90, 180}, {-45, 180, 90}};
    for (const FRotator& R : HalfTurns)
    {
        // Yaw 180 has the diagonal (-1, -1, 1) and a quaternion W of 0. A conversion that divides
        // by W would break down there and has to start from the largest diagonal element, here Z.
        const FQuat Q = R.Quaternion();
        EXPECT_TRUE(QuatsNear(FRotationMatrix::Make(Q).ToQuat(), Q, 1e-12)) << *R.ToString();
    }
}

TEST(FRotationMatrixTest, ForwardAxisIsTheRotatorVector)
{
    const FRotator Rotations[] = {{0, 0, 0}, {30, 45, 60}, {-80, -120, 170}, {90, 20, 0}, {12, 200, -45}};
    for (const FRotator& R : Rotations)
    {
        const FRotationMatrix M(R);
        EXPECT_TRUE(VectorsNear(M.GetScaledAxis(EAxis::X), R.Vector(), 1e-12)) << *R.ToString();
        EXPECT_TRUE(IsRotationBasis(M)) << *R.ToString();
    }
}

TEST(FRotationMatrixTest, MakeFromXKeepsTheAxisWithNoRoll)
{
    for (const FVector& D : Directions)
    {
        const FMatrix M = FRotationMatrix::MakeFromX(D);
        EXPECT_TRUE(IsRotationBasis(M)) << *D.ToString();
        EXPECT_TRUE(VectorsNear(M.GetScaledAxis(EAxis::X), D.GetSafeNormal(), 1e-12)) << *D.ToString();
        // Close to vertical, the heading and the horizontal Y axis are poorly defined, so those
        // entries get only the basis and X axis checks above. (1e-4, 0, 1) is one of them.
        if (FMath::Abs(D.GetSafeNormal().Z) < 1.0 - KINDA_SMALL_NUMBER)
        {
            // Not vertical: the Y axis stays horizontal and Z leans up, i.e. the rotator has no roll.
            EXPECT_NEAR(M.GetScaledAxis(EAxis::Y).Z, 0.0, 1e-12) << *D.ToString();
            EXPECT_GT(M.GetScaledAxis(EAxis::Z).Z, 0.0) << *D.ToString();
            EXPECT_TRUE(RotatorsNear(M.Rotator(), D.Rotation(), 1e-9)) << *D.ToString();
            EXPECT_TRUE(MatricesNear(M, FRotationMatrix(D.Rotation()), 1e-12)) << *D.ToString();
        }
    }
    EXPECT_EQ(FRotationMatrix::MakeFromX(FVector::ForwardVector), FMatrix::Identity);
    // A zero direction has no axis to keep, and the builder answers with the identity frame.
    EXPECT_EQ(FRotationMatrix::MakeFromX(FVector::ZeroVector), FMatrix::Identity);
}

TEST(FRotationMatrixTest, SingleAxisBuildersOfTheOtherAxes)
{
    for (const FVector& D : Directions)
    {
        const FMatrix FromY = FRotationMatrix::MakeFromY(D);
        const FMatrix FromZ = FRotationMatrix::MakeFromZ(D);
        EXPECT_TRUE(IsRotationBasis(FromY)) << *D.ToString();
        EXPECT_TRUE(IsRotationBasis(FromZ)) << *D.ToString();
        EXPECT_TRUE(VectorsNear(FromY.GetScaledAxis(EAxis::Y), D.GetSafeNormal(), 1e-12));
        EXPECT_TRUE(VectorsNear(FromZ.GetScaledAxis(EAxis::Z), D.GetSafeNormal(), 1e-12));
    }
    EXPECT_TRUE(MatricesNear(FRotationMatrix::MakeFromY(FVector::RightVector), FMatrix::Identity, 1e-12));
    EXPECT_TRUE(MatricesNear(FRotationMatrix::MakeFromZ(FVector::UpVector), FMatrix::Identity, 1e-12));
    // A floor normal tilted toward +X keeps the X axis pointing forward (and up the slope).
    const FMatrix Slope = FRotationMatrix::MakeFromZ(FVector(0.001, 0, 1));
    // The normal is almost vertical, so a builder could switch to another reference axis here and
    // swing X sideways. X staying near 1 shows that the frame does not jump.
    EXPECT_GT(Slope.GetScaledAxis(EAxis::X).X, 0.99);
}

TEST(FRotationMatrixTest, TwoAxisBuildersKeepTheFirstAndOrthogonaliseTheSecond)
{
    using FBuilder = FMatrix (*)(const FVector&, const FVector&);
    // One row per builder: First is the axis that must match its input exactly, Second the one
    // that may be bent to stay perpendicular. Name only labels failures.
    struct FForm
    {
        const char* Name;
        FBuilder Build;
        EAxis First;
        EAxis Second;
    };
    const FForm Forms[] = {
        {"XY", &FRotationMatrix::MakeFromXY, EAxis::X, EAxis::Y}, {"XZ", &FRotationMatrix::MakeFromXZ, EAxis::X, EAxis::Z},
        {"YX", &FRotationMatrix::MakeFromYX, EAxis::Y, EAxis::X}, {"YZ", &FRotationMatrix::MakeFromYZ, EAxis::Y, EAxis::Z},
        {"ZX", &FRotationMatrix::MakeFromZX, EAxis::Z, EAxis::X}, {"ZY", &FRotationMatrix::MakeFromZY, EAxis::Z, EAxis::Y},
    };
    const FVector Seconds[] = {{0, 0, 1}, {0.3, 0.9, 0.2}, {-1, 2, 0.5}};
    for (const FForm& Form : Forms)
        for (const FVector& First : Directions)
            for (const FVector& Second : Seconds)
            {
                const FVector U = First.GetSafeNormal();
                const FVector S = Second.GetSafeNormal();
                // Nearly parallel pairs, within about 2.6 degrees, leave almost nothing of the
                // second axis to work with. The absolute value catches opposite directions too,
                // such as (0, 0, -4) with (0, 0, 1). The next test covers the degenerate inputs.
                if (FMath::Abs(U | S) > 0.999)
                    continue;
                const FMatrix M = Form.Build(First, Second);
                EXPECT_TRUE(IsRotationBasis(M)) << Form.Name << " " << *First.ToString();
                EXPECT_TRUE(VectorsNear(M.GetScaledAxis(Form.First), U, 1e-12)) << Form.Name;
                // The second axis is the given one with its part along the first removed.
                const FVector Expected = (S - U * (S | U)).GetSafeNormal();
                // For (1, 1, 1) with (0, 0, 1) the remainder is (-1/3, -1/3, 2/3) before
                // normalising. The remainder can be as short as about 0.045, which magnifies
                // rounding, so the tolerance is looser than for the first axis.
                EXPECT_TRUE(VectorsNear(M.GetScaledAxis(Form.Second), Expected, 1e-9)) << Form.Name << " " << *First.ToString();
            }
}

TEST(FRotationMatrixTest, TwoAxisBuildersFallBackWhenTheSecondAxisIsUseless)
{
    const FVector X(2, -1, 0.5);
    // A parallel, zero or opposite second axis leaves no remainder, so each two-axis builder must
    // give the same frame as the single-axis builder of its first axis.
    EXPECT_TRUE(MatricesNear(FRotationMatrix::MakeFromXZ(X, X * 3.0), FRotationMatrix::MakeFromX(X), 1e-12));
    EXPECT_TRUE(MatricesNear(FRotationMatrix::MakeFromXY(X, FVector::ZeroVector), FRotationMatrix::MakeFromX(X), 1e-12));
    EXPECT_TRUE(MatricesNear(FRotationMatrix::MakeFromZX(FVector::UpVector, FVector::DownVector), FMatrix::Identity, 1e-12));
}

TEST(FRotationMatrixTest, ForwardWithTiltedRightMakesARolledFrame)
{
    // The forward axis with a right axis tilted 22 degrees up: the frame rolls so that right
    // rises, i.e. a roll of -22 degrees, while forward is unchanged.
    const FVector Forward(1, 0, 0);
    // The two numbers are the cosine and sine of 22 degrees, cut to ten digits, so the vector is
    // normalised before use and the roll is compared to 1e-6.
    const FVector Right = FVector(0, 0.9271838665, 0) + FVector(0, 0, 0.3746065795);
    const FMatrix M = FRotationMatrix::MakeFromXY(Forward, Right.GetSafeNormal());
    EXPECT_TRUE(RotatorsNear(M.Rotator(), FRotator(0, 0, -22), 1e-6));
    // Forward with world up as the right axis: a vertical frame rolled -90.
    EXPECT_TRUE(RotatorsNear(FRotationMatrix::MakeFromXY(FVector(0, 1, 0), FVector::UpVector).Rotator(), FRotator(0, 90, -90), 1e-9));
}
