// Environment queries: ring and grid generation, distance scores and filters, the path and trace
// filters, contexts that provide nothing, bad assets, and the state-tree task that runs a query and
// hands on its best point.
#include "AITestWorld.h"
#include "Object/Reflect.h"

#include "AI/EnvQuery.h"
#include "AI/EnvQueryContext.h"
#include "AI/StateTreeAIComponent.h"
#include "AI/StateTreeRunEnvQueryTask.h"
#include "AI/StateTreeTasks.h"
#include "Core/LogCapture.h"
#include "Object/ObjectLoading.h"

#include <string>
#include <vector>

namespace
{
// What the test point context provides: nothing, one point, or several.
std::vector<FVector> GContextPoints;
}  // namespace

// Queries refer to this context by name in their JSON ("EnvQueryTestPointContext", without the U),
// so a test cannot hand them an instance of its own. The points therefore travel through the
// file-level GContextPoints.
class UEnvQueryTestPointContext : public UEnvQueryContext
{
    GF_CLASS(UEnvQueryTestPointContext, UEnvQueryContext)
public:
    // Reads the global anew on each call, so a test changes what the context provides by assigning
    // GContextPoints before it runs the query.
    void ProvideContext(FEnvQueryInstance& QueryInstance, FEnvQueryContextData& ContextData) const override
    {
        UEnvQueryItemType_Point::SetContextHelper(ContextData, GContextPoints);
    }
};
GF_IMPLEMENT_CLASS(UEnvQueryTestPointContext, "/Script/Tests")

class FEnvQueryTest : public FAITestWorld
{
protected:
    // The base SetUp comes first because it starts the engine and loads the empty map in which
    // queriers are spawned.
    void SetUp() override
    {
        FAITestWorld::SetUp();
        // The vector outlives each test, so points left by an earlier one would otherwise turn up
        // here.
        GContextPoints.clear();
    }
    // Builds a query in memory from the JSON an asset would hold under "Generator" and "Tests".
    // Both arguments are copied, so temporaries may be passed. The name EQS_Test is what the
    // bad-asset test looks for in the log.
    UEnvQuery* Make(const nlohmann::json& Generator, const nlohmann::json& Tests = nullptr)
    {
        auto* Query = NewObject<UEnvQuery>(nullptr, UEnvQuery::StaticClass(), FName("EQS_Test"));
        Query->Generator.Json = std::make_shared<const nlohmann::json>(Generator);
        // A null argument leaves Tests.Json unset, as in an asset without a "Tests" entry.
        if (!Tests.is_null())
            Query->Tests.Json = std::make_shared<const nlohmann::json>(Tests);
        return Query;
    }
    // Runs a fresh query for the current Querier, so PlaceQuerier has to come first, and returns
    // just the locations in result order: best first when something scores, otherwise as
    // generated.
    std::vector<FVector> Run(const nlohmann::json& Generator, const nlohmann::json& Tests = nullptr)
    {
        std::vector<FVector> Out;
        for (const FEnvQueryItem& Item : Make(Generator, Tests)->RunInstant(Querier).Items)
            Out.push_back(Item.Location);
        return Out;
    }
    // A querier pawn standing at (X, Y) on the floor's height (its centre 90 cm up).
    void PlaceQuerier(double X, double Y) { Querier = AddPawn(X, Y); }
    // Null until PlaceQuerier is called. The pawn is spawned into the world and is not the
    // fixture's to delete.
    ANavTestPawn* Querier = nullptr;
};

// The 0.01 cm tolerance absorbs rounding in ring points, whose expected values are written to four
// decimals.
static bool Near(const FVector& A, const FVector& B) { return FVector::Dist(A, B) < 0.01; }
// Looks for P anywhere in the list, for tests that care which points remain and not about their
// order. The failure text names the point that was sought.
static ::testing::AssertionResult Holds(const std::vector<FVector>& Items, const FVector& P)
{
    for (const FVector& I : Items)
        if (Near(I, P))
            return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "no item at " << P.X << ", " << P.Y << ", " << P.Z;
}

