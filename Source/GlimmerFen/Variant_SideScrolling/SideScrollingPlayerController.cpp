#include "GlimmerFen/Variant_SideScrolling/SideScrollingPlayerController.h"

#include "Framework/Pawn.h"
#include "GlimmerFen/Variant_SideScrolling/SideScrollingCharacter.h"
#include "GlimmerFen/VariantGameplay.h"
#include "Input/InputMappingContext.h"
#include "Input/VirtualJoystick.h"
#include "UI/UserWidget.h"

GF_IMPLEMENT_CLASS(ASideScrollingPlayerController, "/Script/GlimmerFen")

void ASideScrollingPlayerController::StaticReflect(UClass& C)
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

bool ASideScrollingPlayerController::ShouldUseTouchControls() const { return FVirtualJoystick::ShouldDisplayTouchInterface() || bForceTouchControls; }

void ASideScrollingPlayerController::OnPossess(APawn* InPawn)
{
    Super::OnPossess(InPawn);
    if (IsValid(InPawn))
        InPawn->OnDestroyed.AddDynamic(this, &ThisClass::OnPawnDestroyed);
}

void ASideScrollingPlayerController::SetupInputComponent()
{
    Super::SetupInputComponent();
    VariantGameplay::SetUpVariantInput(*this, DefaultMappingContexts, MobileExcludedMappingContexts, ShouldUseTouchControls(), MobileControlsWidgetClass,
                                       MobileControlsWidget);
}

void ASideScrollingPlayerController::OnPawnDestroyed(AActor* DestroyedActor)
{
    FTransform Start;
    if (VariantGameplay::GetFirstPlayerStartTransform(*this, Start))
        VariantGameplay::SpawnAndPossess(*this, CharacterClass.Get(), Start);
}
