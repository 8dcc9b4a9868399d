// Shared set-up of the fuzz targets: a private copy of Content/ and a user folder in a temporary
// directory, made once per process, and quiet logging (a fuzzer feeds millions of bad inputs, and
// every one of them is supposed to be refused with a log line).
#pragma once

#include "Core/LogCapture.h"
#include "Core/Paths.h"
#include "Framework/GameEngine.h"
#include "Object/Class.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace FuzzSupport
{
struct FSandbox
{
    std::filesystem::path Root;
    std::filesystem::path Content;
    std::filesystem::path User;
};

// Copies Content/ (GF_CONTENT_DIR, else the build's content folder) once and points the engine's
// folders at the copy.
inline const FSandbox& Sandbox()
{
    static const FSandbox Box = [] {
        FSandbox B;
        B.Root = std::filesystem::temp_directory_path() / ("gf_fuzz_" + std::to_string(::getpid()));
        B.Content = B.Root / "Content";
        B.User = B.Root / "User";
        std::filesystem::remove_all(B.Root);
        std::filesystem::create_directories(B.User);
        std::filesystem::copy(FPaths::ContentDir().Str(), B.Content, std::filesystem::copy_options::recursive);
        FPaths::SetContentDir(B.Content.string());
        FPaths::SetUserDir(B.User.string());
        return B;
    }();
    return Box;
}

inline void WriteFile(const std::filesystem::path& Path, const uint8_t* Data, size_t Size)
{
    std::filesystem::create_directories(Path.parent_path());
    std::ofstream(Path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(Data), std::streamsize(Size));
}

// Swallows the log for the whole run; each input clears what the last one logged.
inline FLogCapture& Quiet()
{
    static FLogCapture* Capture = new FLogCapture(true);
    return *Capture;
}
// The set-up every target does first: the sandbox and a silenced log.
inline void Prepare()
{
    Sandbox();
    Quiet();
}

// A headless engine on an empty map of the sandbox, for the targets that need a running game.
inline UGameEngine* StartEngineOnEmptyMap()
{
    Prepare();
    std::ofstream(Sandbox().Content / "Maps/L_FuzzEmpty.json") << R"({"WorldSettings": {"DefaultGameMode": "GameModeBase"}})";
    auto* Engine = NewObject<UGameEngine>(nullptr);
    if (!Engine->Start(FString("L_FuzzEmpty")))
        std::abort();
    return Engine;
}
}  // namespace FuzzSupport
