// Per-frame cost of keeping the navigation mesh in step with a world of 2000 static boxes when
// nothing moves (the common frame), and when one box moves.
#include "AI/NavigationSystemV1.h"
#include "Framework/BoxComponent.h"
#include "Framework/World.h"

#include <benchmark/benchmark.h>

class ABenchNavBlock : public AActor
{
    GF_CLASS(ABenchNavBlock, AActor)
public:
    ABenchNavBlock()
    {
        Box = CreateDefaultSubobject<UBoxComponent>("Box");
        Box->SetCollisionProfileName(FName("BlockAll"), false);
        RootComponent = Box;
    }
    UBoxComponent* Box = nullptr;
};
GF_IMPLEMENT_CLASS(ABenchNavBlock, "/Script/Bench")

namespace
{
// A world without an engine. The constructor leaves it playing with its mesh built, so that the
// timed loops start from a settled state.
struct FBenchWorld
{
    FBenchWorld()
    {
        World = NewObject<UWorld>(nullptr);
        auto* Floor = World->SpawnActor<ABenchNavBlock>(FVector(0, 0, -25));
        Floor->Box->SetBoxExtent(FVector(5000, 5000, 25));
        for (int32 I = 0; I < 2000; ++I)
        {
            // Rows of 45 at 2 m spacing: I = 1999 is column 19, row 44, at (-700, 4300). The last
            // of the 2000 still lies on the 100 m floor.
            auto* Block = World->SpawnActor<ABenchNavBlock>(FVector(-4500.0 + 200.0 * (I % 45), -4500.0 + 200.0 * (I / 45), 40.0));
            Block->Box->SetBoxExtent(FVector(30, 30, 40));
            Blocks.push_back(Block);
        }
        World->BeginPlay();
        Nav = UNavigationSystemV1::GetCurrent(World);
        // No waiting time between rebuilds, so that an interval does not hold back work in the
        // timed calls.
        Nav->RebuildInterval = 0.f;
        // The full first build is done here, outside the timing.
        Nav->EnsureBuilt();
    }
    ~FBenchWorld()
    {
        World->TearDown(EEndPlayReason::Quit);
        World->ConditionalDestroy();
    }
    UWorld* World = nullptr;
    UNavigationSystemV1* Nav = nullptr;
    std::vector<ABenchNavBlock*> Blocks;
};

void BM_NavigationGatherUnchanged(benchmark::State& State)
{
    FBenchWorld W;
    for (auto _ : State)
        W.Nav->OnEndOfFrame(*W.World);
    // The floor and the 2000 blocks make 2001 if each box counts once.
    State.counters["primitives"] = W.Nav->GetNavigationPrimitiveCount();
}
BENCHMARK(BM_NavigationGatherUnchanged)->Unit(benchmark::kMicrosecond);

void BM_NavigationGatherOneMoved(benchmark::State& State)
{
    FBenchWorld W;
    bool bFlip = false;
    for (auto _ : State)
    {
        // The block starts at x = -3500 and alternates between -3550 and -3500, so it never
        // drifts. Neighbours are 140 cm apart, edge to edge, so it does not touch them. The move
        // itself is part of the timed work.
        W.Blocks[500]->AddActorWorldOffset(FVector(bFlip ? 50 : -50, 0, 0));
        bFlip = !bFlip;
        W.Nav->OnEndOfFrame(*W.World);
    }
}
BENCHMARK(BM_NavigationGatherOneMoved)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
