/*
 * Checks the axis-aligned box: growing it from points, measuring it, containment and overlap,
 * expansion, and transforming it. An IsValid flag separates an empty box from one with zero size,
 * and most tests end by checking that emptiness is carried through an operation. Expected values
 * are small enough to work out by hand, and exact comparison is used except where rotation brings
 * rounding.
 */
#include "Core/Math/Box.h"
#include "Core/Math/Transform.h"

#include "MathTestHelpers.h"

#include <gtest/gtest.h>

TEST(FBoxTest, AccumulatesFromEmpty)
{
    FBox Box;
    EXPECT_FALSE(Box.IsValid);
    Box += FVector(5, -1, 2);
    EXPECT_TRUE(Box.IsValid);
    // The first point becomes the whole box, not a box reaching back to the origin.
    EXPECT_EQ(Box.Min, FVector(5, -1, 2));
    EXPECT_EQ(Box.Max, FVector(5, -1, 2));
    Box += FVector(-3, 4, 2);
    EXPECT_EQ(Box, FBox(FVector(-3, -1, 2), FVector(5, 4, 2)));

    // An empty box changes nothing when added, and adding to an empty box yields the other
    // operand. Without the validity check its corners would be merged as if they were real points.
    Box += FBox();
    EXPECT_EQ(Box, FBox(FVector(-3, -1, 2), FVector(5, 4, 2)));
    FBox Empty;
    Empty += Box;
    EXPECT_EQ(Empty, Box);

    // Minimum and maximum are taken per axis, so the corners need not be input points: the minimum
    // (-1, 0, 0) mixes X from the second point with Y from the third.
    const FBox FromPoints({FVector(1, 2, 3), FVector(-1, 5, 0), FVector(0, 0, 9)});
    EXPECT_EQ(FromPoints, FBox(FVector(-1, 0, 0), FVector(1, 5, 9)));
    EXPECT_FALSE(FBox(std::vector<FVector>{}).IsValid);
}

TEST(FBoxTest, CentreExtentAndSize)
{
    const FBox Box(FVector(-2, 0, 10), FVector(4, 8, 11));
    EXPECT_EQ(Box.GetCenter(), FVector(1, 4, 10.5));
    // The extent is half the size: X runs from -2 to 4, so the size is 6 and the extent 3.
    EXPECT_EQ(Box.GetExtent(), FVector(3, 4, 0.5));
    EXPECT_EQ(Box.GetSize(), FVector(6, 8, 1));
    EXPECT_DOUBLE_EQ(Box.GetVolume(), 48.0);
    EXPECT_EQ(FBox::BuildAABB(FVector(1, 4, 10.5), FVector(3, 4, 0.5)), Box);
    // MoveTo places the centre, not the minimum corner, at the given point.
    EXPECT_EQ(Box.MoveTo(FVector(0, 0, 0)), FBox(FVector(-3, -4, -0.5), FVector(3, 4, 0.5)));
}

TEST(FBoxTest, InsideIsStrictAndIntersectionCountsTouching)
{
    const FBox Box(FVector(0, 0, 0), FVector(10, 10, 10));
    EXPECT_TRUE(Box.IsInside(FVector(5, 5, 5)));
    EXPECT_FALSE(Box.IsInside(FVector(10, 5, 5)));
    EXPECT_TRUE(Box.IsInsideOrOn(FVector(10, 5, 5)));
    EXPECT_FALSE(Box.IsInsideOrOn(FVector(10.001, 5, 5)));
    // An empty box contains no point, not even the origin.
    EXPECT_FALSE(FBox().IsInsideOrOn(FVector()));

    struct FCase
    {
        FBox Other;
        bool bIntersects;
    };
    const FCase Cases[] = {
        {FBox(FVector(5, 5, 5), FVector(15, 15, 15)), true},
        {FBox(FVector(10, 0, 0), FVector(20, 10, 10)), true}, // touching faces
        {FBox(FVector(2, 2, 2), FVector(3, 3, 3)), true},     // contained
        {FBox(FVector(11, 0, 0), FVector(20, 10, 10)), false},
        {FBox(FVector(0, -5, 0), FVector(10, -0.1, 10)), false},
        {FBox(FVector(0, 0, 10.5), FVector(10, 10, 20)), false},
        {FBox(), false},
    };
    // Each pair is tested both ways round, because the result must not depend on which box is
    // asked.
    for (const FCase& C : Cases)
    {
        EXPECT_EQ(Box.Intersect(C.Other), C.bIntersects) << *C.Other.ToString();
        EXPECT_EQ(C.Other.Intersect(Box), C.bIntersects) << *C.Other.ToString();
    }
    // The overlap takes the larger minimum and the smaller maximum per axis: X gives max(0, 5) = 5
    // to min(10, 15) = 10.
    EXPECT_EQ(Box.Overlap(FBox(FVector(5, -5, 2), FVector(15, 5, 3))), FBox(FVector(5, 0, 2), FVector(10, 5, 3)));
    // Boxes that do not meet give an empty box, not one with its corners swapped.
    EXPECT_FALSE(Box.Overlap(FBox(FVector(20, 20, 20), FVector(30, 30, 30))).IsValid);
}

