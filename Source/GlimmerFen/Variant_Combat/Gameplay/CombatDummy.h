// A training dummy of the combat sample: a simulated body held to its base plate by a physics
// constraint, so a hit sets it wobbling. It has no hit points and never dies; content reacts to
// each hit (BP_OnDummyDamaged).
#pragma once

#include "Framework/Actor.h"
#include "GlimmerFen/Variant_Combat/Interfaces/CombatDamageable.h"

class UPhysicsConstraintComponent;
class UStaticMeshComponent;

class ACombatDummy : public AActor, public ICombatDamageable
{
    GF_CLASS(ACombatDummy, AActor)
public:
    ACombatDummy();
    static void StaticReflect(UClass& C);

    UStaticMeshComponent* GetBasePlate() const { return BasePlate; }
    UStaticMeshComponent* GetDummy() const { return Dummy; }
    UPhysicsConstraintComponent* GetPhysicsConstraint() const { return PhysicsConstraint; }

    // ICombatDamageable: the hit's impulse (not scaled by mass) pushes the dummy at the hit point.
    void ApplyDamage(float Damage, AActor* DamageCauser, const FVector& DamageLocation, const FVector& DamageImpulse) override;
    void HandleDeath() override {}
    void ApplyHealing(float Healing, AActor* Healer) override {}
    void NotifyDanger(const FVector& DangerLocation, AActor* DangerSource) override {}

    // Content event (nothing here): a hit at Location along Direction (unit, or zero).
    virtual void BP_OnDummyDamaged(const FVector& Location, const FVector& Direction);

private:
    USceneComponent* Root = nullptr;
    UStaticMeshComponent* BasePlate = nullptr;
    UStaticMeshComponent* Dummy = nullptr;
    UPhysicsConstraintComponent* PhysicsConstraint = nullptr;
};
