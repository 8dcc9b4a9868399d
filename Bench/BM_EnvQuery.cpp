// Environment queries run at once on a 30 m arena with eight 2 m crates: the dodge-like query of a
// combat enemy (12 points on a ring, a path on the navigation mesh, a clear line to a point, a
// distance score) and a wider grid (81 points, a distance band and a path). The mesh is built
// before timing starts.
#include "AI/EnvQuery.h"
#include "AI/EnvQueryContext.h"
#include "AI/NavigationSystemV1.h"
#include "Core/Paths.h"
#include "Framework/Assets/BasicShapes.h"
#include "Framework/Assets/StaticMesh.h"
#include "Framework/GameEngine.h"
#include "Framework/StaticMeshActor.h"
#include "Framework/StaticMeshComponent.h"
#include "Framework/World.h"
#include "Object/ObjectLoading.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <memory>

// A point 6 m from the querier, standing in for a point of danger.
class UEnvQueryBenchDangerContext : public UEnvQueryContext
{
    GF_CLASS(UEnvQueryBenchDangerContext, UEnvQueryContext)
public:
    void ProvideContext(FEnvQueryInstance&, FEnvQueryContextData& ContextData) const override
    {
        // The point is fixed in world space. It is 6 m from the querier only because Start places
        // the querier at (0, 0, 90), so moving the querier means moving this point too.
        UEnvQueryItemType_Point::SetContextHelper(ContextData, FVector(600, 0, 90));
    }
};
// The query JSON below refers to this class as EnvQueryBenchDangerContext, without the leading U,
// so renaming the class means changing those strings as well.
GF_IMPLEMENT_CLASS(UEnvQueryBenchDangerContext, "/Script/Bench")

namespace
{
struct FArena
{
    UGameEngine* Engine = nullptr;
    AActor* Querier = nullptr;

    bool Start()
    {
        static const std::filesystem::path Shipped = FPaths::ContentDir().Str();  // before the first run points it elsewhere
        const std::filesystem::path Dir = std::filesystem::temp_directory_path() / "gf_bench_envquery";
        std::filesystem::create_directories(Dir / "Content" / "Maps");
        // The folder outlives a run, and the benchmark library may call the function more than
        // once, so the files can already be there. Without overwrite_existing the copy would throw
        // on the second pass.
        for (const char* Folder : {"Config", "Input"})
            std::filesystem::copy(Shipped / Folder, Dir / "Content" / Folder,
                                  std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        // The stream is a temporary, closed at the end of this statement, so the map is complete
        // on disk before the engine opens it.
        std::ofstream(Dir / "Content" / "Maps" / "L_EnvQueryBench.json") << R"({ "GameMode": { "DefaultPawnClass": "None" }, "Actors": [] })";
        // Both directories are redirected before the engine starts, because the map exists only
        // under the temporary content folder.
        FPaths::SetUserDir((Dir / "User").string());
        FPaths::SetContentDir((Dir / "Content").string());
        Engine = NewObject<UGameEngine>(nullptr);
        if (!Engine->Start("L_EnvQueryBench"))
            return false;
        UWorld* World = Engine->GetCurrentWorld();
        UStaticMesh* Cube = LoadObject<UStaticMesh>(nullptr, BasicShapeCubePath);
        const auto Block = [&](const FVector& Centre, const FVector& Scale) {
            auto* Actor = World->SpawnActor<AStaticMeshActor>(Centre);
            Actor->GetStaticMeshComponent()->SetStaticMesh(Cube);
            Actor->GetStaticMeshComponent()->SetCollisionProfileName(FName("BlockAll"));
            Actor->GetRootComponent()->SetWorldScale3D(Scale);
        };
        // The floor is 50 cm thick and centred at -25, which puts its top at z = 0. The crates and
        // the querier's height are measured from there.
        Block(FVector(0, 0, -25), FVector(30, 30, 0.5));
        // Two rows of four: I = 5 gives x = -900 + 600 * 1 = -300 and y = 700. A 2 m crate centred
        // at z = 100 stands exactly on the floor.
        for (int32 I = 0; I < 8; ++I)
            Block(FVector(-900.0 + 600.0 * (I % 4), I < 4 ? -700.0 : 700.0, 100), FVector(2, 2, 2));
        Querier = World->SpawnActor<AActor>(FVector(0, 0, 90));
        Querier->SetRootComponent(NewObject<USceneComponent>(Querier));
        Querier->GetRootComponent()->RegisterComponent();
        // The location is set again now that the actor has its root component, so that the root
        // ends up at this point whatever the spawn call left there.
        Querier->SetActorLocation(FVector(0, 0, 90));
        // This comes after the floor and crates are in place, since the mesh is made from them and
        // the PathExists tests need it.
        UNavigationSystemV1::GetCurrent(World)->EnsureBuilt();
        return true;
    }
    void Stop()
    {
        Engine->Shutdown();
        Engine->ConditionalDestroy();
    }
};

// Generator must be a JSON object and Tests an array of objects, both as text; malformed text
// makes the parser throw.
UEnvQuery* MakeQuery(const char* Generator, const char* Tests)
{
    auto* Query = NewObject<UEnvQuery>(nullptr);
    Query->Generator.Json = std::make_shared<const nlohmann::json>(nlohmann::json::parse(Generator));
    Query->Tests.Json = std::make_shared<const nlohmann::json>(nlohmann::json::parse(Tests));
    return Query;
}

// The query is passed as a function, not as an object, because it may be created only after the
// arena's engine has started. Lambdas without captures convert to this pointer type.
void RunQuery(benchmark::State& State, UEnvQuery* (*Make)())
{
    FArena Arena;
    if (!Arena.Start())
    {
        State.SkipWithError("the bench map did not start");
        return;
    }
    UEnvQuery* Query = Make();
    // Declared outside the loop so that the count of the last iteration can be reported, which
    // shows whether the query still yields points.
    size_t Items = 0;
    for (auto _ : State)
        benchmark::DoNotOptimize(Items = Query->RunInstant(Arena.Querier).Items.size());
    State.counters["items"] = double(Items);
    Arena.Stop();
}

void BM_EnvQueryDodgeRing(benchmark::State& State)
{
    RunQuery(State, [] {
        return MakeQuery(R"({"Type": "PointsOnRing", "Radius": 500, "Count": 12})",
                         R"([{"Type": "PathExists"},
                             {"Type": "Trace", "Context": "EnvQueryBenchDangerContext", "ItemHeightOffset": 50},
                             {"Type": "Distance", "Context": "EnvQueryBenchDangerContext"}])");
    });
}
BENCHMARK(BM_EnvQueryDodgeRing)->Unit(benchmark::kMicrosecond);

// 800 cm to each side at 200 cm spacing gives 1600 / 200 + 1 = 9 points per axis, so 81. A corner
// is about 1131 cm from the grid's centre, beyond the band's Max of 1000 when measured from there.
void BM_EnvQueryGrid81(benchmark::State& State)
{
    RunQuery(State, [] {
        return MakeQuery(R"({"Type": "PointsOnGrid", "HalfSize": 800, "Spacing": 200})",
                         R"([{"Type": "Distance", "Purpose": "FilterAndScore", "Min": 300, "Max": 1000, "Scoring": "Inverse"},
                             {"Type": "PathExists"}])");
    });
}
BENCHMARK(BM_EnvQueryGrid81)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
