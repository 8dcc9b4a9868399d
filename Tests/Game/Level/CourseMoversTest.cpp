// The course tick's movers (gates, floes, vents, mushroom caps) and hazards (thorns, hammers, vents,
// mushrooms) against records made by hand on a bare course, driven frame by frame.
#include "CourseGameplayFixture.h"
#include "Game/HeroProbe.h"

#include "Framework/DamageType.h"
#include "Framework/PointLightComponent.h"

#include <cmath>

// Every test follows the same pattern: it puts records on the bare course by hand, then calls
// UpdateMovers or UpdatePlayerInteractions with a time it picks itself and reads the records,
// components and hero back. No test ticks the world between those calls, so a pose, a pending
// launch or a health value stays as the last call left it.
class CourseMoversTest : public FCourseGameplayFixture
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because it starts the engine and creates the world that
        // SpawnBareCourse spawns into.
        FCourseGameplayFixture::SetUp();
        Course = SpawnBareCourse();
        ASSERT_NE(Course, nullptr);
        Course->bStartRecorded = true;  // no start set-up in these steps
        Course->RespawnBlockedUntil = 1e9;  // nor respawns: the hero floats in a world without floor
    }
    // The returned reference is the course's own record, so a test sees what SetMoverActive and
    // UpdateMovers do to it. The pivot's height of 300 is the rest height that expected gate
    // positions are measured from.
    FCourseMover& AddGate(int32 Id, const FVector& Travel, float Speed = 1.f)
    {
        USceneComponent* Pivot = Course->AddPivot(FVector(100, 200, 300));
        FCourseMover& Gate = Course->AddMover(Pivot, ECourseMoverType::Gate);
        Gate.Id = Id;
        Gate.MoveOffset = Travel;
        Gate.Speed = Speed;
        return Gate;
    }
    // Runs the movers from world time T0 for Frames frames of Dt.
    void RunMovers(double& T, int32 Frames, float Dt = 1.f / 60.f)
    {
        for (int32 I = 0; I < Frames; ++I)
        {
            // T advances before the step and is passed by reference, so the first update sees T0 +
            // Dt and a later call carries on where this one stopped.
            T += Dt;
            Course->UpdateMovers(Dt, T);
        }
    }
    float Health() const { return Hero->CurrentHealth; }

    ACourseGameplayProbe* Course = nullptr;
};

TEST_F(CourseMoversTest, GatesFollowTheirTargetWithSmoothstepAndSoundTheirStartAndArrival)
{
    // At 0.5 per second the full travel of 400 cm takes two seconds, or 120 frames; the frame
    // counts below are fractions of that.
    FCourseMover* Gate = &AddGate(7, FVector(0, 0, 400), 0.5f);
    // Switched on and off within one frame: back to target 0, one start sound.
    std::vector<int32> Sounds = SoundsOf([&] {
        // Both calls come before any UpdateMovers, so the start sound must come from
        // SetMoverActive itself and Progress is still 0 when the gate is switched off.
        Course->SetMoverActive(7, true);
        Course->SetMoverActive(7, false);
    });
    EXPECT_FLOAT_EQ(Gate->Target, 0.f);
    EXPECT_EQ(Count(Sounds, EGlimmerfenSound::GateMove), 1);
    Course->SetMoverActive(8, true);  // no gate of that id: nothing
    EXPECT_FLOAT_EQ(Gate->Target, 0.f);

    Course->SetMoverActive(7, true);
    double T = 10.0;
    RunMovers(T, 60);  // one second at 0.5 per second
    EXPECT_NEAR(Gate->Progress, 0.5f, 1e-4f);
    EXPECT_NEAR(Gate->Component->GetRelativeLocation().Z, 300 + 400 * 0.5, 1e-2) << "smoothstep(0.5) is 0.5";
    RunMovers(T, 30);  // 0.75
    // Smoothstep is p * p * (3 - 2p): for 0.75 that is 0.5625 * 1.5 = 0.84375, which puts the gate
    // at 637.5.
    EXPECT_NEAR(Gate->Component->GetRelativeLocation().Z, 300 + 400 * (0.5625 * 1.5), 0.05);
    // The last quarter takes 30 frames. The ten extra frames absorb rounding and also show that a
    // gate resting at 1 doesn't repeat its arrival sound.
    Sounds = SoundsOf([&] { RunMovers(T, 40); });
    EXPECT_FLOAT_EQ(Gate->Progress, 1.f);
    EXPECT_TRUE(Gate->bArrived);
    EXPECT_EQ(Count(Sounds, EGlimmerfenSound::GateStop), 1);
    EXPECT_NEAR(Gate->Component->GetRelativeLocation().Z, 700, 1e-6);

    // At 1 and switched on again: neither sound, nothing moves.
    Sounds = SoundsOf([&] {
        Course->SetMoverActive(7, true);
        RunMovers(T, 30);
    });
    EXPECT_TRUE(Sounds.empty());
    // Back down to 0: no arrival effect at the bottom.
    Course->SetMoverActive(7, false);
    // 150 frames are 2.5 s, half a second more than the way down needs, so an arrival sound at the
    // bottom would fall inside the recorded span.
    Sounds = SoundsOf([&] { RunMovers(T, 150); });
    EXPECT_FLOAT_EQ(Gate->Progress, 0.f);
    EXPECT_EQ(Count(Sounds, EGlimmerfenSound::GateStop), 0);
}

