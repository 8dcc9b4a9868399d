// The combat sample's player controller: adds the input mapping contexts, shows the touch
// controls when they are in use, and replaces a destroyed pawn with a new CombatCharacter at the respawn transform that the character and the checkpoints set.
#pragma once

#include "Core/Math/Transform.h"
#include "Framework/PlayerController.h"
#include "Object/SubclassOf.h"

#include <vector>

class ACombatCharacter;
class UInputMappingContext;
class UUserWidget;

class ACombatPlayerController : public APlayerController
{
    GF_CLASS(ACombatPlayerController, APlayerController)
public:
    static void StaticReflect(UClass& C);

    std::vector<UInputMappingContext*> DefaultMappingContexts;        // always added
    std::vector<UInputMappingContext*> MobileExcludedMappingContexts; // added only without touch controls
    TSubclassOf<UUserWidget> MobileControlsWidgetClass;
    UUserWidget* MobileControlsWidget = nullptr;  // owned by this controller
    // Forces touch controls on any platform (read from the Game config).
    bool bForceTouchControls = false;
    // The character spawned when the possessed pawn is destroyed.
    TSubclassOf<ACombatCharacter> CharacterClass;
    // Where a new character appears after the possessed one is destroyed (identity at first).
    FTransform RespawnTransform = FTransform::Identity;
    void SetRespawnTransform(const FTransform& NewRespawn) { RespawnTransform = NewRespawn; }

    // Target of the possessed pawn's OnDestroyed.
    void OnPawnDestroyed(AActor* DestroyedActor);
    // True when the platform shows a touch interface or bForceTouchControls is set.
    bool ShouldUseTouchControls() const;

protected:
    void OnPossess(APawn* InPawn) override;
    void SetupInputComponent() override;
};
