// Course prop and decoration builders: counts, positions and colours the layout relies on, and the
// seeded values of clouds, sea rocks and palms.
#include "CourseTestFixture.h"

#include "Framework/Assets/BasicShapes.h"
#include "Framework/Assets/StaticMesh.h"
#include "Core/Math/RandomStream.h"
#include "Object/ObjectLoading.h"

#include <cmath>

namespace
{
size_t CountShape(const std::vector<UStaticMeshComponent*>& Parts, const char* MeshPath)
{
    const UStaticMesh* Mesh = LoadObject<UStaticMesh>(nullptr, FString(MeshPath), false);
    size_t N = 0;
    for (UStaticMeshComponent* P : Parts)
        if (Mesh && P->GetStaticMesh() == Mesh)
            ++N;
    return N;
}
}  // namespace

class CourseBuildersTest : public FCourseFixture
{
};

TEST_F(CourseBuildersTest, TerraceEdgeBushCounts)
{
    struct FCase
    {
        FVector2D Size;
        bool bRound;
        bool bScenery;
        size_t Bushes;
    };
    const FCase Cases[] = {
        {{1200, 1800}, false, true, 7},  // 13.83 rounds to 14, halved
        {{2800, 2000}, false, true, 8},  // 21.83 -> 22 -> 11, capped at 8
        {{300, 300}, false, true, 2},    // 3.17 -> 3 -> 1, at least 2
        {{3000, 3000}, true, true, 0},   // round terraces never get bushes
        {{1200, 1800}, false, false, 0}, // no decoration without scenery
    };
    for (const FCase& C : Cases)
    {
        ACourseProbe* Course = SpawnEmptyCourse(C.bScenery);
        Course->BuildTerrace(FVector(0, 0, 460), C.Size, CoursePalette::Grass, CoursePalette::Earth, C.bRound, -500.f);
        EXPECT_EQ(Parts(*Course).size(), 2 + C.Bushes) << C.Size.X << " x " << C.Size.Y;
    }
}

TEST_F(CourseBuildersTest, TerraceBodyAndBushPlacement)
{
    ACourseProbe* Course = SpawnEmptyCourse();
    Course->BuildTerrace(FVector(1000, 0, 460), FVector2D(1200, 1800), CoursePalette::Grass, CoursePalette::Earth, false, -500.f);
    const auto P = Parts(*Course);
    ASSERT_EQ(P.size(), 9u);
    // Body from the base to 30 below the surface, top slab 44 thick with its top at the surface.
    ExpectVectorNear(P[0]->GetRelativeLocation(), FVector(1000, 0, -500 + 930 / 2.0));
    ExpectVectorNear(P[0]->GetRelativeScale3D(), FVector(12, 18, 9.3));
    ExpectVectorNear(P[1]->GetRelativeLocation(), FVector(1000, 0, 438));
    EXPECT_EQ(P[0]->GetCollisionProfileName(), FName("BlockAll"));
    // Bushes go round +Y, +X, -Y, -X in turn, 14 cm beyond the body's sides.
    ExpectVectorNear(P[2]->GetRelativeLocation(), FVector(1000 - 600 + 1200 * 0.5 / 7, 0.5 * 1828, 410));
    ExpectVectorNear(P[3]->GetRelativeLocation(), FVector(1000 + 0.5 * 1228, -900 + 1800 * 1.5 / 7, 410));
    ExpectVectorNear(P[4]->GetRelativeLocation(), FVector(1000 - 600 + 1200 * 2.5 / 7, -0.5 * 1828, 410));
    ExpectVectorNear(P[5]->GetRelativeLocation(), FVector(1000 - 0.5 * 1228, -900 + 1800 * 3.5 / 7, 410));
    EXPECT_EQ(P[2]->GetCollisionEnabledFlag(), ECollisionEnabled::NoCollision);

    // A surface less than 80 above the base still gets a 50 cm body.
    ACourseProbe* Low = SpawnEmptyCourse();
    Low->BuildTerrace(FVector(0, 0, 20), FVector2D(500, 500), CoursePalette::Stone, CoursePalette::DarkStone, true, 0.f);
    ExpectVectorNear(Parts(*Low)[0]->GetRelativeScale3D(), FVector(5, 5, 0.5));
    ExpectVectorNear(Parts(*Low)[0]->GetRelativeLocation(), FVector(0, 0, 25));
}

