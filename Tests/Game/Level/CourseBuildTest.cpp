// The course build as a whole: lifecycle (editor and game worlds), determinism, counts with and
// without scenery, the gameplay switch, a moved and turned course, and the play level's course.
#include "CourseTestFixture.h"

#include "Framework/Character.h"
#include "Framework/GameplayStatics.h"
#include "Framework/PlayerStart.h"

#include <cmath>

GF_IMPLEMENT_CLASS(ACourseProbe, "/Script/GameTest")

namespace
{
// Record counts of a full build; scenery only adds cloud movers and decoration ground areas.
struct FRecordCounts
{
    size_t Movers, ThornPatches, Mushrooms, FireVents, EnemySpawns, Campfires, Breakables, RuneSwitches, GroundAreas, FireSoundSpots;
};

FRecordCounts CountRecords(const AGlimmerfenCourse& C)
{
    return {C.Movers.size(),      C.ThornPatches.size(), C.Mushrooms.size(),    C.FireVents.size(),   C.EnemySpawns.size(),
            C.Campfires.size(),   C.Breakables.size(),   C.RuneSwitches.size(), C.GroundAreas.size(), C.FireSoundSpots.size()};
}

void ExpectCounts(const FRecordCounts& Got, const FRecordCounts& Want)
{
    EXPECT_EQ(Got.Movers, Want.Movers);
    EXPECT_EQ(Got.ThornPatches, Want.ThornPatches);
    EXPECT_EQ(Got.Mushrooms, Want.Mushrooms);
    EXPECT_EQ(Got.FireVents, Want.FireVents);
    EXPECT_EQ(Got.EnemySpawns, Want.EnemySpawns);
    EXPECT_EQ(Got.Campfires, Want.Campfires);
    EXPECT_EQ(Got.Breakables, Want.Breakables);
    EXPECT_EQ(Got.RuneSwitches, Want.RuneSwitches);
    EXPECT_EQ(Got.GroundAreas, Want.GroundAreas);
    EXPECT_EQ(Got.FireSoundSpots, Want.FireSoundSpots);
}

// 31 movers of the zones (portcullis; rafts, log, drawbridge, lifts; floes, hammers, camp braziers;
// arena braziers, lid, beam, ring) plus 36 drifting clouds with scenery.
constexpr FRecordCounts CountsWithScenery{67, 3, 1, 3, 17, 5, 2, 2, 91, 10};
constexpr FRecordCounts CountsWithoutScenery{31, 3, 1, 3, 17, 5, 2, 2, 81, 10};

// Components of a full build (parts, pivots, texts, lights) with and without scenery.
constexpr size_t ComponentsWithScenery = 1851;
constexpr size_t ComponentsWithoutScenery = 820;
}  // namespace

class CourseBuildTest : public FCourseFixture
{
};

namespace
{
uint64 Fnv1a(const std::string& Text)
{
    uint64 H = 1469598103934665603ull;
    for (unsigned char C : Text)
        H = (H ^ C) * 1099511628211ull;
    return H;
}
}  // namespace

// The whole layout, bit for bit: every component's class, parent, transform, colour, collision and
// text and every record. Any change of a position, a size, a colour or a seeded draw moves the
// hash; update it only when the layout is meant to change.
TEST_F(CourseBuildTest, FullBuildMatchesItsPinnedHash)
{
    ACourseProbe* Course = SpawnCourse(true);
    const uint64 Hash = Fnv1a(Snapshot(*Course));
    EXPECT_EQ(Hash, 0x507647367ee6ab4ull) << std::hex << Hash;
}

TEST_F(CourseBuildTest, TwoBuildsInARowAreIdenticalAndMakeNoNewMaterials)
{
    ACourseProbe* Course = SpawnCourse();
    ASSERT_NE(Course, nullptr);
    const std::string First = Snapshot(*Course);
    const size_t Materials = Course->GetColorMaterialCount();
    const std::vector<USceneComponent*> FirstComponents = Course->GetGenerated();
    std::vector<TWeakObjectPtr<USceneComponent>> Old(FirstComponents.begin(), FirstComponents.end());

    Course->Rebuild();
    EXPECT_EQ(Snapshot(*Course), First);
    EXPECT_EQ(Course->GetColorMaterialCount(), Materials);
    // The first build's components are gone, not reused.
    for (const auto& Weak : Old)
        EXPECT_FALSE(Weak.IsValid());

    // A second course in the same world builds the same course too.
    ACourseProbe* Other = SpawnCourse();
    EXPECT_EQ(Snapshot(*Other), First);
}

