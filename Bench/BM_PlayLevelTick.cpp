// One whole game-thread frame of the play level as it is played: the course has spawned its
// campfires, crate walls, rune switches and brutes (most far from the hero, patrolling), its movers
// and hazards run, the ambience plays, and the hero walks a fixed loop on the start beach. Target:
// at most 0.5 ms per frame. The counter course_tick_ms is the course's own tick (movers, hazards,
// respawn check) per frame, timed on its own in the game thread's CPU time (so that a busy machine
// does not count against it): target at most 0.05 ms.
#include "AI/NavigationSystemV1.h"
#include "Core/Math/MathUtility.h"
#include "Framework/GameplayStatics.h"
#include "Framework/Pawn.h"
#include "Framework/World.h"
#include "GlimmerFen/GlimmerFenCharacter.h"
#include "GlimmerFen/Level/GlimmerfenCourse.h"

#include "PlayLevelBench.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <ctime>

namespace
{
constexpr float FrameDelta = 1.f / 60.f;  // s
constexpr int32 MeasuredFrames = 1500;    // 25 s of play
constexpr double LoopSeconds = 4.0;       // one walk round the loop

// CPU seconds this thread has run.
double ThreadSeconds()
{
    timespec Now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &Now);
    return double(Now.tv_sec) + 1e-9 * double(Now.tv_nsec);
}

// The hero's walk: a circle of about 3 m across on the beach, one lap every LoopSeconds.
void WalkTheLoop(UWorld* World, int32 Frame)
{
    if (APawn* Hero = UGameplayStatics::GetPlayerPawn(World, 0))
    {
        const double Angle = 2.0 * PI * Frame * FrameDelta / LoopSeconds;
        Hero->AddMovementInput(FVector(std::cos(Angle), std::sin(Angle), 0.0), 1.f);
    }
}
}  // namespace

static void BM_PlayLevelTick(benchmark::State& State)
{
    FPlayLevelBench Bench;
    if (!Bench.Start("gf_bench_play_level"))
    {
        State.SkipWithError("could not open the play map");
        return;
    }
    int32 Frame = 0;
    for (; Frame < 60; ++Frame)  // the hero lands
        Bench.Engine->Tick(FrameDelta);
    if (UNavigationSystemV1* Nav = UNavigationSystemV1::GetCurrent(Bench.World()))
        Nav->EnsureBuilt();
    for (; Frame < 180; ++Frame)  // the brutes settle into their patrols
    {
        WalkTheLoop(Bench.World(), Frame);
        Bench.Engine->Tick(FrameDelta);
    }
    AGlimmerfenCourse* Course = nullptr;
    for (TActorIterator<AGlimmerfenCourse> It(Bench.World()); It; ++It)
        Course = *It;
    if (!Course)
    {
        State.SkipWithError("the play map has no course");
        return;
    }
    // The course ticks by hand, first in the frame, so that its own share can be timed.
    Course->SetActorTickEnabled(false);
    const UWorld* Measured = Bench.World();
    double CourseSeconds = 0.0;
    int32 CourseTicks = 0;
    double Walked = 0.0;  // cm
    APawn* Hero = UGameplayStatics::GetPlayerPawn(Bench.World(), 0);
    FVector Last = Hero ? Hero->GetActorLocation() : FVector::ZeroVector;
    for (auto _ : State)
    {
        WalkTheLoop(Bench.World(), Frame++);
        if (Bench.World() == Measured)
        {
            const double Begin = ThreadSeconds();
            Course->Tick(FrameDelta);
            CourseSeconds += ThreadSeconds() - Begin;
            ++CourseTicks;
        }
        Bench.Engine->Tick(FrameDelta);
        if (Hero && Bench.World() == Measured)
        {
            Walked += FVector::Dist(Hero->GetActorLocation(), Last);
            Last = Hero->GetActorLocation();
        }
    }
    State.counters["hero_walked_m"] = Walked / 100.0;
    State.counters["course_tick_ms"] = CourseTicks > 0 ? 1000.0 * CourseSeconds / CourseTicks : 0.0;
    State.counters["level_reloads"] = Bench.World() == Measured ? 0 : 1;
    State.counters["spawned_actors"] = Bench.World() == Measured ? double(Course->GetSpawnedActors().size()) : 0.0;
}
BENCHMARK(BM_PlayLevelTick)->Unit(benchmark::kMillisecond)->Iterations(MeasuredFrames)->Repetitions(5)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