TEST(FBoxTest, ExpandAndClosestPoint)
{
    const FBox Box(FVector(0, 0, 0), FVector(10, 10, 10));
    EXPECT_EQ(Box.ExpandBy(2), FBox(FVector(-2, -2, -2), FVector(12, 12, 12)));
    EXPECT_EQ(Box.ExpandBy(FVector(1, 0, 3)), FBox(FVector(-1, 0, -3), FVector(11, 10, 13)));
    EXPECT_FALSE(FBox().ExpandBy(5).IsValid);
    // Each coordinate is clamped by itself: -5 becomes 0, 5 stays, and 20 becomes 10.
    EXPECT_EQ(Box.GetClosestPointTo(FVector(-5, 5, 20)), FVector(0, 5, 10));
    // The point is 3 outside in X and 4 outside in Z, so 9 + 16 = 25.
    EXPECT_DOUBLE_EQ(Box.ComputeSquaredDistanceToPoint(FVector(-3, 5, 14)), 25.0);
    EXPECT_EQ(Box.ComputeSquaredDistanceToPoint(FVector(3, 5, 4)), 0.0);
}

TEST(FBoxTest, TransformByBoundsTheTransformedCorners)
{
    const FBox Unit(FVector(-1, -1, -1), FVector(1, 1, 1));
    const FTransform Turn(FRotator(0, 45, 0), FVector(100, 0, 0), FVector(1, 1, 2));
    const FBox Turned = Unit.TransformBy(Turn);
    // Turning the square by 45 degrees moves its corners onto the axes, at half the diagonal from
    // the centre. Z is only scaled, from 1 to 2.
    const double R = std::sqrt(2.0);
    EXPECT_TRUE(VectorsNear(Turned.Min, FVector(100 - R, -R, -2), 1e-9));
    EXPECT_TRUE(VectorsNear(Turned.Max, FVector(100 + R, R, 2), 1e-9));

    // Every transformed corner of an off-centre box lies within the result.
    const FBox Box(FVector(2, -3, 0), FVector(5, 1, 4));
    const FTransform T(FRotator(30, -70, 15), FVector(-5, 6, 7), FVector(2, 0.5, 1));
    const FBox Result = Box.TransformBy(T);
    for (int32 Corner = 0; Corner < 8; ++Corner)
    {
        // The three bits of Corner pick the side per axis: 5 is binary 101, giving Max.X, Min.Y
        // and Max.Z.
        const FVector P((Corner & 1) ? Box.Max.X : Box.Min.X, (Corner & 2) ? Box.Max.Y : Box.Min.Y, (Corner & 4) ? Box.Max.Z : Box.Min.Z);
        // The tiny margin absorbs rounding, since some corners lie exactly on the faces of the
        // result.
        EXPECT_TRUE(Result.ExpandBy(1e-9).IsInsideOrOn(T.TransformPosition(P)));
    }
    EXPECT_EQ(Box.TransformBy(T.ToMatrixWithScale()).IsValid, true);
    // The matrix and the transform describe the same mapping, so both overloads must agree.
    EXPECT_TRUE(VectorsNear(Box.TransformBy(T.ToMatrixWithScale()).Min, Result.Min, 1e-9));
    EXPECT_FALSE(FBox().TransformBy(T).IsValid);
}
