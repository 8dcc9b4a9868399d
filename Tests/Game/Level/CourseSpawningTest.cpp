// The course at play time: what it spawns and in which order, how a second spawn replaces the
// first, the ambient loops, the zone texts and the gate callback of a rune switch.
#include "CourseGameplayFixture.h"

#include "GlimmerFen/Enemies/GlimmerfenBoss.h"
#include "GlimmerFen/Enemies/GlimmerfenMeleeEnemy.h"
#include "GlimmerFen/Enemies/GlimmerfenRangedEnemy.h"

#include <cmath>
#include <limits>

// Checks what a course spawns from its records and how those actors stay linked to it. The records
// are filled by the full build or by hand, SpawnGameplay turns them into actors, and the course
// keeps weak pointers to them in a fixed order that the tests index into. Spawning again replaces
// the whole set. Other tests cover the ambient loops, the zone lookup in the course's own frame
// and a rune switch that raises its gate through the course. Several tests tick the world because
// destroyed actors are freed, and brutes fall, only as frames pass.
GF_IMPLEMENT_CLASS(ACourseGameplayProbe, "/Script/GameTest")

class CourseSpawningTest : public FCourseGameplayFixture
{
};

TEST_F(CourseSpawningTest, SpawnsCampfiresWallsSwitchesAndBrutesInRecordOrderWithTheirSettings)
{
    ACourseGameplayProbe* Course = SpawnCourse(true);
    ASSERT_NE(Course, nullptr);
    const auto& Spawned = Course->GetSpawnedActors();
    // Campfires, crate walls, rune switches, the enemies by their records' kind, then the boss.
    const size_t Enemies = Course->EnemySpawns.size();
    size_t Ranged = 0;
    for (const FCourseEnemySpawn& E : Course->EnemySpawns)
        Ranged += E.bRanged ? 1 : 0;
    // The brutes are pinned to 11, while the ranged enemies need only exist. The total below is
    // computed from the records, so another ranged enemy does not break the test.
    EXPECT_EQ(Enemies - Ranged, 11u);
    EXPECT_GT(Ranged, 0u);
    ASSERT_EQ(Spawned.size(), 5u + 2u + 2u + Enemies + 1u);
    for (size_t I = 0; I < Spawned.size(); ++I)
    {
        // Indices 0 to 4 are campfires, 5 and 6 walls, 7 and 8 switches. Enemies start at 9, so
        // spawned actor 9 belongs to enemy record 0, and the one index after the enemies is the
        // boss.
        UClass* Expected = I < 5                 ? AGlimmerfenCheckpoint::StaticClass()
                           : I < 7               ? AGlimmerfenBreakable::StaticClass()
                           : I < 9               ? AGlimmerfenRuneSwitch::StaticClass()
                           : I < 9 + Enemies     ? (Course->EnemySpawns[I - 9].bRanged ? AGlimmerfenRangedEnemy::StaticClass() : AGlimmerfenMeleeEnemy::StaticClass())
                                                 : AGlimmerfenBoss::StaticClass();
        ASSERT_NE(Spawned[I].Get(), nullptr) << I;
        EXPECT_EQ(Spawned[I]->GetClass(), Expected) << I;
    }
    AGlimmerfenBoss* Boss = Course->GetSpawnedBoss();
    ASSERT_NE(Boss, nullptr);
    EXPECT_EQ(Spawned.back().Get(), Boss);
    // The boss and the brutes have no owner, whereas the campfires below are owned by the course.
    EXPECT_EQ(Boss->GetOwner(), nullptr);
    EXPECT_NEAR(Boss->GetActorRotation().Yaw, 180.0, 1e-3) << "facing back along the course";
    EXPECT_NEAR(Boss->GetActorLocation().X, Course->BossSpawnPoint.X, 1.0);

    const auto Campfires = SpawnedOf<AGlimmerfenCheckpoint>(*Course);
    for (size_t I = 0; I < Campfires.size(); ++I)
    {
        EXPECT_EQ(Campfires[I]->CheckpointName.ToString(), Course->Campfires[I].Name.ToString());
        // A campfire actor stands 160 cm above its record's point. Actors and records can be
        // paired by index because spawning keeps the record order.
        ExpectVectorNear(Campfires[I]->GetActorLocation(), Course->Campfires[I].Location + FVector(0, 0, 160));
        EXPECT_EQ(Campfires[I]->GetOwner(), Course);
    }
    EXPECT_EQ(Campfires[3]->CheckpointName.ToString(), FString("Frost Ledge"));

    // The walls were built by their construction with the record's grid: a rebuild at BeginPlay
    // happens only for a wall without parts.
    const auto Walls = SpawnedOf<AGlimmerfenBreakable>(*Course);
    for (size_t I = 0; I < Walls.size(); ++I)
    {
        const FCourseBreakable& R = Course->Breakables[I];
        EXPECT_EQ(Walls[I]->CratesWide, R.CratesWide);
        EXPECT_FLOAT_EQ(Walls[I]->Health, R.Health);
        EXPECT_FLOAT_EQ(Walls[I]->MinimumDamage, R.MinimumDamage);
        EXPECT_EQ(Walls[I]->bReinforced, R.bReinforced);
        EXPECT_FLOAT_EQ(Walls[I]->CrateSize, 150.f);
        // Each crate consists of 7 visual parts, or 17 when reinforced. A wall 4 wide and 3 high
        // would have 84 or 204 parts, so a wall built with a different grid from its record's
        // shows up here.
        EXPECT_EQ(Walls[I]->GetVisualParts().size(), size_t(R.CratesWide * R.CratesHigh * (R.bReinforced ? 17 : 7)));
    }
    const auto Brutes = SpawnedOf<AGlimmerfenMeleeEnemy>(*Course);
    EXPECT_EQ(Brutes.front()->GetOwner(), nullptr);
}

