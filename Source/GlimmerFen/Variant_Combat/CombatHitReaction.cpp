/*
 * Applies the shared hit rules to state the caller owns: hit points are changed through a
 * reference, and death is handed back to the victim through its interface.
 */
#include "GlimmerFen/Variant_Combat/CombatHitReaction.h"

#include "Framework/Character.h"
#include "Framework/CharacterMovementComponent.h"
#include "Framework/SkeletalMeshComponent.h"
#include "GlimmerFen/Variant_Combat/Interfaces/CombatDamageable.h"
#include "GlimmerFen/Variant_Combat/UI/CombatLifeBar.h"

namespace CombatHitReaction
{
float TakeDamage(ACharacter& Character, ICombatDamageable& Victim, float& CurrentHP, float MaxHP, float Damage, UCombatLifeBar* LifeBar, FName PelvisBone)
{
    if (CurrentHP <= 0.f)
        return 0.f;
    // Not clamped: 1 hit point minus 3 leaves -2, and the full 3 is returned. A survivor going
    // from 5 to 4 shows 0.8.
    CurrentHP -= Damage;
    if (CurrentHP > 0.f)
    {
        if (LifeBar)
            LifeBar->SetLifePercentage(CurrentHP / MaxHP);
        Start(Character, PelvisBone);
    }
    else
    {
        Victim.HandleDeath();
    }
    return Damage;
}

void Start(ACharacter& Character, FName PelvisBone)
{
    Character.GetMesh()->SetPhysicsBlendWeight(0.5f);
    Character.GetMesh()->SetBodySimulatePhysics(PelvisBone, false);
}

void EndOnLanding(ACharacter& Character, float CurrentHP)
{
    if (CurrentHP >= 0.f)
        Character.GetMesh()->SetPhysicsBlendWeight(0.f);
}

void Push(ACharacter& Character, const FVector& Impulse, const FVector& Location)
{
    // The flag makes this a velocity change that ignores mass; the mesh impulse below is scaled by
    // mass to match.
    Character.GetCharacterMovement()->AddImpulse(Impulse, true);
    USkeletalMeshComponent* Mesh = Character.GetMesh();
    if (Mesh->IsSimulatingPhysics())
        Mesh->AddImpulseAtLocation(Impulse * double(Mesh->GetMass()), Location);
}
}  // namespace CombatHitReaction
