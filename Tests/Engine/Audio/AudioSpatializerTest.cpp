/*
 * Compares the spatializer's distance gain and stereo pan with values from closed formulas.
 * DistanceGain and PanPosition are checked separately, and Compute is checked for how it joins
 * them into one set of gains. Listener and source positions are chosen so that one effect at a
 * time varies.
 */
#include "Audio/AudioSpatializer.h"
#include "Core/Math/Rotator.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Full gain up to Inner, then a fall over the next Falloff units down to -60 dB. The inner radius
// is the X extent of the shape.
FSoundAttenuationSettings Natural(double Inner, float Falloff)
{
    FSoundAttenuationSettings S;
    S.DistanceAlgorithm = EAttenuationDistanceModel::NaturalSound;
    S.AttenuationShapeExtents = FVector(Inner, 0, 0);
    S.FalloffDistance = Falloff;
    S.dBAttenuationAtMax = -60.f;
    return S;
}
}  // namespace

TEST(AudioSpatializer, DistanceGainMatchesClosedForm)
{
    struct FCase
    {
        const char* Name;
        EAttenuationDistanceModel Model;
        double Distance;
        float Falloff;
        double Expected;
    };
    // The natural model falls evenly in decibels: 1125 / 4500 is a quarter, a quarter of -60 is
    // -15 dB, a gain of about 0.178. The last case has a range of 0, which must give silence and
    // not a division by zero.
    const FCase Cases[] = {
        {"inside the inner radius", EAttenuationDistanceModel::NaturalSound, 300, 4500, 1.0},
        {"at the inner radius", EAttenuationDistanceModel::NaturalSound, 500, 4500, 1.0},
        {"natural, a quarter in: -15 dB", EAttenuationDistanceModel::NaturalSound, 500 + 1125, 4500, std::pow(10.0, -15.0 / 20.0)},
        {"natural, half way: -30 dB", EAttenuationDistanceModel::NaturalSound, 500 + 2250, 4500, std::pow(10.0, -30.0 / 20.0)},
        {"natural, beyond the falloff: silent", EAttenuationDistanceModel::NaturalSound, 5001, 4500, 0.0},
        {"linear, half way", EAttenuationDistanceModel::Linear, 500 + 2250, 4500, 0.5},
        {"no falloff range, outside: silent", EAttenuationDistanceModel::NaturalSound, 501, 0, 0.0},
    };
    for (const FCase& C : Cases)
    {
        SCOPED_TRACE(C.Name);
        FSoundAttenuationSettings S = Natural(500, C.Falloff);
        S.DistanceAlgorithm = C.Model;
        EXPECT_NEAR(FAudioSpatializer::DistanceGain(S, C.Distance), C.Expected, 1e-5);
    }
    // With attenuation off, even a source a million units away keeps full gain.
    FSoundAttenuationSettings Off = Natural(500, 4500);
    Off.bAttenuate = false;
    EXPECT_FLOAT_EQ(FAudioSpatializer::DistanceGain(Off, 1e6), 1.f);
}

TEST(AudioSpatializer, PanIsConstantPowerFromTheListenersRight)
{
    FSoundAttenuationSettings S = Natural(100000, 1000);  // no distance loss in this test
    FAudioListener Listener;
    Listener.Location = FVector(100, 0, 0);

    // Straight ahead: centred.
    FSpatialGains Ahead = FAudioSpatializer::Compute(S, true, Listener, FVector(1100, 0, 0));
    EXPECT_NEAR(Ahead.Left, std::sqrt(0.5), 1e-6);
    EXPECT_NEAR(Ahead.Right, std::sqrt(0.5), 1e-6);
    // Fully right (+Y), and 45 degrees to the right: pan = sin(45°).
    FSpatialGains Right = FAudioSpatializer::Compute(S, true, Listener, FVector(100, 1000, 0));
    EXPECT_NEAR(Right.Left, 0.0, 1e-6);
    EXPECT_NEAR(Right.Right, 1.0, 1e-6);
    FSpatialGains Diagonal = FAudioSpatializer::Compute(S, true, Listener, FVector(1100, 1000, 0));
    // A pan from -1 to 1 maps to an angle of (pan + 1) * 45 degrees, with left as its cosine and
    // right as its sine. For sin(45°) = 0.707 that gives about 0.228 left and 0.974 right.
    const double Angle = (std::sqrt(0.5) + 1.0) * M_PI / 4.0;
    EXPECT_NEAR(Diagonal.Left, std::cos(Angle), 1e-5);
    EXPECT_NEAR(Diagonal.Right, std::sin(Angle), 1e-5);
    // The squares add up to 1, so loudness stays constant as a source moves across the field.
    EXPECT_NEAR(Diagonal.Left * Diagonal.Left + Diagonal.Right * Diagonal.Right, 1.0, 1e-5);

    // The listener turned 90 degrees to the right (yaw 90) now faces +Y: that source is ahead,
    // and a source at -X is on its right.
    Listener.Rotation = FQuat(FRotator(0, 90, 0));
    EXPECT_NEAR(FAudioSpatializer::PanPosition(Listener, FVector(100, 1000, 0)), 0.0, 1e-6);
    EXPECT_NEAR(FAudioSpatializer::PanPosition(Listener, FVector(-900, 0, 0)), 1.0, 1e-6);
}

TEST(AudioSpatializer, NonSpatializedRadiusBlendsTowardsCentre)
{
    FSoundAttenuationSettings S = Natural(500, 4500);
    // Between the two radii the pan grows linearly: at 165 it is (165 - 80) / (250 - 80) = 0.5. Up
    // to 80 the sound is centred and from 250 on it is fully panned.
    S.NonSpatializedRadiusStart = 250;
    S.NonSpatializedRadiusEnd = 80;
    FAudioListener Listener;
    struct FCase
    {
        double Distance;
        double Amount;  // fraction of the full pan
    };
    for (const FCase C : {FCase{50, 0.0}, FCase{80, 0.0}, FCase{165, 0.5}, FCase{250, 1.0}, FCase{400, 1.0}})
    {
        SCOPED_TRACE(C.Distance);
        const FSpatialGains G = FAudioSpatializer::Compute(S, true, Listener, FVector(0, C.Distance, 0));  // to the right
        const double Angle = (C.Amount + 1.0) * M_PI / 4.0;
        EXPECT_NEAR(G.Left, std::cos(Angle), 1e-5);
        EXPECT_NEAR(G.Right, std::sin(Angle), 1e-5);
        // The distances in this loop stay within the inner radius of 500, so only the pan changes.
        EXPECT_FLOAT_EQ(G.Attenuation, 1.f);
    }
    // Not spatialised at all: centred at full gain whatever the distance.
    const FSpatialGains Flat = FAudioSpatializer::Compute(S, false, Listener, FVector(0, 1e6, 0));
    EXPECT_FLOAT_EQ(Flat.Attenuation, 1.f);
    EXPECT_NEAR(Flat.Left, std::sqrt(0.5), 1e-6);
}
