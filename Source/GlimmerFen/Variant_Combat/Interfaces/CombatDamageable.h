// Something that takes hits in the combat sample (characters, enemies, boxes, the dummy). Attack
// traces and the lava floor call ApplyDamage; the player's character warns what stands in front of
// it with NotifyDanger before a blow. Callers ask ImplementsInterface(Actor,
// UCombatDamageable::StaticClass()) (or use From) and skip an actor that does not implement it;
// content calls the operations by name.
#pragma once

#include "Core/Math/Vector.h"
#include "Object/Class.h"

class AActor;

class UCombatDamageable : public UInterface
{
    GF_CLASS(UCombatDamageable, UInterface)
};

class ICombatDamageable
{
public:
    virtual ~ICombatDamageable() = default;

    // A hit of Damage points from DamageCauser at the world point DamageLocation; DamageImpulse is
    // the push of the hit (cm/s as a velocity change for characters; scaled by mass on bodies).
    virtual void ApplyDamage(float Damage, AActor* DamageCauser, const FVector& DamageLocation, const FVector& DamageImpulse) = 0;
    // Hit points ran out.
    virtual void HandleDeath() = 0;
    // Healing points from Healer.
    virtual void ApplyHealing(float Healing, AActor* Healer) = 0;
    // DangerSource is about to strike from DangerLocation (a world point).
    virtual void NotifyDanger(const FVector& DangerLocation, AActor* DangerSource) = 0;

    // The object as a damageable; null when its class does not implement the interface.
    static ICombatDamageable* From(UObject* Object);

    // Registers the operations as reflected functions of T; call from T's StaticReflect (whose .cpp
    // includes Object/Reflect.h). Also declares the interface.
    template <class T>
    static void ReflectOperations(UClass& C)
    {
        C.AddInterface(UCombatDamageable::StaticClass());
        C.AddFunction("ApplyDamage", static_cast<void (T::*)(float, AActor*, const FVector&, const FVector&)>(&T::ApplyDamage));
        C.AddFunction("HandleDeath", static_cast<void (T::*)()>(&T::HandleDeath));
        C.AddFunction("ApplyHealing", static_cast<void (T::*)(float, AActor*)>(&T::ApplyHealing));
        C.AddFunction("NotifyDanger", static_cast<void (T::*)(const FVector&, AActor*)>(&T::NotifyDanger));
    }
};
