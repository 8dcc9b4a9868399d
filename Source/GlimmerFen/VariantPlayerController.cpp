/*
 * Passes its editable input settings to the shared setup and hooks OnPawnDestroyed to each valid
 * pawn it possesses. A replacement pawn comes through OnPossess as well, so it is watched in its
 * turn.
 */
#include "GlimmerFen/VariantPlayerController.h"
#include "Object/Reflect.h"

#include "Framework/Pawn.h"
#include "GlimmerFen/VariantGameplay.h"
#include "Input/InputMappingContext.h"
#include "Input/VirtualJoystick.h"
#include "UI/UserWidget.h"

GF_IMPLEMENT_CLASS_FLAGS(AVariantPlayerController, "/Script/GlimmerFen", CLASS_Abstract)

void AVariantPlayerController::StaticReflect(UClass& C)
{
    C.SetConfigName("Game");
    C.AddProperty("DefaultMappingContexts", &ThisClass::DefaultMappingContexts, CPF_Edit);
    C.AddProperty("MobileExcludedMappingContexts", &ThisClass::MobileExcludedMappingContexts, CPF_Edit);
    C.AddProperty("MobileControlsWidgetClass", &ThisClass::MobileControlsWidgetClass, CPF_Edit);
    C.AddProperty("MobileControlsWidget", &ThisClass::MobileControlsWidget, CPF_Instanced | CPF_Transient);
    C.AddProperty("bForceTouchControls", &ThisClass::bForceTouchControls, CPF_Edit | CPF_Config);
    C.AddFunction("OnPawnDestroyed", &ThisClass::OnPawnDestroyed);
}

// The config flag can only add touch controls; false does not hide them on a platform that shows
// them.
bool AVariantPlayerController::ShouldUseTouchControls() const { return FVirtualJoystick::ShouldDisplayTouchInterface() || bForceTouchControls; }

void AVariantPlayerController::OnPossess(APawn* InPawn)
{
    Super::OnPossess(InPawn);
    if (IsValid(InPawn))
        InPawn->OnDestroyed.AddDynamic(this, &ThisClass::OnPawnDestroyed);
}

void AVariantPlayerController::SetupInputComponent()
{
    Super::SetupInputComponent();
    // Touch use is decided once for the whole call, so the contexts and the widget always agree.
    // The widget member is filled in by reference.
    VariantGameplay::SetUpVariantInput(*this, DefaultMappingContexts, MobileExcludedMappingContexts, ShouldUseTouchControls(), MobileControlsWidgetClass,
                                       MobileControlsWidget);
}