TEST_F(CourseSpawningTest, RecordsAreTurnedAndPlacedWithTheCourse)
{
    const FTransform Turned(FRotator(0, 30, 0), FVector(500, -200, 40), FVector::OneVector);
    ACourseGameplayProbe* Course = SpawnBareCourse(Turned);
    Course->AddEnemy(FVector(1000, 0, 0), false, 90.f);
    Course->AddCampfire(FVector(2000, 0, 0), FText::FromString("Test Fire"));
    Course->SpawnGameplay();
    const auto Brutes = SpawnedOf<AGlimmerfenMeleeEnemy>(*Course);
    ASSERT_EQ(Brutes.size(), 2u) << "the brute, then the boss (a brute too)";
    // The record's yaw is relative to the course: 90 + 30 = 120.
    EXPECT_NEAR(Brutes[0]->GetActorRotation().Yaw, 120.0, 1e-3);
    EXPECT_EQ(Brutes[1], Course->GetSpawnedBoss());
    // The boss is turned by 180 degrees from the course, and 30 + 180 = 210 is the same angle as
    // -150. Normalising makes the check accept either form.
    EXPECT_NEAR(FRotator::NormalizeAxis(Brutes[1]->GetActorRotation().Yaw), -150.0, 1e-3) << "the boss faces away from the course's forward";
    const auto Campfires = SpawnedOf<AGlimmerfenCheckpoint>(*Course);
    ASSERT_EQ(Campfires.size(), 1u);
    // The 160 cm are added in the course's frame. Here (2000, 0, 160) is turned by 30 degrees to
    // about (1732, 1000, 160) and ends near (2232, 800, 200) in the world.
    ExpectVectorNear(Campfires[0]->GetActorLocation(), Course->LocalToWorld(FVector(2000, 0, 160)));
    EXPECT_NEAR(Campfires[0]->GetActorRotation().Yaw, 30.0, 1e-3);
}

