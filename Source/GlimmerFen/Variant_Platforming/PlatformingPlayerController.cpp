#include "GlimmerFen/Variant_Platforming/PlatformingPlayerController.h"

#include "Framework/Pawn.h"
#include "GlimmerFen/Variant_Platforming/PlatformingCharacter.h"
#include "GlimmerFen/VariantGameplay.h"
#include "Input/InputMappingContext.h"
#include "Input/VirtualJoystick.h"
#include "UI/UserWidget.h"

GF_IMPLEMENT_CLASS(APlatformingPlayerController, "/Script/GlimmerFen")

void APlatformingPlayerController::StaticReflect(UClass& C)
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

bool APlatformingPlayerController::ShouldUseTouchControls() const { return FVirtualJoystick::ShouldDisplayTouchInterface() || bForceTouchControls; }

void APlatformingPlayerController::OnPossess(APawn* InPawn)
{
    Super::OnPossess(InPawn);
    if (IsValid(InPawn))
        InPawn->OnDestroyed.AddDynamic(this, &ThisClass::OnPawnDestroyed);
}

void APlatformingPlayerController::SetupInputComponent()
{
    Super::SetupInputComponent();
    VariantGameplay::SetUpVariantInput(*this, DefaultMappingContexts, MobileExcludedMappingContexts, ShouldUseTouchControls(), MobileControlsWidgetClass,
                                       MobileControlsWidget);
}

void APlatformingPlayerController::OnPawnDestroyed(AActor* DestroyedActor)
{
    FTransform Start;
    if (VariantGameplay::GetFirstPlayerStartTransform(*this, Start))
        VariantGameplay::SpawnAndPossess(*this, CharacterClass.Get(), Start);
}
