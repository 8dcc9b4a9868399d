// The game's player controller: applies the input mapping contexts chosen in content to the local
// player, and shows the touch-controls widget when touch controls are in use.
#pragma once

#include "Framework/PlayerController.h"
#include "Object/SubclassOf.h"

#include <vector>

class UInputMappingContext;
class UUserWidget;

class AGlimmerFenPlayerController : public APlayerController
{
    GF_CLASS(AGlimmerFenPlayerController, APlayerController)
public:
    AGlimmerFenPlayerController();
    static void StaticReflect(UClass& C);

    // Applied to the local player, in this order, priority 0 (read from the Game config: a JSON list
    // of asset paths, e.g. DefaultMappingContexts=["/Game/Input/IMC_Default"]).
    std::vector<UInputMappingContext*> DefaultMappingContexts;
    // Applied after the defaults, only when touch controls are not in use.
    std::vector<UInputMappingContext*> MobileExcludedMappingContexts;
    // The on-screen controls made at BeginPlay when touch controls are in use.
    TSubclassOf<UUserWidget> MobileControlsWidgetClass;
    UUserWidget* MobileControlsWidget = nullptr;
    // Forces touch controls on a platform that would not show them (read from the Game config).
    bool bForceTouchControls = false;

    // True when the platform shows a touch interface or bForceTouchControls is set.
    bool ShouldUseTouchControls() const;

protected:
    void BeginPlay() override;
    void SetupInputComponent() override;
};
