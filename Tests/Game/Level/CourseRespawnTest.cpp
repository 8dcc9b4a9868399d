// Respawn after water or a fall, the start-of-level set-up of the course tick and the course's
// weak links to its campfires.
#include "CourseGameplayFixture.h"

#include "Framework/PlayerController.h"
#include "Framework/PlayerStart.h"

// Drives the course's interaction step by hand and checks when the hero is sent back, where to,
// and with which toast and sounds. Most tests place the hero's feet, run one step and read the
// result, so world time stands still unless a test ticks. The first step also performs the start
// set-up, which is why many tests run one before they put the hero in danger. The respawn block,
// the last safe location and the current campfire live in the course and carry over from step to
// step.
class CourseRespawnTest : public FCourseGameplayFixture
{
protected:
    void SetUp() override
    {
        // The base fixture must be set up before a course is spawned into its world. A failed
        // assertion here also keeps the test body from running with a null course.
        FCourseGameplayFixture::SetUp();
        Course = SpawnBareCourse();
        ASSERT_NE(Course, nullptr);
    }
    // One interaction step at the current world time.
    void Step(float Delta = 1.f / 60.f) { Course->UpdatePlayerInteractions(Delta, Now()); }
    // Adds a record and then spawns the whole gameplay set again, which replaces the earlier
    // actors. A pointer from a previous call must therefore not be used after a new one. The new
    // campfire is the last because spawning follows record order; the result is null if none was
    // spawned.
    AGlimmerfenCheckpoint* AddCampfire(const FVector& Local, const char* Name)
    {
        Course->AddCampfire(Local, FText::FromString(Name));
        Course->SpawnGameplay();
        auto Campfires = SpawnedOf<AGlimmerfenCheckpoint>(*Course);
        return Campfires.empty() ? nullptr : Campfires.back();
    }
    // Feet at a height relative to the sea surface, well away from the start.
    void PutFeetAboveWater(double Height) { PlaceHeroFeetAt(Course->LocalToWorld(FVector(3000, 2000, Course->WaterHeight + Height))); }

    // A plain pointer that follows no destruction: a test that destroys the course must replace it
    // or set it to null.
    ACourseGameplayProbe* Course = nullptr;
};

TEST_F(CourseRespawnTest, TheSeaBeforeAnyCampfireSplashesAndReturnsToTheBeach)
{
    // A yaw other than the start's makes it visible that the respawn turns the view back to 0 as
    // well.
    Hero->GetController()->SetControlRotation(FRotator(0, 77, 0));
    Step();  // the start set-up: the level's player start becomes the start transform
    PutFeetAboveWater(-50);
    const std::vector<int32> Sounds = SoundsOf([&] { Step(); });
    ExpectVectorNear(Hero->GetActorLocation(), FVector(-350, 0, 100));
    EXPECT_NEAR(Hero->GetController()->GetControlRotation().Yaw, 0.0, 1e-4);
    EXPECT_TRUE(Hero->GetVelocity().IsNearlyZero());
    EXPECT_EQ(Count(Sounds, EGlimmerfenSound::WaterSplash), 1);
    EXPECT_EQ(Count(Sounds, EGlimmerfenSound::Respawn), 1);
    ExpectOneToast("SPLASH!", "Back to the beach", 1.8f, FLinearColor(0.5f, 0.85f, 1.f, 1.f));
    ExpectVectorNear(Course->LastSafeLocation, FVector(-350, 0, 100));
    // The step does not advance the world's time, so Now() still gives the moment of the respawn
    // and the sum can be compared exactly.
    EXPECT_DOUBLE_EQ(Course->RespawnBlockedUntil, Now() + 1.0);
}