TEST_F(CourseBuildTest, RecordAndComponentCountsWithSceneryOnAndOff)
{
    ACourseProbe* Full = SpawnCourse(true);
    ACourseProbe* Bare = SpawnCourse(false);
    ExpectCounts(CountRecords(*Full), CountsWithScenery);
    ExpectCounts(CountRecords(*Bare), CountsWithoutScenery);
    EXPECT_TRUE(Full->ScatterAreas.empty());
    EXPECT_TRUE(Bare->ScatterAreas.empty());

    EXPECT_EQ(Full->GetGenerated().size(), ComponentsWithScenery);
    EXPECT_EQ(Bare->GetGenerated().size(), ComponentsWithoutScenery);
    // Signs, lights and pivots do not depend on scenery: 19 signs with two texts each, 4 lit arena
    // braziers and 3 vent lights.
    EXPECT_EQ(CountOf<UTextRenderComponent>(*Full), 38u);
    EXPECT_EQ(CountOf<UTextRenderComponent>(*Bare), 38u);
    EXPECT_EQ(CountOf<UPointLightComponent>(*Full), 7u);
    EXPECT_EQ(CountOf<UPointLightComponent>(*Bare), 7u);
}

TEST_F(CourseBuildTest, WithoutSceneryOnlyTheDecorationIsMissing)
{
    ACourseProbe* Bare = SpawnCourse(false);
    size_t SeaParts = 0, CloudParts = 0, Foam = 0;
    for (UStaticMeshComponent* Part : Parts(*Bare))
    {
        const uint32 Key = GetCourseColorKey(PartColor(Part));
        SeaParts += Key == GetCourseColorKey(CoursePalette::Sea);
        CloudParts += Key == GetCourseColorKey(CoursePalette::Cloud);
        Foam += Key == GetCourseColorKey(CoursePalette::Foam);
    }
    EXPECT_EQ(SeaParts, 0u);
    EXPECT_EQ(CloudParts, 0u);
    EXPECT_EQ(Foam, 1u) << "only the surf ring of the start island";
    for (const FCourseMover& M : Bare->Movers)
        EXPECT_NE(M.Type, ECourseMoverType::Drift);

    // Every platform, hazard and record is the same as with scenery: the records of the zones match
    // those of a full build except for the decoration's ground areas and the clouds.
    ACourseProbe* Full = SpawnCourse(true);
    for (size_t I = 0; I < Bare->Movers.size(); ++I)
    {
        const FCourseMover& A = Bare->Movers[I];
        const FCourseMover& B = Full->Movers[I + 36];  // the clouds come first in a full build
        EXPECT_EQ(A.Type, B.Type);
        ExpectVectorNear(A.BaseLocation, B.BaseLocation);
        EXPECT_EQ(A.Id, B.Id);
    }
}

TEST_F(CourseBuildTest, GameplaySwitchOffStillBuildsEveryRecord)
{
    ACourseProbe* On = SpawnCourse(true, FTransform::Identity, true);
    ACourseProbe* Off = SpawnCourse(true, FTransform::Identity, false);
    EXPECT_EQ(Snapshot(*Off), Snapshot(*On));
    EXPECT_TRUE(Off->bBegunPlay);
}

TEST_F(CourseBuildTest, MovedAndTurnedCourseCarriesEveryPartAndKeepsRecordsLocal)
{
    ACourseProbe* Home = SpawnCourse(false);
    const FTransform Placement(FRotator(0, 90, 0), FVector(1000, 2000, 300), FVector::OneVector);
    ACourseProbe* Moved = SpawnCourse(false, Placement);
    EXPECT_EQ(Snapshot(*Moved), Snapshot(*Home)) << "relative transforms and records do not depend on the placement";

    const auto& A = Home->GetGenerated();
    const auto& B = Moved->GetGenerated();
    ASSERT_EQ(A.size(), B.size());
    for (size_t I = 0; I < A.size(); I += 37)
        ExpectVectorNear(B[I]->GetComponentLocation(), Placement.TransformPosition(A[I]->GetComponentLocation()), 0.05);

    // Course-local (1000, 0, 0) lies 1000 along the course's turned +X, i.e. world +Y.
    ExpectVectorNear(Moved->LocalToWorld(FVector(1000, 0, 0)), FVector(1000, 3000, 300), 1e-6);
    ExpectVectorNear(Moved->EnemySpawns[0].Location, Home->EnemySpawns[0].Location, 0.0);

    // Turning the actor afterwards carries the parts along without a rebuild.
    Home->SetActorLocation(FVector(0, 0, 500));
    ExpectVectorNear(A[0]->GetComponentLocation(), A[0]->GetRelativeLocation() + FVector(0, 0, 500), 1e-6);
}

