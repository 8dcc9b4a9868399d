/*
 * Forwards a montage notify to the attacker's CheckCombo, which decides by itself; without an
 * attacker nothing happens.
 */
#include "GlimmerFen/Variant_Combat/Animation/AnimNotify_CheckCombo.h"

#include "GlimmerFen/Variant_Combat/Animation/CombatNotifyOwner.h"

GF_IMPLEMENT_CLASS(UAnimNotify_CheckCombo, "/Script/GlimmerFen")

void UAnimNotify_CheckCombo::Notify(USkeletalMeshComponent* MeshComp, UAnimMontage* Animation)
{
    if (ICombatAttacker* Attacker = FindCombatAttacker(MeshComp))
        Attacker->CheckCombo();
}
