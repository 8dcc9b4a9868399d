#include "GlimmerFen/Variant_Combat/CombatPlayerController.h"

#include "Framework/Pawn.h"
#include "GlimmerFen/Variant_Combat/CombatCharacter.h"
#include "GlimmerFen/VariantGameplay.h"
#include "Input/InputMappingContext.h"
#include "Input/VirtualJoystick.h"
#include "UI/UserWidget.h"

GF_IMPLEMENT_CLASS(ACombatPlayerController, "/Script/GlimmerFen")

void ACombatPlayerController::StaticReflect(UClass& C)
{
    C.SetConfigName("Game");
    C.AddProperty("DefaultMappingContexts", &ThisClass::DefaultMappingContexts, CPF_Edit);
    C.AddProperty("MobileExcludedMappingContexts", &ThisClass::MobileExcludedMappingContexts, CPF_Edit);
    C.AddProperty("MobileControlsWidgetClass", &ThisClass::MobileControlsWidgetClass, CPF_Edit);
    C.AddProperty("MobileControlsWidget", &ThisClass::MobileControlsWidget, CPF_Instanced | CPF_Transient);
    C.AddProperty("bForceTouchControls", &ThisClass::bForceTouchControls, CPF_Edit | CPF_Config);
    C.AddProperty("CharacterClass", &ThisClass::CharacterClass, CPF_Edit);
    C.AddFunction("OnPawnDestroyed", &ThisClass::OnPawnDestroyed);
}

bool ACombatPlayerController::ShouldUseTouchControls() const { return FVirtualJoystick::ShouldDisplayTouchInterface() || bForceTouchControls; }

void ACombatPlayerController::OnPossess(APawn* InPawn)
{
    Super::OnPossess(InPawn);
    if (IsValid(InPawn))
        InPawn->OnDestroyed.AddDynamic(this, &ThisClass::OnPawnDestroyed);
}

void ACombatPlayerController::SetupInputComponent()
{
    Super::SetupInputComponent();
    VariantGameplay::SetUpVariantInput(*this, DefaultMappingContexts, MobileExcludedMappingContexts, ShouldUseTouchControls(), MobileControlsWidgetClass,
                                       MobileControlsWidget);
}

void ACombatPlayerController::OnPawnDestroyed(AActor* DestroyedActor)
{
    VariantGameplay::SpawnAndPossess(*this, CharacterClass.Get(), RespawnTransform);
}
