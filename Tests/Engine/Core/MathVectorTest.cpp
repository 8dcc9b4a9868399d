/*
 * Checks the 3D and 2D vector types against values worked out by hand, from the axis frame and
 * arithmetic to lengths, orientation and projection. EXPECT_EQ demands exact equality for inputs
 * chosen to allow it, while rounded results go through a tolerance. Degenerate inputs such as zero
 * or tiny vectors are covered too, since they must give a defined result instead of a division by
 * zero. The tests share no state and can run in any order.
 */
#include "Core/Math/Vector.h"
#include "Core/Math/Vector2D.h"

#include "MathTestHelpers.h"

#include <gtest/gtest.h>

TEST(FVectorTest, CrossProductFollowsTheForwardRightUpFrame)
{
    // Forward, right and up are X, Y and Z. Going round in that order gives the next axis;
    // swapping the operands flips the sign.
    EXPECT_EQ(FVector::ForwardVector ^ FVector::RightVector, FVector::UpVector);
    EXPECT_EQ(FVector::RightVector ^ FVector::UpVector, FVector::ForwardVector);
    EXPECT_EQ(FVector::UpVector ^ FVector::ForwardVector, FVector::RightVector);
    // A ^ B is (-14, -12.5, 13). Its dot product with A is -14 - 25 + 39 = 0, as a cross product
    // is perpendicular to its operands.
    const FVector A(1, 2, 3), B(-4, 5, 0.5);
    EXPECT_EQ(A ^ B, -(B ^ A));
    EXPECT_EQ(FVector::CrossProduct(A, B), A ^ B);
    EXPECT_NEAR((A ^ B) | A, 0.0, 1e-12);
    EXPECT_EQ(A | B, 1 * -4 + 2 * 5 + 3 * 0.5);
    EXPECT_EQ(FVector::DotProduct(A, B), A | B);
}

TEST(FVectorTest, ArithmeticIsComponentWise)
{
    const FVector A(2, -3, 4), B(4, 6, -8);
    EXPECT_EQ(A * B, FVector(8, -18, -32));
    EXPECT_EQ(B / A, FVector(2, -2, -2));
    EXPECT_EQ(A * 2.0, FVector(4, -6, 8));
    EXPECT_EQ(0.5 * B, FVector(2, 3, -4));
    EXPECT_EQ(A + 1.0, FVector(3, -2, 5));
    EXPECT_EQ(-A, FVector(-2, 3, -4));
    // The sum is (6, 3, -4), and the component-wise product with (1, 0, 2) then gives (6, 0, -8).
    FVector C = A;
    C += B;
    C *= FVector(1, 0, 2);
    EXPECT_EQ(C, FVector(6, 0, -8));
    C[1] = 7.0;
    EXPECT_EQ(C[0], 6.0);
    EXPECT_EQ(C[1], 7.0);
    EXPECT_EQ(C[2], -8.0);
}

TEST(FVectorTest, SizesAndDistancesWithAndWithoutZ)
{
    // 9 + 16 + 144 = 169 gives length 13; without Z, 9 + 16 = 25 gives 5. The distance cases below
    // use points that differ by the same (3, 4, 12).
    const FVector A(3, 4, 12);
    EXPECT_DOUBLE_EQ(A.Size(), 13.0);
    EXPECT_DOUBLE_EQ(A.SizeSquared(), 169.0);
    EXPECT_DOUBLE_EQ(A.Size2D(), 5.0);
    EXPECT_DOUBLE_EQ(A.SizeSquared2D(), 25.0);
    EXPECT_DOUBLE_EQ(FVector::Dist(FVector(1, 1, 1), FVector(4, 5, 13)), 13.0);
    EXPECT_DOUBLE_EQ(FVector::DistSquared(FVector(1, 1, 1), FVector(4, 5, 13)), 169.0);
    EXPECT_DOUBLE_EQ(FVector::Dist2D(FVector(1, 1, -50), FVector(4, 5, 900)), 5.0);
}

