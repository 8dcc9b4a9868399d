// A physics box of the combat sample that attacks can smash: each hit pushes it (the impulse scaled
// by its mass); when its hit points run out it stops being an attack target (its object type
// becomes Visibility, which the attack sweeps do not look for), content plays its breaking, and it
// is removed DeathDelayTime seconds later. A broken box takes no more hits, not even their push.
#pragma once

#include "Framework/Actor.h"
#include "Framework/TimerManager.h"
#include "GlimmerFen/Variant_Combat/Interfaces/CombatDamageable.h"

class UStaticMeshComponent;

class ACombatDamageableBox : public AActor, public ICombatDamageable
{
    GF_CLASS(ACombatDamageableBox, AActor)
public:
    ACombatDamageableBox();
    static void StaticReflect(UClass& C);

    float CurrentHP = 3.f;       // hit points left
    float DeathDelayTime = 6.f;  // s from breaking to removal

    UStaticMeshComponent* GetMesh() const { return Mesh; }

    // ICombatDamageable
    void ApplyDamage(float Damage, AActor* DamageCauser, const FVector& DamageLocation, const FVector& DamageImpulse) override;
    void HandleDeath() override;
    void ApplyHealing(float Healing, AActor* Healer) override {}
    void NotifyDanger(const FVector& DangerLocation, AActor* DangerSource) override {}

    // Content events (nothing here): a hit landed (the killing one too); the box broke.
    virtual void OnBoxDamaged(const FVector& DamageLocation, const FVector& DamageImpulse);
    virtual void OnBoxDestroyed();

    void EndPlay(EEndPlayReason::Type Reason) override;

private:
    void RemoveFromLevel() { Destroy(); }

    UStaticMeshComponent* Mesh = nullptr;
    FTimerHandle DeathTimer;
};
