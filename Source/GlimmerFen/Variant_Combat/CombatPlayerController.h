// The combat sample's player controller (see AVariantPlayerController): a destroyed pawn is
// replaced by a new CombatCharacter at the respawn transform that the character and the checkpoints set.
#pragma once

#include "Core/Math/Transform.h"
#include "GlimmerFen/VariantPlayerController.h"

class ACombatCharacter;

class ACombatPlayerController : public AVariantPlayerController
{
    GF_CLASS(ACombatPlayerController, AVariantPlayerController)
public:
    static void StaticReflect(UClass& C);

    // The character spawned when the possessed pawn is destroyed.
    TSubclassOf<ACombatCharacter> CharacterClass;
    // Where a new character appears after the possessed one is destroyed (identity at first).
    FTransform RespawnTransform = FTransform::Identity;
    void SetRespawnTransform(const FTransform& NewRespawn) { RespawnTransform = NewRespawn; }

    void OnPawnDestroyed(AActor* DestroyedActor) override;
};