TEST_F(CourseRespawnTest, AFallFarBelowSafeGroundReturnsToTheCampfireByName)
{
    AGlimmerfenCheckpoint* Campfire = AddCampfire(FVector(5000, 0, 2000), "Shore Campfire");
    ASSERT_NE(Campfire, nullptr);
    // Registers the campfire directly, without moving the hero into its box.
    Course->HandleCheckpointReached(Campfire);
    PlaceHeroFeetAt(FVector(3000, 0, 3000));
    Step();
    ExpectVectorNear(Course->LastSafeLocation, Hero->GetActorLocation());
    // Above the sea and exactly the fall depth below: not yet.
    PlaceHeroFeetAt(FVector(3000, 0, 3000 - Course->FallRespawnDepth));
    Step();
    EXPECT_TRUE(Toasts.empty());
    // One centimetre beyond the depth triggers the respawn, so the comparison is strict. It also
    // shows that the step before left the safe location alone: measured from the lower place, this
    // drop would be only 1 cm.
    PlaceHeroFeetAt(FVector(3000, 0, 3000 - Course->FallRespawnDepth - 1));
    Hero->CurrentHealth = 40.f;
    const std::vector<int32> Sounds = SoundsOf([&] { Step(); });
    ASSERT_EQ(Toasts.size(), 1u);
    EXPECT_EQ(Toasts[0].Title, "WHOOPS!");
    EXPECT_EQ(Toasts[0].Subtitle, "Back to Shore Campfire");
    EXPECT_EQ(Count(Sounds, EGlimmerfenSound::WaterSplash), 0);
    ExpectVectorNear(Hero->GetActorLocation(), Campfire->GetRespawnTransform().GetLocation());

    // The destination lies inside the campfire's box: the overlap saves and heals once more.
    Tick(2);
    // The respawn itself leaves health unchanged, so the rise from 40 to the maximum comes from
    // the overlap, which needs world ticks and not just a step.
    EXPECT_FLOAT_EQ(Hero->CurrentHealth, Hero->MaxHealth);
    EXPECT_EQ(Course->GetRespawnCampfire(), Campfire);
}

TEST_F(CourseRespawnTest, NoSecondRespawnWithinASecondThenItRepeats)
{
    Step();
    PutFeetAboveWater(-100);
    Step();
    ASSERT_EQ(Toasts.size(), 1u);
    const double BlockedUntil = Course->RespawnBlockedUntil;
    // The first respawn carried the hero to the start, so the feet have to be put below the
    // surface again.
    PutFeetAboveWater(-100);
    Course->UpdatePlayerInteractions(1.f / 60.f, BlockedUntil - 0.01);
    EXPECT_EQ(Toasts.size(), 1u) << "blocked";
    // The time is passed in by hand, which avoids ticking for a second. The block ends at exactly
    // this value, not after it.
    Course->UpdatePlayerInteractions(1.f / 60.f, BlockedUntil);
    EXPECT_EQ(Toasts.size(), 2u);
}

TEST_F(CourseRespawnTest, WaterIsDecidedOnTheFeetTwentyCentimetresAboveTheSurface)
{
    Step();
    struct FCase
    {
        double FeetAboveSurface;
        bool bRespawns;
    };
    const FCase Cases[] = {{19.9, true}, {20.1, false}, {-500.0, true}, {300.0, false}};
    for (const FCase& Case : Cases)
    {
        Toasts.clear();
        // An earlier case may have respawned the hero, and with the clock standing still its block
        // would silence the next case.
        Course->RespawnBlockedUntil = 0.0;
        PutFeetAboveWater(Case.FeetAboveSurface);
        // Making the current place the safe one leaves a drop of zero, so only the water rule can
        // fire, even at 500 cm below the surface.
        Course->LastSafeLocation = Hero->GetActorLocation();
        Step();
        EXPECT_EQ(!Toasts.empty(), Case.bRespawns) << Case.FeetAboveSurface;
        if (!Toasts.empty())
            EXPECT_EQ(Toasts[0].Title, "SPLASH!");
    }
}

