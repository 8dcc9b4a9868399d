// FDamageEvent: what a damage call carries besides its amount. Receivers tell the kinds apart with
// IsOfType (FPointDamageEvent::ClassID for point damage) and then cast the reference.
#pragma once

#include "Core/CoreTypes.h"
#include "Framework/DamageType.h"
#include "Object/SubclassOf.h"

struct FDamageEvent
{
    static constexpr int32 ClassID = 0;

    // The kind of damage; empty means the engine's plain UDamageType.
    TSubclassOf<UDamageType> DamageTypeClass;

    FDamageEvent() = default;
    explicit FDamageEvent(TSubclassOf<UDamageType> InDamageTypeClass) : DamageTypeClass(InDamageTypeClass) {}
    FDamageEvent(const FDamageEvent&) = default;
    FDamageEvent& operator=(const FDamageEvent&) = default;
    virtual ~FDamageEvent() = default;

    virtual int32 GetTypeID() const { return ClassID; }
    bool IsOfType(int32 InID) const { return GetTypeID() == InID; }
};
