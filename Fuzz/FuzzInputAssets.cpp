// Fuzz target: an input asset (an input action or a mapping context, and the modifiers and triggers
// inside). The input is written as a new asset file of a private content folder and loaded through
// the asset manager by path, as the hero's input set-up loads them.
#include "FuzzSupport.h"

#include "Framework/Assets/AssetManager.h"
#include "Object/Object.h"

#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::Prepare();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    FuzzSupport::Quiet().Clear();
    // Loaded assets are cached by path for the life of the process, so each input gets its own.
    static uint32 Counter = 0;
    const std::string Name = "IA_Fuzz_" + std::to_string(Counter++);
    const std::filesystem::path File = FuzzSupport::Sandbox().Content / "Input" / (Name + ".json");
    FuzzSupport::WriteFile(File, Data, Size);
    FAssetManager::Get().LoadAsset(UObject::StaticClass(), FString("/Game/Input/" + Name));
    std::filesystem::remove(File);
    return 0;
}
