// FAudioSpatializer: the closed-form gain and pan of a mono voice heard by a listener.
//
// Distance is measured from the listener to the voice. Within the inner radius the gain is 1; over
// the falloff distance it falls (linear, or natural sound: dBAttenuationAtMax × alpha in dB, with
// alpha the fraction of the falloff covered); beyond the falloff the voice is silent. Panning is
// constant power from the voice's direction in the listener's horizontal plane (+Y is right); a
// non-spatialised voice, or one inside the non-spatialised radius end, is centred: both sides get
// sqrt(1/2). Between the radius end and start the pan position blends linearly.
#pragma once

#include "Audio/SoundAttenuationSettings.h"
#include "Core/Math/Quat.h"
#include "Core/Math/Vector.h"

struct FAudioListener
{
    FVector Location = FVector::ZeroVector;   // cm, world
    FQuat Rotation = FQuat::Identity;         // world; +X forward, +Y right
};

struct FSpatialGains
{
    float Attenuation = 1.f;  // 0..1, distance falloff
    float Left = 0.70710678f;  // 0..1, constant-power pan gain
    float Right = 0.70710678f;
};

class FAudioSpatializer
{
public:
    // Distance gain alone (0..1) at Distance cm.
    static float DistanceGain(const FSoundAttenuationSettings& Settings, double Distance);
    // Pan position from -1 (left) to 1 (right) before the non-spatialised blend.
    static float PanPosition(const FAudioListener& Listener, const FVector& Location);
    // Full result; with bSpatialize false the voice is centred at gain 1.
    static FSpatialGains Compute(const FSoundAttenuationSettings& Settings, bool bSpatialize, const FAudioListener& Listener, const FVector& Location);
};