TEST_F(FEnvQueryTest, RingsAndGridsMakeTheirPointsAroundTheContextInOrder)
{
    // Away from the origin and with different X and Y, so that a generator that ignored its
    // context or swapped the axes would be noticed.
    PlaceQuerier(100, 200);
    struct FCase
    {
        const char* Name;
        nlohmann::json Generator;
        size_t Count;
        // Together these fix the order: a ring starts at +X and turns towards +Y, and a grid runs
        // along X first, then Y.
        FVector First, Second, Last;
    };
    // Points take their Z of 90 from the pawn's centre. The default ring's second point is at 45
    // degrees: 500 * 0.7071 = 353.5534 on both axes. A grid has 2 * HalfSize / Spacing + 1 points
    // a side: 150 and 100 give 4, at -150, -50, 50 and 150 from the centre, so the centre itself
    // gets no point.
    const FCase Cases[] = {
        {"ring of 4", {{"Type", "PointsOnRing"}, {"Radius", 300}, {"Count", 4}}, 4, {400, 200, 90}, {100, 500, 90}, {100, -100, 90}},
        {"ring default 8 at 500", {{"Type", "PointsOnRing"}}, 8, {600, 200, 90}, {100 + 353.5534, 200 + 353.5534, 90}, {100 + 353.5534, 200 - 353.5534, 90}},
        {"grid 3x3", {{"Type", "PointsOnGrid"}, {"HalfSize", 100}, {"Spacing", 100}}, 9, {0, 100, 90}, {100, 100, 90}, {200, 300, 90}},
        {"grid 4x4 off the step", {{"Type", "PointsOnGrid"}, {"HalfSize", 150}, {"Spacing", 100}}, 16, {-50, 50, 90}, {50, 50, 90}, {250, 350, 90}},
        {"grid of one", {{"Type", "PointsOnGrid"}, {"HalfSize", 0}, {"Spacing", 100}}, 1, {100, 200, 90}, {100, 200, 90}, {100, 200, 90}},
    };
    for (const FCase& C : Cases)
    {
        SCOPED_TRACE(C.Name);
        const std::vector<FVector> Items = Run(C.Generator);
        // Must stop the test on a mismatch, since front() and back() below need a non-empty list.
        ASSERT_EQ(Items.size(), C.Count);
        EXPECT_TRUE(Near(Items.front(), C.First));
        // The grid of one has no second point, so the index falls back to 0.
        EXPECT_TRUE(Near(Items[std::min<size_t>(1, C.Count - 1)], C.Second));
        EXPECT_TRUE(Near(Items.back(), C.Last));
    }
    // A context of two points makes a ring around each.
    GContextPoints = {FVector(0, 0, 0), FVector(1000, 0, 0)};
    // Each centre gets points at +X and -X: (100, 0) and (-100, 0), then (1100, 0) and (900, 0),
    // all at the Z of the context points.
    const std::vector<FVector> Two = Run({{"Type", "PointsOnRing"}, {"Context", "EnvQueryTestPointContext"}, {"Radius", 100}, {"Count", 2}});
    EXPECT_EQ(Two.size(), 4u);
    EXPECT_TRUE(Holds(Two, FVector(1100, 0, 0)));
}

