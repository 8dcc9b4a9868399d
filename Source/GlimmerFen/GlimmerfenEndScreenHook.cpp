/*
 * Holds one shared end-screen handler behind Handler(): SetHandler swaps it, and ShowEndScreen
 * runs a copy of it or falls back to a log line.
 */
#include "GlimmerFen/GlimmerfenEndScreenHook.h"

#include "Framework/PlayerController.h"
#include "GlimmerFen/GlimmerFen.h"

#include <utility>

namespace
{
FGlimmerfenEndScreenHandler& Handler()
{
    // Constructed on the first call and empty until SetHandler fills it, so registering works even
    // from another file's static initialiser.
    static FGlimmerfenEndScreenHandler Current;
    return Current;
}
}  // namespace

void FGlimmerfenEndScreenHook::ShowEndScreen(APlayerController* PlayerController, float ElapsedSeconds, int32 CampfiresLit, int32 CampfiresTotal)
{
    // A copy: the handler may replace itself while it runs.
    if (const FGlimmerfenEndScreenHandler Current = Handler())
    {
        Current(PlayerController, ElapsedSeconds, CampfiresLit, CampfiresTotal);
        return;
    }
    GF_LOG(LogGlimmerFen, Log, "End screen: %s, %.2f s, %d of %d campfires lit", PlayerController ? *PlayerController->GetName() : "no controller",
           double(ElapsedSeconds), CampfiresLit, CampfiresTotal);
}

FGlimmerfenEndScreenHandler FGlimmerfenEndScreenHook::SetHandler(FGlimmerfenEndScreenHandler NewHandler)
{
    return std::exchange(Handler(), std::move(NewHandler));
}
