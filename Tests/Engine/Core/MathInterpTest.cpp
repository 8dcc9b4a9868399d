/*
 * Pins down FMath's per-frame interpolators for scalars, vectors, rotators, colours and
 * quaternions. The fractional kind covers DeltaTime * Speed of the remaining gap per call, while
 * the Constant kind moves at most DeltaTime * Speed units. Several tests feed each result back in
 * as the next current value, as a per-frame caller would, so they check the path taken as well as
 * the end point.
 */
#include "Core/Math/LinearColor.h"
#include "Core/Math/MathUtility.h"
#include "Core/Math/Quat.h"
#include "Core/Math/Rotator.h"
#include "Core/Math/Vector.h"

#include "MathTestHelpers.h"

#include <gtest/gtest.h>

TEST(FMathInterpToTest, NonPositiveSpeedSnapsEveryInterpolatorToTheTarget)
{
    const FVector V0(1, 2, 3), V1(-40, 50, 600);
    const FRotator R0(10, 170, -5), R1(-30, -170, 40);
    const FLinearColor C0(0.1f, 0.2f, 0.3f, 0.4f), C1(0.9f, 0.8f, 0.7f, 0.6f);
    const FQuat Q0 = R0.Quaternion(), Q1 = R1.Quaternion();
    // Zero and negative speeds both mean "arrive now", not "stay put" or "move away", even though
    // the time step is an ordinary 0.016 s.
    for (float Speed : {0.f, -2.f})
    {
        EXPECT_EQ(FMath::FInterpTo(1.0, 9.0, 0.016f, Speed), 9.0);
        EXPECT_EQ(FMath::FInterpConstantTo(1.f, 9.f, 0.016f, Speed), 9.f);
        EXPECT_EQ(FMath::VInterpTo(V0, V1, 0.016f, Speed), V1);
        EXPECT_EQ(FMath::VInterpConstantTo(V0, V1, 0.016f, Speed), V1);
        EXPECT_EQ(FMath::RInterpTo(R0, R1, 0.016f, Speed), R1);
        EXPECT_EQ(FMath::RInterpConstantTo(R0, R1, 0.016f, Speed), R1);
        EXPECT_EQ(FMath::CInterpTo(C0, C1, 0.016f, Speed), C1);
        EXPECT_EQ(FMath::QInterpTo(Q0, Q1, 0.016f, Speed), Q1);
    }
}

TEST(FMathInterpToTest, FInterpToMovesAFractionAndNeverOvershoots)
{
    // Fraction DeltaTime * Speed of the remaining distance.
    EXPECT_DOUBLE_EQ(FMath::FInterpTo(0.0, 100.0, 0.1f, 2.f), 100.0 * double(0.1f * 2.f));
    // A fraction above 1 is clamped: lands exactly, no overshoot.
    EXPECT_EQ(FMath::FInterpTo(0.0, 100.0, 1.f, 50.f), 100.0);
    // Within sqrt(SMALL_NUMBER) of the target it snaps.
    EXPECT_EQ(FMath::FInterpTo(1.0, 1.00005, 0.01f, 1.f), 1.00005);

    // The gap of 70 shrinks by 0.096 of itself per frame. Fractions alone could stall a rounding
    // step short of 20, so the exact match after the loop relies on the snap checked above.
    double Value = -50.0;
    double Previous = Value;
    for (int32 Frame = 0; Frame < 2000; ++Frame)
    {
        Value = FMath::FInterpTo(Value, 20.0, 0.016f, 6.f);
        ASSERT_LE(Value, 20.0);
        ASSERT_GE(Value, Previous);
        Previous = Value;
    }
    EXPECT_EQ(Value, 20.0);
}

TEST(FMathInterpToTest, ConstantInterpolatorsStepAtTheRateAndLandExactly)
{
    // 4 units per second for 0.5 s is a step of 2: 0 rises to 2, 10 drops to 8, and 9 stops at 10
    // instead of running on to 11.
    EXPECT_FLOAT_EQ(FMath::FInterpConstantTo(0.f, 10.f, 0.5f, 4.f), 2.f);
    EXPECT_FLOAT_EQ(FMath::FInterpConstantTo(10.f, 0.f, 0.5f, 4.f), 8.f);
    EXPECT_EQ(FMath::FInterpConstantTo(9.f, 10.f, 0.5f, 4.f), 10.f);

    const FVector From(0, 0, 0), To(300, 400, 0); // 500 cm away
    const FVector Step = FMath::VInterpConstantTo(From, To, 0.5f, 200.f);
    EXPECT_NEAR(Step.Size(), 100.0, 1e-9);
    EXPECT_TRUE(VectorsNear(Step.GetSafeNormal(), To.GetSafeNormal()));
    // Only 50 cm remain here and the step is 100, so the result must be the target itself.
    EXPECT_EQ(FMath::VInterpConstantTo(FVector(250, 400, 0), To, 0.5f, 200.f), To);

    FVector Position = From;
    int32 Frames = 0;
    // The loop ends early only on an exact landing; the frame cap keeps a near miss from spinning
    // forever.
    while (Position != To && Frames < 100)
    {
        Position = FMath::VInterpConstantTo(Position, To, 0.1f, 900.f);
        ASSERT_LE(Position.Size(), 500.0 + 1e-9);
        ++Frames;
    }
    EXPECT_EQ(Frames, 6); // 90 cm per frame: 5 full steps and a last partial one
}

