/*
 * Passes toasts to one process-wide handler, empty at first, so they are dropped until SetHandler
 * installs one.
 */
#include "GlimmerFen/GlimmerfenToast.h"

#include <utility>

namespace
{
// Built on first use, so a handler can be registered even during static initialisation.
FGlimmerfenToastHandler& Handler()
{
    static FGlimmerfenToastHandler Current;
    return Current;
}
}  // namespace

void FGlimmerfenToast::ShowToast(const UObject* WorldContextObject, const FText& Title, const FText& Subtitle, const FLinearColor& TitleColor, float Duration)
{
    // A copy: the handler may replace itself while it runs.
    if (const FGlimmerfenToastHandler Current = Handler())
        Current(WorldContextObject, Title, Subtitle, TitleColor, Duration);
}

FGlimmerfenToastHandler FGlimmerfenToast::SetHandler(FGlimmerfenToastHandler NewHandler) { return std::exchange(Handler(), std::move(NewHandler)); }