TEST(FVectorTest, SafeNormalsReturnZeroForTinyVectors)
{
    EXPECT_TRUE(VectorsNear(FVector(3, 0, 4).GetSafeNormal(), FVector(0.6, 0, 0.8)));
    // The tolerance is on the squared length: 1e-5 cm long is "too small" at the default 1e-8.
    EXPECT_EQ(FVector(1e-5, 0, 0).GetSafeNormal(), FVector::ZeroVector);
    // The squared length is 1e-6, above the default limit of 1e-8, so this short vector still
    // normalises.
    EXPECT_TRUE(VectorsNear(FVector(1e-3, 0, 0).GetSafeNormal(), FVector(1, 0, 0)));
    // The squared length of 1 is below the given limit of 2, so even a unit vector yields zero.
    EXPECT_EQ(FVector(1, 0, 0).GetSafeNormal(2.0), FVector::ZeroVector);

    // Z counts neither towards the length nor in the result: (3, 4) is divided by 5.
    EXPECT_TRUE(VectorsNear(FVector(3, 4, 100).GetSafeNormal2D(), FVector(0.6, 0.8, 0)));
    EXPECT_EQ(FVector(0, 0, 5).GetSafeNormal2D(), FVector::ZeroVector);

    // Normalize works in place, so its return value is what tells a caller that the vector was too
    // short to be made unit length.
    FVector Tiny(1e-6, 0, 0);
    EXPECT_FALSE(Tiny.Normalize());
    EXPECT_EQ(Tiny, FVector(1e-6, 0, 0)); // left unchanged
    FVector Long(0, -7, 0);
    EXPECT_TRUE(Long.Normalize());
    EXPECT_EQ(Long, FVector(0, -1, 0));
}

TEST(FVectorTest, ClampingKeepsDirection)
{
    const FVector V(30, 40, 0); // length 50
    EXPECT_TRUE(VectorsNear(V.GetClampedToMaxSize(10), FVector(6, 8, 0)));
    EXPECT_EQ(V.GetClampedToMaxSize(60), V);
    EXPECT_EQ(V.GetClampedToMaxSize(0), FVector::ZeroVector);
    // Length 50 is raised to the minimum of 60, a factor of 1.2. The next case lowers it to 25, a
    // factor of 0.5.
    EXPECT_TRUE(VectorsNear(V.GetClampedToSize(60, 100), FVector(36, 48, 0)));
    EXPECT_TRUE(VectorsNear(V.GetClampedToSize(0, 25), FVector(15, 20, 0)));
    // A zero vector has no direction to stretch along, so the minimum length cannot be applied.
    EXPECT_EQ(FVector::ZeroVector.GetClampedToSize(5, 10), FVector::ZeroVector);
    // Only the horizontal length is limited, from 50 to 5, and Z keeps its 99.
    EXPECT_TRUE(VectorsNear(FVector(30, 40, 99).GetClampedToMaxSize2D(5), FVector(3, 4, 99)));
}

TEST(FVectorTest, ComponentQueriesAndComparisons)
{
    const FVector V(-7, 2, 5);
    EXPECT_EQ(V.GetAbs(), FVector(7, 2, 5));
    EXPECT_EQ(V.GetMax(), 5.0);
    EXPECT_EQ(V.GetMin(), -7.0);
    EXPECT_EQ(V.GetAbsMax(), 7.0);
    // The default tolerance accepts a difference of 0.00005 and rejects 0.001. IsZero below has no
    // tolerance, so 1e-5 already fails it.
    EXPECT_TRUE(V.Equals(FVector(-7.00005, 2, 5)));
    EXPECT_FALSE(V.Equals(FVector(-7.001, 2, 5)));
    EXPECT_TRUE(FVector(1e-5, -1e-5, 0).IsNearlyZero());
    EXPECT_FALSE(FVector(1e-5, 0, 0).IsZero());
    EXPECT_TRUE(FVector::ZeroVector.IsZero());
}