TEST_F(CourseMoversTest, AFloeShakesBreaksSinksAndComesBackSmallToRegrow)
{
    USceneComponent* Pivot = Course->AddPivot(FVector(0, 0, 500));
    // The slab hangs on the pivot because the two are driven separately: shaking, sinking and
    // scaling act on the pivot, while collision is switched on the slab.
    UStaticMeshComponent* Slab = Course->AddPart(ECourseShape::Cube, FVector::ZeroVector, FVector(300, 300, 40), CoursePalette::Ice, FRotator::ZeroRotator, true, Pivot);
    FCourseMover& Floe = Course->AddMover(Pivot, ECourseMoverType::Floe);
    Floe.FloeBody = Slab;
    // StandTime counts up from 0 once the floe is stepped on; -1 is the idle value it returns to
    // at the end of the cycle.
    Floe.StandTime = 0.f;  // the hero just stepped on it

    double T = 20.0;
    double MaxShake = 0.0;
    std::vector<int32> Sounds = SoundsOf([&] {
        // The loop ends on the frame the floe breaks, when SinkTime goes from negative to 0. That
        // takes about 45 frames, and the limit of 60 only keeps a floe that never breaks from
        // hanging the test.
        for (int32 I = 0; I < 60 && Floe.SinkTime < 0.f; ++I)
        {
            RunMovers(T, 1);
            const FVector L = Pivot->GetRelativeLocation();
            MaxShake = std::max(MaxShake, std::max(std::abs(L.X), std::abs(L.Y)));
            EXPECT_NEAR(L.Z, 500, 1e-6);
        }
    });
    EXPECT_LE(MaxShake, 9.0 + 1e-6);
    // The lower bound makes sure the floe really shook, since a pivot that never moved would also
    // satisfy the upper one.
    EXPECT_GT(MaxShake, 6.0);
    EXPECT_FLOAT_EQ(Floe.SinkTime, 0.f) << "broken after 0.75 s";
    // The break comes on the first frame past 0.75 s, so StandTime may overshoot by one frame at
    // most.
    EXPECT_GT(Floe.StandTime, 0.75f);
    EXPECT_LT(Floe.StandTime, 0.75f + 1.f / 60.f + 1e-4f);
    EXPECT_EQ(Slab->GetCollisionEnabledFlag(), ECollisionEnabled::NoCollision);
    EXPECT_EQ(Count(Sounds, EGlimmerfenSound::FloeBreak), 1);

    RunMovers(T, 30);  // half a second of sinking: 800 * 0.25 = 200 cm down
    // The expected pose is worked out from the record's own SinkTime rather than from 0.5, so
    // rounding in the summed frame times can't fail the check. At 0.5 s the pitch is 12.5 degrees.
    EXPECT_NEAR(Pivot->GetRelativeLocation().Z, 500 - 800 * Floe.SinkTime * Floe.SinkTime, 1e-3);
    EXPECT_NEAR(Pivot->GetRelativeRotation().Pitch, 25 * Floe.SinkTime, 1e-3);
    // Three seconds are 180 frames and 30 are already done, so about 150 remain; 200 is again just
    // a limit. Stopping on the very frame of the return lets the checks below see the floe while
    // it is still small.
    for (int32 I = 0; I < 200 && Floe.SinkTime >= 0.f; ++I)  // past 3 s: back at its base at a fifth of its size
        RunMovers(T, 1);
    EXPECT_FLOAT_EQ(Floe.SinkTime, -1.f);
    EXPECT_FLOAT_EQ(Floe.StandTime, -1.f);
    ExpectVectorNear(Pivot->GetRelativeLocation(), FVector(0, 0, 500));
    EXPECT_LT(Pivot->GetRelativeScale3D().X, 0.4);
    EXPECT_EQ(Slab->GetCollisionEnabledFlag(), ECollisionEnabled::QueryAndPhysics);
    RunMovers(T, 120);
    ExpectVectorNear(Pivot->GetRelativeScale3D(), FVector::OneVector, 2e-3);
}

