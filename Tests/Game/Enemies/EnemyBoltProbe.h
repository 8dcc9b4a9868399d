// Reading enemy bolts in a test world: the bolts still flying, and the heading of a velocity.
#pragma once

#include "Core/Math/MathUtility.h"
#include "Framework/World.h"
#include "GlimmerFen/Enemies/GlimmerfenEnemyProjectile.h"

#include <cmath>
#include <vector>

// Every enemy bolt of the world not yet being destroyed, in spawn order.
inline std::vector<AGlimmerfenEnemyProjectile*> LiveBolts(UWorld* World)
{
    std::vector<AGlimmerfenEnemyProjectile*> Out;
    for (TActorIterator<AGlimmerfenEnemyProjectile> It(World); It; ++It)
        if (!It->IsActorBeingDestroyed())
            Out.push_back(*It);
    return Out;
}

// The yaw of V in degrees, -180..180.
inline double YawOf(const FVector& V) { return FMath::RadiansToDegrees(std::atan2(V.Y, V.X)); }
