#include "Core/Math/MathUtility.h"
#include "Core/Math/Vector2D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

TEST(FMathRoundingTest, RoundToIntSendsHalvesTowardPositiveInfinity)
{
    struct FCase
    {
        double In;
        int32 Expected;
    };
    const FCase Cases[] = {
        {2.5, 3}, {-2.5, -2}, {-0.5, 0}, {0.5, 1}, {1.49, 1}, {-1.49, -1}, {-1.5, -1}, {-1.51, -2}, {0.0, 0}, {1e9 + 0.5, 1000000001},
    };
    for (const FCase& C : Cases)
    {
        EXPECT_EQ(FMath::RoundToInt(C.In), C.Expected) << C.In;
        if (FMath::Abs(C.In) < 1e6) // exactly representable as float
        {
            EXPECT_EQ(FMath::RoundToInt(static_cast<float>(C.In)), C.Expected) << C.In << " as float";
        }
        EXPECT_EQ(FMath::RoundToFloat(C.In), static_cast<double>(C.Expected)) << C.In;
    }
}

TEST(FMathRoundingTest, FloorCeilTruncDifferOnNegatives)
{
    EXPECT_EQ(FMath::FloorToInt(-1.5), -2);
    EXPECT_EQ(FMath::CeilToInt(-1.5), -1);
    EXPECT_EQ(FMath::TruncToInt(-1.5), -1);
    EXPECT_EQ(FMath::FloorToInt(1.5f), 1);
    EXPECT_EQ(FMath::CeilToInt(1.5f), 2);
    EXPECT_EQ(FMath::TruncToInt(1.99f), 1);
    EXPECT_EQ(FMath::FloorToFloat(-0.25), -1.0);
}

TEST(FMathRoundingTest, IntConversionsSaturateInsteadOfOverflowing)
{
    EXPECT_EQ(FMath::FloorToInt(1e20), std::numeric_limits<int32>::max());
    EXPECT_EQ(FMath::RoundToInt(-1e20), std::numeric_limits<int32>::min());
    EXPECT_EQ(FMath::TruncToInt(std::numeric_limits<double>::quiet_NaN()), 0);
}

TEST(FMathRoundingTest, FracIsDistanceAboveFloorAndFmodKeepsDividendSign)
{
    EXPECT_DOUBLE_EQ(FMath::Frac(-0.25), 0.75);
    EXPECT_DOUBLE_EQ(FMath::Frac(1.25), 0.25);
    EXPECT_DOUBLE_EQ(FMath::Frac(-3.0), 0.0);
    EXPECT_FLOAT_EQ(FMath::Frac(-1.75f), 0.25f);

    EXPECT_DOUBLE_EQ(FMath::Fmod(-5.5, 2.0), -1.5);
    EXPECT_DOUBLE_EQ(FMath::Fmod(5.5, -2.0), 1.5);
    EXPECT_DOUBLE_EQ(FMath::Fmod(-0.25, 1.0), -0.25);
    EXPECT_FLOAT_EQ(FMath::Fmod(7.5f, 2.f), 1.5f);
    // A divisor near zero gives 0 rather than NaN.
    EXPECT_EQ(FMath::Fmod(7.0, 1e-9), 0.0);
    EXPECT_EQ(FMath::Fmod(7.0, 0.0), 0.0);
}

