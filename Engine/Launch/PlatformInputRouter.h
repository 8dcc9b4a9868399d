// Forwards the platform's input events to the widgets and then to the local players' input, the
// same path tests use: the widget viewport takes what its input mode gives it (the cursor always);
// the rest goes on as InputKey presses, repeats and releases and as InputAxis. Keyboard and mouse
// drive the player with controller id 0, gamepad n the player with id n. Events for a player
// without a controller are dropped.
#pragma once

#include "Platform/PlatformInputEvent.h"

#include <functional>
#include <vector>

class APlayerController;

// Sends Events to Controller's player input; DeltaTime (seconds) is the frame the axes belong to.
void RoutePlatformInput(const std::vector<FPlatformInputEvent>& Events, APlayerController* Controller, float DeltaTime);
// The same for several players: PlayerForId(ControllerId) gives the controller of that player (null
// for none).
void RoutePlatformInputToPlayers(const std::vector<FPlatformInputEvent>& Events, const std::function<APlayerController*(int32)>& PlayerForId, float DeltaTime);
// Releases every held key of Controller's input (focus loss).
void FlushPlatformInput(APlayerController* Controller);
