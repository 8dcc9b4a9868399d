// Screenshot runs of the launcher in tests: the PNG decoder, and a run that tells a machine without
// an OpenGL context (which skips the test) from a real failure.
#pragma once

#include "Core/LogCapture.h"
#include "Launch/EngineLoop.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image.h>
#pragma GCC diagnostic pop

// Why a screenshot test skips when bOutNoDisplay comes back set.
inline constexpr const char* NoDisplaySkipReason = "no OpenGL 3.3 context on this machine (SDL offscreen driver with Mesa needed)";

// Runs the loop; bOutNoDisplay is set when it failed only because no window and renderer opened.
inline int32 RunLaunchLoop(FEngineLoop& Loop, const FLaunchOptions& Options, bool& bOutNoDisplay)
{
    FLogCapture Log;
    const int32 Code = Loop.Run(Options);
    bOutNoDisplay = Code != 0 && Log.ContainsMessage("Cannot open the window");
    return Code;
}