TEST(FMathBasicsTest, ClampMinMaxAndSignWorkAcrossTypes)
{
    EXPECT_EQ(FMath::Clamp(5, 0, 3), 3);
    EXPECT_EQ(FMath::Clamp(-1.5, 0.0, 3.0), 0.0);
    // An inverted range yields its lower bound.
    EXPECT_EQ(FMath::Clamp(2.0, 3.0, 1.0), 3.0);
    EXPECT_EQ(FMath::Max(2.f, 3.0), 3.0);
    EXPECT_EQ(FMath::Min(2, 3.5), 2.0);
    EXPECT_EQ(FMath::Max3(1, 7, 4), 7);
    EXPECT_EQ(FMath::Min3(1.0, -7.0, 4.0), -7.0);
    EXPECT_EQ(FMath::Sign(-0.1), -1.0);
    EXPECT_EQ(FMath::Sign(0.0), 0.0);
    EXPECT_EQ(FMath::Sign(4), 1);
    EXPECT_DOUBLE_EQ(FMath::Sqrt(2), std::sqrt(2.0)); // an integer argument is not truncated
    EXPECT_TRUE(FMath::IsNearlyEqual(1.0, 1.0 + 1e-9));
    EXPECT_FALSE(FMath::IsNearlyEqual(1.0, 1.0 + 1e-7));
    EXPECT_TRUE(FMath::IsNearlyZero(1e-5, KINDA_SMALL_NUMBER));
    EXPECT_EQ(FMath::Wrap(-1, 0, 5), 4);
    EXPECT_DOUBLE_EQ(FMath::Wrap(370.0, 0.0, 360.0), 10.0);
    EXPECT_DOUBLE_EQ(FMath::GridSnap(17.0, 5.0), 15.0);
    EXPECT_DOUBLE_EQ(FMath::GridSnap(-13.0, 5.0), -15.0);
}

TEST(FMathAngleTest, UnwindAndDeltaAngleTakeTheShortWay)
{
    struct FCase
    {
        double In;
        double Unwound;
    };
    const FCase Cases[] = {{190, -170}, {-190, 170}, {540, 180}, {180, 180}, {-180, -180}, {720, 0}, {-725, -5}, {45, 45}};
    for (const FCase& C : Cases)
        EXPECT_DOUBLE_EQ(FMath::UnwindDegrees(C.In), C.Unwound) << C.In;

    EXPECT_DOUBLE_EQ(FMath::FindDeltaAngleDegrees(170.0, -170.0), 20.0);
    EXPECT_DOUBLE_EQ(FMath::FindDeltaAngleDegrees(-170.0, 170.0), -20.0);
    EXPECT_DOUBLE_EQ(FMath::FindDeltaAngleDegrees(10.0, 30.0), 20.0);
    EXPECT_NEAR(FMath::FindDeltaAngleRadians(3.0, -3.0), 2.0 * PI - 6.0, 1e-12);
    EXPECT_NEAR(FMath::UnwindRadians(3.0 * PI), PI, 1e-12);
}

TEST(FMathAngleTest, FixedTurnMovesAtMostTheRateTheShortWayIntoZeroTo360)
{
    struct FCase
    {
        float Current, Desired, Rate, Expected;
    };
    const FCase Cases[] = {
        {350, 10, 5, 355},  // forward across 0
        {10, 350, 5, 5},    // backward across 0
        {350, 10, 30, 10},  // lands without overshoot
        {0, 90, 400, 90},   // a rate of a full turn or more snaps
        {30, 60, 0, 30},    // no rate: stays
        {-10, -20, 5, 345}, // inputs outside [0, 360) are wrapped first
        {0, 180, -10, 10},  // the sign of the rate is ignored
    };
    for (const FCase& C : Cases)
        EXPECT_NEAR(FMath::FixedTurn(C.Current, C.Desired, C.Rate), C.Expected, 1e-4) << C.Current << " -> " << C.Desired;
}

TEST(FMathAngleTest, SinCosDegreesIsExactOnQuarterTurns)
{
    for (int32 Quarter = -8; Quarter <= 8; ++Quarter)
    {
        double S, C;
        FMath::SinCosDegrees(90.0 * Quarter, S, C);
        const int32 Phase = ((Quarter % 4) + 4) % 4;
        const double ExpectedS[] = {0, 1, 0, -1};
        const double ExpectedC[] = {1, 0, -1, 0};
        EXPECT_EQ(S, ExpectedS[Phase]) << Quarter;
        EXPECT_EQ(C, ExpectedC[Phase]) << Quarter;
    }
    for (double Deg : {-721.3, -135.0, -44.9, 13.0, 45.0, 89.99, 200.5, 315.0, 1000.0})
    {
        double S, C;
        FMath::SinCosDegrees(Deg, S, C);
        EXPECT_NEAR(S, std::sin(Deg * PI / 180.0), 1e-12) << Deg;
        EXPECT_NEAR(C, std::cos(Deg * PI / 180.0), 1e-12) << Deg;
    }
}

