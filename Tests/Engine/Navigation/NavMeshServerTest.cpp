#include "Core/LogCapture.h"
#include "Navigation/NavMeshServer.h"
#include "Navigation/NavShapeTriangulator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
// Boxes by centre and half size (cm); each becomes one geometry item.
std::vector<FVector> BoxTriangles(const FVector& Center, const FVector& Extent)
{
    std::vector<FVector> Tris;
    FNavShapeTriangulator::AppendBox(FTransform::Identity, Center, Extent, Tris);
    return Tris;
}

bool InsideBox2D(const FVector& P, const FVector& Center, const FVector& Extent)
{
    return std::abs(P.X - Center.X) < Extent.X && std::abs(P.Y - Center.Y) < Extent.Y;
}

// A 20 m square floor, 50 cm thick, its top at Z = 0.
class FNavMeshServerTest : public ::testing::Test
{
protected:
    static constexpr uint64 FloorId = 1;
    static constexpr uint64 WallId = 2;
    void SetUp() override { Server.SetGeometry(FloorId, BoxTriangles(FVector(0, 0, -25), FVector(1000, 1000, 25))); }
    FNavMeshServer Server;
};
}  // namespace

TEST_F(FNavMeshServerTest, ProjectsPointsOntoTheFloorTopAndNotFarAway)
{
    Server.Build();
    EXPECT_GT(Server.GetTileCount(), 0);
    FVector OnMesh;
    ASSERT_TRUE(Server.ProjectPoint(FVector(120, -340, 90), OnMesh));
    EXPECT_NEAR(OnMesh.X, 120, 1);
    EXPECT_NEAR(OnMesh.Y, -340, 1);
    EXPECT_NEAR(OnMesh.Z, 0, 15);
    // Beyond the floor's edge (plus the query extent) there is nothing to project onto.
    EXPECT_FALSE(Server.ProjectPoint(FVector(1500, 0, 0), OnMesh));
    // The mesh keeps the agent radius away from the floor's edge.
    ASSERT_TRUE(Server.ProjectPoint(FVector(995, 0, 0), OnMesh));
    EXPECT_LE(OnMesh.X, 1000 - Server.GetSettings().AgentRadius + Server.GetSettings().CellSize);
}

TEST_F(FNavMeshServerTest, PathGoesAroundAWall)
{
    // A wall across the middle, open at both ends (Y from -600 to 600).
    const FVector WallCenter(0, 0, 150), WallExtent(25, 600, 150);
    Server.SetGeometry(WallId, BoxTriangles(WallCenter, WallExtent));
    Server.Build();

    const FVector Start(-500, 0, 0), Goal(500, 0, 0);
    FNavPathResult Path;
    ASSERT_TRUE(Server.FindPath(Start, Goal, Path));
    EXPECT_TRUE(Path.bFound);
    EXPECT_FALSE(Path.bPartial);
    ASSERT_GE(Path.Points.size(), 3u);
    EXPECT_NEAR(Path.Points.back().X, Goal.X, 1);
    EXPECT_NEAR(Path.Points.back().Y, Goal.Y, 1);
    // Around the end of the wall: longer than the straight line, and no segment crosses the wall
    // closer than the agent radius.
    EXPECT_GT(Path.GetLength(), 1600);  // two legs out to Y = 660 and back, and the wall's thickness
    const FVector Grown = WallExtent + FVector(Server.GetSettings().AgentRadius - Server.GetSettings().CellSize);
    for (size_t I = 1; I < Path.Points.size(); ++I)
        for (double T = 0; T <= 1.0; T += 0.05)
        {
            const FVector P = Path.Points[I - 1] + (Path.Points[I] - Path.Points[I - 1]) * T;
            EXPECT_FALSE(InsideBox2D(P, WallCenter, Grown)) << "segment " << I << " passes through the wall at " << P.X << ", " << P.Y;
        }
}

TEST_F(FNavMeshServerTest, NoPathOffALedgeOntoLowerGround)
{
    // Lower ground 3 m below, east of the floor: far more than a step down, so unreachable.
    Server.SetGeometry(WallId, BoxTriangles(FVector(1600, 0, -325), FVector(600, 1000, 25)));
    Server.Build();
    const FVector Goal(1600, 0, -300);
    FVector Below;
    ASSERT_TRUE(Server.ProjectPoint(Goal, Below));  // the lower ground has a mesh of its own
    EXPECT_NEAR(Below.Z, -300, 15);

    FNavPathResult Path;
    ASSERT_TRUE(Server.FindPath(FVector(0, 0, 0), Goal, Path));
    EXPECT_TRUE(Path.bFound);
    EXPECT_TRUE(Path.bPartial);
    // The partial path stops at the upper floor's edge nearest the goal.
    EXPECT_NEAR(Path.Points.back().Z, 0, 15);
    EXPECT_GT(Path.Points.back().X, 850);
    EXPECT_LE(Path.Points.back().X, 1000);

    FNavPathResult Refused;
    EXPECT_FALSE(Server.FindPath(FVector(0, 0, 0), Goal, Refused, /*bAllowPartial=*/false));
    EXPECT_FALSE(Refused.bFound);
    EXPECT_TRUE(Refused.Points.empty());
}