TEST_F(CourseBuildersTest, PlankBridgePlanksAndPosts)
{
    ACourseProbe* Course = SpawnEmptyCourse();
    Course->BuildPlankBridge(FVector(8250, 0, 460), FVector(8850, 0, 460), 360.f, nullptr);
    const auto P = Parts(*Course);
    // 11 planks, 3 posts and a rope per side.
    ASSERT_EQ(P.size(), 11u + 2 * (3 + 1));
    for (int32 I = 0; I < 11; ++I)
        EXPECT_NEAR(P[I]->GetRelativeScale3D().X * 100, 600.0 / 11 - 6, 1e-6);
    EXPECT_NEAR(P[0]->GetRelativeScale3D().X * 100, 48.5455, 1e-4);
    EXPECT_EQ(GetCourseColorKey(PartColor(P[0])), GetCourseColorKey(CoursePalette::DarkWood));
    EXPECT_EQ(GetCourseColorKey(PartColor(P[1])), GetCourseColorKey(CoursePalette::Wood));
    EXPECT_NEAR(P[0]->GetRelativeRotation().Yaw, -3.6, 1e-9);
    ExpectVectorNear(P[0]->GetRelativeLocation(), FVector(8250 + 600 * 0.5 / 11, 0, 452));
    // Plank widths vary with (13 i) mod 3.
    EXPECT_NEAR(P[1]->GetRelativeScale3D().Y * 100, 360 + 12, 1e-9);
    EXPECT_NEAR(P[2]->GetRelativeScale3D().Y * 100, 360 + 24, 1e-9);

    // Posts at y -192 (left side first), then the rope, then the other side.
    for (int32 J = 0; J < 3; ++J)
        ExpectVectorNear(P[11 + J]->GetRelativeLocation(), FVector(8250 + 300 * J, -192, 505), 1e-6);
    ExpectVectorNear(P[14]->GetRelativeLocation(), FVector(8550, -192, 548), 1e-6);
    ExpectVectorNear(P[14]->GetRelativeScale3D(), FVector(0.07, 0.07, 6), 1e-9);
    // The rope's local +Z runs along the bridge.
    ExpectVectorNear(P[14]->GetComponentTransform().GetRotation().RotateVector(FVector(0, 0, 1)), FVector(1, 0, 0), 1e-6);
    for (int32 J = 0; J < 3; ++J)
        ExpectVectorNear(P[15 + J]->GetRelativeLocation(), FVector(8250 + 300 * J, 192, 505), 1e-6);
}

TEST_F(CourseBuildersTest, DrawbridgeHangsUnderItsPivot)
{
    ACourseProbe* Course = SpawnCourse(false);
    const FCourseMover* Drawbridge = nullptr;
    for (const FCourseMover& M : Course->Movers)
        if (M.Type == ECourseMoverType::Gate && M.Id == 2)
            Drawbridge = &M;
    ASSERT_NE(Drawbridge, nullptr);
    USceneComponent* Pivot = Drawbridge->Component.Get();
    EXPECT_EQ(Pivot->GetAttachChildren().size(), 33u + 2 * (8 + 1)) << "1820 cm: 33 planks, 8 posts and a rope a side";
    // Closed, the bridge stands upright: its far plank is high above the hinge.
    const USceneComponent* FirstPlank = Pivot->GetAttachChildren()[0];
    EXPECT_GT(FirstPlank->GetComponentLocation().Z, 1600 + 1700);
    EXPECT_NEAR(FirstPlank->GetComponentLocation().X, 33920 - 8, 1e-6);  // the planks sink 8 cm below the deck line
}