TEST_F(CourseSpawningTest, ASecondSpawnReplacesTheFirstSetAndSkipsAWallAlreadyGone)
{
    ACourseGameplayProbe* Course = SpawnCourse(true);
    // This has to be a copy, because the second spawn changes the course's own list and the old
    // actors could no longer be checked.
    std::vector<TWeakObjectPtr<AActor>> First = Course->GetSpawnedActors();
    const auto Walls = SpawnedOf<AGlimmerfenBreakable>(*Course);
    ASSERT_FALSE(Walls.empty());
    Walls[0]->Smash();
    Tick(30);  // the smashed wall removes itself after 0.2 s and is freed at the end of that frame
    // Index 5 is the first wall, right after the five campfires. Its entry stays in the list and
    // merely stops being valid, so the second spawn must cope with a dead pointer.
    EXPECT_FALSE(Course->GetSpawnedActors()[5].IsValid());

    Course->SpawnGameplay();
    // No frame has passed since the second spawn, so an old actor may still exist as long as it is
    // marked for destruction.
    for (const TWeakObjectPtr<AActor>& Old : First)
        EXPECT_TRUE(!Old.IsValid() || Old->IsActorBeingDestroyed());
    // The sizes match although one wall was smashed, so a new spawn brings that wall back too.
    EXPECT_EQ(Course->GetSpawnedActors().size(), First.size());
    for (const TWeakObjectPtr<AActor>& New : Course->GetSpawnedActors())
        EXPECT_TRUE(New.IsValid() && !New->IsActorBeingDestroyed());
    Tick(1);
    size_t Campfires = 0;
    // This counts in the world and not in the course's list, so campfires left over from the first
    // set would be found. The tick before it lets the destroyed ones go.
    for (TActorIterator<AGlimmerfenCheckpoint> It(World()); It; ++It)
        ++Campfires;
    EXPECT_EQ(Campfires, 5u) << "not doubled";
}

TEST_F(CourseSpawningTest, AmbienceAndFireLoopsStartWithTheCourse)
{
    ACourseGameplayProbe* Course = SpawnCourse(false);
    const auto& Loops = Course->GetAmbientLoops();
    ASSERT_EQ(Loops.size(), 1 + Course->FireSoundSpots.size());
    ASSERT_TRUE(Loops[0].IsValid());
    EXPECT_EQ(Loops[0]->Sound, Audio->GetLoopSounds()[size_t(EGlimmerfenLoop::CourseAmbience)]);
    // The ambience sounds the same wherever the listener is, while the fire loops are tied to
    // places in the world.
    EXPECT_FALSE(Loops[0]->bAllowSpatialization);
    for (size_t I = 1; I < Loops.size(); ++I)
    {
        ASSERT_TRUE(Loops[I].IsValid());
        EXPECT_EQ(Loops[I]->Sound, Audio->GetLoopSounds()[size_t(EGlimmerfenLoop::CampfireFire)]);
        ExpectVectorNear(Loops[I]->GetComponentLocation(), Course->LocalToWorld(Course->FireSoundSpots[I - 1]));
    }
}

TEST_F(CourseSpawningTest, ZoneTextsFollowTheCoursesFrame)
{
    FText Title = FText::FromString("kept"), Subtitle = FText::FromString("kept");
    // This call has to come before any course is spawned. Without a course the lookup returns
    // false and must leave the caller's texts as they were.
    EXPECT_FALSE(AGlimmerfenCourse::GetZoneTexts(World(), FVector::ZeroVector, Title, Subtitle));
    EXPECT_EQ(Title.ToString(), FString("kept"));

    const FTransform Frame(FRotator(0, 90, 0), FVector(1000, 2000, 300), FVector(2, 2, 1));
    SpawnBareCourse(Frame);
    struct FCase
    {
        double LocalX;
        const char* Title;
        const char* Subtitle;
    };
    // A zone begins at its limit, inclusive: 14599.9 is still the shore and 14600 already the
    // woods. The last row expects a position that is not a number to fall into the first zone,
    // since such a value compares false with every limit.
    const FCase Cases[] = {
        {-500.0, "THE SUNNY SHORE", "Tutorial  -  learn your moves"},
        {14599.9, "THE SUNNY SHORE", "Tutorial  -  learn your moves"},
        {14600.0, "MOSSWHISPER WOODS", "Main Course"},
        {38600.0, "FROSTFIRE PEAK", "Final Course"},
        {57899.99, "FROSTFIRE PEAK", "Final Course"},
        {57900.0, "THE SUMMIT", "Throne of the Grumblekin King"},
        {std::numeric_limits<double>::quiet_NaN(), "THE SUNNY SHORE", "Tutorial  -  learn your moves"},
    };
    for (const FCase& Case : Cases)
    {
        // Course-local (X, 300, 0) in world space: the course is turned, moved and scaled.
        const FVector WorldLocation = std::isnan(Case.LocalX) ? FVector(Case.LocalX, 0, 0) : Frame.TransformPosition(FVector(Case.LocalX, 300, 0));
        // For a local X of 14600 the point (14600, 300, 0) is scaled to (29200, 600, 0), turned to
        // (-600, 29200, 0) and moved to (400, 31200, 300). The lookup has to undo all three steps
        // to find the zone.
        ASSERT_TRUE(AGlimmerfenCourse::GetZoneTexts(World(), WorldLocation, Title, Subtitle)) << Case.LocalX;
        EXPECT_EQ(Title.ToString(), FString(Case.Title)) << Case.LocalX;
        EXPECT_EQ(Subtitle.ToString(), FString(Case.Subtitle)) << Case.LocalX;
        // Tells the course's localised texts from plain ones made with FromString, such as the
        // "kept" texts above.
        EXPECT_TRUE(Title.IsLocalized());
    }
    // World X alone says nothing: 20000 along world X is course-local Y here.
    ASSERT_TRUE(AGlimmerfenCourse::GetZoneTexts(World(), Frame.TransformPosition(FVector(0, 10000, 0)), Title, Subtitle));
    EXPECT_EQ(Title.ToString(), FString("THE SUNNY SHORE"));
}

