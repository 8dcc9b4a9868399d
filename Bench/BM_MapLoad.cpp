// BM_MapLoad: loading a map of 100,000 plain actors (each named by the world, with a location) on a
// headless engine: reading and parsing the file, spawning every actor with its unique name, and
// beginning play. Going back to an empty map between loads is not timed.
#include "Core/Paths.h"
#include "Framework/GameEngine.h"
#include "Framework/World.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace
{
constexpr int32 ActorCount = 100000;

void BM_MapLoad(benchmark::State& State)
{
    const auto Root = std::filesystem::temp_directory_path() / ("gf_bench_mapload_" + std::to_string(::getpid()));
    const auto Content = Root / "Content";
    std::filesystem::create_directories(Content / "Maps");
    std::filesystem::copy(FPaths::ContentDir().Str() + "/Config", Content / "Config", std::filesystem::copy_options::recursive);
    {
        std::ofstream Map(Content / "Maps/L_ManyActors.json");
        Map << R"({"WorldSettings": {"DefaultGameMode": "GameModeBase"}, "GameMode": {"DefaultPawnClass": "None"}, "Actors": [)";
        for (int32 I = 0; I < ActorCount; ++I)
            Map << (I ? "," : "") << R"({"Class": "Actor", "Location": [)" << (I % 1000) * 100 << ", " << (I / 1000) * 100 << ", 0]}";
        Map << "]}";
        std::ofstream(Content / "Maps/L_Empty.json") << R"({"WorldSettings": {"DefaultGameMode": "GameModeBase"}, "GameMode": {"DefaultPawnClass": "None"}})";
    }
    FPaths::SetContentDir(Content.string());
    FPaths::SetUserDir((Root / "User").string());
    auto* Engine = NewObject<UGameEngine>(nullptr);
    if (!Engine->Start(FString("L_Empty")))
    {
        State.SkipWithError("the empty map did not open");
        return;
    }
    FString Error;
    size_t Actors = 0;
    for (auto _ : State)
    {
        if (!Engine->LoadMap("L_ManyActors", Error))
        {
            State.SkipWithError(Error.Str().c_str());
            break;
        }
        Actors = Engine->GetCurrentWorld()->GetActorList().size();
        State.PauseTiming();
        Engine->LoadMap("L_Empty", Error);
        State.ResumeTiming();
    }
    State.counters["actors"] = static_cast<double>(Actors);
    Engine->Shutdown();
    Engine->ConditionalDestroy();
    std::error_code Ec;
    std::filesystem::remove_all(Root, Ec);
}
}  // namespace

BENCHMARK(BM_MapLoad)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
