// The player controller the three sample variants share: adds the input mapping contexts, shows the
// touch controls when they are in use, and watches each possessed pawn so that a destroyed one is
// replaced (each variant decides where, in OnPawnDestroyed).
#pragma once

#include "Framework/PlayerController.h"
#include "Object/SubclassOf.h"

#include <vector>

class UInputMappingContext;
class UUserWidget;

class AVariantPlayerController : public APlayerController
{
    GF_CLASS(AVariantPlayerController, APlayerController)
public:
    static void StaticReflect(UClass& C);

    std::vector<UInputMappingContext*> DefaultMappingContexts;        // always added
    std::vector<UInputMappingContext*> MobileExcludedMappingContexts; // added only without touch controls
    TSubclassOf<UUserWidget> MobileControlsWidgetClass;
    UUserWidget* MobileControlsWidget = nullptr;  // owned by this controller
    // Forces touch controls on any platform (read from the Game config).
    bool bForceTouchControls = false;

    // Target of the possessed pawn's OnDestroyed.
    virtual void OnPawnDestroyed(AActor* DestroyedActor) {}
    // True when the platform shows a touch interface or bForceTouchControls is set.
    bool ShouldUseTouchControls() const;
    void SetupInputComponent() override;

protected:
    void OnPossess(APawn* InPawn) override;
};
