// The end screen's entry point at the end of a run: the boss victory calls ShowEndScreen four
// seconds after the king falls, with the run's time and the campfires lit. The end screen, once it
// exists, registers itself as the handler that opens it (the handler has the signature of its own
// static ShowEndScreen); without a handler one Log line in LogGlimmerFen records the four values.
#pragma once

#include "Core/CoreTypes.h"

#include <functional>

class APlayerController;

// (local player controller, elapsed seconds, campfires lit, campfires in total)
using FGlimmerfenEndScreenHandler = std::function<void(APlayerController*, float, int32, int32)>;

struct FGlimmerfenEndScreenHook
{
    // Opens the end screen through the registered handler, or logs the values without one. Game
    // thread only.
    static void ShowEndScreen(APlayerController* PlayerController, float ElapsedSeconds, int32 CampfiresLit, int32 CampfiresTotal);
    // Makes Handler open the end screen from now on (an empty one restores the Log line); returns
    // the handler it replaces, so a caller can put it back.
    static FGlimmerfenEndScreenHandler SetHandler(FGlimmerfenEndScreenHandler Handler);
};
