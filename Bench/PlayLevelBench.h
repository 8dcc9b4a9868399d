// A headless engine on the play level for a benchmark, with a user folder of its own that is
// removed again at the end.
#pragma once

#include "AI/NavigationSystemV1.h"
#include "Core/Paths.h"
#include "Framework/GameEngine.h"
#include "Framework/World.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

struct FPlayLevelBench
{
    UGameEngine* Engine = nullptr;
    std::filesystem::path UserDir;

    // UserFolder: a name for the benchmark's user folder under the temporary directory.
    bool Start(const std::string& UserFolder)
    {
        UserDir = std::filesystem::temp_directory_path() / UserFolder;
        std::filesystem::create_directories(UserDir);
        FPaths::SetUserDir(UserDir.string());
        Engine = NewObject<UGameEngine>(nullptr);
        return Engine->Start("/Game/Maps/L_Play");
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

    // Start, then 60 frames of FrameDelta for the hero to land and the navigation mesh built, so
    // that the frames measured next run on a built mesh. False, with the benchmark skipped, when
    // the map does not open.
    bool StartLanded(benchmark::State& State, const std::string& UserFolder, float FrameDelta)
    {
        if (!Start(UserFolder))
        {
            State.SkipWithError("could not open the play map");
            return false;
        }
        for (int32 I = 0; I < 60; ++I)
            Engine->Tick(FrameDelta);
        if (UNavigationSystemV1* Nav = UNavigationSystemV1::GetCurrent(World()))
            Nav->EnsureBuilt();
        return true;
    }
};
