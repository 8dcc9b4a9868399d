#include "AITestWorld.h"
#include "Object/WeakObjectPtr.h"

#include "Framework/Assets/BasicShapes.h"
#include "Framework/Assets/StaticMesh.h"
#include "Framework/StaticMeshActor.h"
#include "Framework/StaticMeshComponent.h"
#include "Object/ObjectLoading.h"

// A trigger volume: it overlaps pawns and blocks nothing.
class ANavTestTrigger : public ANavTestBlock
{
    GF_CLASS(ANavTestTrigger, ANavTestBlock)
public:
    ANavTestTrigger() { Box->SetCollisionProfileName(FName("OverlapAllDynamic"), false); }
};

GF_IMPLEMENT_CLASS(ANavTestTrigger, "/Script/Tests")

using NavigationSystemTest = FAITestWorld;

TEST_F(NavigationSystemTest, OneSystemPerWorldBuiltFromTheWorldsBlockingGeometryOnFirstQuery)
{
    ANavTestBlock* Floor = AddFloor();
    UNavigationSystemV1* Sys = NavSys();
    ASSERT_NE(Sys, nullptr);
    EXPECT_EQ(Sys, UNavigationSystemV1::GetNavigationSystem(World()));
    EXPECT_EQ(Sys, UNavigationSystemV1::GetCurrent<UNavigationSystemV1>(Floor));
    EXPECT_FALSE(Sys->GetNavMesh().IsBuilt());  // nothing is built until it is needed
    FVector OnMesh;
    ASSERT_TRUE(Sys->ProjectPointToNavigation(FVector(100, 200, 120), OnMesh));
    EXPECT_NEAR(OnMesh.Z, 0, 15);
    EXPECT_EQ(Sys->GetNavigationPrimitiveCount(), 1);
    EXPECT_EQ(UNavigationSystemV1::GetCurrent(nullptr), nullptr);
}

TEST_F(NavigationSystemTest, TheMeshIsBuiltAtTheEndOfTheFirstFrameWithoutAnyQuery)
{
    AddFloor();
    UNavigationSystemV1* Sys = NavSys();
    Tick();
    EXPECT_TRUE(Sys->GetNavMesh().IsBuilt());
    EXPECT_GT(Sys->GetNavMesh().GetTileCount(), 0);
}

TEST_F(NavigationSystemTest, PawnsTriggersAndNonNavigationPrimitivesDoNotShapeTheMesh)
{
    AddFloor();
    AddPawn(0, 0);
    World()->SpawnActor<ANavTestTrigger>(FVector(300, 0, 100))->Box->SetBoxExtent(FVector(100, 100, 100));
    ANavTestBlock* Ignored = AddBlock(FVector(-300, 0, 100), FVector(100, 100, 100));
    Ignored->Box->SetCanEverAffectNavigation(false);
    ANavTestBlock* NoCollision = AddBlock(FVector(0, 300, 100), FVector(100, 100, 100));
    NoCollision->SetActorEnableCollision(false);
    // Blocks queries only, as a projectile or a hit box does.
    ANavTestBlock* QueryOnly = AddBlock(FVector(0, -300, 100), FVector(100, 100, 100));
    QueryOnly->Box->SetCollisionEnabled(ECollisionEnabled::QueryOnly);
    UNavigationSystemV1* Sys = NavSys();
    Sys->EnsureBuilt();
    EXPECT_EQ(Sys->GetNavigationPrimitiveCount(), 1);  // the floor alone
    // Straight across every one of them: nothing is in the way.
    for (const FVector& Through : {FVector(300, 0, 0), FVector(-300, 0, 0), FVector(0, 300, 0), FVector(0, -300, 0), FVector(0, 0, 0)})
    {
        FNavPathResult Path;
        ASSERT_TRUE(Sys->FindPathSync(Through - FVector(500, 0, 0), Through + FVector(500, 0, 0), Path));
        EXPECT_EQ(Path.Points.size(), 2u) << Through.X << ", " << Through.Y;
    }
}

TEST_F(NavigationSystemTest, StaticMeshSimpleCollisionShapesTheMesh)
{
    AddFloor();
    // The basic cube, scaled into a wall across the floor.
    auto* Wall = World()->SpawnActor<AStaticMeshActor>(FVector(0, 0, 150));
    Wall->GetStaticMeshComponent()->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, BasicShapeCubePath));
    Wall->SetActorScale3D(FVector(0.5, 20, 3));
    FNavPathResult Path;
    ASSERT_TRUE(NavSys()->FindPathSync(FVector(-500, 0, 0), FVector(500, 0, 0), Path));
    EXPECT_TRUE(Path.bPartial);
    EXPECT_LT(Path.Points.back().X, 0);
}