TEST_F(CourseBuildTest, EditorWorldBuildsAtConstructionGameWorldOnlyAtBeginPlay)
{
    auto* Editor = NewObject<UWorld>(Engine, FName("CourseEditorWorld"));
    Editor->SetIsEditorWorld(true);
    auto* Edited = Editor->SpawnActor<AGlimmerfenCourse>(FVector::ZeroVector, FRotator::ZeroRotator);
    ASSERT_NE(Edited, nullptr);
    EXPECT_EQ(Edited->GetGenerated().size(), ComponentsWithScenery);
    EXPECT_FALSE(Edited->bBegunPlay);
    // Every construction pass in the editor rebuilds the same course.
    const std::string First = Snapshot(*Edited);
    Edited->OnConstruction(Edited->GetActorTransform());
    EXPECT_EQ(Snapshot(*Edited), First);
    Editor->TearDown(EEndPlayReason::Quit);

    auto* Game = NewObject<UWorld>(Engine, FName("CourseGameWorld"));
    auto* Played = Game->SpawnActor<AGlimmerfenCourse>(FVector::ZeroVector, FRotator::ZeroRotator);
    ASSERT_NE(Played, nullptr);
    EXPECT_TRUE(Played->GetGenerated().empty()) << "nothing is built before BeginPlay in a game world";
    EXPECT_FALSE(Played->bBegunPlay);
    Game->BeginPlay();
    EXPECT_EQ(Played->GetGenerated().size(), ComponentsWithScenery);
    EXPECT_TRUE(Played->bBegunPlay);
    EXPECT_EQ(Snapshot(*Played), First);
    Game->TearDown(EEndPlayReason::Quit);
}

TEST_F(CourseBuildTest, ConstructionWithoutAWorldDoesNothing)
{
    auto* Loose = NewObject<AGlimmerfenCourse>(nullptr);
    Loose->OnConstruction(FTransform::Identity);
    EXPECT_TRUE(Loose->GetGenerated().empty());
    Loose->ConditionalDestroy();
}

