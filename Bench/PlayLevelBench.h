// Shared by the benchmarks that time frames of a level: a headless engine on L_Play (or another map)
// with a user folder of its own, shut down and cleaned up when it goes.
#pragma once

#include "Core/Paths.h"
#include "Framework/GameEngine.h"
#include "Framework/World.h"

#include <filesystem>
#include <string>

struct FPlayLevelBench
{
    UGameEngine* Engine = nullptr;
    std::filesystem::path UserDir;

    // Opens the play map (or another); UserFolder names the temporary user folder (saves, logs).
    bool Start(const std::string& UserFolder, const FString& Map = "/Game/Maps/L_Play")
    {
        UserDir = std::filesystem::temp_directory_path() / UserFolder;
        std::filesystem::create_directories(UserDir);
        FPaths::SetUserDir(UserDir.string());
        Engine = NewObject<UGameEngine>(nullptr);
        return Engine->Start(Map);
    }
    ~FPlayLevelBench()
    {
        if (Engine)
        {
            Engine->Shutdown();
            Engine->ConditionalDestroy();
        }
        std::error_code Ec;
        std::filesystem::remove_all(UserDir, Ec);
    }
    UWorld* World() const { return Engine->GetCurrentWorld(); }
};
