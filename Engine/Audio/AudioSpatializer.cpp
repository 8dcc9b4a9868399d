/*
 * Turns a voice's distance and direction from the listener into a falloff gain and a left/right
 * pair, keeping no state between calls. Compute takes the falloff from DistanceGain, then scales
 * PanPosition towards zero near the listener before converting it to gains. The bSpatialize
 * argument switches off both steps, while the one in the settings switches off only panning, so a
 * centred voice can still fade with distance.
 */
#include "Audio/AudioSpatializer.h"

#include <algorithm>
#include <cmath>

float FAudioSpatializer::DistanceGain(const FSoundAttenuationSettings& Settings, double Distance)
{
    if (!Settings.bAttenuate)
        return 1.f;
    const double Inner = std::max(0.0, Settings.AttenuationShapeExtents.X);
    const double Beyond = Distance - Inner;
    if (Beyond <= 0.0)
        return 1.f;
    if (Settings.FalloffDistance <= 0.f)
        return 0.f;  // no falloff range: full gain inside, silent outside
    const double Alpha = Beyond / Settings.FalloffDistance;
    if (Alpha >= 1.0)
        return 0.f;
    // At Alpha 0.5 and -60 dB this gives 10^-1.5, about 0.032.
    if (Settings.DistanceAlgorithm == EAttenuationDistanceModel::NaturalSound)
        return float(std::pow(10.0, Alpha * Settings.dBAttenuationAtMax / 20.0));
    return float(1.0 - Alpha);
}

float FAudioSpatializer::PanPosition(const FAudioListener& Listener, const FVector& Location)
{
    const FVector Local = Listener.Rotation.UnrotateVector(Location - Listener.Location);
    const double Horizontal = std::sqrt(Local.X * Local.X + Local.Y * Local.Y);
    // Straight above, below or at the listener there is no horizontal direction, and the division
    // below would be by zero.
    if (Horizontal < 1e-6)
        return 0.f;
    return float(std::clamp(Local.Y / Horizontal, -1.0, 1.0));
}

FSpatialGains FAudioSpatializer::Compute(const FSoundAttenuationSettings& Settings, bool bSpatialize, const FAudioListener& Listener, const FVector& Location)
{
    FSpatialGains Out;
    if (!bSpatialize)
        return Out;
    const double Distance = FVector::Dist(Listener.Location, Location);
    Out.Attenuation = DistanceGain(Settings, Distance);
    if (!Settings.bSpatialize)
        return Out;
    float Amount = 1.f;  // 0 centred, 1 fully panned
    const float Start = Settings.NonSpatializedRadiusStart;
    const float End = Settings.NonSpatializedRadiusEnd;
    if (Start > 0.f || End > 0.f)
    {
        // With Start 300 and End 100, a distance of 150 gives 0.25. When End is not below Start
        // the blend is skipped, so the division never sees zero.
        if (Distance <= End)
            Amount = 0.f;
        else if (Distance < Start && Start > End)
            Amount = float((Distance - End) / (Start - End));
    }
    const float Pan = PanPosition(Listener, Location) * Amount;
    const float Angle = (Pan + 1.f) * 0.78539816f;  // 0..pi/2
    Out.Left = std::cos(Angle);
    Out.Right = std::sin(Angle);
    return Out;
}