TEST_F(CourseBuildersTest, ThornPatchBushesAndSeeds)
{
    ACourseProbe* A = SpawnEmptyCourse();
    A->BuildThornPatch(FVector(0, 0, 100), FVector(1000, 1600, 190), 41);
    const auto PA = Parts(*A);
    // 23 bushes of one sphere and three spikes, then the ground stain.
    ASSERT_EQ(PA.size(), 23u * 4 + 1);
    EXPECT_EQ(CountShape(PA, BasicShapeSpherePath), 23u);
    EXPECT_EQ(CountShape(PA, BasicShapeConePath), 69u);
    ASSERT_EQ(A->ThornPatches.size(), 1u);
    EXPECT_FLOAT_EQ(A->ThornPatches[0].Damage, 9.f);
    for (int32 I = 0; I < 23; ++I)
    {
        const FVector L = PA[4 * I]->GetRelativeLocation();
        EXPECT_GE(L.X, 40.0);
        EXPECT_LE(L.X, 960.0);
        EXPECT_GE(L.Y, 40.0);
        EXPECT_LE(L.Y, 1560.0);
        EXPECT_EQ(GetCourseColorKey(PartColor(PA[4 * I])), GetCourseColorKey(I % 3 == 0 ? CoursePalette::ThornTip : CoursePalette::Thorn));
    }
    ExpectColorNear(PartColor(PA.back()), FLinearColor(0.252f, 0.084f, 0.312f, 0.6f), 1e-6f);

    // The same seed gives the same patch; another seed another one.
    ACourseProbe* B = SpawnEmptyCourse();
    B->BuildThornPatch(FVector(0, 0, 100), FVector(1000, 1600, 190), 41);
    ACourseProbe* C = SpawnEmptyCourse();
    C->BuildThornPatch(FVector(0, 0, 100), FVector(1000, 1600, 190), 42);
    EXPECT_EQ(Snapshot(*A), Snapshot(*B));
    EXPECT_NE(Snapshot(*A), Snapshot(*C));

    // Small patches get at least 6 bushes.
    ACourseProbe* Small = SpawnEmptyCourse();
    Small->BuildThornPatch(FVector(0, 0, 0), FVector(200, 200, 90), 1);
    EXPECT_EQ(Parts(*Small).size(), 6u * 4 + 1);
}

TEST_F(CourseBuildersTest, MushroomSolidityAndBounceRecord)
{
    struct FCase
    {
        float Radius;
        bool bBouncy;
        bool bSolid;
    };
    const FCase Cases[] = {{30, false, false}, {120, false, true}, {40, true, true}};
    for (const FCase& C : Cases)
    {
        ACourseProbe* Course = SpawnEmptyCourse();
        Course->BuildMushroom(FVector(0, 0, 0), C.Radius, 100.f, CoursePalette::Red, C.bBouncy, FVector(1, 2, 3));
        const auto P = Parts(*Course);
        ASSERT_EQ(P.size(), 8u);  // stem, cap, six spots
        const auto Expected = C.bSolid ? ECollisionEnabled::QueryAndPhysics : ECollisionEnabled::NoCollision;
        EXPECT_EQ(P[0]->GetCollisionEnabledFlag(), Expected) << C.Radius;
        EXPECT_EQ(P[1]->GetCollisionEnabledFlag(), Expected) << C.Radius;
        for (size_t I = 2; I < P.size(); ++I)
            EXPECT_EQ(P[I]->GetCollisionEnabledFlag(), ECollisionEnabled::NoCollision);
        EXPECT_EQ(Course->Mushrooms.size(), C.bBouncy ? 1u : 0u);
    }

    // The bounce mushroom of the woods.
    ACourseProbe* Course = SpawnCourse(false);
    ASSERT_EQ(Course->Mushrooms.size(), 1u);
    const FCourseMushroom& M = Course->Mushrooms[0];
    ExpectVectorNear(M.Top, FVector(26150, 0, 1076.5), 1e-4);
    EXPECT_NEAR(M.Radius, 161.5f, 1e-4);
    ExpectVectorNear(M.LaunchVelocity, FVector(450, 0, 1550), 0.0);
    ASSERT_NE(M.Cap.Get(), nullptr);
    ExpectVectorNear(M.Cap->GetRelativeLocation(), FVector(26150, 0, 1000), 0.0);
}

TEST_F(CourseBuildersTest, PineTreeTiersAndSnowCaps)
{
    ACourseProbe* Course = SpawnEmptyCourse();
    Course->BuildPineTree(FVector::ZeroVector, 1000.f, CoursePalette::Pine, false);
    auto P = Parts(*Course);
    ASSERT_EQ(P.size(), 4u);
    ExpectVectorNear(P[0]->GetRelativeLocation(), FVector(0, 0, 140));
    EXPECT_NEAR(P[0]->GetRelativeScale3D().Z, 2.8, 1e-9);  // trunk from 0 to 280
    for (int32 K = 0; K < 3; ++K)
    {
        ExpectVectorNear(P[1 + K]->GetRelativeLocation(), FVector(0, 0, 400 + 200 * K));
        EXPECT_EQ(P[1 + K]->GetCollisionEnabledFlag(), K == 0 ? ECollisionEnabled::QueryAndPhysics : ECollisionEnabled::NoCollision);
    }
    ExpectColorNear(PartColor(P[2]), CoursePalette::Scaled(CoursePalette::Pine, 0.75f));

    ACourseProbe* Snowy = SpawnEmptyCourse();
    Snowy->BuildPineTree(FVector::ZeroVector, 1000.f, CoursePalette::Pine, true);
    EXPECT_EQ(Parts(*Snowy).size(), 7u);
}