TEST_F(FEnvQueryTest, DistanceScoresPickTheFarthestOrNearestAndFiltersKeepTheBand)
{
    PlaceQuerier(0, 0);
    GContextPoints = {FVector(1000, 0, 90)};
    const nlohmann::json Ring = {{"Type", "PointsOnRing"}, {"Radius", 400}, {"Count", 4}};  // (400,0) (0,400) (-400,0) (0,-400)
    struct FCase
    {
        const char* Name;
        nlohmann::json Test;
        size_t Count;
        FVector Best;
    };
    // From (1000, 0) the ring points lie 600, 1077, 1400 and 1077 cm away, in the order they are
    // made. Max 1300 drops only the 1400; a pure filter gives no score, so the first point made
    // stays in front. The band 1000 to 1100 keeps the two at 1077, which tie, and again the first
    // made, (0, 400), wins. A weight of -1 turns farthest into nearest.
    const FCase Cases[] = {
        {"linear: farthest", {{"Type", "Distance"}, {"Context", "EnvQueryTestPointContext"}}, 4, {-400, 0, 90}},
        {"inverse: nearest", {{"Type", "Distance"}, {"Context", "EnvQueryTestPointContext"}, {"Scoring", "Inverse"}}, 4, {400, 0, 90}},
        {"filter out the far one", {{"Type", "Distance"}, {"Context", "EnvQueryTestPointContext"}, {"Purpose", "Filter"}, {"Max", 1300}}, 3, {400, 0, 90}},
        {"band, scored nearest", {{"Type", "Distance"}, {"Context", "EnvQueryTestPointContext"}, {"Purpose", "FilterAndScore"}, {"Min", 1000},
                                  {"Max", 1100}, {"Scoring", "Inverse"}}, 2, {0, 400, 90}},
        {"negative weight turns it", {{"Type", "Distance"}, {"Context", "EnvQueryTestPointContext"}, {"Weight", -1}}, 4, {400, 0, 90}},
    };
    for (const FCase& C : Cases)
    {
        SCOPED_TRACE(C.Name);
        // "Tests" has to be an array, so the single test is wrapped in one.
        const FEnvQueryResult Result = Make(Ring, nlohmann::json::array({C.Test}))->RunInstant(Querier);
        ASSERT_EQ(Result.Items.size(), C.Count);
        EXPECT_TRUE(Near(Result.GetItemAsLocation(0), C.Best));
    }
    // Two weighted tests add up: away from the point (weight 1) and near the querier's +Y side.
    GContextPoints = {FVector(1000, 0, 90)};
    // All four points are 400 cm from the querier, so the second test adds the same to each,
    // however large its weight. The first then decides, and the point 1400 cm away comes out on
    // top.
    const FEnvQueryResult Mixed = Make(Ring, {{{"Type", "Distance"}, {"Context", "EnvQueryTestPointContext"}, {"Weight", 0.5}},
                                             {{"Type", "Distance"}, {"Scoring", "Inverse"}, {"Weight", 2}}})->RunInstant(Querier);
    ASSERT_EQ(Mixed.Items.size(), 4u);
    EXPECT_TRUE(Near(Mixed.GetItemAsLocation(0), FVector(-400, 0, 90))) << "the querier distance is equal for all, so the point decides";
    // Items are sorted by falling score.
    EXPECT_GE(Mixed.Items[0].Score, Mixed.Items[1].Score);
}

TEST_F(FEnvQueryTest, ThePathTestDropsPointsOffTheMeshAndOutOfReach)
{
    AddFloor();                                                   // 20 m square, top at Z = 0
    AddBlock(FVector(600, 0, 100), FVector(40, 1000, 100));       // a wall across the floor at X = 600
    AddBlock(FVector(3000, 0, -25), FVector(300, 300, 25));       // an island nobody can walk to
    // On the near side of the wall, which spans the floor's whole width and so leaves no way round
    // to the far side.
    PlaceQuerier(300, 0);
    // The grid is 5 by 5: 2 * 1200 / 600 + 1 = 5 a side, centred on (300, 0). Its points are at Z
    // = 90 while the walkable surface is at 0, so the test has to find the mesh below each one;
    // points that pass keep their own height.
    const std::vector<FVector> Kept = Run({{"Type", "PointsOnGrid"}, {"HalfSize", 1200}, {"Spacing", 600}},
                                          {{{"Type", "PathExists"}}});
    // Grid X: -900, -300, 300, 900, 1500; the far side of the wall (900) and off the floor (1500) drop.
    for (const FVector& P : Kept)
        EXPECT_LT(P.X, 600.0) << P.X << ", " << P.Y;
    EXPECT_TRUE(Holds(Kept, FVector(-300, 0, 90)));
    EXPECT_TRUE(Holds(Kept, FVector(300, 600, 90)));
    EXPECT_FALSE(Holds(Kept, FVector(300, 1200, 90))) << "beyond the floor's edge";
    // Y runs from -1200 to 1200 and the floor ends at 1000, so the outer two rows drop as well,
    // leaving 3 by 3 of the 25.
    EXPECT_EQ(Kept.size(), 9u) << "X -900, -300, 300 by Y -600, 0, 600";
    // Measured from the island (a context), nothing on the floor is reachable.
    GContextPoints = {FVector(3000, 0, 90)};
    EXPECT_TRUE(Run({{"Type", "PointsOnRing"}, {"Radius", 300}, {"Count", 4}}, {{{"Type", "PathExists"}, {"Context", "EnvQueryTestPointContext"}}}).empty());
}

