/*
 * Forwards a montage notify to the attacker's DoAttackTrace together with a bone name that content
 * can edit, so one class serves blows from different bones.
 */
#include "GlimmerFen/Variant_Combat/Animation/AnimNotify_DoAttackTrace.h"
#include "Object/Reflect.h"

#include "GlimmerFen/Variant_Combat/Animation/CombatNotifyOwner.h"

GF_IMPLEMENT_CLASS(UAnimNotify_DoAttackTrace, "/Script/GlimmerFen")

void UAnimNotify_DoAttackTrace::StaticReflect(UClass& C) { C.AddProperty("AttackBoneName", &ThisClass::AttackBoneName, CPF_Edit); }

void UAnimNotify_DoAttackTrace::Notify(USkeletalMeshComponent* MeshComp, UAnimMontage* Animation)
{
    if (ICombatAttacker* Attacker = FindCombatAttacker(MeshComp))
        Attacker->DoAttackTrace(AttackBoneName);
}
