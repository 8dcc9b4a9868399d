/*
 * Verifies a seeded random stream by recomputing its draws with plain integer arithmetic. Most
 * tests keep their own state S, advance it with NextState once per expected draw, and compare
 * results exactly. A method that took one draw too many or too few would shift the later
 * comparisons, so these tests also fix how many draws each call consumes.
 */
#include "Core/Math/Box.h"
#include "Core/Math/RandomStream.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// The documented recurrence, done with plain integer maths.
uint32 NextState(uint32 S) { return S * 196314165u + 907633515u; }
// The fraction of a state: its top 23 bits over 2^23 (what the float bit trick yields).
float FractionOf(uint32 S) { return static_cast<float>(S >> 9) / 8388608.0f; }
}

TEST(FRandomStreamTest, MatchesTheRecurrenceBitForBit)
{
    for (int32 Seed : {0, 1234, -1, 2147483647, 2026})
    {
        FRandomStream Fractions(Seed);
        FRandomStream Integers(Seed);
        // The cast wraps modulo 2^32, so seed -1 starts from 4294967295.
        uint32 S = static_cast<uint32>(Seed);
        for (int32 Draw = 0; Draw < 64; ++Draw)
        {
            // The state advances before it is used, so the first draw is never the raw seed.
            S = NextState(S);
            // Exact equality is fair here: 23 bits fit a float, and dividing by a power of two
            // loses nothing.
            ASSERT_EQ(Fractions.GetFraction(), FractionOf(S)) << "seed " << Seed << " draw " << Draw;
            ASSERT_EQ(Integers.GetUnsignedInt(), S) << "seed " << Seed << " draw " << Draw;
        }
    }
}

TEST(FRandomStreamTest, PinnedFirstValues)
{
    FRandomStream Zero(0);
    // From seed 0 the product vanishes, leaving just the added constant.
    EXPECT_EQ(Zero.GetUnsignedInt(), 907633515u);
    EXPECT_EQ(Zero.GetUnsignedInt(), 2641306770u);
    EXPECT_EQ(Zero.GetUnsignedInt(), 4111285669u);

    FRandomStream Seeded(1234);
    EXPECT_EQ(Seeded.FRand(), 0.6149393320083618f);
    EXPECT_EQ(Seeded.FRand(), 0.16732549667358398f);
    EXPECT_EQ(Seeded.FRand(), 0.06409585475921631f);
    EXPECT_EQ(Seeded.FRand(), 0.7305060625076294f);
}

TEST(FRandomStreamTest, ResetAndSeedsReplayTheSequence)
{
    FRandomStream Stream(77);
    const float First = Stream.FRand();
    Stream.FRand();
    EXPECT_EQ(Stream.GetInitialSeed(), 77);

    // A stream started from the current seed continues this one.
    FRandomStream Continuation(Stream.GetCurrentSeed());
    EXPECT_EQ(Continuation.GetUnsignedInt(), Stream.GetUnsignedInt());

    Stream.Reset();
    EXPECT_EQ(Stream.FRand(), First);
    // One draw after the reset, the current seed is one step past 77, while the initial seed is
    // unchanged.
    EXPECT_EQ(Stream.GetCurrentSeed(), static_cast<int32>(NextState(77u)));

    Stream.Initialize(5);
    EXPECT_EQ(Stream.GetInitialSeed(), 5);
    EXPECT_EQ(Stream.GetUnsignedInt(), NextState(5u));
}

TEST(FRandomStreamTest, DerivedDrawsFollowTheirFormulasAndConsumeOneDrawEach)
{
    FRandomStream Stream(4242);
    uint32 S = 4242u;
    for (int32 i = 0; i < 200; ++i)
    {
        const int32 A = 1 + i % 9;
        S = NextState(S);
        // A fraction of 0.61 with A = 3 gives 1.83, cut to 1; the clamp bounds the result at A -
        // 1.
        const int32 ExpectedHelper = std::min(static_cast<int32>(std::trunc(FractionOf(S) * static_cast<float>(A))), A - 1);
        ASSERT_EQ(Stream.RandHelper(A), ExpectedHelper);

        S = NextState(S);
        // Both ends are included, making 7 values: a fraction of 0.5 gives 3.5, cut to 3, and the
        // result is 0.
        ASSERT_EQ(Stream.RandRange(-3, 3), -3 + std::min(static_cast<int32>(std::trunc(FractionOf(S) * 7.f)), 6));

        S = NextState(S);
        ASSERT_EQ(Stream.FRandRange(-40.f, 40.f), -40.f + 80.f * FractionOf(S));
    }
    // Empty ranges return without drawing, so the sequence is not shifted.
    EXPECT_EQ(Stream.RandHelper(0), 0);
    EXPECT_EQ(Stream.RandRange(1, 0), 1);
    EXPECT_EQ(Stream.GetUnsignedInt(), NextState(S));
}

TEST(FRandomStreamTest, UnitVectorsAreUnitAndDrawnXYZInOrder)
{
    FRandomStream Stream(99);
    // Has the same seed and must reject the same triples, or every later round would differ.
    FRandomStream Mirror(99);
    for (int32 i = 0; i < 500; ++i)
    {
        const FVector V = Stream.VRand();
        ASSERT_NEAR(V.Size(), 1.0, 1e-9);
        // Replay the draws: triples until one lies in the unit ball (and not at its centre).
        FVector Raw;
        do
        {
            // Separate statements fix the order X, Y, Z; as arguments of one call the draws could
            // happen in any order.
            const double X = 2.0 * Mirror.GetFraction() - 1.0;
            const double Y = 2.0 * Mirror.GetFraction() - 1.0;
            const double Z = 2.0 * Mirror.GetFraction() - 1.0;
            Raw = FVector(X, Y, Z);
        } while (Raw.SizeSquared() > 1.0 || Raw.SizeSquared() < 0.0001);
        ASSERT_TRUE(V.Equals(Raw.GetSafeNormal(), 1e-12));
    }
    const FBox Box(FVector(0, 0, 0), FVector(100, 200, 300));
    for (int32 i = 0; i < 200; ++i)
        ASSERT_TRUE(Box.IsInsideOrOn(Stream.RandPointInBox(Box)));
}
