/*
 * Checks the moments at which the hero's attacks, charge and cast take effect, by starting an
 * action and stepping the world until its result shows. The moments are fractions of an action's
 * duration: 0.42 s for the first two slashes, 0.62 s for the finisher and 0.38 s for the cast. A
 * result can only show on a tick, so measured times are compared with a tolerance of one step.
 * Tests that loop over cases reuse one hero, and each case lets the action run out to None so that
 * the next starts from rest.
 */
#include "HeroCombatFixture.h"

#include "GlimmerFen/GlimmerfenProjectile.h"
#include "Framework/CharacterMovementComponent.h"
#include "Framework/World.h"

namespace
{
class HeroActionTimelineTest : public FHeroCombatFixture
{
protected:
    // Counts the bolts alive in the world now, not the ones fired so far.
    int32 CountBolts() const
    {
        int32 N = 0;
        for (TActorIterator<AGlimmerfenProjectile> It(World()); It; ++It)
            ++N;
        return N;
    }
};

// The first struck moment of each slash, measured at a 1/240 s step: the window opens at 20 %
// of Slash1/Slash2 (0.084 s) and 38 % of the finisher (0.2356 s); the finisher hits harder.
TEST_F(HeroActionTimelineTest, EachSlashStrikesWhenItsWindowOpens)
{
    struct FCase
    {
        const char* Name;
        int32 ComboStep;
        EHeroAction Action;
        double StrikeTime;
        float Damage;
    };
    const FCase Cases[] = {
        {"Slash1", 0, EHeroAction::Slash1, 0.084, 18.f},
        {"Slash2", 1, EHeroAction::Slash2, 0.084, 18.f},
        {"Slash3", 2, EHeroAction::Slash3, 0.2356, 30.f},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        AHeroTestEnemy* Enemy = AddEnemy(100, 0);
        // The stored combo step is honoured only while the continue window is open. Without this
        // the second and third cases would start Slash1 again.
        Hero->ComboContinueUntil = Now() + 10.0;
        Hero->NextComboStep = Case.ComboStep;
        Hero->LightAttack();
        EXPECT_EQ(Hero->GetCurrentAction(), Case.Action);
        const double Struck = StepUntil([&] { return Enemy->Hits > 0; });
        // The strike comes on the first tick inside the window: 0.084 s falls between ticks 20 and
        // 21, so Slash1 is seen at 21 / 240 = 0.0875 s, late by less than one step.
        EXPECT_NEAR(Struck, Case.StrikeTime, 1.0 / 240.0 + 1e-6);
        ASSERT_EQ(Enemy->Damages.size(), 1u);
        EXPECT_FLOAT_EQ(Enemy->Damages[0], Case.Damage);
        EXPECT_TRUE(Enemy->bLastWasPoint);
        EXPECT_EQ(Enemy->LastCauser, Hero);
        EXPECT_EQ(Enemy->LastInstigator, Controller);
        EndHitStop();
        StepUntil([&] { return Hero->GetCurrentAction() == EHeroAction::None; });
        EXPECT_EQ(Enemy->Hits, 1) << "one strike per swing, sector and blade together";
        // Removing the enemy and ticking once leaves the next case a single target, so its hit
        // count starts from zero.
        Enemy->Destroy();
        Tick(1);
    }
}

TEST_F(HeroActionTimelineTest, TheFinishersGroundSlamLandsAtHalfWayAndShakesTheCamera)
{
    Hero->NextComboStep = 2;
    Hero->ComboContinueUntil = Now() + 10.0;
    Hero->LightAttack();
    ASSERT_EQ(Hero->GetCurrentAction(), EHeroAction::Slash3);
    const double Slam = StepUntil([&] { return Hero->bFinisherSlamFired; });
    // Half of the finisher's 0.62 s.
    EXPECT_NEAR(Slam, 0.31, 1.0 / 240.0 + 1e-6);
    EXPECT_GT(Hero->CameraShake, 0.5f);
    // No chaining out of the finisher: a held charge waits for its end.
    Hero->StartChargeAttack();
    const double Charge = StepUntil([&] { return Hero->GetCurrentAction() == EHeroAction::Charging; });
    // The two waits add up to the whole finisher. If it could be chained like the other slashes,
    // the charge would start on the next tick, at about 0.31 s, since 48 % has already passed.
    EXPECT_NEAR(Slam + Charge, 0.62, 1.0 / 240.0 + 1e-6);
}

TEST_F(HeroActionTimelineTest, ChargeSparksComeFasterAsTheChargeGrows)
{
    Hero->StartChargeAttack();
    Tick(1, 1.f / 240.f);
    // The gap between sparks is 0.12 s minus 0.08 s times the charge. One tick into a one-second
    // charge that is 0.12 - 0.08 / 240, about 0.1197 s.
    EXPECT_NEAR(Hero->NextSparkTime - Now(), 0.12 - 0.08 / 240.0, 1e-4) << "first pair on the first tick";
    // 300 ticks are 1.25 s, beyond the full charge at 1 s, so the charge is held at 1 and the gap
    // at 0.12 - 0.08 = 0.04 s.
    Tick(300, 1.f / 240.f);
    // Makes a spark due on the next tick. Otherwise the difference below would be what is left of
    // a running gap, not the whole gap.
    Hero->NextSparkTime = 0;
    Tick(1, 1.f / 240.f);
    EXPECT_NEAR(Hero->NextSparkTime - Now(), 0.04, 1e-4) << "every 0.04 s at full charge";
}

TEST_F(HeroActionTimelineTest, AFrameSteppingOverTheWholeWindowStrikesNothing)
{
    AHeroTestEnemy* Enemy = AddEnemy(100, 0);
    Hero->LightAttack();
    // The window is tested only at the progress a tick lands on: 0.06 / 0.42 = 0.14, then 0.22 /
    // 0.42 = 0.52. Neither lies inside, so the strike is skipped rather than caught up.
    Tick(1, 0.06f);   // progress 0.14: before the window
    Tick(1, 0.16f);   // progress 0.52: past it
    EXPECT_EQ(Enemy->Hits, 0);
    EXPECT_FALSE(Hero->bActionEventFired);
}

// The combo: which slash an attack starts, by when it is pressed.
TEST_F(HeroActionTimelineTest, ComboStepsFollowTheBufferAndTheContinueWindow)
{
    struct FCase
    {
        const char* Name;
        std::function<void()> Before;  // ends with the attack pressed
        EHeroAction Expected;
    };
    // Plays one slash to its end, waits in a single tick and presses again. Wait therefore counts
    // from the end of the slash, not from its start.
    auto FinishSlash = [this](double Wait) {
        Hero->LightAttack();
        while (Hero->GetCurrentAction() != EHeroAction::None)
            Tick(1, 1.f / 120.f);
        Tick(1, float(Wait));
        Hero->LightAttack();
    };
    const FCase Cases[] = {
        {"within 0.45 s of Slash1", [&] { FinishSlash(0.3); }, EHeroAction::Slash2},
        {"later than 0.45 s", [&] { FinishSlash(0.5); }, EHeroAction::Slash1},
        {"after the finisher",
         [&] {
             // Makes the first press inside FinishSlash the finisher. The second press comes only
             // 0.01 s after it ends, so the return to Slash1 is due to the finisher and not to a
             // lapsed window.
             Hero->NextComboStep = 2;
             Hero->ComboContinueUntil = 1e9;
             FinishSlash(0.01);
         },
         EHeroAction::Slash1},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        // Closes the window and clears the step, so each case begins with a fresh combo whatever
        // the previous one left behind.
        Hero->ComboContinueUntil = 0;
        Hero->NextComboStep = 0;
        Case.Before();
        EXPECT_EQ(Hero->GetCurrentAction(), Case.Expected);
        while (Hero->GetCurrentAction() != EHeroAction::None)
            Tick(1, 1.f / 120.f);
        // One second outlasts the 0.45 s continue window opened by the slash that just ended.
        Tick(1, 1.f);
    }
}

TEST_F(HeroActionTimelineTest, ABufferedAttackStartsTheNextSlashAtFortyEightPercent)
{
    Hero->LightAttack();
    Tick(1, 0.05f);
    Hero->LightAttack();  // during Slash1, before 0.48
    EXPECT_TRUE(Hero->bAttackBuffered);
    EXPECT_EQ(Hero->GetCurrentAction(), EHeroAction::Slash1);
    const double Start = Hero->ActionStartTime;
    StepUntil([&] { return Hero->GetCurrentAction() == EHeroAction::Slash2; }, 1.f / 240.f);
    // 48 % of 0.42 s is 0.2016 s. ActionStartTime now belongs to Slash2, so the difference is how
    // long Slash1 ran before it was cut short.
    EXPECT_NEAR(Hero->ActionStartTime - Start, 0.2016, 1.0 / 240.0 + 1e-6);
    EXPECT_FALSE(Hero->bAttackBuffered);

    // Pressed after 0.48: the next tick starts the finisher.
    StepUntil([&] { return Hero->GetActionProgress() > 0.6f; }, 1.f / 240.f);
    Hero->LightAttack();
    Tick(1, 1.f / 240.f);
    EXPECT_EQ(Hero->GetCurrentAction(), EHeroAction::Slash3);
}

TEST_F(HeroActionTimelineTest, AttacksDuringChargingOrADashAreDropped)
{
    Hero->StartChargeAttack();
    ASSERT_EQ(Hero->GetCurrentAction(), EHeroAction::Charging);
    Hero->LightAttack();
    // Dropped means not buffered either: the press must not turn into a slash once the charge
    // ends.
    EXPECT_FALSE(Hero->bAttackBuffered);
    Hero->ReleaseChargeAttack();
    // The release starts a charged slash, which has to finish before the dash can be tried from
    // rest.
    while (Hero->GetCurrentAction() != EHeroAction::None)
        Tick(1, 1.f / 60.f);
    Hero->Dash();
    ASSERT_EQ(Hero->GetCurrentAction(), EHeroAction::Dash);
    Hero->LightAttack();
    EXPECT_FALSE(Hero->bAttackBuffered);
}

TEST_F(HeroActionTimelineTest, AChargeHeldThroughASlashStartsAtFortyEightPercentAndAReleasedOneNever)
{
    Hero->LightAttack();
    Hero->StartChargeAttack();
    EXPECT_EQ(Hero->GetCurrentAction(), EHeroAction::Slash1) << "the press is remembered, not acted on";
    const double Start = Now();
    const double Charged = StepUntil([&] { return Hero->GetCurrentAction() == EHeroAction::Charging; });
    EXPECT_NEAR(Charged, 0.2016, 1.0 / 240.0 + 1e-6);
    // The charge counts from when Charging begins, not from the press, so the time held during the
    // slash adds nothing to its level.
    EXPECT_NEAR(Hero->ChargeStartTime - Start, 0.2016, 1.0 / 240.0 + 1e-6);
    Hero->ReleaseChargeAttack();
    EXPECT_EQ(Hero->GetCurrentAction(), EHeroAction::ChargedSlash);
    while (Hero->GetCurrentAction() != EHeroAction::None)
        Tick(1, 1.f / 60.f);

    Hero->LightAttack();
    Hero->StartChargeAttack();
    Tick(1, 0.02f);
    // Released after 0.02 s, well before the 0.2016 s at which the remembered charge would have
    // started, so the release has to clear it.
    Hero->ReleaseChargeAttack();
    while (Hero->GetCurrentAction() != EHeroAction::None)
        Tick(1, 1.f / 60.f);
    // A few more ticks after the slash, so that a charge starting late would still be caught.
    Tick(5);
    EXPECT_EQ(Hero->GetCurrentAction(), EHeroAction::None) << "a charge released before the slash ended never starts";
}

TEST_F(HeroActionTimelineTest, ChargeLevelFollowsTheHoldTime)
{
    struct FCase
    {
        const char* Name;
        float ChargeTime;
        float Hold;
        float Power;
    };
    const FCase Cases[] = {
        {"released at once", 1.f, 0.f, 0.f},
        {"half", 1.f, 0.5f, 0.5f},
        {"past full", 1.f, 1.5f, 1.f},
        {"zero charge time charges in 0.05 s", 0.f, 0.05f, 1.f},
        {"zero charge time, 0.025 s", 0.f, 0.025f, 0.5f},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        Hero->ChargeTime = Case.ChargeTime;
        Hero->StartChargeAttack();
        ASSERT_EQ(Hero->GetCurrentAction(), EHeroAction::Charging);
        // Moves the start back instead of ticking, so the hold is exact and no frame passes. With
        // a charge time of 0 the floor of 0.05 s applies: 0.025 / 0.05 = 0.5.
        Hero->ActionStartTime = Hero->ChargeStartTime = Now() - Case.Hold;
        Hero->ReleaseChargeAttack();
        EXPECT_NEAR(Hero->ChargedSlashPower, Case.Power, 1e-4f);
        EXPECT_EQ(Hero->GetCurrentAction(), EHeroAction::ChargedSlash);
        // The charged slash has to end first, because a charge pressed during a slash is only
        // remembered and the next case asserts Charging at once.
        while (Hero->GetCurrentAction() != EHeroAction::None)
            Tick(1, 1.f / 60.f);
    }
}

TEST_F(HeroActionTimelineTest, TheFullChargeCuePlaysOnceAndChargingHasNoTimeLimit)
{
    Controller->UnPossess();
    Hero->StartChargeAttack();
    StepUntil([&] { return Hero->bFullChargeReached; }, 1.f / 60.f);
    EXPECT_NEAR(Now() - Hero->ChargeStartTime, 1.0, 1.0 / 60.0 + 1e-6);
    EXPECT_LT(Hero->Squash, -0.2f) << "the cue stretches the body";
    // Ten seconds at 60 ticks per second, ten times what a full charge needs.
    Tick(600, 1.f / 60.f);
    EXPECT_EQ(Hero->GetCurrentAction(), EHeroAction::Charging) << "charging lasts as long as the input is held";
    EXPECT_FLOAT_EQ(Hero->GetChargePercent(), 1.f);
}

TEST_F(HeroActionTimelineTest, TheCastReleasesOneBoltAtThirtyTwoPercent)
{
    Hero->FireProjectile();
    ASSERT_EQ(Hero->GetCurrentAction(), EHeroAction::Cast);
    const double Released = StepUntil([&] { return CountBolts() > 0; });
    // 32 % of 0.38 s is 0.1216 s.
    EXPECT_NEAR(Released, 0.1216, 1.0 / 240.0 + 1e-6);
    StepUntil([&] { return Hero->GetCurrentAction() == EHeroAction::None; });
    EXPECT_NEAR(Now() - Hero->ActionStartTime, 0.38, 1.0 / 240.0 + 1e-6);
    // Checked again after the cast has ended, so a release that repeated on later ticks would show
    // as extra bolts.
    EXPECT_EQ(CountBolts(), 1);
}

TEST_F(HeroActionTimelineTest, ActionDurationsHaveAFloorAndProgressIsOneWithoutDuration)
{
    Hero->SetAction(EHeroAction::Heal, 0.f);
    EXPECT_FLOAT_EQ(Hero->ActionDuration, 0.01f);
    Hero->SetAction(EHeroAction::Heal, -3.f);
    EXPECT_FLOAT_EQ(Hero->ActionDuration, 0.01f);
    // Written directly to get past the floor in SetAction. Progress is elapsed time over duration,
    // so zero needs its own answer: 1, meaning finished.
    Hero->ActionDuration = 0.f;
    EXPECT_FLOAT_EQ(Hero->GetActionProgress(), 1.f);
}

// Walking speed and facing follow the action; a slash with no target on the ground lunges.
TEST_F(HeroActionTimelineTest, ASlashWithoutATargetLungesAlongTheFacing)
{
    ASSERT_TRUE(Hero->GetCharacterMovement()->IsMovingOnGround());
    Hero->LightAttack();
    // Read in the same frame as the attack, before friction can slow the lunge.
    EXPECT_NEAR(Hero->GetCharacterMovement()->Velocity.X, 1100.0, 1e-3);
    EXPECT_NEAR(Hero->GetCharacterMovement()->MaxWalkSpeed, Hero->BaseWalkSpeed * 0.3f, 1e-3);
    // Off during the slash, so that walking input cannot turn the hero away from the swing.
    EXPECT_FALSE(Hero->GetCharacterMovement()->bOrientRotationToMovement);
}

TEST_F(HeroActionTimelineTest, ASlashAtANearTargetTurnsToItWithoutLunging)
{
    AddEnemy(0, 100);  // 100 cm to the left of the facing, inside 75 degrees of the control yaw 90
    Controller->SetControlRotation(FRotator(0, 90, 0));
    Hero->LightAttack();
    // The turn is complete within LightAttack itself; no tick has run. The hero started out facing
    // along X, so yaw 90 comes from the target.
    EXPECT_NEAR(Hero->GetActorRotation().Yaw, 90.0, 1e-3);
    EXPECT_NEAR(Hero->GetCharacterMovement()->Velocity.Size(), 0.0, 1.0);
}
}  // namespace