TEST_F(CourseBuildersTest, CloudWithSeed100)
{
    ACourseProbe* Course = SpawnEmptyCourse();
    Course->BuildCloud(FVector::ZeroVector, 1.f, 100);
    const auto P = Parts(*Course);
    ASSERT_EQ(P.size(), 6u);
    for (int32 I = 0; I < 6; ++I)
        EXPECT_NEAR(P[I]->GetRelativeLocation().X, -780 + 260 * I, 1e-6);
    ExpectVectorNear(P[0]->GetRelativeLocation(), FVector(-780, 49.0444, 88.3052), 1e-3);
    EXPECT_NEAR(P[0]->GetRelativeScale3D().X * 100, 336.226, 1e-3);
    EXPECT_NEAR(P[0]->GetRelativeScale3D().Y * 100, 0.85 * 336.226, 1e-3);
    EXPECT_FALSE(P[0]->CastShadow);
    ASSERT_EQ(Course->Movers.size(), 1u);
    const FCourseMover& Drift = Course->Movers[0];
    EXPECT_EQ(Drift.Type, ECourseMoverType::Drift);
    EXPECT_NEAR(Drift.MoveOffset.X, 262.577, 1e-3);
    EXPECT_NEAR(Drift.MoveOffset.Z, 60.0, 0.0);
    EXPECT_NEAR(Drift.Period, 23.2972f, 1e-3);
    EXPECT_NEAR(Drift.Phase, 6.2626f, 1e-3);
}

TEST_F(CourseBuildersTest, FirstCloudAndSeaRockOfTheScenery)
{
    ACourseProbe* Course = SpawnCourse(true);
    // The clouds are the first movers of a full build.
    const FCourseMover& First = Course->Movers[0];
    ASSERT_EQ(First.Type, ECourseMoverType::Drift);
    USceneComponent* Pivot = First.Component.Get();
    ExpectVectorNear(Pivot->GetRelativeLocation(), FVector(18600.1, 5760.66, 7297.16), 0.05);
    // Its puffs are 260 cm apart times its scale.
    const auto& Puffs = Pivot->GetAttachChildren();
    ASSERT_GE(Puffs.size(), 2u);
    EXPECT_NEAR((Puffs[1]->GetRelativeLocation().X - Puffs[0]->GetRelativeLocation().X) / 260.0, 1.80587, 1e-4);

    // The first sea rock, DarkStone, with its highlight and foam ring.
    const UStaticMeshComponent* Rock = nullptr;
    for (UStaticMeshComponent* P : Parts(*Course))
        if (std::abs(P->GetRelativeLocation().X - 61944.7) < 0.1 && std::abs(P->GetRelativeLocation().Y - 2824.85) < 0.1)
        {
            Rock = P;
            break;
        }
    ASSERT_NE(Rock, nullptr);
    EXPECT_NEAR(Rock->GetRelativeScale3D().X * 100, 567.217, 1e-2);
    EXPECT_NEAR(Rock->GetRelativeLocation().Z, -260 + 56.7217, 1e-2);
    EXPECT_EQ(GetCourseColorKey(PartColor(Rock)), GetCourseColorKey(CoursePalette::DarkStone));
}

TEST_F(CourseBuildersTest, PalmLeansTowardItsYaw)
{
    ACourseProbe* Course = SpawnEmptyCourse();
    Course->BuildPalm(FVector(100, 200, 0), 600.f, 40.f);
    const auto P = Parts(*Course);
    ASSERT_EQ(P.size(), 5u + 6 + 3);
    // The last trunk segment ends at the top, (114.9, 96.4, 600) from the base.
    const FVector Top = FVector(100, 200, 0) + FVector(114.9, 96.4, 600);
    const UStaticMeshComponent* Last = P[4];
    const double HalfLength = Last->GetRelativeScale3D().Z * 50 - 3;
    const FVector End = Last->GetRelativeLocation() + Last->GetComponentTransform().GetRotation().RotateVector(FVector(0, 0, HalfLength));
    ExpectVectorNear(End, Top, 0.1);
    // Only the two lowest segments are solid.
    for (int32 J = 0; J < 5; ++J)
        EXPECT_EQ(P[J]->GetCollisionEnabledFlag(), J < 2 ? ECollisionEnabled::QueryAndPhysics : ECollisionEnabled::NoCollision);
}

