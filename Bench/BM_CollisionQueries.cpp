// Collision query cost: a capsule (character size) swept among 500 static boxes, through the
// collision server alone and through a world's query, plus the swept move of a capsule primitive.
#include "Core/Math/RandomStream.h"
#include "Framework/BoxComponent.h"
#include "Framework/CapsuleComponent.h"
#include "Framework/World.h"
#include "Physics/PhysicsScene.h"

#include <benchmark/benchmark.h>

namespace
{
// Times the same 256 capsule paths at three levels: a bare physics scene, a world's channel query
// and a moving component. Each benchmark scatters its own 500 boxes from a fixed seed before the
// timed loop, then cycles through the list from MakeSweeps. The two world benchmarks share
// FBenchWorld, which builds a world without an engine and tears it down at the end of its scope.
constexpr int32 NumBoxes = 500;
constexpr double FieldSize = 5000.0;  // cm: boxes are scattered over a square this wide
constexpr float SweepLength = 600.f;  // cm per sweep

// Box centres stay within 50 cm of height 0, while a capsule centred there reaches 88 cm up and
// down, so no box lies wholly above or below a level sweep.
FVector BoxLocation(FRandomStream& Random) { return FVector(Random.FRandRange(0, FieldSize), Random.FRandRange(0, FieldSize), Random.FRandRange(-50, 50)); }

// Sweep starts and ends, the same for every benchmark.
std::vector<std::pair<FVector, FVector>> MakeSweeps()
{
    FRandomStream Random(7);
    std::vector<std::pair<FVector, FVector>> Sweeps;
    for (int32 I = 0; I < 256; ++I)
    {
        const FVector Start(Random.FRandRange(0, FieldSize), Random.FRandRange(0, FieldSize), 0);
        const double Angle = Random.FRandRange(0, 6.2831853);
        // The end may leave the square: a start at X 4900 with angle 0 ends at 5500.
        Sweeps.emplace_back(Start, Start + FVector(std::cos(Angle), std::sin(Angle), 0) * double(SweepLength));
    }
    return Sweeps;
}

void BM_SceneCapsuleSweep(benchmark::State& State)
{
    FPhysicsScene Scene;
    FRandomStream Random(1);
    FPhysicsFilter Filter;
    Filter.Responses.fill(EPhysicsResponse::Block);
    for (int32 I = 0; I < NumBoxes; ++I)
        Scene.AddBody(FPhysicsShapeDesc::MakeBox(FVector(Random.FRandRange(20, 80))), BoxLocation(Random), FQuat::Identity, uint64(I + 1), Filter);
    FPhysicsQueryShape Capsule;
    Capsule.Type = FPhysicsQueryShape::EType::Capsule;
    Capsule.Radius = 34.f;
    Capsule.HalfHeight = 88.f;
    const auto Sweeps = MakeSweeps();
    FPhysicsQuery Query;
    // Declared outside the loop so its storage can be reused from one sweep to the next.
    std::vector<FPhysicsHit> Hits;
    size_t Index = 0;
    for (auto _ : State)
    {
        // The index wraps round the list: iteration 256 runs the first sweep again.
        const auto& [Start, End] = Sweeps[Index++ % Sweeps.size()];
        Scene.Sweep(Capsule, FQuat::Identity, Start, End, Query, Hits);
        benchmark::DoNotOptimize(Hits.data());
    }
}
BENCHMARK(BM_SceneCapsuleSweep)->Unit(benchmark::kMicrosecond);

struct FBenchWorld
{
    UWorld* World = nullptr;
    UCapsuleComponent* Capsule = nullptr;

    FBenchWorld()
    {
        World = NewObject<UWorld>(nullptr, FName("BenchWorld"));
        FRandomStream Random(1);
        for (int32 I = 0; I < NumBoxes; ++I)
        {
            AActor* Actor = World->SpawnActor<AActor>(BoxLocation(Random));
            auto* Box = NewObject<UBoxComponent>(Actor, FName("Box"));
            Box->SetBoxExtent(FVector(Random.FRandRange(20, 80)), false);
            Box->SetCollisionProfileName(FName("BlockAll"));
            Actor->SetRootComponent(Box);
            // This draw, not the one passed to the spawn, decides where the box stands.
            Box->SetWorldLocation(BoxLocation(Random));
            // Registered last, so the box enters the world with its final size, profile and place.
            Box->RegisterComponent();
        }
        AActor* Mover = World->SpawnActor<AActor>(FVector(-500, -500, 0));
        Capsule = NewObject<UCapsuleComponent>(Mover, FName("Capsule"));
        Capsule->InitCapsuleSize(34.f, 88.f);
        Capsule->SetCollisionProfileName(FName("Pawn"));
        Mover->SetRootComponent(Capsule);
        Capsule->RegisterComponent();
    }
    ~FBenchWorld()
    {
        // Play is ended while the world object still exists; only then is it destroyed.
        World->TearDown(EEndPlayReason::Quit);
        World->ConditionalDestroy();
    }
};

void BM_WorldCapsuleSweepSingle(benchmark::State& State)
{
    FBenchWorld Bench;
    const auto Sweeps = MakeSweeps();
    const FCollisionShape Shape = FCollisionShape::MakeCapsule(34.f, 88.f);
    size_t Index = 0;
    FHitResult Hit;
    for (auto _ : State)
    {
        const auto& [Start, End] = Sweeps[Index++ % Sweeps.size()];
        // Using the returned flag keeps the compiler from dropping the query.
        benchmark::DoNotOptimize(Bench.World->SweepSingleByChannel(Hit, Start, End, FQuat::Identity, ECC_Pawn, Shape));
    }
}
BENCHMARK(BM_WorldCapsuleSweepSingle)->Unit(benchmark::kMicrosecond);

// A capsule primitive moved with a sweep each iteration (query, overlaps and events included).
void BM_CapsuleSweptMove(benchmark::State& State)
{
    FBenchWorld Bench;
    const auto Sweeps = MakeSweeps();
    size_t Index = 0;
    FHitResult Hit;
    for (auto _ : State)
    {
        const auto& [Start, End] = Sweeps[Index++ % Sweeps.size()];
        Bench.Capsule->SetWorldLocation(Start + FVector(0, 0, 400));  // teleport above the field
        // The move slopes down from height 400 to 0, about 721 cm for a 600 cm sweep. Box tops
        // reach 130 at most and the capsule's bottom starts at 312, so roughly the first 45% of
        // the path is clear of boxes. The teleport above is timed too, and gives each move a fresh
        // start wherever the last one was stopped.
        Bench.Capsule->SetWorldLocation(End + FVector(0, 0, 0), true, &Hit);
        benchmark::DoNotOptimize(Hit.Time);
    }
}
BENCHMARK(BM_CapsuleSweptMove)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
