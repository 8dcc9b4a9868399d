// The hero fighting three stand-in enemies on a flat floor, headless: a scripted loop of walking,
// the three-step combo, the charged slash and the arcane bolt, with every hit's sparks, hit-stop
// and shake. Reported per frame. Target: at most 50 us for the hero's own tick and animation.
#include "GlimmerFen/GlimmerFenCharacter.h"
#include "GlimmerFen/GlimmerfenProjectile.h"
#include "Core/Paths.h"
#include "Framework/BoxComponent.h"
#include "Framework/CapsuleComponent.h"
#include "Framework/GameEngine.h"
#include "Framework/PlayerController.h"
#include "Framework/World.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <unistd.h>

class AHeroBenchBlock : public AActor
{
    GF_CLASS(AHeroBenchBlock, AActor)
public:
    AHeroBenchBlock()
    {
        Box = CreateDefaultSubobject<UBoxComponent>("Box");
        Box->SetCollisionProfileName(FName("BlockAll"), false);
        SetRootComponent(Box);
    }
    UBoxComponent* Box = nullptr;
};
GF_IMPLEMENT_CLASS(AHeroBenchBlock, "/Script/HeroBench")

// An enemy that takes every hit and never dies.
class AHeroBenchEnemy : public APawn
{
    GF_CLASS(AHeroBenchEnemy, APawn)
public:
    AHeroBenchEnemy()
    {
        Capsule = CreateDefaultSubobject<UCapsuleComponent>("Capsule");
        Capsule->InitCapsuleSize(34.f, 88.f);
        Capsule->SetCollisionProfileName(FName("Pawn"), false);
        SetRootComponent(Capsule);
    }
    float TakeDamage(float DamageAmount, const FDamageEvent& DamageEvent, AController* EventInstigator, AActor* DamageCauser) override
    {
        ++Hits;
        return Super::TakeDamage(DamageAmount, DamageEvent, EventInstigator, DamageCauser);
    }
    UCapsuleComponent* Capsule = nullptr;
    int64 Hits = 0;
};
GF_IMPLEMENT_CLASS(AHeroBenchEnemy, "/Script/HeroBench")

namespace
{
constexpr float FrameDelta = 1.f / 60.f;  // s

struct FHeroBenchWorld
{
    UGameEngine* Engine = nullptr;
    AGlimmerFenCharacter* Hero = nullptr;
    std::vector<AHeroBenchEnemy*> Enemies;
    std::filesystem::path Dir;
    FString SavedContent;

    FHeroBenchWorld()
    {
        SavedContent = FPaths::ContentDir();
        Dir = std::filesystem::temp_directory_path() / ("gf_bench_hero_" + std::to_string(::getpid()));
        std::filesystem::remove_all(Dir);
        std::filesystem::create_directories(Dir);
        std::filesystem::copy(SavedContent.Str(), Dir / "Content", std::filesystem::copy_options::recursive);
        std::ofstream(Dir / "Content" / "Maps" / "L_HeroBench.json")
            << R"({ "WorldSettings": { "KillZ": -1e15 }, "GameMode": { "DefaultPawnClass": "None" }, "Actors": [] })";
        FPaths::SetContentDir((Dir / "Content").string());
        FPaths::SetUserDir(Dir.string());
        Engine = NewObject<UGameEngine>(nullptr);
        Engine->Start("/Game/Maps/L_HeroBench");
        UWorld* World = Engine->GetCurrentWorld();

        auto* Floor = World->SpawnActor<AHeroBenchBlock>(FVector(0, 0, -50), FRotator::ZeroRotator);
        Floor->Box->SetBoxExtent(FVector(5000, 5000, 50), false);
        Hero = World->SpawnActor<AGlimmerFenCharacter>(FVector(0, 0, 97), FRotator::ZeroRotator);
        if (APlayerController* PC = World->GetFirstPlayerController())
            PC->Possess(Hero);
        for (int32 I = 0; I < 3; ++I)
        {
            const double Angle = I * 2.0 * 3.14159265 / 3.0;
            Enemies.push_back(World->SpawnActor<AHeroBenchEnemy>(FVector(160 * std::cos(Angle), 160 * std::sin(Angle), 97), FRotator::ZeroRotator));
        }
        Engine->Tick(FrameDelta);
    }

    ~FHeroBenchWorld()
    {
        Engine->Shutdown();
        Engine->ConditionalDestroy();
        FPaths::SetContentDir(SavedContent);
        std::error_code Ec;
        std::filesystem::remove_all(Dir, Ec);
    }

    // This frame's input: a slow circle, an attack every 12 frames, a charge held for a second
    // every 5 s, a bolt every 3 s; the hero never leaves the enemies' reach.
    void FeedInput(int64 Frame)
    {
        const double Angle = double(Frame) * 0.02;
        Hero->AddMovementInput(FVector(std::cos(Angle), std::sin(Angle), 0.0));
        Hero->SetActorLocation(FVector(0, 0, Hero->GetActorLocation().Z));
        const int64 Phase = Frame % 300;
        if (Phase == 200)
            Hero->StartChargeAttack();
        else if (Phase == 260)
            Hero->ReleaseChargeAttack();
        else if (Phase % 180 == 90)
            Hero->FireProjectile();
        else if (Phase < 200 && Frame % 12 == 0)
            Hero->LightAttack();
        Hero->CurrentHealth = Hero->MaxHealth;
    }

    int64 TotalHits() const
    {
        int64 N = 0;
        for (const AHeroBenchEnemy* E : Enemies)
            N += E->Hits;
        return N;
    }
};
}  // namespace

// The hero's own per-frame update (dash, timeline and its hits, hit-stop and shake, animation,
// colours); the rest of the world frame runs untimed between iterations.
static void BM_HeroTick(benchmark::State& State)
{
    FHeroBenchWorld Bench;
    Bench.Hero->SetActorTickEnabled(false);  // ticked here instead
    int64 Frame = 0;
    for (auto _ : State)
    {
        State.PauseTiming();
        Bench.FeedInput(Frame++);
        Bench.Engine->Tick(FrameDelta);
        const float Delta = Bench.Engine->GetCurrentWorld()->GetDeltaSeconds();
        State.ResumeTiming();
        Bench.Hero->Tick(Delta);
    }
    State.counters["hits_per_frame"] = double(Bench.TotalHits()) / double(Frame);
}
BENCHMARK(BM_HeroTick)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The whole world frame of the same fight: the hero, its movement, the enemies, the bolts and the
// effects they leave.
static void BM_HeroFightWorldFrame(benchmark::State& State)
{
    FHeroBenchWorld Bench;
    int64 Frame = 0;
    for (auto _ : State)
    {
        Bench.FeedInput(Frame++);
        Bench.Engine->Tick(FrameDelta);
    }
    State.counters["hits_per_frame"] = double(Bench.TotalHits()) / double(Frame);
}
BENCHMARK(BM_HeroFightWorldFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

BENCHMARK_MAIN();