TEST_F(FNavMeshServerTest, StepsAndGentleSlopesAreWalkableSteepOnesAreNot)
{
    // A 40 cm step up onto a platform (within the 45 cm step), and a 100 cm block (above it).
    Server.SetGeometry(10, BoxTriangles(FVector(500, -500, 20), FVector(300, 300, 20)));
    Server.SetGeometry(11, BoxTriangles(FVector(500, 500, 50), FVector(300, 300, 50)));
    Server.Build();
    FNavPathResult Path;
    ASSERT_TRUE(Server.FindPath(FVector(-500, -500, 0), FVector(500, -500, 40), Path));
    EXPECT_FALSE(Path.bPartial);
    ASSERT_TRUE(Server.FindPath(FVector(-500, 500, 0), FVector(500, 500, 100), Path));
    EXPECT_TRUE(Path.bPartial);
}

TEST_F(FNavMeshServerTest, RandomReachablePointsStayOnConnectedGroundInsideTheRadius)
{
    // A second floor across a 4 m gap: not connected to the first.
    Server.SetGeometry(WallId, BoxTriangles(FVector(1900, 0, -25), FVector(500, 1000, 25)));
    Server.Build();
    const FVector Origin(800, 0, 0);
    const float Radius = 1500.f;
    int32 Far = 0;
    for (int32 I = 0; I < 200; ++I)
    {
        FVector P;
        ASSERT_TRUE(Server.GetRandomReachablePoint(Origin, Radius, P));
        EXPECT_LT(P.X, 1000) << "point on the unconnected floor";
        EXPECT_LE(FVector::Dist2D(P, Origin), Radius + 0.01);
        EXPECT_NEAR(P.Z, 0, 15);
        Far += FVector::Dist2D(P, Origin) > 400 ? 1 : 0;
    }
    EXPECT_GT(Far, 50);  // the points spread over the circle, not only next to the origin
    FVector P;
    EXPECT_FALSE(Server.GetRandomReachablePoint(FVector(5000, 5000, 0), Radius, P));
}

TEST_F(FNavMeshServerTest, TheSameSeedGivesTheSamePoints)
{
    Server.Build();
    auto Draw = [this] {
        Server.SetRandomSeed(7);
        std::vector<FVector> Points(5);
        for (FVector& P : Points)
            Server.GetRandomReachablePoint(FVector::ZeroVector, 800.f, P);
        return Points;
    };
    EXPECT_EQ(Draw(), Draw());
}

TEST_F(FNavMeshServerTest, RemovingAWallOpensThePathAndRebuildsOnlyNearbyTiles)
{
    // A wall across the whole floor splits it in two.
    Server.SetGeometry(WallId, BoxTriangles(FVector(0, 0, 150), FVector(25, 1000, 150)));
    const int32 Tiles = Server.Build();
    EXPECT_FALSE(Server.HasDirtyTiles());
    FNavPathResult Path;
    ASSERT_TRUE(Server.FindPath(FVector(-500, 0, 0), FVector(500, 0, 0), Path));
    EXPECT_TRUE(Path.bPartial);

    Server.RemoveGeometry(WallId);
    EXPECT_TRUE(Server.HasDirtyTiles());
    const int32 Rebuilt = Server.RebuildDirtyTiles();
    EXPECT_GT(Rebuilt, 0);
    EXPECT_EQ(Server.RebuildDirtyTiles(), 0);
    ASSERT_TRUE(Server.FindPath(FVector(-500, 0, 0), FVector(500, 0, 0), Path));
    EXPECT_FALSE(Path.bPartial);
    EXPECT_NEAR(Path.GetLength(), 1000, 5);

    // Putting it back closes the way again.
    Server.SetGeometry(WallId, BoxTriangles(FVector(0, 0, 150), FVector(25, 1000, 150)));
    Server.RebuildDirtyTiles();
    ASSERT_TRUE(Server.FindPath(FVector(-500, 0, 0), FVector(500, 0, 0), Path));
    EXPECT_TRUE(Path.bPartial);

    // A small crate well inside one tile rebuilds that tile only; the others stay as they were.
    Server.SetGeometry(3, BoxTriangles(FVector(-500, -500, 50), FVector(50, 50, 50)));
    EXPECT_EQ(Server.RebuildDirtyTiles(), 1);
    EXPECT_EQ(Server.GetTileCount(), Tiles);
}