TEST_F(CourseMoversTest, VentsWarnThenBurstOncePerCycleWithTheirSoundsFlameAndLight)
{
    // Period and phase are not set, so the times below rest on the record's default values.
    FCourseFireVent& Vent = Course->FireVents.emplace_back();
    Vent.Location = FVector(1000, 0, 0);
    USceneComponent* Flame = Course->AddPivot(Vent.Location);
    Vent.Flame = Flame;
    auto* Light = NewObject<UPointLightComponent>(Course);
    Light->SetupAttachment(Course->GetCourseRoot());
    Light->RegisterComponent();
    Vent.Light = Light;

    struct FCase
    {
        double T;
        uint8 State;
        float Intensity;
    };
    // Period 3.2, phase 0: warning from 1.5 s, burst from 2.1 s.
    const FCase Cases[] = {{0.0, 0, 0.f}, {1.49, 0, 0.f}, {1.5, 1, 8000.f}, {2.09, 1, 8000.f}, {2.1, 2, 40000.f}, {3.19, 2, 40000.f}, {3.2 + 0.5, 0, 0.f}};
    for (const FCase& Case : Cases)
    {
        // The cases jump by uneven amounts while Dt stays at one frame, so the state has to follow
        // from the time passed in and not from summed steps.
        Course->UpdateMovers(1.f / 60.f, Case.T);
        EXPECT_EQ(Vent.State, Case.State) << Case.T;
        EXPECT_FLOAT_EQ(Light->GetIntensity(), Case.Intensity) << Case.T;
        if (Case.State == 2)
            EXPECT_NEAR(Flame->GetRelativeScale3D().Z, 4 * Flame->GetRelativeScale3D().X, 1e-4) << Case.T;
        // An idle flame is shrunk to a hundredth, not to zero.
        if (Case.State == 0)
            ExpectVectorNear(Flame->GetRelativeScale3D(), FVector(0.01, 0.01, 0.01), 1e-6);
    }

    // Two whole cycles at 60 fps: sounds 52 and 53 twice each.
    double T = 0.0;
    const std::vector<int32> Sounds = SoundsOf([&] {
        // 384 frames at 60 per second are 6.4 s, exactly two periods of 3.2 s. The last case above
        // left the vent idle and T restarts in the idle part, so the first warning counts as a
        // fresh change of state.
        for (int32 I = 0; I < 384; ++I)
        {
            T += 1.0 / 60.0;
            Course->UpdateMovers(1.f / 60.f, T);
            Clock += 1.0;  // clear of the sounds' own minimum intervals
        }
    });
    EXPECT_EQ(Count(Sounds, EGlimmerfenSound::VentWarning), 2);
    EXPECT_EQ(Count(Sounds, EGlimmerfenSound::VentBurst), 2);
}

