// Enemies on the play level's navigation mesh: 20 brutes near the beach start, ten patrolling around
// their homes and ten chasing and slamming the hero. BM_EnemiesTick is one whole game-thread frame
// with them (BM_EnemiesTickPatrolOnly with all 20 patrolling); BM_PlayFrameWithoutEnemies the same frame without them, so the difference is what the
// enemies cost (perception, state machine, path following, movement, animation, colours). Target:
// at most 0.5 ms per frame for all 20. BM_PlayLevelNavigationBuild times the first build of the
// play level's navigation mesh from the course's collision.
#include "AI/NavigationSystemV1.h"
#include "Core/Paths.h"
#include "Framework/GameEngine.h"
#include "Framework/GameplayStatics.h"
#include "Framework/World.h"
#include "GlimmerFen/GlimmerFenCharacter.h"
#include "GlimmerFen/Enemies/GlimmerfenMeleeEnemy.h"

#include "PlayLevelBench.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <vector>

namespace
{
constexpr int32 NumEnemies = 20;
constexpr float FrameDelta = 1.f / 60.f;  // s
constexpr int32 MeasuredFrames = 1500;    // 25 s of play after the 2 s the enemies settle in

// A brute standing on the navigation mesh near Wanted (the nearest mesh point within a few metres),
// as the course's spawn points are: a brute spawned inside a block would spend the run stuck.
AGlimmerfenMeleeEnemy* SpawnBrute(UWorld* World, const FVector& Wanted, double Yaw)
{
    FVector Spawn = Wanted;
    if (UNavigationSystemV1* Nav = UNavigationSystemV1::GetCurrent(World))
    {
        FVector OnMesh;
        if (Nav->ProjectPointToNavigation(Wanted, OnMesh, FVector(300.0, 300.0, 600.0)))
            Spawn = OnMesh + FVector(0.0, 0.0, 100.0);  // the capsule's half height and a little more
    }
    FActorSpawnParameters Params;
    Params.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AdjustIfPossibleButAlwaysSpawn;
    return World->SpawnActor<AGlimmerfenMeleeEnemy>(Spawn, FRotator(0, Yaw, 0), Params);
}

// Ten brutes in two rows ahead of the hero, set on it, and ten patrolling farther along the course,
// out of its sight (beyond 2000 cm) and too far apart to alert each other.
void SpawnEnemies(UWorld* World, bool bChasers)
{
    APawn* Hero = UGameplayStatics::GetPlayerPawn(World, 0);
    const FVector Origin = Hero ? Hero->GetActorLocation() : FVector(0, 0, 200);
    // The hero takes every hit but never dies, so the level is not reloaded under the benchmark.
    if (auto* GlimmerHero = Cast<AGlimmerFenCharacter>(Hero))
        GlimmerHero->MaxHealth = GlimmerHero->CurrentHealth = 1e9f;
    for (int32 I = 0; I < NumEnemies / 2; ++I)
    {
        const FVector Near = Origin + FVector(700.0 + 250.0 * (I % 5), -300.0 + 600.0 * (I / 5), 40.0);
        const FVector Far = Origin + FVector(2450.0 + 300.0 * (I % 5), -200.0 + 400.0 * (I / 5), 40.0);
        auto* Chaser = SpawnBrute(World, bChasers ? Near : Far, bChasers ? 180.0 : 0.0);
        if (Chaser && Hero && bChasers)
            Chaser->AlertTo(Hero, false);
        else if (Chaser)
            Chaser->AllyAlertRadius = 0.f;
        auto* Patroller = SpawnBrute(World, Origin + FVector(2600.0 + 300.0 * (I % 5), -600.0 + 1300.0 * (I / 5), 40.0), 0.0);
        if (Patroller)
            Patroller->AllyAlertRadius = 0.f;
    }
}

void RunFrames(benchmark::State& State, bool bWithEnemies, bool bChasers = true)
{
    FPlayLevelBench Bench;
    if (!Bench.Start("gf_bench_enemies"))
    {
        State.SkipWithError("could not open the play map");
        return;
    }
    for (int32 I = 0; I < 60; ++I)  // the hero lands
        Bench.Engine->Tick(FrameDelta);
    if (UNavigationSystemV1* Nav = UNavigationSystemV1::GetCurrent(Bench.World()))
        Nav->EnsureBuilt();  // both runs measure frames on a built mesh
    if (bWithEnemies)
        SpawnEnemies(Bench.World(), bChasers);
    for (int32 I = 0; I < 120; ++I)  // everyone settles into patrols and fights
        Bench.Engine->Tick(FrameDelta);

    UNavigationSystemV1* Nav = UNavigationSystemV1::GetCurrent(Bench.World());
    const uint64 TilesBefore = Nav ? Nav->GetTileBuildCount() : 0;
    const uint64 GeometryBefore = Nav ? Nav->GetGeometryUpdateCount() : 0;
    // The fight knocks the hero off the course after some 2,500 frames or more (the level then
    // reloads and the rest of the loop would time an empty level), so the runs measure a fixed
    // MeasuredFrames frames; a reload is still counted, should one happen.
    UWorld* Measured = Bench.World();
    int32 Reloads = 0;
    std::vector<std::pair<TWeakObjectPtr<AGlimmerfenEnemyBase>, FVector>> Starts;
    for (TActorIterator<AGlimmerfenEnemyBase> It(Bench.World()); It; ++It)
        Starts.emplace_back(*It, It->GetActorLocation());
    for (auto _ : State)
    {
        Bench.Engine->Tick(FrameDelta);
        if (Bench.World() != Measured)
        {
            ++Reloads;
            Measured = Bench.World();
        }
    }
    State.counters["level_reloads"] = Reloads;
    if (Reloads > 0)
        Nav = nullptr;  // it went with the old level
    if (Nav)
    {
        // Navigation work done during the measured frames (moving course parts rebuild their tiles).
        State.counters["tile_rebuilds"] = double(Nav->GetTileBuildCount() - TilesBefore);
        State.counters["geometry_updates"] = double(Nav->GetGeometryUpdateCount() - GeometryBefore);
    }

    // Enemies that got somewhere during the measured frames (a brute stuck in geometry would not).
    int32 Moved = 0;
    for (const auto& [Enemy, Start] : Starts)
        Moved += Enemy.IsValid() && FVector::Dist(Enemy->GetActorLocation(), Start) > 100.0 ? 1 : 0;
    State.counters["moved"] = Reloads > 0 ? 0 : Moved;

    int32 Alive = 0;
    int32 Fighting = 0;
    for (TActorIterator<AGlimmerfenEnemyBase> It(Bench.World()); It; ++It)
    {
        ++Alive;
        Fighting += It->GetEnemyState() == EGlimmerfenEnemyState::Combat ? 1 : 0;
    }
    State.counters["enemies"] = Alive;
    State.counters["fighting"] = Fighting;
    State.counters["patrolling"] = Alive - Fighting;
}
}  // namespace

