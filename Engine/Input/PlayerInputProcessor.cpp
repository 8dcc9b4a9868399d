/*
 * Connects player controllers to their UPlayerInput. A static processor object registers itself
 * during static initialization. It then makes input components of the class the config names, and
 * each frame hands a controller's stack of components to its UPlayerInput. The processor keeps no
 * state of its own between calls.
 */
#include "Input/PlayerInputProcessor.h"

#include "Core/ConfigCache.h"
#include "Core/Log.h"
#include "Framework/LocalPlayer.h"
#include "Framework/Pawn.h"
#include "Input/EnhancedInputComponent.h"
#include "Input/EnhancedInputSubsystem.h"
#include "Input/PlayerInput.h"

DEFINE_LOG_CATEGORY(LogInput);

namespace
{
constexpr const char* InputSettingsSection = "/Script/Engine.InputSettings";

FPlayerInputProcessor GProcessor;
// Registered before main, so every controller made later gets its input.
[[maybe_unused]] const bool GRegistered = (IPlayerInputProcessor::Set(&GProcessor), true);
}  // namespace

UClass* FPlayerInputProcessor::GetDefaultInputComponentClass()
{
    FString Name;
    // A missing entry and an empty one both fall back silently; only a name that is set but
    // unusable gets the warning below.
    if (!FConfigCache::Get().GetString("Input", InputSettingsSection, "DefaultInputComponentClass", Name) || Name.IsEmpty())
        return UEnhancedInputComponent::StaticClass();
    UClass* Class = UClass::FindClass(Name.Str());
    if (!Class || !Class->IsChildOf(UInputComponent::StaticClass()) || !Class->CanInstantiate())
    {
        GF_LOG(LogInput, Warning, "Input config [%s] DefaultInputComponentClass=%s is not an input component class; using EnhancedInputComponent.",
               InputSettingsSection, *Name);
        return UEnhancedInputComponent::StaticClass();
    }
    return Class;
}

UInputComponent* FPlayerInputProcessor::CreateInputComponent(AActor* Owner, FName Name)
{
    if (!Owner)
        return nullptr;
    auto* Component = NewObject<UInputComponent>(Owner, GetDefaultInputComponentClass(), Name);
    if (Component)
        Component->RegisterComponent();
    return Component;
}

void FPlayerInputProcessor::DestroyInputComponent(UInputComponent* Component)
{
    if (IsValid(Component))
        Component->DestroyComponent();
}

void FPlayerInputProcessor::ProcessPlayerInput(APlayerController& Controller, float DeltaTime, bool bGamePaused)
{
    UPlayerInput* Input = UPlayerInput::ForController(&Controller);
    if (!Input)
        return;
    std::vector<UInputComponent*> Stack;
    // The pawn goes in first, so its bindings can consume a key event before the controller's see
    // it. With no usable pawn component the controller's component is still processed.
    if (APawn* Pawn = Controller.GetPawn(); IsValid(Pawn) && Pawn->InputEnabled() && IsValid(Pawn->InputComponent))
        Stack.push_back(Pawn->InputComponent);
    if (IsValid(Controller.InputComponent))
        Stack.push_back(Controller.InputComponent);
    // A null subsystem is accepted by ProcessInputStack and just means no enhanced input.
    auto* Subsystem = ULocalPlayer::GetSubsystem<UEnhancedInputLocalPlayerSubsystem>(Controller.GetLocalPlayer());
    Input->ProcessInputStack(Stack, Subsystem, DeltaTime, bGamePaused);
}