TEST_F(CourseRespawnTest, WithoutAPlayerStartTheDefaultStartMovesWithTheCourse)
{
    for (TActorIterator<APlayerStart> It(World()); It; ++It)
        It->Destroy();
    Course->Destroy();
    const FTransform Frame(FRotator(0, 90, 0), FVector(1000, 500, 200), FVector::OneVector);
    Course = SpawnBareCourse(Frame);
    Step();
    PutFeetAboveWater(-50);
    Step();
    // The local start (-350, 0, 100) turned by 90 degrees becomes (0, -350, 100), and with the
    // course's location added it is (1000, 150, 300).
    ExpectVectorNear(Hero->GetActorLocation(), Frame.TransformPosition(FVector(-350, 0, 100)));
    EXPECT_NEAR(Hero->GetActorRotation().Yaw, 90.0, 1e-3);
}

TEST_F(CourseRespawnTest, AHeroStartingAtACampfireFindsItLitAndReturnsThere)
{
    // Two campfires near the start; the nearer one within 700 cm of the hero is lit silently.
    Course->AddCampfire(FVector(0, 0, 0), FText::FromString("Far"));
    Course->AddCampfire(FVector(0, 0, 0), FText::FromString("Near"));
    Course->SpawnGameplay();
    auto Campfires = SpawnedOf<AGlimmerfenCheckpoint>(*Course);
    ASSERT_EQ(Campfires.size(), 2u);
    // Both records share one place, so the spawned actors are moved apart before the first step
    // looks for a campfire near the hero.
    Campfires[0]->SetActorLocation(FVector(2000, 0, 260));
    Campfires[1]->SetActorLocation(Hero->GetActorLocation() + FVector(-190, 0, 450));  // respawn point 500 cm above the hero
    Toasts.clear();
    Step();
    EXPECT_TRUE(Campfires[1]->IsActivated());
    EXPECT_FALSE(Campfires[0]->IsActivated());
    EXPECT_EQ(Course->GetRespawnCampfire(), Campfires[1]);
    EXPECT_TRUE(Toasts.empty());
}

TEST_F(CourseRespawnTest, ADeadHeroTriggersNoRespawnAndAGoneCampfireSendsTheHeroToTheStart)
{
    AGlimmerfenCheckpoint* Campfire = AddCampfire(FVector(5000, 0, 2000), "Gone");
    Course->HandleCheckpointReached(Campfire);
    // The start set-up runs while the hero is still alive, so the next step tests nothing but
    // death.
    Step();
    Hero->CurrentHealth = 0.f;
    PutFeetAboveWater(-100);
    Step();
    EXPECT_TRUE(Toasts.empty());

    Hero->CurrentHealth = 50.f;
    Campfire->Destroy();
    // The hero is still in the water, because the dead step moved nobody. No tick has passed since
    // the campfire was destroyed, so the return to the start has to work at once, not only after
    // the actor is freed.
    Step();
    ASSERT_EQ(Toasts.size(), 1u);
    EXPECT_EQ(Toasts[0].Subtitle, "Back to the beach");
    EXPECT_FLOAT_EQ(Hero->CurrentHealth, 50.f) << "a respawn changes no health";
}

TEST_F(CourseRespawnTest, ACampfireTouchedAfterTheCourseIsGoneStillSavesAndHeals)
{
    AGlimmerfenCheckpoint* Campfire = AddCampfire(FVector(5000, 0, 2000), "Orphan");
    // The weak pointer lets the test ask after the ticks whether the campfire survived, instead of
    // reading memory that may be gone.
    TWeakObjectPtr<AGlimmerfenCheckpoint> Weak(Campfire);
    Course->Destroy();
    Course = nullptr;
    Tick(2);  // the course is freed; its campfires stay in the level
    ASSERT_TRUE(Weak.IsValid());
    Hero->CurrentHealth = 10.f;
    // Teleporting into the campfire and ticking once raises a real overlap, so its handler runs
    // with no course left to report to.
    Hero->TeleportTo(Weak->GetActorLocation(), FRotator::ZeroRotator);
    Tick(1);
    EXPECT_TRUE(Weak->IsActivated());
    EXPECT_FLOAT_EQ(Hero->CurrentHealth, Hero->MaxHealth);
}
