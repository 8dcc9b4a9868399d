// What the combat notifies act on: the combat attacker that owns the mesh playing the montage.
#pragma once

#include "Framework/Actor.h"
#include "Framework/SkeletalMeshComponent.h"
#include "GlimmerFen/Variant_Combat/Interfaces/CombatAttacker.h"

// The mesh's owner as a combat attacker; null without a mesh or an owner, or when the owner's class
// does not implement the attacker interface.
inline ICombatAttacker* FindCombatAttacker(USkeletalMeshComponent* MeshComp)
{
    return MeshComp ? ICombatAttacker::From(MeshComp->GetOwner()) : nullptr;
}
