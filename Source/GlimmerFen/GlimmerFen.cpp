#include "GlimmerFen.h"

#include "Core/ModuleManager.h"

DEFINE_LOG_CATEGORY(LogGlimmerFen);
DEFINE_LOG_CATEGORY(LogGlimmerfenAudio);

// The primary game module: no start-up or shut-down logic of its own.
GF_IMPLEMENT_PRIMARY_GAME_MODULE(FDefaultGameModuleImpl, GlimmerFen, "GlimmerFen")