TEST_F(CourseBuildTest, ClearRemovesComponentsAndRecordsButKeepsMaterials)
{
    ACourseProbe* Course = SpawnCourse();
    const size_t Baseline = 1;  // CourseRoot
    const size_t Materials = Course->GetColorMaterialCount();
    EXPECT_GT(Materials, 30u);
    Course->Clear();
    EXPECT_TRUE(Course->GetGenerated().empty());
    EXPECT_EQ(Course->GetComponents().size(), Baseline);
    ExpectCounts(CountRecords(*Course), {0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(Course->GetColorMaterialCount(), Materials);
    EXPECT_TRUE(Course->GetCourseRoot()->GetAttachChildren().empty());
    // The frame ends and the destroyed components are freed without trouble.
    Tick(2);
}

TEST_F(CourseBuildTest, AComponentDestroyedElsewhereIsSkippedByTheNextBuild)
{
    ACourseProbe* Course = SpawnCourse(false);
    const std::string First = Snapshot(*Course);
    USceneComponent* Victim = Course->GetGenerated()[10];
    Victim->DestroyComponent();
    Tick(2);  // the destroyed component's memory is gone now
    EXPECT_EQ(Course->GetGenerated()[10], nullptr);
    Course->Rebuild();
    EXPECT_EQ(Snapshot(*Course), First);
}

TEST_F(CourseBuildTest, GeneratedComponentsAreTransientAndHangUnderTheRoot)
{
    ACourseProbe* Course = SpawnCourse();
    for (USceneComponent* C : Course->GetGenerated())
    {
        ASSERT_TRUE(C->HasAnyFlags(RF_Transient));
        ASSERT_TRUE(C->IsRegistered());
        ASSERT_TRUE(C->IsAttachedTo(Course->GetCourseRoot()));
        ASSERT_EQ(C->Mobility, EComponentMobility::Movable);
    }
    EXPECT_EQ(Course->GetCourseRoot()->Mobility, EComponentMobility::Static);
    EXPECT_EQ(Course->GetRootComponent(), Course->GetCourseRoot());
}

TEST_F(CourseBuildTest, ArenaValuesAreSetOnEveryBuild)
{
    ACourseProbe* Course = SpawnCourse();
    Course->ArenaRadius = 5.f;
    Course->ArenaCenter = FVector::ZeroVector;
    Course->Rebuild();
    EXPECT_FLOAT_EQ(Course->ArenaRadius, 1900.f);
    ExpectVectorNear(Course->ArenaCenter, FVector(61780, 0, 3780), 0.0);
    ExpectVectorNear(Course->BossSpawnPoint, FVector(62280, 0, 3780), 0.0);

    auto* Fresh = NewObject<AGlimmerfenCourse>(nullptr);
    EXPECT_FLOAT_EQ(Fresh->ArenaRadius, 1800.f);
    ExpectVectorNear(Fresh->StartTransform.GetLocation(), FVector(-350, 0, 100), 0.0);
    Fresh->ConditionalDestroy();
}

TEST_F(CourseBuildTest, UnchangedTransformsCostNothing)
{
    // Gate movers rewrite their transform every frame; an unchanged value must not touch the part
    // or anything below it.
    ACourseProbe* Course = SpawnCourse(false);
    const FCourseMover& Portcullis = Course->Movers[0];
    USceneComponent* Pivot = Portcullis.Component.Get();
    ASSERT_NE(Pivot, nullptr);
    ASSERT_FALSE(Pivot->GetAttachChildren().empty());
    USceneComponent* Bar = Pivot->GetAttachChildren()[0];
    const uint64 PivotRevision = Pivot->GetTransformRevision();
    const uint64 BarRevision = Bar->GetTransformRevision();
    const auto* BarPart = Cast<UPrimitiveComponent>(Bar);
    const uint64 RenderRevision = BarPart->GetRenderRevision();

    Pivot->SetRelativeLocationAndRotation(Portcullis.BaseLocation, Portcullis.BaseRotation);
    Pivot->SetRelativeScale3D(Portcullis.BaseScale);
    EXPECT_EQ(Pivot->GetTransformRevision(), PivotRevision);
    EXPECT_EQ(Bar->GetTransformRevision(), BarRevision);
    EXPECT_EQ(BarPart->GetRenderRevision(), RenderRevision);

    Pivot->SetRelativeLocation(Portcullis.BaseLocation + FVector(0, 0, 1));
    EXPECT_GT(Bar->GetTransformRevision(), BarRevision);
}

class CoursePlayLevelTest : public FEngineFixture
{
};

TEST_F(CoursePlayLevelTest, PlayLevelHoldsOneCourseAndStartsOnTheBeach)
{
    ASSERT_TRUE(StartEngine("/Game/Maps/L_Play"));
    std::vector<AGlimmerfenCourse*> Courses;
    World()->GetAllActorsOfClass(Courses);
    ASSERT_EQ(Courses.size(), 1u);
    AGlimmerfenCourse* Course = Courses[0];
    ExpectVectorNear(Course->GetActorLocation(), FVector::ZeroVector, 0.0);
    EXPECT_TRUE(Course->bBegunPlay);
    EXPECT_EQ(Course->GetGenerated().size(), ComponentsWithScenery);

    // The start transform and the player start both lie over the start island, inside the start spot.
    const FCourseArea& StartSpot = Course->GroundAreas[0];
    const FVector Start = Course->StartTransform.GetLocation();
    EXPECT_LT(std::hypot(Start.X - StartSpot.Center.X, Start.Y - StartSpot.Center.Y), StartSpot.Radius);
    std::vector<APlayerStart*> Starts;
    World()->GetAllActorsOfClass(Starts);
    bool bFound = false;
    for (APlayerStart* PS : Starts)
        if (PS->GetFName() == FName("StartBeach"))
        {
            bFound = true;
            const FVector L = PS->GetActorLocation();
            EXPECT_LT(std::hypot(L.X - StartSpot.Center.X, L.Y - StartSpot.Center.Y), StartSpot.Radius);
            EXPECT_GT(L.Z, 0.0) << "above the sand (surface at Z 0)";
        }
    EXPECT_TRUE(bFound);
}

// A map whose begin-play destroys the course and then rebuilds it: the rebuilt parts belong to an
// actor on its way out, so they must never reach the physics scene, where the hero's floor check
// would read them after they are freed (a use after free under the sanitizer build).
TEST_F(CoursePlayLevelTest, ARebuildAfterDestroyAtBeginPlayLeavesNothingBehindInThePhysicsScene)
{
    WriteContentFile("Maps/L_RebuildDestroyed.json", R"({
      "WorldSettings": { "DefaultGameMode": "GlimmerFenGameMode", "KillZ": -3000 },
      "GameMode": { "DefaultPawnClass": "GlimmerFenCharacter", "PlayerControllerClass": "GlimmerFenPlayerController" },
      "Actors": [
        { "Class": "PlayerStart", "Name": "StartBeach", "Location": [-350, 0, 100] },
        { "Class": "GlimmerfenCourse", "Name": "Course" }
      ],
      "OnBeginPlay": [
        { "Target": "Course", "Function": "Destroy" },
        { "Target": "Course", "Function": "Rebuild" }
      ]
    })");
    ASSERT_TRUE(StartEngine("/Game/Maps/L_RebuildDestroyed"));
    Tick(90);
    std::vector<AGlimmerfenCourse*> Courses;
    World()->GetAllActorsOfClass(Courses);
    EXPECT_TRUE(Courses.empty());
    ACharacter* Hero = UGameplayStatics::GetPlayerCharacter(World(), 0);
    ASSERT_NE(Hero, nullptr);
    EXPECT_LT(Hero->GetActorLocation().Z, 0.0) << "with the course gone there is no floor under the start";
}
