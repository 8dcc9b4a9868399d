// The summit fight on the play level: the boss in phase two (its specials every few seconds, up to
// four summoned brutes, shockwave rings and bolt fans in flight), three casters at the arena's edge
// shooting at the hero, and the hero running a fixed dodging loop round the arena with a jump
// every 1.5 s. BM_BossFightTick is one whole game-thread frame of it. Target: at most 0.5 ms per
// frame. The counters are averages over the measured frames of what was alive (enemy bolts, effect
// actors, minions, rings), the most bolts and minions at once, and the casters' attacks.
#include "AI/NavigationSystemV1.h"
#include "Core/Math/MathUtility.h"
#include "Framework/GameEngine.h"
#include "Framework/GameplayStatics.h"
#include "Framework/World.h"
#include "GlimmerFen/Enemies/GlimmerfenBoss.h"
#include "GlimmerFen/Enemies/GlimmerfenEnemyProjectile.h"
#include "GlimmerFen/Enemies/GlimmerfenRangedEnemy.h"
#include "GlimmerFen/GlimmerFenCharacter.h"
#include "GlimmerFen/GlimmerfenFX.h"
#include "GlimmerFen/Level/GlimmerfenCourse.h"

#include "PlayLevelBench.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

namespace
{
constexpr float FrameDelta = 1.f / 60.f;  // s
constexpr int32 MeasuredFrames = 1500;    // 25 s of the fight after it has settled in
const FVector ArenaCenter(61780, 0, 3780);  // world; the play level's course stands at the origin
constexpr double LoopRadius = 900.0;        // cm, the hero's dodging loop round the centre


FVector OnLoop(double Angle) { return ArenaCenter + FVector(LoopRadius * std::cos(Angle), LoopRadius * std::sin(Angle), 120.0); }

// The hero's fixed loop: run round the centre (steering back onto the circle), jump every 1.5 s;
// knocked far off the loop, it is put back on it.
void DriveHero(AGlimmerFenCharacter* Hero, int32 Frame)
{
    const FVector Here = Hero->GetActorLocation();
    const FVector Out(Here.X - ArenaCenter.X, Here.Y - ArenaCenter.Y, 0.0);
    const double Distance = Out.Size();
    if (Distance > 1700.0 || Here.Z < ArenaCenter.Z - 300.0)
    {
        Hero->SetActorLocation(OnLoop(std::atan2(Out.Y, Out.X)), false, nullptr, ETeleportType::TeleportPhysics);
        return;
    }
    const FVector Radial = Distance > 1.0 ? Out / Distance : FVector(1, 0, 0);
    const FVector Tangent(-Radial.Y, Radial.X, 0.0);
    Hero->AddMovementInput(Tangent + Radial * ((LoopRadius - Distance) / 300.0), 1.f);
    if (Frame % 90 == 0)
        Hero->Jump();
    else if (Frame % 90 == 20)
        Hero->StopJumping();
}

AGlimmerfenBoss* SetUpFight(UWorld* World, AGlimmerFenCharacter* Hero)
{
    FActorSpawnParameters Params;
    Params.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AdjustIfPossibleButAlwaysSpawn;
    // The course's own king (it wakes as the hero enters the arena), or one of the bench's.
    AGlimmerfenBoss* Boss = nullptr;
    for (TActorIterator<AGlimmerfenCourse> It(World); It && !Boss; ++It)
        Boss = It->GetSpawnedBoss();
    if (!Boss)
        Boss = World->SpawnActor<AGlimmerfenBoss>(ArenaCenter + FVector(500, 0, 270), FRotator(0, 180, 0), Params);
    if (!Boss)
        return nullptr;
    Boss->CurrentHealth = 0.5f * Boss->MaxHealth;  // phase two from its first combat frame
    Boss->MaxMinions = 4;                          // two summons before the summon turns into a slam
    Boss->AlertTo(Hero, false);
    for (int32 I = 0; I < 3; ++I)
    {
        const double Yaw = FMath::DegreesToRadians(60.0 + 120.0 * I);
        const FVector At = ArenaCenter + FVector(1500.0 * std::cos(Yaw), 1500.0 * std::sin(Yaw), 100.0);
        if (auto* Caster = World->SpawnActor<AGlimmerfenRangedEnemy>(At, FRotator(0, FMath::RadiansToDegrees(Yaw) + 180.0, 0), Params))
        {
            Caster->AllyAlertRadius = 0.f;
            Caster->AlertTo(Hero, false);
        }
    }
    return Boss;
}
}  // namespace

