#include "GlimmerFen/Variant_Platforming/PlatformingGameMode.h"

#include "GlimmerFen/VariantGameplay.h"
#include "UI/UserWidget.h"

GF_IMPLEMENT_CLASS(APlatformingGameMode, "/Script/GlimmerFen")

void APlatformingGameMode::StaticReflect(UClass& C)
{
    C.AddProperty("NumberOfLocalPlayers", &ThisClass::NumberOfLocalPlayers, CPF_Edit);
}

void APlatformingGameMode::BeginPlay()
{
    Super::BeginPlay();
    VariantGameplay::CreateExtraLocalPlayers(*this, NumberOfLocalPlayers);
}

AActor* APlatformingGameMode::ChoosePlayerStart(AController* Player) { return VariantGameplay::ChoosePlayerStartByIndex(*this, PlayerStartIndex); }