TEST_F(FNavMeshServerTest, QueriesBeforeABuildOrWithoutGeometryFindNothing)
{
    FNavPathResult Path;
    FVector P;
    EXPECT_FALSE(Server.FindPath(FVector::ZeroVector, FVector(100, 0, 0), Path));
    EXPECT_FALSE(Server.ProjectPoint(FVector::ZeroVector, P));
    Server.RemoveGeometry(FloorId);
    EXPECT_EQ(Server.Build(), 0);
    EXPECT_FALSE(Server.GetRandomReachablePoint(FVector::ZeroVector, 100.f, P));
}

// Every shape comes out closed and wound outward, whatever the transform.
TEST(NavShapeTriangulatorTest, ShapesAreWoundOutward)
{
    const FTransform Transforms[] = {
        FTransform::Identity,
        FTransform(FRotator(30, 45, 10), FVector(100, -50, 20), FVector(1, 2, 0.5)),
        FTransform(FRotator(0, 90, 0), FVector::ZeroVector, FVector(-1, 1, 1)),  // mirrored
    };
    for (const FTransform& T : Transforms)
    {
        std::vector<std::pair<const char*, std::vector<FVector>>> Shapes(6);
        Shapes[0].first = "box";
        FNavShapeTriangulator::AppendBox(T, FVector(10, 0, 0), FVector(50, 30, 20), Shapes[0].second);
        Shapes[1].first = "sphere";
        FNavShapeTriangulator::AppendSphere(T, FVector(0, 0, 5), 40, Shapes[1].second);
        Shapes[2].first = "capsule";
        FNavShapeTriangulator::AppendCapsule(T, FVector::ZeroVector, 30, 90, Shapes[2].second);
        Shapes[3].first = "cylinder";
        FNavShapeTriangulator::AppendCylinder(T, FVector::ZeroVector, 50, 50, Shapes[3].second);
        Shapes[4].first = "cone";
        FNavShapeTriangulator::AppendCone(T, FVector::ZeroVector, 50, 50, Shapes[4].second);
        Shapes[5].first = "hull";
        EXPECT_TRUE(FNavShapeTriangulator::AppendConvexHull(T, {{0, 0, 0}, {100, 0, 0}, {0, 100, 0}, {0, 0, 100}, {0, 100, 100}, {20, 20, 20}}, Shapes[5].second));
        for (const auto& [Name, Tris] : Shapes)
        {
            ASSERT_FALSE(Tris.empty()) << Name;
            ASSERT_EQ(Tris.size() % 3, 0u) << Name;
            FVector Center = FVector::ZeroVector;
            for (const FVector& P : Tris)
                Center += P;
            Center /= double(Tris.size());
            // Outward winding gives a positive enclosed volume (divergence theorem).
            double Volume = 0;
            for (size_t I = 0; I < Tris.size(); I += 3)
                Volume += FVector::DotProduct(Tris[I] - Center, FVector::CrossProduct(Tris[I + 1] - Center, Tris[I + 2] - Center)) / 6.0;
            EXPECT_GT(Volume, 0) << Name;
        }
    }
    std::vector<FVector> Flat;
    EXPECT_FALSE(FNavShapeTriangulator::AppendConvexHull(FTransform::Identity, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, Flat));
    EXPECT_TRUE(Flat.empty());
}

TEST_F(FNavMeshServerTest, BrokenGeometryAndQueriesAreRefusedWithoutHarm)
{
    FLogCapture Capture;
    const double NaN = std::numeric_limits<double>::quiet_NaN();
    std::vector<FVector> Broken = BoxTriangles(FVector(0, 0, 100), FVector(50, 50, 100));
    Broken[0].X = NaN;
    Broken[4].Y = 1e12;
    Server.SetGeometry(WallId, Broken);
    EXPECT_TRUE(Capture.Contains(FName("LogNavMesh"), ELogVerbosity::Warning, "2 triangles with invalid or out-of-range corners were left out"));
    EXPECT_GT(Server.Build(), 0);
    FVector P;
    FNavPathResult Path;
    EXPECT_FALSE(Server.ProjectPoint(FVector(NaN, 0, 0), P));
    EXPECT_FALSE(Server.FindPath(FVector(0, 0, NaN), FVector(100, 0, 0), Path));
    EXPECT_FALSE(Server.FindPath(FVector(0, 0, 0), FVector(1e13, 0, 0), Path));
    EXPECT_FALSE(Server.GetRandomReachablePoint(FVector(NaN, 0, 0), 100.f, P));
    EXPECT_TRUE(Server.FindPath(FVector(-500, 0, 0), FVector(500, 500, 0), Path));
}