TEST(FMathInterpToTest, VInterpToClosesTheSameFractionOnEveryAxis)
{
    const FVector Base(1, 1, 1);
    FVector Scale(0.2, 0.2, 0.2);
    // 0.05 * 8 closes 0.4 of the 0.8 gap, so each axis goes from 0.2 to 0.52.
    const FVector Next = FMath::VInterpTo(Scale, Base, 0.05f, 8.f);
    EXPECT_TRUE(VectorsNear(Next, Scale + (Base - Scale) * double(0.05f * 8.f)));
    for (int32 Frame = 0; Frame < 400; ++Frame)
        Scale = FMath::VInterpTo(Scale, Base, 0.016f, 8.f);
    EXPECT_EQ(Scale, Base);
}

TEST(FMathInterpToTest, RInterpToTakesTheShortWayAcross180)
{
    const FRotator From(0, 170, 0), To(0, -170, 0);
    const FRotator Half = FMath::RInterpTo(From, To, 0.1f, 5.f); // half of the 20 degree short turn
    // Halfway lands on the wrap, where 180 and -180 are the same heading, so the wrapped
    // difference is compared instead of the raw yaw.
    EXPECT_NEAR(FMath::FindDeltaAngleDegrees(180.0, Half.Yaw), 0.0, 1e-5);
    const FRotator Quarter = FMath::RInterpTo(From, To, 0.05f, 5.f);
    EXPECT_NEAR(Quarter.Yaw, 175.0, 1e-5);
    // Fraction clamped to 1: arrives, normalised.
    EXPECT_TRUE(RotatorsNear(FMath::RInterpTo(FRotator(0, 10, 0), FRotator(20, 370, -30), 1.f, 10.f), FRotator(20, 10, -30)));

    // From -175 to 175 the short way is 10 degrees through 180, while pitch and roll each turn 90
    // degrees at the same time.
    FRotator Current(80, -175, 0);
    const FRotator Target(-10, 175, 90);
    for (int32 Frame = 0; Frame < 600; ++Frame)
    {
        Current = FMath::RInterpTo(Current, Target, 0.016f, 14.f);
        // The yaw stays on the short arc through 180 and never visits 0.
        ASSERT_GT(FMath::Abs(Current.Yaw), 170.0 - 1e-9);
    }
    EXPECT_TRUE(RotatorsNear(Current, Target));
}

TEST(FMathInterpToTest, RInterpConstantToClampsEachAxisSeparately)
{
    // The 5 degree limit applies per axis: pitch stops at 5, yaw at -5, and roll needs only 3 and
    // arrives.
    const FRotator Step = FMath::RInterpConstantTo(FRotator(0, 0, 0), FRotator(10, -100, 3), 0.05f, 100.f); // 5 degrees
    EXPECT_TRUE(RotatorsNear(Step, FRotator(5, -5, 3)));

    // The short way across 180, without overshoot at the end.
    EXPECT_TRUE(RotatorsNear(FMath::RInterpConstantTo(FRotator(0, 170, 0), FRotator(0, -170, 0), 0.05f, 100.f), FRotator(0, 175, 0)));
    EXPECT_TRUE(RotatorsNear(FMath::RInterpConstantTo(FRotator(0, -175, 0), FRotator(0, 175, 0), 0.1f, 200.f), FRotator(0, 175, 0)));

    // At 3.6 degrees per frame the turn takes 42 frames, and the remaining ones must stand still.
    // A detour or jitter around the goal would push Travelled above 150.
    FRotator Current(0, 90, 0);
    const FRotator Goal(0, -60, 0); // 150 degrees the short way (through 0)
    double Travelled = 0.0;
    for (int32 Frame = 0; Frame < 100; ++Frame)
    {
        const FRotator Next = FMath::RInterpConstantTo(Current, Goal, 0.02f, 180.f);
        const double Moved = FMath::Abs(FMath::FindDeltaAngleDegrees(Current.Yaw, Next.Yaw));
        ASSERT_LE(Moved, 180.0 * double(0.02f) + 1e-9);
        Travelled += Moved;
        Current = Next;
    }
    EXPECT_TRUE(RotatorsNear(Current, Goal));
    EXPECT_NEAR(Travelled, 150.0, 1e-6);
}

TEST(FMathInterpToTest, ColourAndQuaternionInterpolatorsCloseByTheFraction)
{
    const FLinearColor C = FMath::CInterpTo(FLinearColor(0, 0, 0, 0), FLinearColor(1, 0.5f, 0, 1), 0.25f, 2.f);
    EXPECT_TRUE(ColorsNear(C, FLinearColor(0.5f, 0.25f, 0, 0.5f)));
    EXPECT_EQ(FMath::CInterpTo(FLinearColor::Red, FLinearColor::Blue, 1.f, 3.f), FLinearColor::Blue);

    const FQuat From = FRotator(0, 0, 0).Quaternion();
    const FQuat To = FRotator(0, 80, 0).Quaternion();
    // A quarter of the 80 degree turn is 20 degrees; AngularDistance returns radians, hence the
    // conversion below.
    const FQuat Mid = FMath::QInterpTo(From, To, 0.25f, 1.f);
    EXPECT_NEAR(FMath::RadiansToDegrees(From.AngularDistance(Mid)), 20.0, 1e-6);
    EXPECT_TRUE(QuatsNear(FMath::QInterpTo(From, To, 0.5f, 4.f), To));
}