TEST_F(CourseMoversTest, ThornsHurtAtMostEveryPointSixFiveSecondsAndRefusedDamageUsesTheInterval)
{
    FCourseThornPatch& Patch = Course->ThornPatches.emplace_back();
    Patch.Min = FVector(900, -100, -10);
    Patch.Max = FVector(1100, 100, 40);
    Patch.Damage = 9.f;
    PlaceHeroFeetAt(FVector(1000, 0, 0));
    // The large pool keeps the hero alive through all the hits; a dead hero triggers no hazard,
    // which would end the series early.
    Hero->MaxHealth = Hero->CurrentHealth = 1000.f;

    std::vector<double> HitTimes;
    double T = 50.0;
    // 0.65 s is 39 frames, or 40 if rounding delays a hit by one. Hits then fall near frames 0,
    // 40, 80 and 120, so 125 frames hold four of them either way, and a fifth would not come
    // before frame 156.
    for (int32 I = 0; I < 125; ++I)  // about two seconds at 60 fps inside the patch
    {
        const float Before = Health();
        AHeroProbe::Of(*Hero, &AHeroProbe::InvulnerableUntil) = 0;  // only the patch's own interval limits the hits
        Course->UpdatePlayerInteractions(1.f / 60.f, T);
        // The hero is put back and stopped after every step, so nothing a hit does to its place or
        // speed can carry it out of the patch.
        PlaceHeroFeetAt(FVector(1000, 0, 0));
        if (Health() < Before)
            HitTimes.push_back(T);
        T += 1.0 / 60.0;
    }
    ASSERT_EQ(HitTimes.size(), 4u) << "the first frame, then every 0.65 s rounded up to a frame";
    for (size_t I = 1; I < HitTimes.size(); ++I)
    {
        EXPECT_GE(HitTimes[I] - HitTimes[I - 1], 0.65 - 1e-9);
        EXPECT_LT(HitTimes[I] - HitTimes[I - 1], 0.65 + 1.0 / 60.0 + 1e-9);
    }

    // Refused (invulnerable): the interval is used up all the same, and nothing hurts.
    AHeroProbe::Of(*Hero, &AHeroProbe::InvulnerableUntil) = 1e9;
    // Clearing the time makes the patch ready at T, so only the hero's invulnerability can stop
    // the damage.
    Patch.NextHitTime = 0.0;
    const float Before = Health();
    const std::vector<int32> Sounds = SoundsOf([&] { Course->UpdatePlayerInteractions(1.f / 60.f, T); });
    EXPECT_DOUBLE_EQ(Patch.NextHitTime, T + 0.65);
    EXPECT_FLOAT_EQ(Health(), Before);
    EXPECT_EQ(Count(Sounds, EGlimmerfenSound::Thorns), 0);

    // Feet above the patch's box: nothing.
    AHeroProbe::Of(*Hero, &AHeroProbe::InvulnerableUntil) = 0;
    Patch.NextHitTime = 0.0;
    PlaceHeroFeetAt(FVector(1000, 0, 41));
    Course->UpdatePlayerInteractions(1.f / 60.f, T + 1.0);
    // An untouched NextHitTime tells a miss from a refused hit, which would have moved it on. The
    // box ends at 40 and the feet are at 41.
    EXPECT_DOUBLE_EQ(Patch.NextHitTime, 0.0);
}

