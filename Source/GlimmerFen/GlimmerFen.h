// The GlimmerFen game module: its log categories.
#pragma once

#include "Core/Log.h"

// Errors of the hero's input set-up and of the player controllers.
DECLARE_LOG_CATEGORY_EXTERN(LogGlimmerFen, Log, All);
// The audio subsystem: synthesis done, cues that do not load.
DECLARE_LOG_CATEGORY_EXTERN(LogGlimmerfenAudio, Log, All);