TEST_F(CourseSpawningTest, ShootingARuneSwitchRaisesItsGateAndNothingOnceTheCourseIsGone)
{
    ACourseGameplayProbe* Course = SpawnCourse(true);
    const auto Switches = SpawnedOf<AGlimmerfenRuneSwitch>(*Course);
    ASSERT_EQ(Switches.size(), 2u);
    // Finds the target of the gate with the given id. The fallback of -1 differs from both
    // expected values, 0 and 1, so a missing gate fails the check instead of passing as a closed
    // one.
    auto GateTarget = [&](int32 Id) {
        for (const FCourseMover& M : Course->Movers)
            if (M.Type == ECourseMoverType::Gate && M.Id == Id)
                return M.Target;
        return -1.f;
    };
    // The damage goes through the engine's usual call, so the whole path from the hit switch to
    // the course's gate is tested. Only gate 1 may react, and its sound may play only once.
    const std::vector<int32> Sounds = SoundsOf([&] { UGameplayStatics::ApplyDamage(Switches[0], 5.f, nullptr, nullptr, nullptr); });
    EXPECT_FLOAT_EQ(GateTarget(1), 1.f);
    EXPECT_FLOAT_EQ(GateTarget(2), 0.f);
    EXPECT_EQ(Count(Sounds, EGlimmerfenSound::GateMove), 1);

    TWeakObjectPtr<AGlimmerfenRuneSwitch> Second(Switches[1]);
    Course->Destroy();
    Tick(2);  // the course is freed; the switch lives on in the level
    ASSERT_TRUE(Second.IsValid());
    // The switch was never hit before, so this is its first activation, and it happens with the
    // course already freed. It must still become active even though no gate can be raised.
    Second->Activate();
    EXPECT_TRUE(Second->IsActivated());
}

TEST_F(CourseSpawningTest, BrutesSpawnedAboveTheirPointsDropOntoTheGround)
{
    ACourseGameplayProbe* Course = SpawnCourse(true);
    auto Brutes = SpawnedOf<AGlimmerfenMeleeEnemy>(*Course);
    // The boss has no entry among the enemy records. If it stayed in the list, the counts of
    // brutes and points would differ by one.
    std::erase_if(Brutes, [](const AGlimmerfenMeleeEnemy* Brute) { return Brute->IsA<AGlimmerfenBoss>(); });  // the king is a brute too
    ASSERT_FALSE(Brutes.empty());
    std::vector<FVector> Points;
    for (const FCourseEnemySpawn& E : Course->EnemySpawns)
        if (!E.bRanged)
            Points.push_back(Course->LocalToWorld(E.Location));
    ASSERT_EQ(Points.size(), Brutes.size());
    std::vector<TWeakObjectPtr<AGlimmerfenMeleeEnemy>> Weak(Brutes.begin(), Brutes.end());
    Tick(60);  // one second: 140 cm of fall takes about half of it
    for (size_t I = 0; I < Weak.size(); ++I)
    {
        ASSERT_TRUE(Weak[I].IsValid()) << I;
        // An actor's location is the centre of its capsule, so half the scaled height is
        // subtracted to get the feet, which are then compared with the record's ground point.
        const double Feet = Weak[I]->GetActorLocation().Z - Weak[I]->GetCapsuleComponent()->GetScaledCapsuleHalfHeight();
        EXPECT_NEAR(Feet, Points[I].Z, 5.0) << I;
        EXPECT_TRUE(Weak[I]->GetCharacterMovement()->IsMovingOnGround()) << I;
    }
}
