// The summit encounter: where the hero starts the intro, the intro once, the victory frame, the
// gates, the music, and the end screen four seconds later with the campfires counted then.
#include "CourseGameplayFixture.h"

#include "Core/LogCapture.h"
#include "Framework/DamageType.h"
#include "Framework/PlayerController.h"
#include "GlimmerFen/Enemies/GlimmerfenBoss.h"
#include "GlimmerFen/GlimmerfenEndScreenHook.h"

#include <cmath>

// Opens the encounter's state to the tests.
class ACourseBossProbe : public ACourseGameplayProbe
{
    GF_CLASS(ACourseBossProbe, ACourseGameplayProbe)
public:
    using AGlimmerfenCourse::bBossIntroStarted;
    using AGlimmerfenCourse::BossMusic;
    using AGlimmerfenCourse::bVictory;
    using AGlimmerfenCourse::ShowVictoryScreen;
    using AGlimmerfenCourse::SpawnedBoss;
    using AGlimmerfenCourse::UpdateBossEncounter;
};
GF_IMPLEMENT_CLASS(ACourseBossProbe, "/Script/GameTest")

namespace
{
struct FEndScreenCall
{
    APlayerController* Controller;
    float Seconds;
    int32 Lit;
    int32 Total;
    double At;  // world time of the call
};

// Runs the encounter on a stripped course: a floor, two gates and whatever a test adds. Tests call
// Encounter to run a step at once, without waiting for a tick, and Tick to let time pass. The
// course stands at the identity transform, which makes course-local and world positions the same.
class CourseBossTest : public FCourseGameplayFixture
{
protected:
    const FVector Arena = FVector(6000, 0, 500);  // course-local arena centre

    void SetUp() override
    {
        FCourseGameplayFixture::SetUp();
        // SetHandler hands back the handler it replaces, which is kept for TearDown. The recorder
        // stamps each call with the world time so that the delay after the victory can be
        // measured.
        PreviousEndScreen = FGlimmerfenEndScreenHook::SetHandler([this](APlayerController* Controller, float Seconds, int32 Lit, int32 Total) {
            EndScreens.push_back({Controller, Seconds, Lit, Total, Now()});
        });
        // Deferred, because the two switches below must be set before FinishSpawning lets the
        // course begin play and build itself.
        Course = World()->SpawnActorDeferred<ACourseBossProbe>(ACourseBossProbe::StaticClass(), FTransform::Identity);
        ASSERT_NE(Course, nullptr);
        Course->bBuildScenery = false;
        Course->bSpawnGameplay = false;
        Course->FinishSpawning(FTransform::Identity);
        Course->Clear();
        // These values come after FinishSpawning because a build writes its own arena centre,
        // radius and boss spawn point; a rebuild during a test would put the course's own arena
        // back.
        Course->ArenaCenter = Arena;
        Course->ArenaRadius = 1900.f;
        Course->BossSpawnPoint = Arena + FVector(500, 0, 0);
        Course->AddPart(ECourseShape::Cube, Arena - FVector(0, 0, 50), FVector(6000, 6000, 100), FLinearColor::White, FRotator::ZeroRotator, true);
        Ring = &AddGate(100);
        Chest = &AddGate(101);
    }
    void TearDown() override
    {
        // The recorder captures this fixture's pointer, so it has to leave the hook before the
        // fixture goes away.
        FGlimmerfenEndScreenHook::SetHandler(std::move(PreviousEndScreen));
        FCourseGameplayFixture::TearDown();
    }
    FCourseMover& AddGate(int32 Id)
    {
        FCourseMover& Gate = Course->AddMover(Course->AddPivot(Arena), ECourseMoverType::Gate);
        Gate.Id = Id;
        Gate.MoveOffset = FVector(0, 0, 100);
        return Gate;
    }
    // The gates' targets (the mover records move when more are added: read them by id).
    float GateTarget(int32 Id) const
    {
        for (const FCourseMover& M : Course->Movers)
            if (M.Id == Id)
                return M.Target;
        // No test expects -1, so a missing gate fails the comparison instead of passing for one at
        // rest.
        return -1.f;
    }
    // The course was spawned with its gameplay switched off, so the records become actors at this
    // call. Whatever else a test wants spawned, such as campfires, must be added first. Calling it
    // again yields a new boss.
    AGlimmerfenBoss* SpawnBoss()
    {
        Course->SpawnGameplay();
        return Course->GetSpawnedBoss();
    }
    // One encounter step with the hero's capsule centre at a course-local point.
    void Encounter(const FVector& Local)
    {
        // The hero is placed by the feet, so half the capsule height comes off to put the centre
        // at Local, the same point the step is given.
        PlaceHeroFeetAt(Course->LocalToWorld(Local) - FVector(0, 0, HeroHalfHeight()));
        Course->UpdateBossEncounter(Hero, Local);
    }
    // Measures back from the centre along -X, with the height above the arena point: InArena(800)
    // is (5200, 0, 600).
    FVector InArena(double Distance, double Height = 100.0) const { return Arena + FVector(-Distance, 0.0, Height); }
    void Kill(AGlimmerfenBoss* Boss) { UGameplayStatics::ApplyDamage(Boss, 1e6f, nullptr, nullptr, UDamageType::StaticClass()); }

