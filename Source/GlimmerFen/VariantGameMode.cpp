/*
 * Connects two game mode hooks to the shared variant steps, lending them its player count and its
 * own start index, which moves on by one with each start chosen.
 */
#include "GlimmerFen/VariantGameMode.h"
#include "Object/Reflect.h"

#include "GlimmerFen/VariantGameplay.h"

GF_IMPLEMENT_CLASS_FLAGS(AVariantGameMode, "/Script/GlimmerFen", CLASS_Abstract)

void AVariantGameMode::StaticReflect(UClass& C) { C.AddProperty("NumberOfLocalPlayers", &ThisClass::NumberOfLocalPlayers, CPF_Edit); }

void AVariantGameMode::BeginPlay()
{
    Super::BeginPlay();
    VariantGameplay::CreateExtraLocalPlayers(*this, NumberOfLocalPlayers);
}

AActor* AVariantGameMode::ChoosePlayerStart(AController* Player) { return VariantGameplay::ChoosePlayerStartByIndex(*this, PlayerStartIndex); }
