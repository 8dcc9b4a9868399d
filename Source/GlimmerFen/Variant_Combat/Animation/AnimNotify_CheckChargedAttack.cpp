/*
 * Forwards a montage notify to the attacker's CheckChargedAttack; the notify holds no state, and
 * without an attacker it does nothing.
 */
#include "GlimmerFen/Variant_Combat/Animation/AnimNotify_CheckChargedAttack.h"

#include "GlimmerFen/Variant_Combat/Animation/CombatNotifyOwner.h"

GF_IMPLEMENT_CLASS(UAnimNotify_CheckChargedAttack, "/Script/GlimmerFen")

void UAnimNotify_CheckChargedAttack::Notify(USkeletalMeshComponent* MeshComp, UAnimMontage* Animation)
{
    if (ICombatAttacker* Attacker = FindCombatAttacker(MeshComp))
        Attacker->CheckChargedAttack();
}
