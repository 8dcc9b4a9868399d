// FPlayerInputProcessor: the input module's side of the framework's IPlayerInputProcessor. It makes
// the input components of local players' controllers and pawns, of the class that the Input config
// names, and runs each frame's input through a controller's UPlayerInput.
//
//   [/Script/Engine.InputSettings]
//   DefaultInputComponentClass=/Script/EnhancedInput.EnhancedInputComponent
//
// Without that line components are UEnhancedInputComponent; a class that is unknown or not an input
// component is warned about and the enhanced component is used.
#pragma once

#include "Core/LogCategory.h"
#include "Framework/PlayerController.h"

// Input set-up problems (bad input settings).
DECLARE_LOG_CATEGORY_EXTERN(LogInput, Log, All);

class FPlayerInputProcessor final : public IPlayerInputProcessor
{
public:
    // The class input components are made of, from the Input config.
    static UClass* GetDefaultInputComponentClass();

    // Made of GetDefaultInputComponentClass, owned by Owner and registered.
    UInputComponent* CreateInputComponent(AActor* Owner, FName Name) override;
    void DestroyInputComponent(UInputComponent* Component) override;
    // The stack: the possessed pawn's input component (while its input is enabled), then the
    // controller's.
    void ProcessPlayerInput(APlayerController& Controller, float DeltaTime, bool bGamePaused) override;
};