TEST_F(NavigationSystemTest, ARemovedWallOpensThePathAfterTheRebuildInterval)
{
    AddFloor();
    ANavTestBlock* Wall = AddBlock(FVector(0, 0, 150), FVector(25, 1000, 150));
    UNavigationSystemV1* Sys = NavSys();
    FNavPathResult Path;
    ASSERT_TRUE(Sys->FindPathSync(FVector(-500, 0, 0), FVector(500, 0, 0), Path));
    EXPECT_TRUE(Path.bPartial);

    Wall->Destroy();
    Tick(1);  // the wall is gone from the gathered geometry at once ...
    const uint64 Builds = Sys->GetTileBuildCount();
    Tick(int32(Sys->RebuildInterval * 60.f) + 2);  // ... and the tiles under it rebuilt within the interval
    EXPECT_GT(Sys->GetTileBuildCount(), Builds);
    ASSERT_TRUE(Sys->FindPathSync(FVector(-500, 0, 0), FVector(500, 0, 0), Path));
    EXPECT_FALSE(Path.bPartial);
    EXPECT_EQ(Sys->GetNavigationPrimitiveCount(), 1);
}

TEST_F(NavigationSystemTest, GeometryThatAppearsOrMovesIsRebuiltAndUnchangedGeometryCostsNothing)
{
    ANavTestBlock* Floor = AddFloor();
    UNavigationSystemV1* Sys = NavSys();
    Sys->EnsureBuilt();
    Tick(3);
    const uint64 Updates = Sys->GetGeometryUpdateCount();
    const uint64 Builds = Sys->GetTileBuildCount();
    // Nothing changes; a transform set to the value it has changes nothing either.
    Floor->SetActorLocation(Floor->GetActorLocation());
    Tick(30);
    EXPECT_EQ(Sys->GetGeometryUpdateCount(), Updates);
    EXPECT_EQ(Sys->GetTileBuildCount(), Builds);

    // A gate appears across the floor: once it has stood for the rest time, the way closes.
    ANavTestBlock* Gate = AddBlock(FVector(0, 0, 150), FVector(25, 1000, 150));
    Tick(int32((Sys->MovingGeometryRestTime + Sys->RebuildInterval) * 60.f) + 4);
    FNavPathResult Path;
    ASSERT_TRUE(Sys->FindPathSync(FVector(-500, 0, 0), FVector(500, 0, 0), Path));
    EXPECT_TRUE(Path.bPartial);
    EXPECT_EQ(Sys->GetGeometryUpdateCount(), Updates + 1);
    // It drops into the ground: it leaves the mesh at once, so the way opens ...
    Gate->SetActorLocation(FVector(0, 0, -400));
    Tick(20);
    ASSERT_TRUE(Sys->FindPathSync(FVector(-500, 0, 0), FVector(500, 0, 0), Path));
    EXPECT_FALSE(Path.bPartial);
    EXPECT_EQ(Sys->GetNavigationPrimitiveCount(), 1);
    // ... and once it has rested it is back, where it now is.
    Tick(int32(Sys->MovingGeometryRestTime * 60.f) + 2);
    EXPECT_EQ(Sys->GetNavigationPrimitiveCount(), 2);
    EXPECT_EQ(Sys->GetGeometryUpdateCount(), Updates + 2);
    ASSERT_TRUE(Sys->FindPathSync(FVector(-500, 0, 0), FVector(500, 0, 0), Path));
    EXPECT_FALSE(Path.bPartial);
}

TEST_F(NavigationSystemTest, GeometryThatKeepsMovingStaysOutOfTheMeshUntilItRests)
{
    AddFloor();
    // A wall across the floor that starts sliding back and forth along Y.
    ANavTestBlock* Slider = AddBlock(FVector(0, 0, 150), FVector(25, 1000, 150));
    UNavigationSystemV1* Sys = NavSys();
    Sys->EnsureBuilt();
    FNavPathResult Path;
    ASSERT_TRUE(Sys->FindPathSync(FVector(-500, 0, 0), FVector(500, 0, 0), Path));
    EXPECT_TRUE(Path.bPartial);
    Tick(2);
    const uint64 Builds = Sys->GetTileBuildCount();
    uint64 BuildsAfterLeaving = 0;
    for (int32 Frame = 0; Frame < 120; ++Frame)
    {
        Slider->SetActorLocation(FVector(0, (Frame % 2) ? 20 : -20, 150));
        Tick();
        if (Frame == 20)
            BuildsAfterLeaving = Sys->GetTileBuildCount();
    }
    EXPECT_GT(BuildsAfterLeaving, Builds);                    // leaving the mesh rebuilt its tiles once ...
    EXPECT_EQ(Sys->GetTileBuildCount(), BuildsAfterLeaving);  // ... and moving on costs nothing more
    ASSERT_TRUE(Sys->FindPathSync(FVector(-500, 0, 0), FVector(500, 0, 0), Path));
    EXPECT_FALSE(Path.bPartial);

    // It stops: after the rest time it blocks again.
    Tick(int32((Sys->MovingGeometryRestTime + Sys->RebuildInterval) * 60.f) + 4);
    ASSERT_TRUE(Sys->FindPathSync(FVector(-500, 0, 0), FVector(500, 0, 0), Path));
    EXPECT_TRUE(Path.bPartial);
}

