/*
 * Checks the hero's jumps, landings, dashes and walking input, and the effects they leave behind.
 * SpawnHero starts an engine and puts a probe high above the ground, and the tests then call the
 * hero's handlers directly or tick the world and read the result. A dash sets several things at
 * once, namely flight, speed, cooldown and invulnerability, and blocks other input until it ends,
 * so several tests depend on whether one is running. Tests that call SpawnHero once per case must
 * stop the engine before the next.
 */
#include "Shared/EngineFixture.h"

#include "GlimmerFen/GlimmerFenCharacter.h"
#include "Game/HeroProbe.h"
#include "GlimmerFen/GlimmerfenFX.h"
#include "Framework/CharacterMovementComponent.h"
#include "Framework/PlayerController.h"

namespace
{
class HeroMovementTest : public FEngineFixture
{
protected:
    AHeroProbe* SpawnHero(const FVector& Location = FVector(0, 0, 2000), const FRotator& Rotation = FRotator::ZeroRotator)
    {
        // A function that returns a value can't use ASSERT, so a failed start is only recorded
        // here; callers check the returned hero for null themselves.
        EXPECT_TRUE(StartEngine("/Game/Maps/L_Play"));
        return World()->SpawnActor<AHeroProbe>(Location, Rotation);
    }
};
}  // namespace

TEST_F(HeroMovementTest, LandingSquashesByFallSpeed)
{
    AHeroProbe* Hero = SpawnHero();
    ASSERT_NE(Hero, nullptr);
    struct FCase
    {
        float FallSpeed;
        float Squash;
    };
    // The squash is the fall speed over 1100, kept between 0.25 and 1: 600 gives 0.545, 1400 would
    // give 1.27 and stops at 1, and 100 would give 0.09 and is raised to 0.25.
    const FCase Cases[] = {{1400.f, 1.f}, {600.f, 0.545454f}, {300.f, 0.272727f}, {100.f, 0.25f}, {0.f, 0.25f}};
    for (const FCase& Case : Cases)
    {
        Hero->FlipTime = 0.3f;
        // The landing takes its strength from the velocity at the moment of the call, so this has
        // to be set first.
        Hero->GetCharacterMovement()->Velocity = FVector(0, 0, -Case.FallSpeed);
        Hero->Landed(FHitResult());
        EXPECT_NEAR(Hero->Squash, Case.Squash, 1e-4f) << Case.FallSpeed;
        EXPECT_FLOAT_EQ(Hero->FlipTime, -1.f) << "landing cuts a running flip";
    }
}

TEST_F(HeroMovementTest, GroundJumpStretchesAndAirJumpStartsTheFlip)
{
    AHeroProbe* Hero = SpawnHero();
    ASSERT_NE(Hero, nullptr);
    // The jump count is what tells the two jumps apart: 1 is the jump from the ground, 2 the one
    // in the air. A FlipTime of -1 means that no flip is running, and 0 that one has just begun.
    Hero->JumpCurrentCount = 1;
    Hero->OnJumped_Implementation();
    EXPECT_FLOAT_EQ(Hero->Squash, -0.6f);
    EXPECT_FLOAT_EQ(Hero->FlipTime, -1.f);

    // Cleared so that the second -0.6 must come from the second jump.
    Hero->Squash = 0.f;
    Hero->JumpCurrentCount = 2;
    Hero->OnJumped_Implementation();
    EXPECT_FLOAT_EQ(Hero->Squash, -0.6f);
    EXPECT_FLOAT_EQ(Hero->FlipTime, 0.f);
}

TEST_F(HeroMovementTest, DashDirectionFollowsInputOrFacing)
{
    struct FCase
    {
        const char* Name;
        FVector Input;
        float Yaw;
        FVector Expected;
    };
    const double H = 1.0 / FMath::Sqrt(2.0);
    const FCase Cases[] = {
        {"no input: facing", FVector::ZeroVector, 90.f, FVector(0, 1, 0)},
        {"tiny input: facing", FVector(0.00005, -0.00005, 0), 180.f, FVector(-1, 0, 0)},
        {"diagonal input", FVector(1, 1, 0), 0.f, FVector(H, H, 0)},
        {"vertical part dropped", FVector(0, -0.5, 3), 0.f, FVector(0, -1, 0)},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        AHeroProbe* Hero = SpawnHero(FVector(0, 0, 2000), FRotator(0, Case.Yaw, 0));
        ASSERT_NE(Hero, nullptr);
        // The input is forced in, then consumed as a movement tick would do. That leaves the
        // pending input at zero and keeps this one as the last input, which is what the dash has
        // to go by.
        Hero->AddMovementInput(Case.Input, 1.f, true);
        Hero->ConsumeMovementInputVector();
        Hero->Dash();
        ASSERT_TRUE(Hero->IsDashing());
        EXPECT_NEAR(Hero->DashDirection.X, Case.Expected.X, 1e-6);
        EXPECT_NEAR(Hero->DashDirection.Y, Case.Expected.Y, 1e-6);
        EXPECT_EQ(Hero->DashDirection.Z, 0.0);
        // The hero also turns to face the way it dashes, even when the input pointed elsewhere.
        EXPECT_NEAR(Hero->GetActorRotation().Yaw, Case.Expected.Rotation().Yaw, 1e-4);
        StopEngine();
    }
}

