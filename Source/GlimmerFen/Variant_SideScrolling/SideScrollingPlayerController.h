// The sidescrolling sample's player controller (see AVariantPlayerController): a destroyed pawn is
// replaced by a new SideScrollingCharacter at the first player start in the level.
#pragma once

#include "Core/Math/Transform.h"
#include "GlimmerFen/VariantPlayerController.h"

class ASideScrollingCharacter;

class ASideScrollingPlayerController : public AVariantPlayerController
{
    GF_CLASS(ASideScrollingPlayerController, AVariantPlayerController)
public:
    static void StaticReflect(UClass& C);

    // The character spawned when the possessed pawn is destroyed.
    TSubclassOf<ASideScrollingCharacter> CharacterClass;

    void OnPawnDestroyed(AActor* DestroyedActor) override;
};
