// The platforming sample's player controller (see AVariantPlayerController): a destroyed pawn is
// replaced by a new PlatformingCharacter at the first player start in the level.
#pragma once

#include "Core/Math/Transform.h"
#include "GlimmerFen/VariantPlayerController.h"

class APlatformingCharacter;

class APlatformingPlayerController : public AVariantPlayerController
{
    GF_CLASS(APlatformingPlayerController, AVariantPlayerController)
public:
    static void StaticReflect(UClass& C);

    // The character spawned when the possessed pawn is destroyed.
    TSubclassOf<APlatformingCharacter> CharacterClass;

    void OnPawnDestroyed(AActor* DestroyedActor) override;
};
