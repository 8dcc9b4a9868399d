#include "Launch/PlatformInputRouter.h"

#include "Input/PlayerInput.h"

void RoutePlatformInput(const std::vector<FPlatformInputEvent>& Events, APlayerController* Controller, float DeltaTime)
{
    UPlayerInput* Input = UPlayerInput::ForController(Controller);
    if (!Input)
        return;
    for (const FPlatformInputEvent& E : Events)
    {
        const FKey Key(E.Key);
        switch (E.Type)
        {
        case EPlatformInputType::Pressed: Input->InputKey(Key, IE_Pressed, E.Value, E.bGamepad); break;
        case EPlatformInputType::Released: Input->InputKey(Key, IE_Released, 0.f, E.bGamepad); break;
        case EPlatformInputType::Repeat: Input->InputKey(Key, IE_Repeat, E.Value, E.bGamepad); break;
        case EPlatformInputType::Axis: Input->InputAxis(Key, E.Value, DeltaTime, 1, E.bGamepad); break;
        }
    }
}

void FlushPlatformInput(APlayerController* Controller)
{
    if (UPlayerInput* Input = UPlayerInput::ForController(Controller))
        Input->FlushPressedKeys();
}