TEST_F(HeroMovementTest, DashFliesThenFallsAndHonoursItsCooldown)
{
    AHeroProbe* Hero = SpawnHero();
    ASSERT_NE(Hero, nullptr);
    UCharacterMovementComponent* Move = Hero->GetCharacterMovement();
    Tick(1);
    const double Start = World()->GetTimeSeconds();
    Hero->Dash();
    ASSERT_TRUE(Hero->IsDashing());
    EXPECT_EQ(Hero->GetCurrentAction(), EHeroAction::Dash);
    EXPECT_EQ(Move->MovementMode, MOVE_Flying);
    EXPECT_FLOAT_EQ(Move->MaxFlySpeed, 2600.f);
    EXPECT_FLOAT_EQ(Move->BrakingDecelerationFlying, 0.f);
    EXPECT_NEAR(Move->Velocity.X, 2600.0, 1e-3);
    EXPECT_DOUBLE_EQ(Hero->NextDashTime, Start + 1.5);
    // The protection outlasts the 0.2 s dash by 0.08 s.
    EXPECT_NEAR(Hero->InvulnerableUntil, Start + 0.28, 1e-6);
    EXPECT_FLOAT_EQ(Hero->Squash, -0.5f);

    // During the dash jumps, walking and another dash are ignored.
    Hero->DoJumpStart();
    EXPECT_FALSE(Hero->bPressedJump);
    const FVector DirectionBefore = Hero->DashDirection;
    Hero->Dash();
    // An ignored press must change neither the direction nor the cooldown, or repeated presses
    // would keep pushing the next dash back.
    EXPECT_EQ(Hero->DashDirection, DirectionBefore);
    EXPECT_DOUBLE_EQ(Hero->NextDashTime, Start + 1.5);

    // 0.2 s later the dash ends: falling at 600 cm/s along the dash, base fly settings back.
    Tick(13, 1.f / 60.f);
    // 13 ticks of 1/60 s are about 0.217 s, just past the dash's 0.2 s.
    EXPECT_FALSE(Hero->IsDashing());
    EXPECT_EQ(Hero->GetCurrentAction(), EHeroAction::None);
    EXPECT_NE(Move->MovementMode, MOVE_Flying);
    EXPECT_FLOAT_EQ(Move->MaxFlySpeed, 600.f);

    // A second press before 1.5 s from the first start does nothing; after it, it dashes.
    Hero->Dash();
    EXPECT_FALSE(Hero->IsDashing());
    // 80 more ticks bring the total to 93/60 = 1.55 s, just over the 1.5 s counted from the start
    // of the dash, not from its end.
    Tick(80, 1.f / 60.f);
    ASSERT_GE(World()->GetTimeSeconds(), Start + 1.5);
    Hero->Dash();
    EXPECT_TRUE(Hero->IsDashing());
}

TEST_F(HeroMovementTest, DashRefusedWhenDeadDisabledOrChargedSlashing)
{
    struct FCase
    {
        const char* Name;
        void (*Prepare)(AHeroProbe&);
    };
    const FCase Cases[] = {
        {"dead", [](AHeroProbe& H) { H.CurrentHealth = 0.f; }},
        {"dead action", [](AHeroProbe& H) { H.CurrentAction = EHeroAction::Dead; }},
        {"charged slash", [](AHeroProbe& H) { H.CurrentAction = EHeroAction::ChargedSlash; }},
        {"movement off", [](AHeroProbe& H) { H.GetCharacterMovement()->DisableMovement(); }},
        {"cooling down", [](AHeroProbe& H) { H.NextDashTime = 100.0; }},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        AHeroProbe* Hero = SpawnHero();
        ASSERT_NE(Hero, nullptr);
        Case.Prepare(*Hero);
        // Read after Prepare, because the cooldown case sets it. A refused dash has to leave it as
        // it was and so cost the player nothing.
        const double NextDash = Hero->NextDashTime;
        Hero->Dash();
        EXPECT_FALSE(Hero->IsDashing());
        EXPECT_EQ(Hero->NextDashTime, NextDash);
        StopEngine();
    }
}