TEST(FVectorTest, RotationPointsTheForwardVectorAlongTheDirection)
{
    struct FCase
    {
        FVector Direction;
        FRotator Expected;
    };
    // Expected values are pitch, yaw, roll in degrees. For (-3, -3, 4.2426...) the horizontal
    // length is the square root of 18, equal to Z, so the pitch is 45. Straight up leaves the yaw
    // undefined, and it is reported as 0.
    const FCase Cases[] = {
        {{1, 0, 0}, {0, 0, 0}},     {{1, 1, 0}, {0, 45, 0}},  {{-1, 0, 0}, {0, 180, 0}}, {{0, -2, 0}, {0, -90, 0}},
        {{0, 0, 1}, {90, 0, 0}},    {{1, 0, -1}, {-45, 0, 0}}, {{-3, -3, 4.242640687119285}, {45, -135, 0}},
        {{0, 0, 0}, {0, 0, 0}},
    };
    for (const FCase& C : Cases)
    {
        EXPECT_TRUE(RotatorsNear(C.Direction.Rotation(), C.Expected)) << *C.Direction.ToString();
        // The zero vector cannot make the round trip: its rotation is zero, which points forward,
        // while its safe normal is zero.
        if (!C.Direction.IsZero())
        {
            EXPECT_TRUE(VectorsNear(C.Direction.Rotation().Vector(), C.Direction.GetSafeNormal())) << *C.Direction.ToString();
            EXPECT_TRUE(VectorsNear(C.Direction.ToOrientationQuat().RotateVector(FVector::ForwardVector), C.Direction.GetSafeNormal()));
        }
    }
}

TEST(FVectorTest, ProjectionsAndMirroring)
{
    const FVector V(3, -2, 5);
    EXPECT_EQ(FVector::VectorPlaneProject(V, FVector::UpVector), FVector(3, -2, 0));
    // The target's length must cancel out: 50 / 100 = 0.5, and half of (0, 0, 10) is (0, 0, 5).
    EXPECT_EQ(V.ProjectOnTo(FVector(0, 0, 10)), FVector(0, 0, 5));
    EXPECT_EQ(V.ProjectOnTo(FVector::ZeroVector), FVector::ZeroVector);
    EXPECT_EQ(V.MirrorByVector(FVector::UpVector), FVector(3, -2, -5));
    // The plane passes through Z = 1, so the signed distance is 5 - 1 = 4.
    EXPECT_DOUBLE_EQ(FVector::PointPlaneDist(V, FVector(0, 0, 1), FVector::UpVector), 4.0);
}

TEST(FVectorTest, ToStringUsesThreeDecimals)
{
    EXPECT_EQ(FVector(1, -2.5, 0.125).ToString(), "X=1.000 Y=-2.500 Z=0.125");
    EXPECT_EQ(FVector2D(0.5, -3).ToString(), "X=0.500 Y=-3.000");
}

TEST(FVector2DTest, BasicsAndRotation)
{
    const FVector2D A(3, 4);
    EXPECT_DOUBLE_EQ(A.Size(), 5.0);
    EXPECT_EQ(A | FVector2D(2, -1), 2.0);
    // In 2D the cross product is a single number, positive when the second vector lies from the
    // first in the direction from X to Y. GetRotated turns the same way for positive degrees.
    EXPECT_EQ(FVector2D(1, 0) ^ FVector2D(0, 1), 1.0);
    EXPECT_TRUE(A.GetSafeNormal().Equals(FVector2D(0.6, 0.8), 1e-12));
    EXPECT_EQ(FVector2D(1e-5, 0).GetSafeNormal(), FVector2D::ZeroVector);
    EXPECT_TRUE(FVector2D(1, 0).GetRotated(90).Equals(FVector2D(0, 1), 1e-12));
    EXPECT_DOUBLE_EQ(FVector2D::Distance(FVector2D(1, 1), FVector2D(4, 5)), 5.0);
    EXPECT_EQ(FVector2D(FVector(1, 2, 3)), FVector2D(1, 2));
    EXPECT_EQ(FVector(FVector2D(1, 2), 3), FVector(1, 2, 3));
}