    ACourseBossProbe* Course = nullptr;
    FCourseMover* Ring = nullptr;
    FCourseMover* Chest = nullptr;
    std::vector<FEndScreenCall> EndScreens;

private:
    FGlimmerfenEndScreenHandler PreviousEndScreen;
};
}  // namespace

// The limit is exclusive and measured in plan. At the default height of 100, a point 1549 out is
// about 1552 from the centre in three dimensions, and it still has to start the intro.
TEST_F(CourseBossTest, TheIntroStartsWithinFifteenFortyNineOnTheArenaFloorOnly)
{
    AGlimmerfenBoss* Boss = SpawnBoss();
    ASSERT_NE(Boss, nullptr);
    struct FCase
    {
        const char* Name;
        FVector Local;
        bool bStarts;
    };
    const FCase Cases[] = {
        {"1549 from the centre", InArena(1549.0), true},
        {"1550 from the centre", InArena(1550.0), false},
        {"in the circle, 99 below the centre", InArena(500.0, -99.0), true},
        {"in the circle, 100 below: under the arena", InArena(500.0, -100.0), false},
    };
    for (const FCase& Case : Cases)
    {
        // A started intro does not start again, so the flag is cleared to let each case decide
        // afresh.
        Course->bBossIntroStarted = false;
        Encounter(Case.Local);
        EXPECT_EQ(Course->bBossIntroStarted, Case.bStarts) << Case.Name;
    }
}

TEST_F(CourseBossTest, TheIntroRunsOnceClosesTheRingWakesTheBossAndStartsTheMusic)
{
    AGlimmerfenBoss* Boss = SpawnBoss();
    ASSERT_NE(Boss, nullptr);
    EXPECT_FALSE(Boss->IsEngaged());
    const std::vector<int32> Sounds = SoundsOf([&] { Encounter(InArena(800.0)); });
    EXPECT_EQ(Count(Sounds, EGlimmerfenSound::BossIntro), 1);
    EXPECT_EQ(Boss->GetEnemyState(), EGlimmerfenEnemyState::Alerted);
    EXPECT_FLOAT_EQ(GateTarget(100), 1.f) << "the ring rises";
    EXPECT_FLOAT_EQ(GateTarget(101), 0.f);
    ASSERT_TRUE(Course->BossMusic.IsValid());
    EXPECT_EQ(Course->BossMusic->Sound, Audio->GetLoopSounds()[size_t(EGlimmerfenLoop::BossMusic)]);
    ASSERT_EQ(Toasts.size(), 1u);
    EXPECT_EQ(Toasts[0].Title, "THE GRUMBLEKIN KING");
    EXPECT_EQ(Toasts[0].Subtitle, "He will not give up his mountain!");
    EXPECT_FLOAT_EQ(Toasts[0].Duration, 3.f);

    // Out and back in: nothing again.
    const TWeakObjectPtr<UAudioComponent> Music = Course->BossMusic;
    Encounter(InArena(5000.0));
    const std::vector<int32> Again = SoundsOf([&] { Encounter(InArena(300.0)); });
    EXPECT_EQ(Count(Again, EGlimmerfenSound::BossIntro), 0);
    EXPECT_EQ(Toasts.size(), 1u);
    EXPECT_EQ(Course->BossMusic, Music);
    EXPECT_FALSE(Course->bVictory);
}