TEST_F(FEnvQueryTest, TheTraceTestDropsPointsBehindAWall)
{
    PlaceQuerier(0, 0);
    // The box covers X 180 to 220, Y -100 to 100 and reaches up to Z = 300. Lines at the pawn's
    // height of 90 hit it on the way to (400, 0) only; the other three points lie along Y or
    // behind the querier. Raised by 300, the line runs at 390 and passes over the top.
    AddBlock(FVector(200, 0, 100), FVector(20, 100, 200));  // between the querier and (400, 0)
    const nlohmann::json Ring = {{"Type", "PointsOnRing"}, {"Radius", 400}, {"Count", 4}};
    const std::vector<FVector> Clear = Run(Ring, {{{"Type", "Trace"}}});
    EXPECT_EQ(Clear.size(), 3u);
    EXPECT_FALSE(Holds(Clear, FVector(400, 0, 90)));
    // Turns the test round: exactly the point dropped above is the one that remains.
    const std::vector<FVector> Hidden = Run(Ring, {{{"Type", "Trace"}, {"Require", "Blocked"}}});
    ASSERT_EQ(Hidden.size(), 1u);
    EXPECT_TRUE(Near(Hidden[0], FVector(400, 0, 90)));
    // Raised above the wall's top (300 cm) on both ends, the line is clear again.
    EXPECT_EQ(Run(Ring, {{{"Type", "Trace"}, {"ItemHeightOffset", 300}, {"ContextHeightOffset", 300}}}).size(), 4u);
}

TEST_F(FEnvQueryTest, AContextThatProvidesNothingGivesAnEmptyResult)
{
    PlaceQuerier(0, 0);
    const nlohmann::json Empty = {{"Context", "EnvQueryTestPointContext"}};
    EXPECT_TRUE(Run({{"Type", "PointsOnRing"}, {"Context", "EnvQueryTestPointContext"}}).empty()) << "nothing to generate around";
    // The ring itself still has its 8 points here, so the empty result comes from the test having
    // nothing to measure against: each type drops the items instead of letting them through.
    for (const char* Type : {"Distance", "PathExists", "Trace"})
    {
        SCOPED_TRACE(Type);
        nlohmann::json Test = Empty;
        Test["Type"] = Type;
        EXPECT_TRUE(Run({{"Type", "PointsOnRing"}}, nlohmann::json::array({Test})).empty());
    }
    // The querier context follows its owner: once the pawn is gone there is nothing.
    UEnvQuery* Query = Make({{"Type", "PointsOnRing"}});
    // The same query object is run three times from here on, so its context must be worked out
    // afresh on each run.
    EXPECT_EQ(Query->RunInstant(Querier).Items.size(), 8u);
    // A controller as the owner stands for its pawn.
    ASSERT_NE(Querier->GetController(), nullptr);
    const FEnvQueryResult ByController = Query->RunInstant(Querier->GetController());
    ASSERT_EQ(ByController.Items.size(), 8u);
    // (500, 0) is the default ring's first point around the pawn at (0, 0), at the pawn's height
    // of 90.
    EXPECT_TRUE(Near(ByController.GetItemAsLocation(0), FVector(500, 0, 90)));
    // Destroy does not null this pointer, so the next run gets a destroyed owner and not a null
    // one.
    Querier->Destroy();
    EXPECT_TRUE(Query->RunInstant(Querier).Items.empty());
}

