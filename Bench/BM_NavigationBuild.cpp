// Navigation mesh build cost: a 40 m × 40 m level with 50 boxes (walls, crates, platforms, steps).
#include "Navigation/NavMeshServer.h"
#include "Navigation/NavShapeTriangulator.h"

#include <benchmark/benchmark.h>

namespace
{
// The floor, then 50 boxes: 49 crates, blocks and steps of varied size and yaw on a 5 m grid (so
// that 2 m lanes stay open between them), and one long wall.
void FillLevel(FNavMeshServer& Server)
{
    std::vector<FVector> Tris;
    FNavShapeTriangulator::AppendBox(FTransform::Identity, FVector(0, 0, -25), FVector(2000, 2000, 25), Tris);
    Server.SetGeometry(1, Tris);
    FRandomStream Random(1234);
    for (int32 I = 0; I < 49; ++I)
    {
        Tris.clear();
        const FVector Center(-1500.0 + 500.0 * (I % 7), -1500.0 + 500.0 * (I / 7), 0.0);
        const FVector Extent(Random.FRandRange(50.f, 150.f), Random.FRandRange(50.f, 150.f), Random.FRandRange(10.f, 150.f));
        const FTransform T(FRotator(0, Random.FRandRange(0.f, 90.f), 0), Center + FVector(0, 0, Extent.Z));
        FNavShapeTriangulator::AppendBox(T, FVector::ZeroVector, Extent, Tris);
        Server.SetGeometry(uint64(I + 2), Tris);
    }
    Tris.clear();
    FNavShapeTriangulator::AppendBox(FTransform::Identity, FVector(250, -500, 150), FVector(25, 1200, 150), Tris);
    Server.SetGeometry(51, Tris);
}

void BM_NavigationBuild(benchmark::State& State)
{
    FNavMeshServer Server;
    FillLevel(Server);
    int32 Tiles = 0;
    for (auto _ : State)
        benchmark::DoNotOptimize(Tiles = Server.Build());
    State.counters["tiles"] = Tiles;
}
BENCHMARK(BM_NavigationBuild)->Unit(benchmark::kMillisecond);

// One 2 m crate moves back and forth: only the tiles under it are rebuilt.
void BM_NavigationLocalRebuild(benchmark::State& State)
{
    FNavMeshServer Server;
    FillLevel(Server);
    Server.Build();
    std::vector<FVector> Tris;
    int32 Rebuilt = 0;
    bool bFlip = false;
    for (auto _ : State)
    {
        Tris.clear();
        FNavShapeTriangulator::AppendBox(FTransform::Identity, FVector(bFlip ? 250 : 150, 250, 100), FVector(100, 100, 100), Tris);
        bFlip = !bFlip;
        Server.SetGeometry(999, Tris);
        benchmark::DoNotOptimize(Rebuilt = Server.RebuildDirtyTiles());
    }
    State.counters["tiles"] = Rebuilt;
}
BENCHMARK(BM_NavigationLocalRebuild)->Unit(benchmark::kMillisecond);

// A path across the level, corner to corner.
void BM_NavigationFindPath(benchmark::State& State)
{
    FNavMeshServer Server;
    FillLevel(Server);
    Server.Build();
    FNavPathResult Path;
    for (auto _ : State)
        benchmark::DoNotOptimize(Server.FindPath(FVector(-1850, -1850, 0), FVector(1850, 1850, 0), Path));
    State.counters["corners"] = double(Path.Points.size());
    State.counters["partial"] = Path.bPartial ? 1 : 0;
}
BENCHMARK(BM_NavigationFindPath)->Unit(benchmark::kMicrosecond);

void BM_NavigationRandomPoint(benchmark::State& State)
{
    FNavMeshServer Server;
    FillLevel(Server);
    Server.Build();
    FVector P;
    for (auto _ : State)
        benchmark::DoNotOptimize(Server.GetRandomReachablePoint(FVector(0, 0, 0), 800.f, P));
}
BENCHMARK(BM_NavigationRandomPoint)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
