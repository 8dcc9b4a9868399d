// FSoundAttenuationSettings: how a spatialised voice fades with distance and where it sits between
// centred and panned. Plain data shared by the framework's attenuation assets and the mixer.
#pragma once

#include "Core/Math/Vector.h"

enum class EAttenuationDistanceModel : uint8
{
    Linear,        // gain falls in a straight line from 1 at the inner radius to 0 at its end
    NaturalSound,  // gain falls by a constant number of dB per cm, reaching dBAttenuationAtMax
};

enum class EAttenuationShape : uint8
{
    Sphere,  // AttenuationShapeExtents.X is the inner radius
};

enum class ENonSpatializedRadiusSpeakerMapMode : uint8
{
    OmniDirectional,  // inside the radius the voice blends towards centred, equal on both sides
};

struct FSoundAttenuationSettings
{
    bool bAttenuate = true;   // distance falloff on
    bool bSpatialize = true;  // panning relative to the listener on
    EAttenuationDistanceModel DistanceAlgorithm = EAttenuationDistanceModel::Linear;
    EAttenuationShape AttenuationShape = EAttenuationShape::Sphere;
    FVector AttenuationShapeExtents = FVector(400.0, 0.0, 0.0);  // cm; X: inner radius of full gain
    float FalloffDistance = 3600.f;       // cm beyond the inner radius over which the gain falls
    float dBAttenuationAtMax = -60.f;     // dB at the end of the falloff (natural sound model)
    // Closer than Start the voice starts blending towards centred; at End and closer it is centred.
    float NonSpatializedRadiusStart = 0.f;  // cm
    float NonSpatializedRadiusEnd = 0.f;    // cm
    ENonSpatializedRadiusSpeakerMapMode NonSpatializedRadiusMode = ENonSpatializedRadiusSpeakerMapMode::OmniDirectional;
};
