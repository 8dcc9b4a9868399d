// The steps the three sample variants' game modes and player controllers share: extra local
// players, player starts by tag, input mapping contexts with the touch-controls widget, and a
// replacement pawn when the possessed one is destroyed; and the air jumps the platforming and
// side-scrolling characters share.
#pragma once

#include "Core/Math/Transform.h"
#include "Object/SubclassOf.h"

#include <vector>

class AActor;
class ACharacter;
class AGameModeBase;
class APawn;
class APlayerController;
class UInputMappingContext;
class UUserWidget;
struct FHitResult;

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

// An air jump when no wall jump was possible: within MaxCoyoteTime (s) of starting to fall (world
// time LastFallTime) the jump counts as a ground jump and uses nothing up (logged as the warning
// "Coyote Jump" in LogTemp); later the one air jump, which sets bHasDoubleJumped; once that is used,
// nothing. True when the character jumped.
bool CoyoteOrDoubleJump(ACharacter& Character, float LastFallTime, float MaxCoyoteTime, bool& bHasDoubleJumped);

// The launch of a wall jump off Hit: the character turns to the yaw of the wall's normal (pitch and
// roll 0) and is launched with Velocity, which replaces its horizontal and vertical velocity.
void LaunchOffWall(ACharacter& Character, const FHitResult& Hit, const FVector& Velocity);
}  // namespace VariantGameplay