TEST_F(NavigationSystemTest, RandomReachablePointsProjectTheOriginAndStayOnConnectedGround)
{
    AddFloor();
    // An island 4 m beyond the floor's east edge.
    AddBlock(FVector(1900, 0, -25), FVector(500, 1000, 25));
    FVector Point;
    // The origin floats 1.5 m above the floor: it is projected down first.
    const FVector Origin(800, 0, 150);
    for (int32 I = 0; I < 100; ++I)
    {
        ASSERT_TRUE(UNavigationSystemV1::K2_GetRandomReachablePointInRadius(World(), Origin, Point, 1500.f));
        EXPECT_LT(Point.X, 1000);
        EXPECT_NEAR(Point.Z, 0, 15);
        EXPECT_LE(FVector::Dist2D(Point, Origin), 1500.0 + 0.01);
    }
    // Far from any mesh: false, and the location is the origin.
    EXPECT_FALSE(UNavigationSystemV1::K2_GetRandomReachablePointInRadius(World(), FVector(8000, 0, 0), Point, 500.f));
    EXPECT_EQ(Point, FVector(8000, 0, 0));
}

TEST_F(NavigationSystemTest, EveryWayOfChangingAWallIsSeenByTheNextFrame)
{
    // The system only looks at primitives that tell it they changed: each of these must.
    struct FCase
    {
        const char* Name;
        void (*Change)(ANavTestBlock*);
        int32 PrimitivesAfter;
    };
    const FCase Cases[] = {
        {"collision query only", [](ANavTestBlock* W) { W->Box->SetCollisionEnabled(ECollisionEnabled::QueryOnly); }, 1},
        {"actor collision off", [](ANavTestBlock* W) { W->SetActorEnableCollision(false); }, 1},
        {"no longer affects navigation", [](ANavTestBlock* W) { W->Box->SetCanEverAffectNavigation(false); }, 1},
        {"simulates physics", [](ANavTestBlock* W) { W->Box->SetSimulatePhysics(true); }, 1},
        {"overlaps pawns", [](ANavTestBlock* W) { W->Box->SetCollisionResponseToChannel(ECC_Pawn, ECR_Overlap); }, 1},
        {"moved", [](ANavTestBlock* W) { W->SetActorLocation(FVector(0, 400, 150)); }, 1},
        {"destroyed", [](ANavTestBlock* W) { W->Destroy(); }, 1},
        {"collision back on", [](ANavTestBlock* W) {
             W->SetActorEnableCollision(false);
             W->SetActorEnableCollision(true);
         }, 2},
    };
    AddFloor();
    UNavigationSystemV1* Sys = NavSys();
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        ANavTestBlock* Wall = AddBlock(FVector(0, 0, 150), FVector(25, 1000, 150));
        const TWeakObjectPtr<ANavTestBlock> WeakWall(Wall);  // one case destroys it
        Sys->EnsureBuilt();
        Tick(int32(Sys->MovingGeometryRestTime * 60.f) + 2);
        ASSERT_EQ(Sys->GetNavigationPrimitiveCount(), 2);
        Case.Change(Wall);
        Tick(1);
        EXPECT_EQ(Sys->GetNavigationPrimitiveCount(), Case.PrimitivesAfter);
        if (WeakWall.IsValid())
            WeakWall->Destroy();
        Tick(1);
    }

    // The other way round: a block that blocks queries only starts shaping the mesh once it is solid.
    ANavTestBlock* Gate = AddBlock(FVector(0, 0, 150), FVector(25, 1000, 150));
    Gate->Box->SetCollisionEnabled(ECollisionEnabled::QueryOnly);
    Tick(int32(Sys->MovingGeometryRestTime * 60.f) + 2);
    ASSERT_EQ(Sys->GetNavigationPrimitiveCount(), 1);
    Gate->Box->SetCollisionEnabled(ECollisionEnabled::QueryAndPhysics);
    Tick(1);
    EXPECT_EQ(Sys->GetNavigationPrimitiveCount(), 2);
}
