/*
 * Respawns the player from OnPawnDestroyed, using the class held in the reflected CharacterClass
 * property. If no player start is found, nothing is spawned here and the destroyed pawn is not
 * replaced.
 */
#include "GlimmerFen/Variant_SideScrolling/SideScrollingPlayerController.h"
#include "Object/Reflect.h"

#include "GlimmerFen/Variant_SideScrolling/SideScrollingCharacter.h"
#include "GlimmerFen/VariantGameplay.h"

GF_IMPLEMENT_CLASS(ASideScrollingPlayerController, "/Script/GlimmerFen")

void ASideScrollingPlayerController::StaticReflect(UClass& C) { C.AddProperty("CharacterClass", &ThisClass::CharacterClass, CPF_Edit); }

void ASideScrollingPlayerController::OnPawnDestroyed(AActor* DestroyedActor)
{
    FTransform Start;
    if (VariantGameplay::GetFirstPlayerStartTransform(*this, Start))
        VariantGameplay::SpawnAndPossess(*this, CharacterClass.Get(), Start);
}
