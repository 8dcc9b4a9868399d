/*
 * Offers platform events to the widget viewport first and gives what is left to a player's input.
 * RoutePlatformInputToPlayers splits one batch of events by player id and calls RoutePlatformInput
 * once for each player that has any, while FlushPlatformInput stands apart and touches no widgets.
 */
#include "Launch/PlatformInputRouter.h"

#include "Input/PlayerInput.h"
#include "UI/WidgetViewport.h"

#include <algorithm>

void RoutePlatformInput(const std::vector<FPlatformInputEvent>& Events, APlayerController* Controller, float DeltaTime)
{
    FWidgetViewport& Widgets = FWidgetViewport::Get();
    UPlayerInput* Input = UPlayerInput::ForController(Controller);
    for (const FPlatformInputEvent& E : Events)
    {
        const FKey Key(E.Key);
        // Widgets see every event first; what they take never reaches the game.
        bool bTaken = false;
        switch (E.Type)
        {
        // The `continue` belongs to the event loop, not to the switch, so a cursor move stops here
        // and never reaches the second switch.
        case EPlatformInputType::Cursor: Widgets.SetCursorPosition(E.CursorX, E.CursorY); continue;
        case EPlatformInputType::Pressed:
        case EPlatformInputType::Repeat:
        case EPlatformInputType::Released:
        {
            const bool bDown = E.Type != EPlatformInputType::Released;
            bTaken = Key.IsMouseButton() ? Widgets.HandleMouseButton(Controller, E.Key, bDown)
                                         : Widgets.HandleKey(Controller, E.Key, bDown, E.Type == EPlatformInputType::Repeat);
            break;
        }
        case EPlatformInputType::Axis: bTaken = Widgets.HandleAxis(Controller, E.Key, E.Value); break;
        }
        // A missing player input is tested only here, after the widgets had their turn, so the UI
        // still gets its events without one.
        if (bTaken || !Input)
            continue;
        switch (E.Type)
        {
        case EPlatformInputType::Pressed: Input->InputKey(Key, IE_Pressed, E.Value, E.bGamepad); break;
        case EPlatformInputType::Released: Input->InputKey(Key, IE_Released, 0.f, E.bGamepad); break;
        case EPlatformInputType::Repeat: Input->InputKey(Key, IE_Repeat, E.Value, E.bGamepad); break;
        case EPlatformInputType::Axis: Input->InputAxis(Key, E.Value, DeltaTime, 1, E.bGamepad); break;
        case EPlatformInputType::Cursor: break;
        }
    }
}

void RoutePlatformInputToPlayers(const std::vector<FPlatformInputEvent>& Events, const std::function<APlayerController*(int32)>& PlayerForId, float DeltaTime)
{
    // Events keep their order per player; each player gets its share in one call.
    std::vector<std::vector<FPlatformInputEvent>> ByPlayer;
    for (const FPlatformInputEvent& E : Events)
    {
        // Keyboard and mouse share id 0 with the first gamepad, and a negative gamepad index is
        // raised to 0. An event from gamepad 2 grows ByPlayer to three lists, and list 1 stays
        // empty unless gamepad 1 sent something.
        const size_t Id = E.bGamepad ? size_t(std::max(0, E.GamepadIndex)) : 0;
        if (ByPlayer.size() <= Id)
            ByPlayer.resize(Id + 1);
        ByPlayer[Id].push_back(E);
    }
    for (size_t Id = 0; Id < ByPlayer.size(); ++Id)
        if (!ByPlayer[Id].empty())
            RoutePlatformInput(ByPlayer[Id], PlayerForId(int32(Id)), DeltaTime);
}

void FlushPlatformInput(APlayerController* Controller)
{
    if (UPlayerInput* Input = UPlayerInput::ForController(Controller))
        Input->FlushPressedKeys();
}
