#include "GlimmerFen/Variant_Combat/CombatGameMode.h"

#include "GlimmerFen/VariantGameplay.h"
#include "UI/UserWidget.h"

GF_IMPLEMENT_CLASS(ACombatGameMode, "/Script/GlimmerFen")

void ACombatGameMode::StaticReflect(UClass& C)
{
    C.AddProperty("NumberOfLocalPlayers", &ThisClass::NumberOfLocalPlayers, CPF_Edit);
}

void ACombatGameMode::BeginPlay()
{
    Super::BeginPlay();
    VariantGameplay::CreateExtraLocalPlayers(*this, NumberOfLocalPlayers);
}

AActor* ACombatGameMode::ChoosePlayerStart(AController* Player) { return VariantGameplay::ChoosePlayerStartByIndex(*this, PlayerStartIndex); }
