// Forwards the platform's input events to the widgets and then to the first local player's input,
// the same path tests use: the widget viewport takes what its input mode gives it (the cursor
// always); the rest goes on as InputKey presses, repeats and releases and as InputAxis. Without a
// player controller the game's share is dropped.
#pragma once

#include "Platform/PlatformInputEvent.h"

#include <vector>

class APlayerController;

// Sends Events to Controller's player input; DeltaTime (seconds) is the frame the axes belong to.
void RoutePlatformInput(const std::vector<FPlatformInputEvent>& Events, APlayerController* Controller, float DeltaTime);
// Releases every held key of Controller's input (focus loss).
void FlushPlatformInput(APlayerController* Controller);