TEST_F(CourseMoversTest, AHammerRightAboveTheHeroLaunchesItAlongTheCoursesRightAxis)
{
    struct FCase
    {
        float CourseYaw;
        FVector Launch;
    };
    // A yaw of 90 degrees turns the course's +Y into the world's -X, so the same sideways push of
    // 1100 changes axis while the lift of 520 stays.
    const FCase Cases[] = {{0.f, FVector(0, 1100, 520)}, {90.f, FVector(-1100, 0, 520)}};
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.CourseYaw);
        Course->SetActorRotation(FRotator(0, Case.CourseYaw, 0));
        // The previous case's hammer is removed so that only the new one can strike. Its fresh
        // record also lets both cases use the same time, 30.0.
        Course->Movers.clear();
        USceneComponent* Arm = Course->AddPivot(FVector(0, 0, 0));
        USceneComponent* Head = Course->AddPivot(FVector::ZeroVector, FRotator::ZeroRotator, Arm);
        FCourseMover& Hammer = Course->AddMover(Arm, ECourseMoverType::Swing);
        Hammer.HammerHead = Head;
        Hammer.HammerRadius = 100.f;
        AHeroProbe::Of(*Hero, &AHeroProbe::InvulnerableUntil) = 0;
        Hero->CurrentHealth = Hero->MaxHealth;
        Hero->GetCharacterMovement()->PendingLaunchVelocity = FVector::ZeroVector;
        // Straight below the head the horizontal offset is zero and gives no direction to push in,
        // which is the case where the course's right axis has to decide.
        Hero->TeleportTo(Head->GetComponentLocation() - FVector(0, 0, 130), FRotator::ZeroRotator);  // 130 < 140, straight below
        const std::vector<int32> Sounds = SoundsOf([&] { Course->UpdatePlayerInteractions(1.f / 60.f, 30.0); });
        ExpectVectorNear(Hero->GetCharacterMovement()->PendingLaunchVelocity, Case.Launch, 1e-3);
        EXPECT_FLOAT_EQ(Hero->CurrentHealth, Hero->MaxHealth - 15.f);
        EXPECT_DOUBLE_EQ(Hammer.NextHitTime, 30.9);
        EXPECT_EQ(Count(Sounds, EGlimmerfenSound::HeavyStrike), 1);
        const auto Texts = FloatingTexts();
        EXPECT_NE(std::find(Texts.begin(), Texts.end(), "BONK!"), Texts.end());
    }
    // Refused damage: the interval is used, no launch.
    FCourseMover& Hammer = Course->Movers.back();
    Hammer.NextHitTime = 0.0;
    AHeroProbe::Of(*Hero, &AHeroProbe::InvulnerableUntil) = 1e9;
    Hero->GetCharacterMovement()->PendingLaunchVelocity = FVector::ZeroVector;
    Course->UpdatePlayerInteractions(1.f / 60.f, 40.0);
    EXPECT_DOUBLE_EQ(Hammer.NextHitTime, 40.9);
    EXPECT_TRUE(Hero->GetCharacterMovement()->PendingLaunchVelocity.IsZero());
}

