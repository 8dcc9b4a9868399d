// The steps the three sample variants' game modes and player controllers share: extra local
// players, player starts by tag, input mapping contexts with the touch-controls widget, and a
// replacement pawn when the possessed one is destroyed.
#pragma once

#include "Core/Math/Transform.h"
#include "Object/SubclassOf.h"

#include <vector>

class AActor;
class AGameModeBase;
class APawn;
class APlayerController;
class UInputMappingContext;
class UUserWidget;

namespace VariantGameplay
{
// Creates local players (controller id -1, with their controllers) until the game has
// NumberOfLocalPlayers of them. Local players outlive levels, so a level opened again adds none.
void CreateExtraLocalPlayers(AGameModeBase& GameMode, int32 NumberOfLocalPlayers);

// The player start for the next player: one tagged "Player<Index>" (Index then counts up, whether
// or not one was found), else any player start, picked at random among the candidates; null when
// the level has none.
AActor* ChoosePlayerStartByIndex(AGameModeBase& GameMode, int32& PlayerStartIndex);

// Adds the default contexts, and the mobile-excluded ones without touch controls, to a local
// player controller's input subsystem (priority 0); then shows the touch-controls widget when touch
// controls are in use, logging "Could not spawn mobile controls widget." when it cannot be made.
void SetUpVariantInput(APlayerController& Controller, const std::vector<UInputMappingContext*>& DefaultMappingContexts,
                       const std::vector<UInputMappingContext*>& MobileExcludedMappingContexts, bool bUseTouchControls,
                       TSubclassOf<UUserWidget> MobileControlsWidgetClass, UUserWidget*& OutMobileControlsWidget);

// Spawns CharacterClass at Transform (default spawn parameters) and possesses it; nothing without a
// class or when the spawn fails.
void SpawnAndPossess(APlayerController& Controller, UClass* CharacterClass, const FTransform& Transform);

// The first player start's root transform (identity without a root); false when there is none.
bool GetFirstPlayerStartTransform(const APlayerController& Controller, FTransform& OutTransform);
}  // namespace VariantGameplay