// Within an eighth of a turn either way the angle goes to radians unreduced, so the result must
// match the C library's to one unit in the last place, tiny angles and the eighth itself included.
TEST(FMathAngleTest, SinCosDegreesIsWithinAUnitInTheLastPlace)
{
    const auto WithinOneUlp = [](double Got, double Want) { return Got == Want || Got == std::nextafter(Want, 2.0) || Got == std::nextafter(Want, -2.0); };
    std::vector<double> Angles{1e-300, 1e-12, 1e-6, 0.001, 44.999999, 45.0 - 1e-12};
    for (int32 I = 1; I < 20000; ++I)
        Angles.push_back(45.0 * I / 20000.0);
    int32 Failures = 0;
    for (double Deg : Angles)
    {
        double S, C;
        FMath::SinCosDegrees(Deg, S, C);
        const double Rad = Deg * (PI / 180.0);
        if (!WithinOneUlp(S, std::sin(Rad)) || !WithinOneUlp(C, std::cos(Rad)))
        {
            EXPECT_LT(++Failures, 5) << Deg << ": " << S << ", " << C;
        }
        // A small negative angle is taken as it is, not by way of a whole turn: an exact mirror.
        double S2, C2;
        FMath::SinCosDegrees(-Deg, S2, C2);
        EXPECT_TRUE(S2 == -S && C2 == C) << -Deg;
        // Other quadrants give the same values moved and signed (up to the rounding of the
        // shifted angle).
        FMath::SinCosDegrees(Deg + 90.0, S2, C2);
        EXPECT_TRUE(std::abs(S2 - C) < 1e-15 && std::abs(C2 + S) < 1e-15) << Deg;
        FMath::SinCosDegrees(-Deg - 720.0, S2, C2);
        EXPECT_TRUE(std::abs(S2 + S) < 1e-15 && std::abs(C2 - C) < 1e-15) << Deg;
    }
    EXPECT_EQ(Failures, 0);
}

// The whole-turn remainder is the C library's to the bit, at turn boundaries, just off them, for
// negative angles (and a negative zero), huge ones and ones that are not numbers.
TEST(FMathAngleTest, FmodTurnMatchesTheLibraryBitForBit)
{
    const auto Bits = [](double V) {
        uint64 B;
        std::memcpy(&B, &V, sizeof(B));
        return B;
    };
    std::vector<double> Angles{0.0, -0.0, 359.99999999999994, 360.0, -360.0, 720.0, 1e15, -3e20, std::numeric_limits<double>::infinity(),
                               std::numeric_limits<double>::quiet_NaN(), 1099511627776.0, 1099511627775.5};
    for (int32 Turns = 1; Turns < 5000; Turns += 7)
        for (double Angle : {360.0 * Turns, 360.0 * Turns + 0.5, 360.0 * Turns - 1e-9})
        {
            Angles.push_back(Angle);
            Angles.push_back(std::nextafter(Angle, 0.0));
            Angles.push_back(std::nextafter(Angle, 1e300));
            Angles.push_back(-Angle);
        }
    for (int32 I = 0; I < 20000; ++I)
        Angles.push_back(std::ldexp(std::sin(I * 0.37) + 1.5, I % 45) * (I % 2 ? -1 : 1));
    for (double Angle : Angles)
    {
        const double Want = std::fmod(Angle, 360.0);
        const double Got = FMath::FmodTurn(Angle);
        EXPECT_TRUE(Bits(Got) == Bits(Want) || (std::isnan(Got) && std::isnan(Want))) << std::hexfloat << Angle << ": " << Got << " vs " << Want;
    }
}

