/*
 * Gives the local player its input mapping contexts and, when touch controls are in use, an
 * on-screen widget. Both overrides run the base class first and stop for a controller that is not
 * local. Both also ask ShouldUseTouchControls, so a player gets either the widget or the
 * MobileExcluded contexts.
 */
#include "GlimmerFen/GlimmerFenPlayerController.h"

#include "Object/Reflect.h"
#include "GlimmerFen/GlimmerFen.h"
#include "Framework/LocalPlayer.h"
#include "Input/EnhancedInputSubsystem.h"
#include "Input/InputMappingContext.h"
#include "Input/VirtualJoystick.h"
#include "UI/UserWidget.h"

GF_IMPLEMENT_CLASS(AGlimmerFenPlayerController, "/Script/GlimmerFen")

AGlimmerFenPlayerController::AGlimmerFenPlayerController() = default;

void AGlimmerFenPlayerController::StaticReflect(UClass& C)
{
    C.SetConfigName("Game");
    C.AddProperty("DefaultMappingContexts", &ThisClass::DefaultMappingContexts, CPF_Edit | CPF_Config);
    // Unlike the two CPF_Config properties, this list is not read from the Game config.
    C.AddProperty("MobileExcludedMappingContexts", &ThisClass::MobileExcludedMappingContexts, CPF_Edit);
    C.AddProperty("MobileControlsWidgetClass", &ThisClass::MobileControlsWidgetClass, CPF_Edit);
    C.AddProperty("MobileControlsWidget", &ThisClass::MobileControlsWidget, CPF_Instanced | CPF_Transient);
    C.AddProperty("bForceTouchControls", &ThisClass::bForceTouchControls, CPF_Edit | CPF_Config);
    C.AddFunction("ShouldUseTouchControls", &ThisClass::ShouldUseTouchControls);
}

bool AGlimmerFenPlayerController::ShouldUseTouchControls() const
{
    return FVirtualJoystick::ShouldDisplayTouchInterface() || bForceTouchControls;
}

void AGlimmerFenPlayerController::BeginPlay()
{
    Super::BeginPlay();
    if (!IsLocalPlayerController() || !ShouldUseTouchControls())
        return;
    MobileControlsWidget = CreateWidget<UUserWidget>(this, MobileControlsWidgetClass);
    // A failed creation is only logged. Play goes on without on-screen controls, and
    // SetupInputComponent still leaves out the MobileExcluded contexts, because it tests the touch
    // setting and not the widget.
    if (MobileControlsWidget)
        MobileControlsWidget->AddToPlayerScreen(0);
    else
        GF_LOG(LogGlimmerFen, Error, "Could not spawn mobile controls widget.");
}

void AGlimmerFenPlayerController::SetupInputComponent()
{
    Super::SetupInputComponent();
    if (!IsLocalPlayerController())
        return;
    auto* Subsystem = ULocalPlayer::GetSubsystem<UEnhancedInputLocalPlayerSubsystem>(GetLocalPlayer());
    if (!Subsystem)
        return;
    // Both loops add at priority 0, so neither list outranks the other by priority.
    for (UInputMappingContext* Context : DefaultMappingContexts)
        Subsystem->AddMappingContext(Context, 0);
    if (!ShouldUseTouchControls())
        for (UInputMappingContext* Context : MobileExcludedMappingContexts)
            Subsystem->AddMappingContext(Context, 0);
}
