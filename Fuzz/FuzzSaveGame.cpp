// Fuzz target: a save file. The input is read as a record twice: as it is, and with its checksum
// made to fit (so the fuzzer reaches the record's class and properties past the integrity checks).
// A record that loads is then offered to the game instance as the progress slot, which checks it for
// sense before it would apply it.
#include "FuzzSupport.h"

#include "Framework/SaveGame.h"
#include "Framework/SaveGameSystem.h"
#include "Framework/World.h"
#include "GlimmerFen/GlimmerfenGameInstance.h"

#include <vector>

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
    std::vector<uint8> Bytes(Data, Data + Size);
    if (USaveGame* Record = FSaveGameSystem::Deserialize(Bytes, "fuzz"))
        Record->ConditionalDestroy();
    if (Bytes.size() >= 4)
    {
        const uint32 Crc = FSaveGameSystem::Crc32(Bytes.data(), Bytes.size() - 4);
        for (int I = 0; I < 4; ++I)
            Bytes[Bytes.size() - 4 + size_t(I)] = uint8(Crc >> (8 * I));
    }
    auto* Instance = Cast<UGlimmerfenGameInstance>(GEngineUnderTest->GetCurrentWorld()->GetGameInstance());
    if (!Instance)
        std::abort();
    FuzzSupport::WriteFile(FSaveGameSystem::GetSlotPath(Instance->ProgressSlotName, 0).Str(), Bytes.data(), Bytes.size());
    // A level change that an accepted record asks for is never carried out: the engine is not
    // ticked here (the map fuzzer covers levels).
    Instance->LoadProgress();
    Instance->ClearPendingProgress();
    return 0;
}
