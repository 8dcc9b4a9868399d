/*
 * Gives the player a new character when the old pawn is destroyed, spawned from CharacterClass and
 * possessed by this controller.
 */
#include "GlimmerFen/Variant_Platforming/PlatformingPlayerController.h"
#include "Object/Reflect.h"

#include "GlimmerFen/Variant_Platforming/PlatformingCharacter.h"
#include "GlimmerFen/VariantGameplay.h"

GF_IMPLEMENT_CLASS(APlatformingPlayerController, "/Script/GlimmerFen")

void APlatformingPlayerController::StaticReflect(UClass& C) { C.AddProperty("CharacterClass", &ThisClass::CharacterClass, CPF_Edit); }

void APlatformingPlayerController::OnPawnDestroyed(AActor* DestroyedActor)
{
    FTransform Start;
    // With no player start found, nothing is spawned and the controller gets no replacement.
    if (VariantGameplay::GetFirstPlayerStartTransform(*this, Start))
        VariantGameplay::SpawnAndPossess(*this, CharacterClass.Get(), Start);
}