TEST_F(CourseMoversTest, MushroomsBounceALandingHeroButNotARisingOneAndThenWobbleToRest)
{
    Course->SetActorRotation(FRotator(0, 90, 0));
    FCourseMushroom& Mushroom = Course->Mushrooms.emplace_back();
    // Top and LaunchVelocity are in the course's own space. With the course turned by 90 degrees,
    // the launch (300, 0, 1500) becomes (0, 300, 1500) in the world.
    Mushroom.Top = FVector(2000, 0, 100);
    Mushroom.LaunchVelocity = FVector(300, 0, 1500);
    USceneComponent* Cap = Course->AddPivot(Mushroom.Top);
    Mushroom.Cap = Cap;
    auto* Move = Hero->GetCharacterMovement();

    struct FCase
    {
        double RiseSpeed;  // cm/s
        double FeetAboveTop;
        bool bBounces;
    };
    // The first two cases differ only in rise speed and bracket its limit between 50 and 60. The
    // other four fall at 400 and bracket the height window: 44 above the top and 39 below it
    // bounce, 46 and 41 don't.
    const FCase Cases[] = {{60, 10, false}, {50, 10, true}, {-400, 44, true}, {-400, 46, false}, {-400, -39, true}, {-400, -41, false}};
    double T = 70.0;
    for (const FCase& Case : Cases)
    {
        Mushroom.NextBounceTime = 0.0;
        PlaceHeroFeetAt(Course->LocalToWorld(Mushroom.Top + FVector(50, 0, Case.FeetAboveTop)));
        Move->SetMovementMode(MOVE_Falling);
        // The velocity is set after the hero is placed, because PlaceHeroFeetAt stops all movement
        // and would wipe it out.
        Move->Velocity = FVector(0, 0, Case.RiseSpeed);
        Move->PendingLaunchVelocity = FVector::ZeroVector;
        Course->UpdatePlayerInteractions(1.f / 60.f, T);
        EXPECT_EQ(!Move->PendingLaunchVelocity.IsZero(), Case.bBounces) << Case.RiseSpeed << " " << Case.FeetAboveTop;
        if (Case.bBounces)
        {
            ExpectVectorNear(Move->PendingLaunchVelocity, FVector(0, 300, 1500), 1e-3);  // turned with the course
            EXPECT_DOUBLE_EQ(Mushroom.NextBounceTime, T + 0.5);
        }
        T += 1.0;
    }
    // No mover step has run since the last bounce, so Squash still has its full starting value.
    EXPECT_FLOAT_EQ(Mushroom.Squash, 1.f);
    RunMovers(T, 120);
    EXPECT_LT(Mushroom.Squash, 1e-4f);
    RunMovers(T, 60);
    ExpectVectorNear(Cap->GetRelativeScale3D(), FVector::OneVector, 1e-3);
}

TEST_F(CourseMoversTest, ADeadHeroTriggersNoHazardAndNoRespawnWhileMoversKeepMoving)
{
    FCourseThornPatch& Patch = Course->ThornPatches.emplace_back();
    // The box is far larger than any place the hero is put in, so only its death can explain why
    // the patch's time stays at 0.
    Patch.Min = FVector(-100000, -100000, -100000);
    Patch.Max = FVector(100000, 100000, 100000);
    FCourseMover& Gate = AddGate(3, FVector(0, 0, 100));
    Course->SetMoverActive(3, true);
    // SetUp blocks respawns; the block is lifted here so that the missing toast is due to the dead
    // hero and not to the block.
    Course->RespawnBlockedUntil = 0.0;
    PlaceHeroFeetAt(FVector(0, 0, -2000));  // in the sea
    Hero->CurrentHealth = 0.f;
    Course->UpdatePlayerInteractions(1.f / 60.f, 5.0);
    double T = 5.0;
    RunMovers(T, 30);
    EXPECT_DOUBLE_EQ(Patch.NextHitTime, 0.0);
    EXPECT_TRUE(Toasts.empty());
    // At speed 1, 30 frames bring the gate to about 0.5.
    EXPECT_GT(Gate.Progress, 0.4f);
}

