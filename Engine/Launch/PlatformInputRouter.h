// Forwards the platform's input events to the first local player's input, the same path tests use:
// buttons as InputKey presses, repeats and releases, axes as InputAxis. Without a player controller
// the events are dropped.
#pragma once

#include "Platform/PlatformInputEvent.h"

#include <vector>

class APlayerController;

// Sends Events to Controller's player input; DeltaTime (seconds) is the frame the axes belong to.
void RoutePlatformInput(const std::vector<FPlatformInputEvent>& Events, APlayerController* Controller, float DeltaTime);
// Releases every held key of Controller's input (focus loss).
void FlushPlatformInput(APlayerController* Controller);
