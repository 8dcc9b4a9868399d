/*
 * Gives the controller of a destroyed pawn a new character through
 * VariantGameplay::SpawnAndPossess. RespawnTransform is read at that moment, so the last value
 * stored before the death counts.
 */
#include "GlimmerFen/Variant_Combat/CombatPlayerController.h"
#include "Object/Reflect.h"

#include "GlimmerFen/Variant_Combat/CombatCharacter.h"
#include "GlimmerFen/VariantGameplay.h"

GF_IMPLEMENT_CLASS(ACombatPlayerController, "/Script/GlimmerFen")

void ACombatPlayerController::StaticReflect(UClass& C) { C.AddProperty("CharacterClass", &ThisClass::CharacterClass, CPF_Edit); }

void ACombatPlayerController::OnPawnDestroyed(AActor* DestroyedActor)
{
    VariantGameplay::SpawnAndPossess(*this, CharacterClass.Get(), RespawnTransform);
}