TEST_F(FEnvQueryTest, BadAssetsLogAnErrorAndGiveNoItems)
{
    PlaceQuerier(0, 0);
    struct FCase
    {
        const char* Name;
        nlohmann::json Generator;
        nlohmann::json Tests;
        // A piece of the expected error, mostly the offending key or value, so that the log tells
        // the asset's author what to look for.
        const char* Message;
    };
    const nlohmann::json Ring = {{"Type", "PointsOnRing"}};
    // The huge grid would have 2 * 100000 / 1 + 1 = 200001 points a side, some 40 billion in all,
    // so it has to be refused before any are made. Zero spacing would divide by zero in the same
    // sum.
    const FCase Cases[] = {
        {"no generator", nullptr, nullptr, "no \"Generator\""},
        {"generator not an object", nlohmann::json::array(), nullptr, "must be an object"},
        {"unknown generator", {{"Type", "PointsOnSpiral"}}, nullptr, "PointsOnSpiral"},
        {"misspelt key", {{"Type", "PointsOnRing"}, {"Radious", 300}}, nullptr, "Radious"},
        {"no such context", {{"Type", "PointsOnRing"}, {"Context", "EnvQueryContext_Nobody"}}, nullptr, "EnvQueryContext_Nobody"},
        {"a class that is no context", {{"Type", "PointsOnRing"}, {"Context", "Actor"}}, nullptr, "'Actor'"},
        {"no points", {{"Type", "PointsOnRing"}, {"Count", 0}}, nullptr, "\"Count\""},
        {"a count as text", {{"Type", "PointsOnRing"}, {"Count", "8"}}, nullptr, "\"Count\""},
        {"a huge grid", {{"Type", "PointsOnGrid"}, {"HalfSize", 100000}, {"Spacing", 1}}, nullptr, "more than"},
        {"zero spacing", {{"Type", "PointsOnGrid"}, {"Spacing", 0}}, nullptr, "\"Spacing\""},
        {"tests not an array", Ring, nlohmann::json::object(), "\"Tests\""},
        {"unknown test", Ring, {{{"Type", "Smell"}}}, "Smell"},
        {"filter without bounds", Ring, {{{"Type", "Distance"}, {"Purpose", "Filter"}}}, "needs \"Min\" or \"Max\""},
        {"bad channel", Ring, {{{"Type", "Trace"}, {"Channel", "ECC_Nothing"}}}, "\"Channel\""},
        {"bad scoring", Ring, {{{"Type", "Distance"}, {"Scoring", "Square"}}}, "Square"},
    };
    for (const FCase& C : Cases)
    {
        SCOPED_TRACE(C.Name);
        // Created anew for each case and before the query runs, so the count below starts from
        // zero.
        FLogCapture Log;
        UEnvQuery* Query = Make(C.Generator, C.Tests);
        // Make stores a JSON null for this case; resetting the pointer gives the state of an asset
        // with no "Generator" entry at all.
        if (C.Generator.is_null())
            Query->Generator.Json.reset();
        EXPECT_TRUE(Query->RunInstant(Querier).Items.empty());
        EXPECT_TRUE(Log.Contains(LogEQS, ELogVerbosity::Error, C.Message));
        EXPECT_TRUE(Log.Contains(LogEQS, ELogVerbosity::Error, "EQS_Test"));
        // Logged once; the second run is just as empty.
        EXPECT_TRUE(Query->RunInstant(Querier).Items.empty());
        // Covers both runs, so the query must remember that it has already reported its error.
        EXPECT_EQ(Log.CountMessage("Environment query"), 1);
    }
}

TEST_F(FEnvQueryTest, QueryAssetsLoadFromContentFiles)
{
    PlaceQuerier(0, 0);
    WriteContentFile("AI/EQS_LoadedRing.json", R"({"Class": "EnvQuery", "Properties": {
        "Generator": {"Type": "PointsOnRing", "Context": "EnvQueryContext_Querier", "Radius": 250, "Count": 6},
        "Tests": [{"Type": "Distance", "Purpose": "FilterAndScore", "Min": 100, "Scoring": "Inverse"}]}})");
    // Content files are addressed under /Game by their path without the extension.
    auto* Query = LoadObject<UEnvQuery>(nullptr, "/Game/AI/EQS_LoadedRing");
    ASSERT_NE(Query, nullptr);
    const FEnvQueryResult Result = Query->RunInstant(Querier);
    // Every ring point is 250 cm from the querier, above the Min of 100, so the filter keeps all
    // six.
    EXPECT_EQ(Result.Items.size(), 6u);
    EXPECT_TRUE(Near(Result.GetItemAsLocation(0), FVector(250, 0, 90))) << "all tie; the first made wins";
}

// ----- the state-tree task -----

