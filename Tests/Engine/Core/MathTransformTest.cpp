/*
 * Pins down the conventions of FTransform: a point is scaled, then rotated, then translated, and
 * in A * B the left operand acts first. Several tests run shared samples and points through two
 * routes to one result, such as transform against matrix or forward against inverse. Small
 * hand-worked cases fix the direction and order that such agreement alone cannot prove. The
 * samples include non-uniform and mirrored scale, so a property that needs uniform scale is tested
 * with its own data.
 */
#include "Core/Math/Transform.h"

#include "MathTestHelpers.h"

#include <gtest/gtest.h>

namespace
{
// Transforms with rotation, translation and non-uniform (one mirrored) scale.
const FTransform Samples[] = {
    FTransform(FRotator(0, 90, 0), FVector(100, 0, 0), FVector(2, 1, 1)),
    FTransform(FRotator(30, -45, 10), FVector(-5, 7, 300), FVector(1, 3, 0.5)),
    FTransform(FRotator(-80, 170, -120), FVector(0.5, -0.25, 2), FVector(0.2, 0.2, 5)),
    FTransform(FRotator(12, 34, 56), FVector(10, 20, 30), FVector(-1, 2, 1.5)),
    FTransform(FRotator(0, 0, 0), FVector(1, 2, 3), FVector(1, 1, 1)),
};
// The origin isolates the translation, the unit X point shows a single axis, and the other two mix
// signs and sizes.
const FVector Points[] = {{0, 0, 0}, {1, 0, 0}, {3, -4, 12}, {-50, 25, 0.5}};
}

TEST(FTransformTest, PointsAreScaledThenRotatedThenTranslated)
{
    // Yaw 90 turns +X into +Y. The point (1,0,0) is scaled to (2,0,0), turned to (0,2,0) and moved
    // to (100,2,0). Rotating before scaling would give (100,1,0) instead.
    const FTransform T(FRotator(0, 90, 0), FVector(100, 0, 0), FVector(2, 1, 1));
    EXPECT_TRUE(VectorsNear(T.TransformPosition(FVector(1, 0, 0)), FVector(100, 2, 0)));
    EXPECT_TRUE(VectorsNear(T.TransformPositionNoScale(FVector(1, 0, 0)), FVector(100, 1, 0)));
    // Vectors are directions, so the translation of 100 must not appear.
    EXPECT_TRUE(VectorsNear(T.TransformVector(FVector(1, 0, 0)), FVector(0, 2, 0)));
    EXPECT_TRUE(VectorsNear(T.TransformVectorNoScale(FVector(1, 0, 0)), FVector(0, 1, 0)));
    EXPECT_TRUE(VectorsNear(T.GetUnitAxis(EAxis::X), FVector(0, 1, 0)));
    EXPECT_TRUE(VectorsNear(T.GetScaledAxis(EAxis::X), FVector(0, 2, 0)));
    EXPECT_TRUE(RotatorsNear(T.Rotator(), FRotator(0, 90, 0)));
    for (const FTransform& S : Samples)
        for (const FVector& P : Points)
            EXPECT_TRUE(VectorsNear(S.TransformPosition(P), S.ToMatrixWithScale().TransformPosition(P), 1e-9));
}

TEST(FTransformTest, InverseTransformsUndoExactlyEvenWithNonUniformScale)
{
    for (const FTransform& T : Samples)
        for (const FVector& P : Points)
        {
            // The inverse has to run the steps backwards: subtract the translation, unrotate, then
            // divide by the scale. Dividing before unrotating would use the wrong axes whenever
            // the scale is non-uniform.
            EXPECT_TRUE(VectorsNear(T.InverseTransformPosition(T.TransformPosition(P)), P, 1e-9)) << *T.ToString();
            EXPECT_TRUE(VectorsNear(T.InverseTransformVector(T.TransformVector(P)), P, 1e-9)) << *T.ToString();
            EXPECT_TRUE(VectorsNear(T.InverseTransformPositionNoScale(T.TransformPositionNoScale(P)), P, 1e-9));
            EXPECT_TRUE(VectorsNear(T.InverseTransformVectorNoScale(T.TransformVectorNoScale(P)), P, 1e-9));
        }
    // A zero scale axis cannot be inverted: it maps to 0 instead of infinity.
    const FTransform Flat(FQuat::Identity, FVector(0, 0, 10), FVector(1, 1, 0));
    // Subtracting the translation leaves (5,6,10). X and Y are divided by 1, and Z, whose scale is
    // 0, becomes 0.
    EXPECT_EQ(Flat.InverseTransformPosition(FVector(5, 6, 20)), FVector(5, 6, 0));
}

