// The game's toast banners (a short title and subtitle at the top of the screen). Gameplay raises
// them through one static entry point; the heads-up display, once it exists, registers itself as
// the handler that shows them. With no handler a toast is dropped, not queued, as the display
// drops toasts raised while no display is up.
#pragma once

#include "Core/Math/LinearColor.h"
#include "Core/Text.h"

#include <functional>

class UObject;

// (world context, title, subtitle, title colour, duration in seconds)
using FGlimmerfenToastHandler = std::function<void(const UObject*, const FText&, const FText&, const FLinearColor&, float)>;

struct FGlimmerfenToast
{
    // Raises a toast: hands it to the registered handler, or drops it without one. Game thread only.
    static void ShowToast(const UObject* WorldContextObject, const FText& Title, const FText& Subtitle, const FLinearColor& TitleColor, float Duration);
    // Makes Handler receive every toast from now on (an empty one drops them again); returns the
    // handler it replaces, so a caller can put it back.
    static FGlimmerfenToastHandler SetHandler(FGlimmerfenToastHandler Handler);
};