TEST_F(FEnvQueryTest, TheStateTreeTaskHandsOnTheBestPointAndFailsOnAnEmptyResult)
{
    // Away from the test point: the best of the ring is on the far side.
    WriteContentFile("AI/EQS_TaskAway.json", R"({"Class": "EnvQuery", "Properties": {
        "Generator": {"Type": "PointsOnRing", "Radius": 300, "Count": 4},
        "Tests": [{"Type": "Distance", "Context": "EnvQueryTestPointContext"}]}})");
    // Builds a tree of two states. Find runs the query at Path for the controller's pawn; success
    // leads to Go, failure ends the tree as failed. Go binds its destination to the query's output
    // through the Id "Query", the same Id that FindNodeData uses below. The move goes without
    // pathfinding because this test adds no floor, so there is no mesh.
    const auto Tree = [](const char* Path) {
        auto* T = NewObject<UStateTree>(nullptr);
        T->Root.Json = std::make_shared<const nlohmann::json>(nlohmann::json{{"Name", "Root"}, {"Children", {
            {{"Name", "Find"}, {"Tasks", {{{"Task", "StateTreeRunEnvQueryTask"}, {"Id", "Query"}, {"Set", {{"QueryTemplate", Path}}}, {"Bind", {{"Querier", "Pawn"}}}}}},
             {"Transitions", {{{"On", "Succeeded"}, {"To", "Go"}}, {{"On", "Failed"}, {"To", "TreeFailed"}}}}},
            {{"Name", "Go"}, {"Tasks", {{{"Task", "StateTreeMoveToTask"}, {"Id", "Move"}, {"Set", {{"bUsePathfinding", false}}},
                                          {"Bind", {{"AIController", "Controller"}, {"Destination", "Query.ResultLocation"}}}}}}}}}});
        return T;
    };
    struct FCase
    {
        const char* Name;
        const char* Path;
        std::vector<FVector> Points;
        bool bFinds;
        FVector Best;
    };
    // From (1000, 0) the ring point at (-300, 0) is the farthest, at 1300 cm. The other two cases
    // reach the failure transition by different ways: a query that yields no items and an asset
    // that cannot be loaded.
    const FCase Cases[] = {
        {"finds the far side", "/Game/AI/EQS_TaskAway", {FVector(1000, 0, 90)}, true, FVector(-300, 0, 90)},
        {"nothing to measure from", "/Game/AI/EQS_TaskAway", {}, false, FVector::ZeroVector},
        {"no such asset", "/Game/AI/EQS_Missing", {FVector(1000, 0, 90)}, false, FVector::ZeroVector},
    };
    for (const FCase& C : Cases)
    {
        SCOPED_TRACE(C.Name);
        // Both globals must be set before the pawn is spawned: its controller takes NextTree in
        // BeginPlay, and the query reads the points when the task runs.
        GContextPoints = C.Points;
        AStateTreeTestController::NextTree = Tree(C.Path);
        auto* Pawn = World()->SpawnActor<AStateTreeTestPawn>(FVector(0, 0, 90));
        auto* Controller = Pawn->GetController<AStateTreeTestController>();
        ASSERT_NE(Controller, nullptr);
        UStateTreeAIComponent* Brain = Controller->StateTreeAI;
        // One frame is enough for the query to finish and its transition to be taken. The move
        // needs far longer for its 300 cm, so Go is still active when checked.
        Tick();
        if (!C.bFinds)
        {
            EXPECT_EQ(Brain->GetRunStatus(), EStateTreeRunStatus::Failed);
            Pawn->Destroy();
            continue;
        }
        EXPECT_EQ(Brain->GetActiveStateNames().back(), FName("Go"));
        // The casts are unchecked, so each Id must belong to a node whose instance data has the
        // type named here.
        const auto* Found = static_cast<FStateTreeRunEnvQueryInstanceData*>(Brain->FindNodeData(FName("Query")));
        const auto* Move = static_cast<FStateTreeMoveToTaskInstanceData*>(Brain->FindNodeData(FName("Move")));
        // Stops before a missing node's null pointer would be read.
        ASSERT_TRUE(Found && Move);
        EXPECT_TRUE(Near(Found->ResultLocation, C.Best));
        EXPECT_TRUE(Near(Move->Destination, C.Best)) << "the move-to is bound to the output";
        // Clears the spot at (0, 0), where the next case spawns its own pawn.
        Pawn->Destroy();
    }
}