TEST(FMathInterpolationTest, SmoothStepIsClampedHermite)
{
    EXPECT_EQ(FMath::SmoothStep(2.0, 4.0, 1.0), 0.0);
    EXPECT_EQ(FMath::SmoothStep(2.0, 4.0, 2.0), 0.0);
    EXPECT_EQ(FMath::SmoothStep(2.0, 4.0, 4.0), 1.0);
    EXPECT_EQ(FMath::SmoothStep(2.0, 4.0, 9.0), 1.0);
    EXPECT_DOUBLE_EQ(FMath::SmoothStep(2.0, 4.0, 3.0), 0.5);
    EXPECT_DOUBLE_EQ(FMath::SmoothStep(0.0, 1.0, 0.25), 0.25 * 0.25 * (3 - 0.5));
    // A zero-width range is a step, not a division by zero.
    EXPECT_EQ(FMath::SmoothStep(1.0, 1.0, 0.999), 0.0);
    EXPECT_EQ(FMath::SmoothStep(1.0, 1.0, 1.0), 1.0);
}

TEST(FMathInterpolationTest, EasesMeetTheEndpointsAndBendTheMiddle)
{
    EXPECT_DOUBLE_EQ(FMath::InterpEaseIn(0.0, 10.0, 0.5f, 2.f), 2.5);
    EXPECT_DOUBLE_EQ(FMath::InterpEaseOut(0.0, 10.0, 0.5f, 2.f), 7.5);
    EXPECT_DOUBLE_EQ(FMath::InterpEaseInOut(0.0, 10.0, 0.5f, 3.f), 5.0);
    EXPECT_DOUBLE_EQ(FMath::InterpEaseInOut(0.0, 10.0, 0.25f, 2.f), 1.25);
    EXPECT_DOUBLE_EQ(FMath::InterpEaseInOut(0.0, 10.0, 0.75f, 2.f), 8.75);
    for (float Exp : {0.5f, 2.f, 4.f})
    {
        EXPECT_DOUBLE_EQ(FMath::InterpEaseIn(3.0, 7.0, 0.f, Exp), 3.0);
        EXPECT_DOUBLE_EQ(FMath::InterpEaseOut(3.0, 7.0, 1.f, Exp), 7.0);
        EXPECT_DOUBLE_EQ(FMath::InterpEaseInOut(3.0, 7.0, 1.f, Exp), 7.0);
    }
    EXPECT_DOUBLE_EQ(FMath::Lerp(2.0, 4.0, 0.25), 2.5);
    EXPECT_DOUBLE_EQ(FMath::Lerp(2.f, 4.0, 1.5), 5.0); // mixed types extrapolate, no clamp
}

TEST(FMathInterpolationTest, MappedRangeClampsOnlyWhenAsked)
{
    const FVector2D In(10.0, 20.0);
    const FVector2D Out(1.0, -1.0);
    EXPECT_DOUBLE_EQ(FMath::GetMappedRangeValueClamped(In, Out, 15.0), 0.0);
    EXPECT_DOUBLE_EQ(FMath::GetMappedRangeValueClamped(In, Out, 30.0), -1.0);
    EXPECT_DOUBLE_EQ(FMath::GetMappedRangeValueClamped(In, Out, 0.0), 1.0);
    EXPECT_DOUBLE_EQ(FMath::GetMappedRangeValueUnclamped(In, Out, 30.0), -3.0);
    EXPECT_DOUBLE_EQ(FMath::GetMappedRangeValueUnclamped(In, Out, 12.5), 0.5);
    // A zero-width input range switches at its end instead of dividing by zero.
    EXPECT_DOUBLE_EQ(FMath::GetMappedRangeValueClamped(FVector2D(5.0, 5.0), FVector2D(0.0, 8.0), 4.0), 0.0);
    EXPECT_DOUBLE_EQ(FMath::GetMappedRangeValueClamped(FVector2D(5.0, 5.0), FVector2D(0.0, 8.0), 5.0), 8.0);
}
