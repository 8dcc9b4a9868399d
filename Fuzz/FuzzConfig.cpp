// Fuzz target: a user ini file. The input is the user folder's Game.ini (or Engine.ini, by the first
// byte), read with the content folder's defaults as at start-up, and then applied to every class
// that reads config values, as objects of those classes get them when they are made.
#include "FuzzSupport.h"

#include "Core/ConfigCache.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::Prepare();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    FuzzSupport::Quiet().Clear();
    const FuzzSupport::FSandbox& Box = FuzzSupport::Sandbox();
    const char* File = Size > 0 && (Data[0] & 1) ? "Engine.ini" : "Game.ini";
    FuzzSupport::WriteFile(Box.User / "Config" / File, Data, Size);
    FConfigCache::Get().LoadDefaults(FPaths::ConfigDir(), FPaths::UserDir());
    for (UClass* Class : UClass::GetAllClasses())
        if (!Class->GetConfigName().IsEmpty() && Class->CanInstantiate())
            Class->ApplyConfig(Class->GetDefaultObject());
    std::filesystem::remove(Box.User / "Config" / File);
    return 0;
}