static void BM_PlayFrameWithoutEnemies(benchmark::State& State)
{
    RunFrames(State, false);
}
BENCHMARK(BM_PlayFrameWithoutEnemies)->Unit(benchmark::kMillisecond)->Iterations(MeasuredFrames);

static void BM_EnemiesTick(benchmark::State& State)
{
    RunFrames(State, true);
}
BENCHMARK(BM_EnemiesTick)->Unit(benchmark::kMillisecond)->Iterations(MeasuredFrames);

// All 20 patrolling out of the hero's sight: the cost of enemies that are not fighting.
static void BM_EnemiesTickPatrolOnly(benchmark::State& State)
{
    RunFrames(State, true, false);
}
BENCHMARK(BM_EnemiesTickPatrolOnly)->Unit(benchmark::kMillisecond)->Iterations(MeasuredFrames);

static void BM_PlayLevelNavigationBuild(benchmark::State& State)
{
    for (auto _ : State)
    {
        FPlayLevelBench Bench;
        if (!Bench.Start("gf_bench_enemies"))
        {
            State.SkipWithError("could not open the play map");
            return;
        }
        UNavigationSystemV1* Nav = UNavigationSystemV1::GetCurrent(Bench.World());
        const auto Begin = std::chrono::steady_clock::now();
        Nav->EnsureBuilt();
        const auto End = std::chrono::steady_clock::now();
        State.SetIterationTime(std::chrono::duration<double>(End - Begin).count());
        State.counters["primitives"] = Nav->GetNavigationPrimitiveCount();
        State.counters["tiles"] = double(Nav->GetTileBuildCount());
    }
}
BENCHMARK(BM_PlayLevelNavigationBuild)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

BENCHMARK_MAIN();