TEST_F(HeroMovementTest, MoveIsRelativeToControllerYawAndIgnoredWithoutController)
{
    AHeroProbe* Hero = SpawnHero();
    ASSERT_NE(Hero, nullptr);
    Hero->DoMove(1.f, 1.f);
    EXPECT_EQ(Hero->GetPendingMovementInputVector(), FVector::ZeroVector) << "no controller";

    APlayerController* PC = World()->GetFirstPlayerController();
    ASSERT_NE(PC, nullptr);
    PC->Possess(Hero);
    // The pitch of -30 must not matter. If it did, forward would point partly downwards and Z
    // would not be 0.
    PC->SetControlRotation(FRotator(-30, 90, 0));
    Hero->DoMove(0.5f, 1.f);  // forward along +Y (yaw 90), right along -X
    const FVector Input = Hero->GetPendingMovementInputVector();
    EXPECT_NEAR(Input.X, -0.5, 1e-6);
    EXPECT_NEAR(Input.Y, 1.0, 1e-6);
    EXPECT_NEAR(Input.Z, 0.0, 1e-6);

    // Empties the pending input, so that the zero below shows the effect of the dash and not a
    // leftover.
    Hero->ConsumeMovementInputVector();
    Hero->Dash();
    Hero->DoMove(1.f, 0.f);
    EXPECT_EQ(Hero->GetPendingMovementInputVector(), FVector::ZeroVector) << "dashing";
}

namespace
{
std::vector<AGlimmerfenFX*> Effects(UWorld* World)
{
    // The tests rely on the order of this list: the first entry is the first effect spawned, and
    // the last is the newest.
    std::vector<AGlimmerfenFX*> Out;
    for (TActorIterator<AGlimmerfenFX> It(World); It; ++It)
        Out.push_back(*It);
    return Out;
}
}  // namespace

TEST_F(HeroMovementTest, JumpsLandingsAndDashesLeaveTheirEffects)
{
    AHeroProbe* Hero = SpawnHero();
    ASSERT_NE(Hero, nullptr);
    struct FCase
    {
        const char* Name;
        void (*Run)(AHeroProbe&);
        size_t Effects;
        size_t FirstParticles;  // of the first effect spawned
        bool bAtFeet;
    };
    // One hero serves all the cases, and the dash has to stay last: the checks after the loop need
    // it still running.
    const FCase Cases[] = {
        {"ground jump: dust", [](AHeroProbe& H) { H.JumpCurrentCount = 1; H.OnJumped_Implementation(); }, 1, 5, true},
        {"air jump: ring", [](AHeroProbe& H) { H.JumpCurrentCount = 2; H.OnJumped_Implementation(); }, 1, 14, false},
        {"hard landing", [](AHeroProbe& H) { H.GetCharacterMovement()->Velocity = FVector(0, 0, -1400); H.Landed(FHitResult()); }, 1, 9, true},
        {"landing", [](AHeroProbe& H) { H.GetCharacterMovement()->Velocity = FVector(0, 0, -600); H.Landed(FHitResult()); }, 1, 5, true},
        {"soft landing", [](AHeroProbe& H) { H.GetCharacterMovement()->Velocity = FVector(0, 0, -300); H.Landed(FHitResult()); }, 0, 0, true},
        {"dash: dust and ring", [](AHeroProbe& H) { H.Dash(); }, 2, 7, true},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        for (AGlimmerfenFX* FX : Effects(World()))
            FX->Destroy();
        // The destroyed effects leave the world in this tick, so the count below holds only what
        // the case itself spawned.
        Tick(1);
        Case.Run(*Hero);
        const std::vector<AGlimmerfenFX*> Spawned = Effects(World());
        ASSERT_EQ(Spawned.size(), Case.Effects);
        // A soft landing leaves no effect, so there is no first one to look at.
        if (Spawned.empty())
            continue;
        EXPECT_EQ(Spawned[0]->Particles.size(), Case.FirstParticles);
        if (Case.bAtFeet)
        {
            // The feet are 96 cm below the hero's location, which is the middle of its body.
            EXPECT_NEAR((Spawned[0]->GetActorLocation() - (Hero->GetActorLocation() - FVector(0, 0, 96))).Size(), 0.0, 1e-6);
        }
    }
    // While the dash runs, each tick due leaves a trail puff of an after-image and two speed lines.
    ASSERT_TRUE(Hero->IsDashing());
    // The dash and its two effects come from the last case, so the trail is counted as an increase
    // and not from zero.
    const size_t Before = Effects(World()).size();
    Tick(1);
    const std::vector<AGlimmerfenFX*> After = Effects(World());
    ASSERT_EQ(After.size(), Before + 1);
    EXPECT_EQ(After.back()->Particles.size(), 3u);
    EXPECT_NEAR(After.back()->GetActorRotation().Yaw, Hero->DashDirection.Rotation().Yaw, 1e-6);
}