static void BM_BossFightTick(benchmark::State& State)
{
    FPlayLevelBench Bench;
    if (!Bench.Start("gf_bench_boss"))
    {
        State.SkipWithError("could not open the play map");
        return;
    }
    for (int32 I = 0; I < 60; ++I)  // the hero lands
        Bench.Engine->Tick(FrameDelta);
    if (UNavigationSystemV1* Nav = UNavigationSystemV1::GetCurrent(Bench.World()))
        Nav->EnsureBuilt();
    auto* Hero = Cast<AGlimmerFenCharacter>(UGameplayStatics::GetPlayerPawn(Bench.World(), 0));
    if (!Hero)
    {
        State.SkipWithError("no hero");
        return;
    }
    // The hero takes every hit but never dies, so the level is not reloaded under the benchmark.
    Hero->MaxHealth = Hero->CurrentHealth = 1e9f;
    Hero->SetActorLocation(OnLoop(3.14159265358979), false, nullptr, ETeleportType::TeleportPhysics);
    for (int32 I = 0; I < 30; ++I)
        Bench.Engine->Tick(FrameDelta);
    TWeakObjectPtr<AGlimmerfenBoss> Boss = SetUpFight(Bench.World(), Hero);
    if (!Boss.IsValid())
    {
        State.SkipWithError("no boss");
        return;
    }
    int32 Frame = 0;
    // 20 s: the roar, the first specials, the first summon and the casters' first shots; the
    // measured frames then see the next specials and the second summon.
    for (int32 I = 0; I < 60 * 20; ++I, ++Frame)
    {
        DriveHero(Hero, Frame);
        Bench.Engine->Tick(FrameDelta);
    }

    double Bolts = 0, Effects = 0, Minions = 0, Rings = 0;
    int32 MostBolts = 0, MostMinions = 0;
    UWorld* Measured = Bench.World();
    for (auto _ : State)
    {
        DriveHero(Hero, Frame++);
        Bench.Engine->Tick(FrameDelta);
        State.PauseTiming();
        int32 Flying = 0;
        for (TActorIterator<AGlimmerfenEnemyProjectile> It(Measured); It; ++It)
            ++Flying;
        Bolts += Flying;
        MostBolts = std::max(MostBolts, Flying);
        for (TActorIterator<AGlimmerfenFX> It(Measured); It; ++It)
            Effects += 1;
        if (const AGlimmerfenBoss* King = Boss.Get())
        {
            Minions += King->CountLivingMinions();
            MostMinions = std::max(MostMinions, King->CountLivingMinions());
            Rings += double(King->GetShockwaves().size());
        }
        State.ResumeTiming();
    }
    const double N = double(State.iterations());
    State.counters["bolts"] = Bolts / N;
    State.counters["effect_actors"] = Effects / N;
    State.counters["minions"] = Minions / N;
    State.counters["bolts_most"] = MostBolts;
    State.counters["minions_most"] = MostMinions;
    State.counters["rings"] = Rings / N;
    State.counters["phase_two"] = Boss.IsValid() && Boss->IsPhaseTwo() ? 1 : 0;
    State.counters["level_reloads"] = Bench.World() != Measured ? 1 : 0;
    int32 CasterAttacks = 0;
    for (TActorIterator<AGlimmerfenRangedEnemy> It(Measured); It; ++It)
        if (FVector::Dist2D(It->GetActorLocation(), ArenaCenter) < 2500.0)
            CasterAttacks += It->GetAttackCount();
    State.counters["caster_attacks"] = CasterAttacks;
}
BENCHMARK(BM_BossFightTick)->Unit(benchmark::kMillisecond)->Iterations(MeasuredFrames)->Repetitions(5)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
