// The description of one effect particle, filled by a caller and handed to AGlimmerfenFX::AddParticle.
// Every value is relative to the effect actor: its location, rotation and velocity frame.
#pragma once

#include "Core/Math/LinearColor.h"
#include "Core/Math/Rotator.h"
#include "Core/Math/Vector.h"
#include "GlimmerFen/GlimmerfenFXShape.h"

struct FGlimmerfenFXParticleParams
{
    EGlimmerfenFXShape Shape = EGlimmerfenFXShape::Sphere;  // basic mesh the particle is drawn with
    FVector Offset = FVector::ZeroVector;                   // cm, start location relative to the actor
    FRotator Rotation = FRotator::ZeroRotator;              // degrees, start rotation relative to the actor
    FVector Velocity = FVector::ZeroVector;                 // cm/s, in the actor's local space
    FRotator Spin = FRotator::ZeroRotator;                  // degrees/s per axis
    FVector Scale = FVector(0.1, 0.1, 0.1);                 // start scale; the basic meshes are 100 cm across
    FVector EndScale = FVector::ZeroVector;                 // scale at the end of life (never drawn below 0.001)
    FLinearColor StartColor = FLinearColor(1.f, 1.f, 1.f, 1.f);  // linear RGBA at birth
    FLinearColor EndColor = FLinearColor(1.f, 1.f, 1.f, 1.f);    // linear RGBA at the end of life
    float Lifetime = 0.5f;     // s the particle shows once it appears; at least 0.01
    float Delay = 0.f;         // s on the actor's clock (from its first tick) before it appears; at least 0
    float Gravity = 0.f;       // cm/s² added to the vertical velocity; negative pulls down
    float Drag = 0.f;          // 1/s exponential velocity damping; 0 or less means none
    float ScaleEaseOut = 1.f;  // 0 = linear scale interpolation, 1 = full quadratic ease-out
    bool bFaceVelocity = false;  // orient along the velocity instead of spinning
};
