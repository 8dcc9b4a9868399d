// Fuzz target: a map file. The input is written as a map of a private content folder and loaded by
// the running engine as a level change would load it, then played for a few frames (begin-play
// calls, life spans, the first ticks) before the engine goes back to an empty map.
#include "FuzzSupport.h"

namespace
{
UGameEngine* GEngineUnderTest = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    GEngineUnderTest = FuzzSupport::StartEngineOnEmptyMap();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    FuzzSupport::Quiet().Clear();
    FuzzSupport::WriteFile(FuzzSupport::Sandbox().Content / "Maps/L_Fuzz.json", Data, Size);
    FString Error;
    if (GEngineUnderTest->LoadMap("L_Fuzz", Error))
        for (int I = 0; I < 3; ++I)
            GEngineUnderTest->Tick(1.f / 60.f);
    GEngineUnderTest->LoadMap("L_FuzzEmpty", Error);
    return 0;
}
