/*
 * Samples the 1D and 2D Perlin noise on dense grids and checks the properties callers depend on:
 * zeros at whole coordinates, bounded values, no jumps between cells and, in 1D, a period of 256.
 */
#include "Core/Math/MathUtility.h"
#include "Core/Math/Vector2D.h"

#include <gtest/gtest.h>

TEST(FMathNoiseTest, PerlinNoise1DIsZeroAtIntegersAndWithinUnitRange)
{
    for (int32 i = -600; i <= 600; ++i)
        ASSERT_EQ(FMath::PerlinNoise1D(static_cast<float>(i)), 0.f) << i;

    float Lowest = 0.f, Highest = 0.f;
    for (int32 i = 0; i < 200000; ++i)
    {
        // Computed from the index rather than accumulated, so rounding does not build up over the
        // 200000 samples from -500 to just under 500.
        const float X = -500.f + i * 0.005f;
        const float N = FMath::PerlinNoise1D(X);
        ASSERT_GE(N, -1.f) << X;
        ASSERT_LE(N, 1.f) << X;
        Lowest = FMath::Min(Lowest, N);
        Highest = FMath::Max(Highest, N);
    }
    // The noise actually uses its range (a broken table or gradient would flatten it).
    EXPECT_LT(Lowest, -0.5f);
    EXPECT_GT(Highest, 0.5f);
}

TEST(FMathNoiseTest, PerlinNoise1DIsContinuousAndSmoothAcrossCells)
{
    const float H = 1e-3f;
    for (int32 i = 0; i < 20000; ++i)
    {
        const float X = -100.f + i * 0.01f;
        // A change below 0.01 over a step of 0.001 limits the slope to about 10; a jump at a cell
        // border would exceed it.
        ASSERT_LT(FMath::Abs(FMath::PerlinNoise1D(X + H) - FMath::PerlinNoise1D(X)), 0.01f) << X;
    }
    // The slope just left of each integer matches the slope just right of it.
    for (int32 i = -50; i <= 50; ++i)
    {
        const float X = static_cast<float>(i);
        const float Left = (FMath::PerlinNoise1D(X) - FMath::PerlinNoise1D(X - H)) / H;
        const float Right = (FMath::PerlinNoise1D(X + H) - FMath::PerlinNoise1D(X)) / H;
        EXPECT_NEAR(Left, Right, 0.05f) << X;
    }
}

TEST(FMathNoiseTest, PerlinNoise1DRepeatsEvery256)
{
    // Adding 256 leaves a float fewer bits for the fraction, so the two samples sit at slightly
    // different points and are compared with a tolerance.
    for (float X : {0.3f, 7.77f, -12.5f, 100.01f})
        EXPECT_NEAR(FMath::PerlinNoise1D(X), FMath::PerlinNoise1D(X + 256.f), 1e-4f) << X;
    // Neighbouring cells are not copies of each other.
    EXPECT_NE(FMath::PerlinNoise1D(0.5f), FMath::PerlinNoise1D(1.5f));
}

TEST(FMathNoiseTest, PerlinNoise2DIsZeroOnTheLatticeContinuousAndBounded)
{
    for (int32 x = -20; x <= 20; ++x)
        for (int32 y = -20; y <= 20; ++y)
            ASSERT_EQ(FMath::PerlinNoise2D(FVector2D(x, y)), 0.f);

    float Extreme = 0.f;
    for (int32 i = 0; i < 300; ++i)
        for (int32 j = 0; j < 300; ++j)
        {
            // Steps of 0.2 visit the cell borders as well as four points inside each cell along
            // either axis.
            const FVector2D P(-30.0 + i * 0.2, -30.0 + j * 0.2);
            const float N = FMath::PerlinNoise2D(P);
            ASSERT_LE(FMath::Abs(N), 1.f);
            ASSERT_LT(FMath::Abs(FMath::PerlinNoise2D(P + FVector2D(1e-3, 1e-3)) - N), 0.01f);
            Extreme = FMath::Max(Extreme, FMath::Abs(N));
        }
    EXPECT_GT(Extreme, 0.4f);
}