// The agent's slope limit (45°) and height (200 cm) decide what is walkable.
TEST(NavMeshAgentTest, SlopesAndHeadroomFollowTheAgentSize)
{
    struct FSlopeCase
    {
        double Degrees;
        bool bWalkable;
    };
    for (const FSlopeCase& Case : {FSlopeCase{0, true}, FSlopeCase{20, true}, FSlopeCase{40, true}, FSlopeCase{50, false}, FSlopeCase{70, false}})
    {
        SCOPED_TRACE(Case.Degrees);
        // A floating ramp, far above anything else.
        FNavMeshServer Server;
        std::vector<FVector> Tris;
        FNavShapeTriangulator::AppendBox(FTransform(FRotator(Case.Degrees, 0, 0), FVector(0, 0, 500)), FVector::ZeroVector, FVector(300, 300, 20), Tris);
        Server.SetGeometry(1, Tris);
        Server.Build();
        FVector OnMesh;
        EXPECT_EQ(Server.ProjectPoint(FVector(0, 0, 540), OnMesh), Case.bWalkable);
    }
    struct FCeilingCase
    {
        double Clearance;  // cm between the floor and a slab hanging over it
        bool bFloorWalkable;
    };
    for (const FCeilingCase& Case : {FCeilingCase{150, false}, FCeilingCase{190, false}, FCeilingCase{220, true}, FCeilingCase{260, true}})
    {
        SCOPED_TRACE(Case.Clearance);
        FNavMeshServer Server;
        std::vector<FVector> Tris;
        FNavShapeTriangulator::AppendBox(FTransform::Identity, FVector(0, 0, -25), FVector(1000, 1000, 25), Tris);
        Server.SetGeometry(1, Tris);
        Tris.clear();
        FNavShapeTriangulator::AppendBox(FTransform::Identity, FVector(0, 0, Case.Clearance + 25), FVector(400, 400, 25), Tris);
        Server.SetGeometry(2, Tris);
        Server.Build();
        FVector OnMesh;
        // Straight under the slab's middle, within a small box: only the floor itself can answer.
        EXPECT_EQ(Server.ProjectPoint(FVector(0, 0, 10), OnMesh, FVector(50, 50, 40)), Case.bFloorWalkable);
    }
}

// A full build (tiles built on several threads) and tile-by-tile rebuilds give the same mesh.
TEST(NavMeshBuildTest, FullAndTileByTileBuildsAgree)
{
    auto Fill = [](FNavMeshServer& Server) {
        std::vector<FVector> Tris;
        FNavShapeTriangulator::AppendBox(FTransform::Identity, FVector(0, 0, -25), FVector(2000, 2000, 25), Tris);
        Server.SetGeometry(1, Tris);
        for (int32 I = 0; I < 12; ++I)
        {
            Tris.clear();
            FNavShapeTriangulator::AppendBox(FTransform(FRotator(0, 15.0 * I, 0), FVector(-1500.0 + 270.0 * I, 300.0 * (I % 3) - 300.0, 100)),
                                             FVector::ZeroVector, FVector(120, 60, 100), Tris);
            Server.SetGeometry(uint64(I + 2), Tris);
        }
    };
    FNavMeshServer Full, Incremental;
    Fill(Full);
    const int32 Tiles = Full.Build();
    EXPECT_GE(Tiles, 8);
    Incremental.Build();  // empty
    Fill(Incremental);
    Incremental.RebuildDirtyTiles();
    EXPECT_EQ(Incremental.GetTileCount(), Tiles);
    for (const auto& [From, To] : {std::pair{FVector(-1900, -1900, 0), FVector(1900, 1900, 0)}, std::pair{FVector(-1800, 0, 0), FVector(1800, 0, 0)}})
    {
        FNavPathResult A, B;
        ASSERT_TRUE(Full.FindPath(From, To, A));
        ASSERT_TRUE(Incremental.FindPath(From, To, B));
        EXPECT_EQ(A.Points, B.Points);
        EXPECT_EQ(A.bPartial, B.bPartial);
    }
}
