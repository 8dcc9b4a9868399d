// BM_CourseBuild: the full course build with scenery (about 1,850 components: parts, pivots, texts
// and lights, each created, attached, registered with the world and, on the next build, destroyed),
// on the play level of a headless engine. The navigation build is not part of it.
#include "GlimmerFen/Level/GlimmerfenCourse.h"

#include "Core/Paths.h"
#include "Framework/GameEngine.h"
#include "Framework/World.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

namespace
{
void BM_CourseBuild(benchmark::State& State)
{
    const auto UserDir = std::filesystem::temp_directory_path() / ("gf_bench_course_" + std::to_string(::getpid()));
    std::filesystem::create_directories(UserDir);
    FPaths::SetUserDir(UserDir.string());
    auto* Engine = NewObject<UGameEngine>(nullptr);
    if (!Engine->Start(FString("/Game/Maps/L_Play")))
    {
        State.SkipWithError("the play level did not open");
        return;
    }
    AGlimmerfenCourse* Course = nullptr;
    for (AActor* Actor : Engine->GetCurrentWorld()->GetActorList())
        if ((Course = Cast<AGlimmerfenCourse>(Actor)))
            break;
    if (!Course)
    {
        State.SkipWithError("the play level has no course");
        return;
    }
    Course->bBuildScenery = true;
    for (auto _ : State)
    {
        Course->Rebuild();
        benchmark::ClobberMemory();
        // The components of the previous build are freed at the end of the frame.
        State.PauseTiming();
        Engine->Tick(1.f / 60.f);
        State.ResumeTiming();
    }
    State.counters["components"] = static_cast<double>(Course->GetGenerated().size());
    State.counters["materials"] = static_cast<double>(Course->GetColorMaterialCount());
    Engine->Shutdown();
    Engine->ConditionalDestroy();
    std::error_code Ec;
    std::filesystem::remove_all(UserDir, Ec);
}
}  // namespace

BENCHMARK(BM_CourseBuild)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
