// Small vector and angle helpers the enemies share.
#pragma once

#include "Core/Math/MathUtility.h"
#include "Core/Math/Rotator.h"
#include "Core/Math/Vector.h"

#include <cmath>

namespace GlimmerfenEnemyMath
{
// The horizontal unit vector of V; zero when its horizontal part is shorter than 1e-4.
inline FVector HorizontalNormal(const FVector& V)
{
    const FVector H(V.X, V.Y, 0.0);
    const double SizeSq = H.SizeSquared();
    return SizeSq < 1e-8 ? FVector::ZeroVector : H * (1.0 / std::sqrt(SizeSq));
}

// From blended towards To by Alpha, each axis the shorter way round.
inline FRotator BlendRotator(const FRotator& From, const FRotator& To, double Alpha)
{
    return FRotator(From.Pitch + FMath::FindDeltaAngleDegrees(From.Pitch, To.Pitch) * Alpha,
                    From.Yaw + FMath::FindDeltaAngleDegrees(From.Yaw, To.Yaw) * Alpha,
                    From.Roll + FMath::FindDeltaAngleDegrees(From.Roll, To.Roll) * Alpha);
}

// Value eased toward Goal at Rate × DeltaSeconds (clamped to 0..1), snapping when within 1e-4.
inline float EaseWeight(float Value, float Goal, float Rate, float DeltaSeconds)
{
    const float Gap = Goal - Value;
    return Gap * Gap < 1e-8f ? Goal : Value + Gap * FMath::Clamp(Rate * DeltaSeconds, 0.f, 1.f);
}
}  // namespace GlimmerfenEnemyMath
