// FPointDamageEvent: damage that struck at one point from one direction (a sword, a bolt).
#pragma once

#include "Core/Math/Vector.h"
#include "Framework/CollisionTypes.h"
#include "Framework/DamageEvent.h"

struct FPointDamageEvent : public FDamageEvent
{
    static constexpr int32 ClassID = 1;

    float Damage = 0.f;                           // the amount as applied
    FVector ShotDirection = FVector::ZeroVector;  // the direction the hit came from (unit length or zero)
    FHitResult HitInfo;                           // where it struck

    FPointDamageEvent() = default;
    FPointDamageEvent(float InDamage, const FHitResult& InHitInfo, const FVector& InShotDirection, TSubclassOf<UDamageType> InDamageTypeClass)
        : FDamageEvent(InDamageTypeClass), Damage(InDamage), ShotDirection(InShotDirection), HitInfo(InHitInfo)
    {
    }

    int32 GetTypeID() const override { return ClassID; }
};