TEST_F(CourseMoversTest, BobSpinSwingAndDriftFollowTheirFormulas)
{
    struct FCase
    {
        ECourseMoverType Type;
        FVector MoveOffset;
        FRotator RotateOffset;
        FVector Location;   // expected relative location at t = 1 s
        FRotator Rotation;  // expected relative rotation at t = 1 s
    };
    // Period 4 s, phase 0: at t = 1 the cycle is a quarter through (sin = 1); Drift's Z runs at
    // twice the frequency (sin(pi) = 0).
    const FVector Base(10, 20, 30);
    const FCase Cases[] = {
        {ECourseMoverType::Bob, FVector(0, 0, 50), FRotator::ZeroRotator, Base + FVector(0, 0, 50), FRotator(0, 45, 0)},
        {ECourseMoverType::Spin, FVector::ZeroVector, FRotator(0, 90, 0), Base, FRotator(0, 45 + 90, 0)},
        {ECourseMoverType::Swing, FVector::ZeroVector, FRotator(0, 0, 30), Base, FRotator(0, 45, 30)},
        {ECourseMoverType::Drift, FVector(40, -60, 25), FRotator::ZeroRotator, Base + FVector(40, -60, 0), FRotator(0, 45, 0)},
    };
    for (const FCase& Case : Cases)
    {
        Course->Movers.clear();
        USceneComponent* Pivot = Course->AddPivot(Base, FRotator(0, 45, 0));
        FCourseMover& M = Course->AddMover(Pivot, Case.Type);
        M.MoveOffset = Case.MoveOffset;
        M.RotateOffset = Case.RotateOffset;
        // One call is enough because the pose depends on the time passed in, not on earlier
        // frames. Period and phase are the mover's defaults.
        Course->UpdateMovers(1.f / 60.f, 1.0);
        ExpectVectorNear(Pivot->GetRelativeLocation(), Case.Location, 1e-3);
        EXPECT_NEAR(Pivot->GetRelativeRotation().Yaw, Case.Rotation.Yaw, 1e-3) << int(Case.Type);
        EXPECT_NEAR(Pivot->GetRelativeRotation().Roll, Case.Rotation.Roll, 1e-3) << int(Case.Type);
    }
}

TEST_F(CourseMoversTest, ABurstingVentHurtsAndLaunchesOnlyWithinItsReach)
{
    FCourseFireVent& Vent = Course->FireVents.emplace_back();
    Vent.Location = FVector(3000, 0, 200);
    struct FCase
    {
        FVector FeetOffset;  // from the vent
        double T;            // world time; bursting from 2.1 s of each 3.2 s cycle
        bool bHurts;
    };
    // Pairs of cases bracket the reach: between 149 and 151 sideways and between 419 and 421
    // upwards, with 21 below the vent already outside.
    const FCase Cases[] = {
        {FVector(149, 0, 0), 2.5, true},   {FVector(151, 0, 0), 2.5, false}, {FVector(0, 0, 419), 2.5, true},
        {FVector(0, 0, 421), 2.5, false}, {FVector(0, 0, -21), 2.5, false}, {FVector(0, 0, 10), 1.8, false},  // warning only
    };
    for (const FCase& Case : Cases)
    {
        // The cases share the time 2.5, so without this reset the first hit would block the vent
        // until 3.3 and the later ones would wrongly miss.
        Vent.NextHitTime = 0.0;
        AHeroProbe::Of(*Hero, &AHeroProbe::InvulnerableUntil) = 0;
        Hero->CurrentHealth = Hero->MaxHealth;
        Hero->GetCharacterMovement()->PendingLaunchVelocity = FVector::ZeroVector;
        PlaceHeroFeetAt(Vent.Location + Case.FeetOffset);
        // UpdateMovers is not called in this test, so whether the vent is bursting has to come
        // from the time given here.
        Course->UpdatePlayerInteractions(1.f / 60.f, Case.T);
        EXPECT_EQ(Hero->CurrentHealth < Hero->MaxHealth, Case.bHurts) << Case.FeetOffset.X << " " << Case.FeetOffset.Z << " " << Case.T;
        if (Case.bHurts)
        {
            EXPECT_FLOAT_EQ(Hero->CurrentHealth, Hero->MaxHealth - 15.f);
            ExpectVectorNear(Hero->GetCharacterMovement()->PendingLaunchVelocity, FVector(0, 0, 750), 1e-6);
            EXPECT_DOUBLE_EQ(Vent.NextHitTime, Case.T + 0.8);
        }
    }
}