TEST_F(CourseBossTest, TheVictoryFrameThenTheEndScreenFourSecondsLaterWithTheCampfiresCountedThen)
{
    Course->AddCampfire(FVector(1000, 0, 0), FText::FromString("First"));
    Course->AddCampfire(FVector(2000, 0, 0), FText::FromString("Second"));
    AGlimmerfenBoss* Boss = SpawnBoss();
    ASSERT_NE(Boss, nullptr);
    const auto Campfires = SpawnedOf<AGlimmerfenCheckpoint>(*Course);
    ASSERT_EQ(Campfires.size(), 2u);
    Encounter(InArena(800.0));
    Toasts.clear();
    Kill(Boss);
    ASSERT_EQ(Boss->GetEnemyState(), EGlimmerfenEnemyState::Dead);
    Hero->CurrentHealth = 20.f;
    // The course lets go of its music in the victory step while the component goes on fading, so
    // the test keeps its own pointer to watch the fade.
    const TWeakObjectPtr<UAudioComponent> Music = Course->BossMusic;

    std::vector<std::string> BeforeNames;
    for (TActorIterator<AGlimmerfenFX> It(World()); It; ++It)
        BeforeNames.push_back(It->GetName().Str());
    const std::vector<int32> Sounds = SoundsOf([&] { Encounter(InArena(800.0)); });
    const double VictoryAt = Now();
    EXPECT_TRUE(Course->bVictory);
    EXPECT_EQ(Count(Sounds, EGlimmerfenSound::Fireworks), 10);
    int32 Bursts = 0;
    // Picks the fireworks out of the effects by two signs: new since the step, and 18 particles.
    // Each must lie on a circle of 600 round the centre and 500 above it, at Z 1000.
    for (TActorIterator<AGlimmerfenFX> It(World()); It; ++It)
        if (std::find(BeforeNames.begin(), BeforeNames.end(), It->GetName().Str()) == BeforeNames.end() && It->Particles.size() == 18)
        {
            ++Bursts;
            EXPECT_NEAR(FVector::Dist2D(It->GetActorLocation(), Arena), 600.0, 1e-3);
            EXPECT_NEAR(It->GetActorLocation().Z, Arena.Z + 500.0, 1e-3);
        }
    EXPECT_EQ(Bursts, 10);
    EXPECT_FLOAT_EQ(Hero->CurrentHealth, Hero->MaxHealth);
    ASSERT_EQ(Toasts.size(), 1u);
    EXPECT_EQ(Toasts[0].Title, "SUMMIT CONQUERED!");
    EXPECT_EQ(Toasts[0].Subtitle, "The mountain is free!");
    EXPECT_FLOAT_EQ(Toasts[0].Duration, 3.6f);
    EXPECT_FLOAT_EQ(GateTarget(100), 0.f) << "the ring sinks";
    EXPECT_FLOAT_EQ(GateTarget(101), 1.f) << "the chest opens";
    EXPECT_FALSE(Course->BossMusic.IsValid());
    ASSERT_TRUE(Music.IsValid());
    // Sixty ticks are one second, half of the fade, so the level must already have dropped well
    // below full.
    Tick(60);
    EXPECT_LT(Music->GetFaderLevel(), 0.6f) << "fading out over 2 s";

    // A campfire lit after the victory still counts: the end screen counts when it opens.
    Campfires[1]->Activate();
    EXPECT_TRUE(EndScreens.empty());
    // One second has gone by already, so about 180 of the 240 allowed ticks are needed; the limit
    // keeps the loop finite if the screen never opens.
    for (int32 I = 0; I < 60 * 4 && EndScreens.empty(); ++I)
        Tick(1);
    ASSERT_EQ(EndScreens.size(), 1u);
    EXPECT_NEAR(EndScreens[0].At - VictoryAt, 4.0, 1.0 / 60.0 + 1e-6);
    EXPECT_EQ(EndScreens[0].Controller, World()->GetFirstPlayerController());
    EXPECT_NEAR(EndScreens[0].Seconds, EndScreens[0].At, 1e-3) << "the world's time since the level began";
    EXPECT_EQ(EndScreens[0].Lit, 1);
    EXPECT_EQ(EndScreens[0].Total, 2);
    Tick(300);
    EXPECT_EQ(EndScreens.size(), 1u) << "once";
    for (const TWeakObjectPtr<UAudioComponent>& Loop : Course->GetAmbientLoops())
        if (Loop.IsValid())
            EXPECT_NEAR(Loop->GetFaderLevel(), 0.4f, 1e-3f) << "the ambience quietens under the end screen";
}