TEST_F(CourseBuildersTest, ScatterSkipsItemsInGroundAreasAndKeepsTheStream)
{
    const FCourseScatterArea Beach{FVector(-150, 0, 0), FVector2D(2500, 2500), 36, 0, 11, 350.f};
    // With no ground area every item places a prop: a pebble or a shell (one sphere) or a tuft
    // (three cones), all within the middle 90 % of the area.
    ACourseProbe* Open = SpawnEmptyCourse();
    Open->BuildScatter(Beach);
    const auto OpenParts = Parts(*Open);
    const size_t Spheres = CountShape(OpenParts, BasicShapeSpherePath);
    const size_t Cones = CountShape(OpenParts, BasicShapeConePath);
    EXPECT_EQ(Spheres + Cones, OpenParts.size());
    EXPECT_EQ(Cones % 3, 0u);
    EXPECT_EQ(Spheres + Cones / 3, 36u);
    for (UStaticMeshComponent* P : OpenParts)
    {
        EXPECT_LE(std::abs(P->GetRelativeLocation().X + 150), 0.45 * 2500 + 30);
        EXPECT_LE(std::abs(P->GetRelativeLocation().Y), 0.45 * 2500 + 30);
    }

    // A ground area over the whole beach skips every item: nothing at all.
    ACourseProbe* Covered = SpawnEmptyCourse();
    Covered->AddArea(FVector(-150, 0, 0), 5000.f);
    Covered->BuildScatter(Beach);
    EXPECT_TRUE(Covered->GetGenerated().empty());

    // A ground area far above (500 or more) does not count.
    ACourseProbe* Above = SpawnEmptyCourse();
    Above->AddArea(FVector(-150, 0, 500), 5000.f);
    Above->BuildScatter(Beach);
    EXPECT_EQ(Snapshot(*Above).substr(0, Snapshot(*Above).find("area")), Snapshot(*Open));

    // A meadow item of kind 7 to 9 on the path places nothing: an area whose lane covers it all
    // places fewer parts than one without a lane, from the same draws.
    const FCourseScatterArea Meadow{FVector(0, 0, 0), FVector2D(2000, 2000), 40, 1, 5, 0.f};
    FCourseScatterArea MeadowLane = Meadow;
    MeadowLane.PathHalfWidth = 5000.f;
    ACourseProbe* Off = SpawnEmptyCourse();
    Off->BuildScatter(Meadow);
    ACourseProbe* On = SpawnEmptyCourse();
    On->BuildScatter(MeadowLane);
    EXPECT_LT(On->GetGenerated().size(), Off->GetGenerated().size());
}

TEST_F(CourseBuildersTest, ASkippedScatterItemUsesOnlyItsThreeDraws)
{
    // Two beach items from seed 11. The first item's point and the second item's point if the
    // first used exactly three draws (x, y, kind) come straight from the stream.
    const FCourseScatterArea Area{FVector(0, 0, 0), FVector2D(2500, 2500), 2, 0, 11, 0.f};
    FRandomStream Stream(Area.Seed);
    auto Point = [&] {
        const double X = static_cast<float>(Area.Extent.X * (0.9 * Stream.FRand() - 0.45));
        const double Y = static_cast<float>(Area.Extent.Y * (0.9 * Stream.FRand() - 0.45));
        Stream.FRand();  // kind
        return FVector(X, Y, 0);
    };
    const FVector First = Point();
    const FVector SecondAfterSkip = Point();
    ASSERT_GT(FVector::Dist(First, SecondAfterSkip), 300.0) << "pick a seed whose two points lie apart";

    // A tiny ground area on the first point blocks it (and only it).
    ACourseProbe* Course = SpawnEmptyCourse();
    Course->AddArea(First, 1.f);
    Course->BuildScatter(Area);
    const auto P = Parts(*Course);
    ASSERT_FALSE(P.empty());
    for (UStaticMeshComponent* Part : P)
    {
        const FVector L = Part->GetRelativeLocation();
        EXPECT_LT(std::hypot(L.X - SecondAfterSkip.X, L.Y - SecondAfterSkip.Y), 15.0) << "the second prop stands where the next draws put it";
    }
}

