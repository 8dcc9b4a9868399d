/*
 * Checks the global random generator and the helpers that draw from it: integer and float ranges,
 * coin flips, unit vectors and points in a box. Hard limits are asserted on each draw, while
 * coverage and uniformity are judged over many draws. The fixed seed makes those statistical
 * checks repeatable.
 */
#include "Core/Math/Box.h"
#include "Core/Math/MathUtility.h"
#include "Core/Math/Vector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <vector>

// Each test reseeds the global generator so that it does not depend on test order.
class FMathRandomTest : public ::testing::Test
{
protected:
    void SetUp() override { FMath::SRand(20240611); }
};

TEST_F(FMathRandomTest, RandCoversExactlyFifteenBits)
{
    std::vector<bool> Seen(32768, false);
    // A million draws give each of the 32768 values about 30 hits on average, so an even generator
    // leaves practically no gaps.
    for (int32 i = 0; i < 1000000; ++i)
    {
        const int32 R = FMath::Rand();
        ASSERT_GE(R, 0);
        ASSERT_LE(R, 32767);
        // The range asserts above must come first: they leave the test before a bad value could
        // index outside Seen.
        Seen[R] = true;
    }
    int32 Missing = 0;
    for (bool b : Seen)
        Missing += b ? 0 : 1;
    EXPECT_EQ(Missing, 0);
}

TEST_F(FMathRandomTest, FRandHasResolutionOneOver32767AndReachesBothEnds)
{
    bool bSawZero = false, bSawOne = false;
    for (int32 i = 0; i < 1000000; ++i)
    {
        const float F = FMath::FRand();
        ASSERT_GE(F, 0.f);
        ASSERT_LE(F, 1.f);
        const double Steps = double(F) * 32767.0;
        // Each result should be k / 32767. Float rounding near 1, scaled by 32767, can be off by
        // about 0.00098, just inside the tolerance.
        ASSERT_NEAR(Steps, std::round(Steps), 1e-3) << F;
        bSawZero |= F == 0.f;
        bSawOne |= F == 1.f;
    }
    EXPECT_TRUE(bSawZero);
    EXPECT_TRUE(bSawOne);
}

TEST_F(FMathRandomTest, SRandRepeatsASequenceAndDifferentSeedsDiffer)
{
    // Seeds on each call, replacing the fixture's seed, so the order in which the two Draw calls
    // of a comparison run does not matter.
    auto Draw = [](int32 Seed) {
        FMath::SRand(Seed);
        std::vector<int32> Out;
        for (int32 i = 0; i < 32; ++i)
            Out.push_back(FMath::Rand());
        return Out;
    };
    EXPECT_EQ(Draw(5), Draw(5));
    EXPECT_NE(Draw(5), Draw(6));
    EXPECT_NE(Draw(0), Draw(-1));
}

TEST_F(FMathRandomTest, IntegerRangesAreInclusiveAndEmptyRangesGiveTheLowerEnd)
{
    std::set<int32> Seen;
    for (int32 i = 0; i < 5000; ++i)
    {
        const int32 R = FMath::RandRange(-2, 2);
        ASSERT_GE(R, -2);
        ASSERT_LE(R, 2);
        Seen.insert(R);
    }
    EXPECT_EQ(Seen.size(), 5u);

    // With the bounds reversed the first argument comes back, and a count of zero or less gives 0.
    EXPECT_EQ(FMath::RandRange(1, 0), 1);
    EXPECT_EQ(FMath::RandRange(7, 7), 7);
    EXPECT_EQ(FMath::RandHelper(0), 0);
    EXPECT_EQ(FMath::RandHelper(-4), 0);

    // The full int32 span neither overflows nor sticks to one half.
    bool bNegative = false, bPositive = false;
    for (int32 i = 0; i < 200; ++i)
    {
        // This span holds 2^32 values, more than an int32 can count, so computing max - min + 1 in
        // int32 would overflow.
        const int32 R = FMath::RandRange(std::numeric_limits<int32>::min(), std::numeric_limits<int32>::max());
        bNegative |= R < 0;
        bPositive |= R > 0;
    }
    EXPECT_TRUE(bNegative && bPositive);
}

TEST_F(FMathRandomTest, RandHelperIsUniform)
{
    int32 Counts[10] = {};
    const int32 Draws = 200000;
    for (int32 i = 0; i < Draws; ++i)
    {
        const int32 R = FMath::RandHelper(10);
        ASSERT_GE(R, 0);
        ASSERT_LT(R, 10);
        ++Counts[R];
    }
    for (int32 Count : Counts)
        EXPECT_NEAR(Count, Draws / 10, Draws / 100); // within 10 % of the expected count
    int32 Heads = 0;
    for (int32 i = 0; i < 10000; ++i)
        Heads += FMath::RandBool() ? 1 : 0;
    // The standard deviation of 10000 fair flips is 50, so 300 is a six-sigma margin.
    EXPECT_NEAR(Heads, 5000, 300);
}

TEST_F(FMathRandomTest, FloatRangesVectorsAndBoxPointsStayInBounds)
{
    for (int32 i = 0; i < 10000; ++i)
    {
        const float F = FMath::FRandRange(-45.f, 45.f);
        ASSERT_GE(F, -45.f);
        ASSERT_LE(F, 45.f);
    }
    EXPECT_EQ(FMath::FRandRange(2.f, 2.f), 2.f);

    FVector Sum;
    // Random unit vectors mostly cancel: 20000 of them sum to a length of around 141, a mean of
    // about 0.007. The limit of 0.03 leaves room for chance but catches a lopsided distribution.
    for (int32 i = 0; i < 20000; ++i)
    {
        const FVector V = FMath::VRand();
        ASSERT_NEAR(V.Size(), 1.0, 1e-9);
        Sum += V;
    }
    // Uniform directions average out near the origin.
    EXPECT_LT((Sum / 20000.0).Size(), 0.03);

    // The three extents differ, so a point built with swapped axes would usually fall outside.
    const FBox Box(FVector(-10, 0, 100), FVector(10, 5, 300));
    for (int32 i = 0; i < 1000; ++i)
        ASSERT_TRUE(Box.IsInsideOrOn(FMath::RandPointInBox(Box)));
}