// A dead boss ends the run with or without the intro, but a boss that is merely absent counts as
// beaten only once the intro has started. That flag is what tells a course without a boss from one
// whose boss was removed.
TEST_F(CourseBossTest, ABossDownBeforeTheIntroStillEndsTheRunButNoBossNeverDoes)
{
    // Killed from afar before the hero reached the arena: the victory, without the intro.
    AGlimmerfenBoss* Boss = SpawnBoss();
    ASSERT_NE(Boss, nullptr);
    Kill(Boss);
    const std::vector<int32> Sounds = SoundsOf([&] { Encounter(InArena(5000.0)); });
    EXPECT_TRUE(Course->bVictory);
    EXPECT_EQ(Count(Sounds, EGlimmerfenSound::BossIntro), 0);
    EXPECT_EQ(Count(Sounds, EGlimmerfenSound::Fireworks), 10);

    // Removed without dying, after the intro: beaten at the next frame.
    Course->bVictory = false;
    Course->bBossIntroStarted = false;
    Boss = SpawnBoss();
    Encounter(InArena(800.0));
    ASSERT_TRUE(Course->bBossIntroStarted);
    // Destroy bypasses the killing blow, so the step has to notice that the actor is gone; the
    // tick lets the removal complete first.
    Boss->Destroy();
    Tick(1);
    Encounter(InArena(800.0));
    EXPECT_TRUE(Course->bVictory);

    // No boss at all: the intro never starts and the run never ends here.
    Course->bVictory = false;
    Course->bBossIntroStarted = false;
    Course->SpawnedBoss = nullptr;
    Encounter(InArena(800.0));
    Encounter(InArena(800.0));
    EXPECT_FALSE(Course->bBossIntroStarted);
    EXPECT_FALSE(Course->bVictory);
}

TEST_F(CourseBossTest, WithoutAnEndScreenTheHookLogsTheFourValues)
{
    // Setting a null handler returns the fixture's recorder, which goes back in at the end so that
    // TearDown finds the hook as SetUp left it.
    const FGlimmerfenEndScreenHandler Recorder = FGlimmerfenEndScreenHook::SetHandler(nullptr);
    FLogCapture Log;
    FGlimmerfenEndScreenHook::ShowEndScreen(World()->GetFirstPlayerController(), 754.25f, 3, 5);
    EXPECT_TRUE(Log.ContainsMessage("754.25 s, 3 of 5 campfires lit"));
    FGlimmerfenEndScreenHook::SetHandler(Recorder);
}
