// Test fixture: a headless game engine on a real map from Content/ (or a map written for the test),
// stepped by a fixed delta.
#pragma once

#include "Core/ConfigCache.h"
#include "Core/LogCapture.h"
#include "Core/Paths.h"
#include "Framework/GameEngine.h"
#include "Framework/World.h"
#include "Object/Class.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

class FEngineFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SavedContentDir = FPaths::ContentDir();
        // A fresh folder of this test's own: process ids are reused, and a process that ended without
        // its tear-down (a death test's child, a killed run) leaves its folder behind.
        std::random_device Random;
        do
        {
            UserDir = std::filesystem::temp_directory_path() /
                      ("gf_test_user_" + std::to_string(::getpid()) + "_" + std::to_string(Counter()++) + "_" + std::to_string(Random()));
        } while (!std::filesystem::create_directories(UserDir));
        FPaths::SetUserDir(UserDir.string());
    }

    void TearDown() override
    {
        StopEngine();
        FPaths::SetContentDir(SavedContentDir);
        FConfigCache::Get().Reset();
        std::error_code Ec;
        std::filesystem::remove_all(UserDir, Ec);
        // Only a copy inside this test's own folder is ever removed (never a relative "Content").
        if (!TempContent.empty() && !UserDir.empty() && TempContent.parent_path() == UserDir)
            std::filesystem::remove_all(TempContent, Ec);
    }

    // Uses a private copy of Content/ so the test can add its own maps and config.
    void UseTempContent()
    {
        if (!RequireSetUp())
            return;
        TempContent = UserDir / "Content";
        std::filesystem::copy(SavedContentDir.Str(), TempContent, std::filesystem::copy_options::recursive);
        FPaths::SetContentDir(TempContent.string());
    }

    void WriteContentFile(const std::string& Relative, const std::string& Text)
    {
        if (TempContent.empty())
            UseTempContent();
        if (TempContent.empty())
            return;
        const auto Path = TempContent / Relative;
        std::filesystem::create_directories(Path.parent_path());
        std::ofstream(Path) << Text;
    }

    // Starts on a bare map of the test's own: a floorless world with one player start at the origin,
    // the engine's own game mode and a plain pawn. Engine tests use it so that no game content (the
    // play level's geometry and movers) takes part in what they measure. The rest of the content
    // folder is reduced to the configuration and input assets.
    bool StartEngineOnBareMap()
    {
        if (!RequireSetUp())
            return false;
        if (TempContent.empty())
        {
            TempContent = UserDir / "Content";
            std::filesystem::create_directories(TempContent);
            for (const char* Folder : {"Config", "Input"})
                if (std::filesystem::exists(std::filesystem::path(SavedContentDir.Str()) / Folder))
                    std::filesystem::copy(std::filesystem::path(SavedContentDir.Str()) / Folder, TempContent / Folder, std::filesystem::copy_options::recursive);
            FPaths::SetContentDir(TempContent.string());
        }
        WriteContentFile("Maps/L_Bare.json", R"({
          "WorldSettings": { "DefaultGameMode": "GameModeBase", "KillZ": -100000 },
          "GameMode": { "DefaultPawnClass": "Pawn", "PlayerControllerClass": "PlayerController" },
          "Actors": [ { "Class": "PlayerStart", "Name": "BareStart", "Location": [0, 0, 100] } ]
        })");
        return StartEngine("/Game/Maps/L_Bare");
    }

    bool StartEngine(const FString& Map = FString())
    {
        Engine = NewObject<UGameEngine>(nullptr);
        return Engine->Start(Map);
    }

    // Shuts the engine down, so a test can start another one.
    void StopEngine()
    {
        if (!Engine)
            return;
        Engine->Shutdown();
        Engine->ConditionalDestroy();
        Engine = nullptr;
    }

    UWorld* World() const { return Engine ? Engine->GetCurrentWorld() : nullptr; }

    void Tick(int32 Frames = 1, float Delta = 1.f / 60.f)
    {
        for (int32 I = 0; I < Frames; ++I)
            Engine->Tick(Delta);
    }

    UGameEngine* Engine = nullptr;
    std::filesystem::path UserDir;
    std::filesystem::path TempContent;
    FString SavedContentDir;

private:
    // The content helpers work in the test's own folder, which SetUp makes; called earlier they
    // would work in (and tear down) the relative path "Content", the source tree's own content.
    bool RequireSetUp()
    {
        if (!UserDir.empty())
            return true;
        ADD_FAILURE() << "a content helper of FEngineFixture was called before SetUp";
        return false;
    }

    static int& Counter()
    {
        static int C = 0;
        return C;
    }
};