TEST(FTransformTest, ProductAppliesTheLeftTransformFirst)
{
    const FTransform Move(FVector(100, 0, 0));
    const FTransform Turn(FRotator(0, 90, 0));
    // The origin moves to (100,0,0) and is then turned to (0,100,0). In the other order the turn
    // leaves the origin in place and only the move shows.
    EXPECT_TRUE(VectorsNear((Move * Turn).GetLocation(), FVector(0, 100, 0)));
    EXPECT_TRUE(VectorsNear((Turn * Move).GetLocation(), FVector(100, 0, 0)));

    // A rotated, non-uniformly scaled child under a uniformly scaled parent composes exactly.
    const FTransform Parent(FRotator(10, -60, 25), FVector(5, 6, 7), FVector(2.5));
    // A uniform parent scale commutes with the child's rotation, so the product is again one
    // scale, rotation and translation. A non-uniform parent over a rotated child can produce
    // shear, which those three parts cannot hold.
    for (const FTransform& Child : Samples)
    {
        const FTransform World = Child * Parent;
        for (const FVector& P : Points)
            EXPECT_TRUE(VectorsNear(World.TransformPosition(P), Parent.TransformPosition(Child.TransformPosition(P)), 1e-9));
        // Quaternion products read the other way round from transform products: the right operand
        // rotates first, so the child stands on the right.
        EXPECT_TRUE(QuatsNear(World.GetRotation(), Parent.GetRotation() * Child.GetRotation(), 1e-12));
    }
    // So does an unrotated child under a non-uniformly scaled parent.
    const FTransform Stretched(FRotator(0, 30, 0), FVector(1, 1, 1), FVector(1, 4, 0.5));
    // With no child rotation in between, the two scales multiply axis by axis: (2,1,1) and
    // (1,4,0.5) give (2,4,0.5).
    const FTransform Offset(FQuat::Identity, FVector(10, -2, 3), FVector(2, 1, 1));
    for (const FVector& P : Points)
        EXPECT_TRUE(VectorsNear((Offset * Stretched).TransformPosition(P), Stretched.TransformPosition(Offset.TransformPosition(P)), 1e-9));
}

TEST(FTransformTest, RelativeTransformRoundTripsWithAnyScales)
{
    for (const FTransform& X : Samples)
        for (const FTransform& P : Samples)
        {
            // Each sample serves as child and as parent, mirrored and non-uniform ones included.
            // No sample has a zero scale, so the parent's scale can be divided out on every axis.
            const FTransform Relative = X.GetRelativeTransform(P);
            EXPECT_TRUE(TransformsNear(Relative * P, X, 1e-9)) << *X.ToString() << " relative to " << *P.ToString();
        }
    // Relative to itself is the identity.
    EXPECT_TRUE(TransformsNear(Samples[1].GetRelativeTransform(Samples[1]), FTransform::Identity, 1e-12));
}

TEST(FTransformTest, InverseComposesToIdentityAndUndoesUniformScale)
{
    // The inverse stands on the left and the products are compared as transforms, not through
    // mapped points. That lets the non-uniform samples take part.
    for (const FTransform& T : Samples)
        EXPECT_TRUE(TransformsNear(T.Inverse() * T, FTransform::Identity, 1e-9)) << *T.ToString();

    // Uniform scale commutes with rotation, so here the inverse also works on the right and brings
    // each point back.
    const FTransform Uniform(FRotator(20, 200, -30), FVector(-7, 8, 9), FVector(3));
    EXPECT_TRUE(TransformsNear(Uniform * Uniform.Inverse(), FTransform::Identity, 1e-9));
    for (const FVector& P : Points)
        EXPECT_TRUE(VectorsNear(Uniform.Inverse().TransformPosition(Uniform.TransformPosition(P)), P, 1e-9));
}

TEST(FTransformTest, RotationsTransformBetweenFrames)
{
    // The local pitch of 30 applies first and the frame's yaw of 90 second, giving pitch 30 and
    // yaw 90. The frame's translation plays no part in a rotation.
    const FTransform Frame(FRotator(0, 90, 0), FVector(1, 2, 3));
    const FQuat Local = FRotator(30, 0, 0).Quaternion();
    const FQuat World = Frame.TransformRotation(Local);
    EXPECT_TRUE(RotatorsNear(World.Rotator(), FRotator(30, 90, 0), 1e-9));
    EXPECT_TRUE(QuatsNear(Frame.InverseTransformRotation(World), Local, 1e-12));
}

TEST(FTransformTest, MatrixConversionRoundTrips)
{
    for (const FTransform& T : Samples)
    {
        // Points are compared here rather than components: a matrix does not record which axis was
        // mirrored, so the rebuilt transform may hold another rotation and scale that map points
        // the same way.
        const FTransform Back(T.ToMatrixWithScale());
        for (const FVector& P : Points)
            EXPECT_TRUE(VectorsNear(Back.TransformPosition(P), T.TransformPosition(P), 1e-9)) << *T.ToString();
    }
    // With positive scales the split into rotation and scale is unique, so the components
    // themselves can be compared.
    const FTransform Plain(FRotator(10, 20, 30), FVector(4, 5, 6), FVector(2, 3, 4));
    EXPECT_TRUE(TransformsNear(FTransform(Plain.ToMatrixWithScale()), Plain, 1e-9));
    EXPECT_TRUE(MatricesNear(Plain.ToMatrixNoScale(), FTransform(Plain.GetRotation(), Plain.GetLocation()).ToMatrixWithScale(), 1e-12));
}

TEST(FTransformTest, EqualsTreatsNegatedQuaternionsAsTheSameRotation)
{
    const FQuat Q = FRotator(10, 20, 30).Quaternion();
    const FTransform A(Q, FVector(1, 2, 3), FVector(1, 2, 1));
    // Negating all four quaternion components leaves the rotation unchanged, because the sign
    // cancels when a vector is rotated.
    const FTransform B(-Q, FVector(1, 2, 3), FVector(1, 2, 1));
    EXPECT_TRUE(A.Equals(B));
    // Location and scale are each put off by 0.01 on one axis in turn, so neither comparison can
    // be dropped unnoticed.
    EXPECT_FALSE(A.Equals(FTransform(Q, FVector(1, 2, 3.01), FVector(1, 2, 1))));
    EXPECT_FALSE(A.Equals(FTransform(Q, FVector(1, 2, 3), FVector(1, 2, 1.01))));
    EXPECT_TRUE(A.EqualsNoScale(FTransform(Q, FVector(1, 2, 3), FVector(5, 5, 5))));
}
