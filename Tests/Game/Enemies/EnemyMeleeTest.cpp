/*
 * Drives a brute's melee attacks phase by phase and checks ranges, timings, damage and movement.
 * Fighter supplies a brute already in combat with its perception frozen. A test then sets
 * cooldowns, places the opponent and either calls CombatTick once to see which attack is chosen,
 * or goes in later through PerformSlam or StartCharge. NextAttackTime gates the slam and
 * NextChargeTime the charge, so setting one to 1e9 rules that attack out. Phase lengths are read
 * from PhaseDuration or measured by stepping until AttackPhase changes.
 */
#include "EnemyTestFixture.h"

#include "Core/Math/MathUtility.h"
#include "Framework/DamageType.h"
#include "GlimmerFen/GlimmerfenFX.h"

namespace
{
using M = AEnemyEventRecorder;

class EnemyMeleeTest : public FEnemyTest
{
protected:
    // A landed brute at the origin facing +X, fighting Opponent (the hero unless given).
    AEnemyEventRecorder* Fighter(APawn* Opponent = nullptr)
    {
        auto* Brute = SpawnEnemy(FVector(0, 0, BruteZ));
        EXPECT_NE(Brute, nullptr);
        // A few frames to settle on the floor, since a brute off the ground does not start a
        // charge.
        Step(4);
        Brute->AlertTo(Opponent ? Opponent : Hero, false);
        // Goes into Combat right away, so that no test has to wait out the alert reaction.
        Brute->EnterCombat();
        Brute->NextPerceptionTime = 1e9;  // the tests set what it sees
        Brute->bTargetVisible = true;
        return Brute;
    }
    AEnemyTestDummyPawn* Dummy(const FVector& Location)
    {
        auto* Pawn = World()->SpawnActor<AEnemyTestDummyPawn>(Location);
        EXPECT_NE(Pawn, nullptr);
        return Pawn;
    }
    // Starts a charge straight along +X now.
    void StartCharge(AEnemyEventRecorder* Brute)
    {
        // Enters Charging without the wind-up or the start conditions, so a test can charge at
        // something 350 away although CombatTick asks for at least 450. Speed and acceleration are
        // raised by hand, and the tests expect both to be put back when the charge ends.
        Brute->ChargeDirection = FVector(1, 0, 0);
        Brute->GetCharacterMovement()->MaxWalkSpeed = Brute->ChargeSpeed;
        Brute->GetCharacterMovement()->MaxAcceleration = 10000.f;
        Brute->BeginPhase(EGlimmerfenMeleePhase::Charging, Brute->ChargeDuration);
    }
};
}  // namespace

TEST_F(EnemyMeleeTest, SlamStartsAtAttackRangeAndTheBruteWalksOnlyWhileFartherThanSevenTenths)
{
    struct FCase
    {
        double Distance;
        bool bSlamReady;
        EGlimmerfenMeleePhase Phase;
        bool bMoving;
    };
    // The attack range is 190 and includes its edge. Without a slam to start, the brute closes in
    // until 0.7 * 190 = 133, so it still walks at 134 and stands at 133.
    const FCase Cases[] = {
        {190.0, true, EGlimmerfenMeleePhase::SlamWindUp, false},
        {191.0, true, EGlimmerfenMeleePhase::None, true},
        {134.0, false, EGlimmerfenMeleePhase::None, true},
        {133.0, false, EGlimmerfenMeleePhase::None, false},
    };
    for (const FCase& Case : Cases)
    {
        AEnemyEventRecorder* Brute = Fighter();
        Brute->NextChargeTime = 1e9;
        Brute->NextAttackTime = Case.bSlamReady ? 0.0 : 1e9;
        PlaceHero(Brute->GetActorLocation() + FVector(Case.Distance, 0, 0));
        // One direct call with no frame in between, so the distance is exactly the one in the
        // table.
        Brute->CombatTick(Dt);
        EXPECT_EQ(Brute->AttackPhase, Case.Phase) << Case.Distance;
        EXPECT_EQ(Brute->bPathFollowing, Case.bMoving) << Case.Distance;
        if (Case.Phase == EGlimmerfenMeleePhase::SlamWindUp)
        {
            EXPECT_TRUE(Brute->TelegraphFX.IsValid()) << "the wind-up is telegraphed";
            EXPECT_NEAR(Brute->PhaseDuration, 0.9f, 1e-6f);
        }
        Brute->CancelAttack();
        Brute->Destroy();
        Step();
    }
}

TEST_F(EnemyMeleeTest, SlamTimelineIsFifteenPercentShorterWhenEnraged)
{
    struct FCase
    {
        bool bEnraged;
        double WindUp, Strike, Recovery, Cooldown;
    };
    // Enraged times are 0.85 of the normal ones: 0.9 becomes 0.765, 0.95 becomes 0.8075 and 1.4
    // becomes 1.19. The strike keeps its 0.15 s.
    const FCase Cases[] = {{false, 0.9, 0.15, 0.95, 1.4}, {true, 0.765, 0.15, 0.8075, 1.19}};
    for (const FCase& Case : Cases)
    {
        AEnemyEventRecorder* Brute = Fighter();
        // Set directly with health left full, so the roar that normally comes with enraging does
        // not get in the way of the slam.
        Brute->bEnraged = Case.bEnraged;
        // A follow-up slam would break the expected order of Strike, Recovery, None.
        Brute->ComboChance = 0.f;
        Brute->NextChargeTime = 1e9;
        PlaceHero(Brute->GetActorLocation() + FVector(150, 0, 0));
        Brute->CombatTick(Dt);
        ASSERT_EQ(Brute->AttackPhase, EGlimmerfenMeleePhase::SlamWindUp);
        const double Start = Now();
        // Moments counted from the start of the wind-up; the length of a later phase is the
        // difference between two neighbours.
        double Times[3] = {};
        const EGlimmerfenMeleePhase Phases[3] = {EGlimmerfenMeleePhase::Strike, EGlimmerfenMeleePhase::Recovery, EGlimmerfenMeleePhase::None};
        for (int32 I = 0; I < 3; ++I)
        {
            ASSERT_TRUE(StepUntil([&] { return Brute->AttackPhase == Phases[I]; }, 3.0)) << I;
            Times[I] = Now() - Start;
        }
        // A phase change is seen only on a frame, so a measured length can be off by up to one
        // frame.
        const double Tol = Dt + 1e-6;
        EXPECT_NEAR(Times[0], Case.WindUp, Tol) << Case.bEnraged;
        EXPECT_NEAR(Times[1] - Times[0], Case.Strike, Tol) << Case.bEnraged;
        EXPECT_NEAR(Times[2] - Times[1], Case.Recovery, Tol) << Case.bEnraged;
        // The cooldown runs from the end of the recovery, not from the strike.
        EXPECT_NEAR(Brute->NextAttackTime - Now(), Case.Cooldown, 1e-5) << Case.bEnraged;
        Brute->Destroy();
        PlaceHero(FVector(-3000, 0, 100));
        Step();
    }
}

TEST_F(EnemyMeleeTest, TheSlamHurtsEveryPawnInItsSphereOnceButNoEnemy)
{
    AEnemyEventRecorder* Brute = Fighter();
    PlaceHero(FVector(-3000, 0, 100));
    // The sphere sits 0.55 of the attack range ahead of the brute, 104.5 units along +X.
    const FVector Centre = Brute->GetActorLocation() + FVector(0.55 * 190.0, 0, 0);
    AEnemyTestDummyPawn* Inside = Dummy(Centre + FVector(40, 0, 0));
    AEnemyTestDummyPawn* Outside = Dummy(Centre + FVector(0, 250, 0));
    // About 61 units from the centre, well within reach, so only being an enemy spares it.
    auto* Ally = SpawnEnemy(Centre + FVector(-10, -60, 0));
    ASSERT_NE(Ally, nullptr);
    const float AllyHealth = Ally->CurrentHealth;
    Brute->PerformSlam();
    EXPECT_EQ(Inside->Hits, 1) << "one hit however many of its primitives overlap";
    EXPECT_FLOAT_EQ(Inside->DamageTaken, 14.f);
    EXPECT_EQ(Outside->Hits, 0);
    EXPECT_FLOAT_EQ(Ally->CurrentHealth, AllyHealth);
    // Read before any step, while the launch is still pending: 420 along the ground and 350 up.
    const FVector Launch = Inside->GetCharacterMovement()->PendingLaunchVelocity;
    EXPECT_NEAR(Launch.Z, 350.0, 1e-6);
    EXPECT_NEAR(FVector(Launch.X, Launch.Y, 0).Size(), 420.0, 1e-3);
    EXPECT_GT(Launch.X, 0.0) << "pushed away from the brute";
}

TEST_F(EnemyMeleeTest, FollowUpSlamChances)
{
    AEnemyEventRecorder* Brute = Fighter();
    PlaceHero(FVector(-3000, 0, 100));
    Brute->SetActorTickEnabled(false);  // stands still between the slams
    // A fixed seed makes the rolls repeat from run to run. The tolerances below are about three
    // standard deviations for 500 rolls, so a change in the order of random calls can still shift
    // the measured rates.
    FMath::SRand(4242);
    const int32 Rolls = 500;
    auto Rate = [&](bool bComboUsed) {
        int32 Queued = 0;
        for (int32 I = 0; I < Rolls; ++I)
        {
            // Set again before each slam, so that one roll cannot influence the next.
            Brute->bComboUsed = bComboUsed;
            Brute->PerformSlam();
            Queued += Brute->bComboQueued ? 1 : 0;
        }
        return double(Queued) / Rolls;
    };
    EXPECT_NEAR(Rate(false), 0.225, 0.055) << "a miss: 1.5 × 0.15";
    EXPECT_EQ(Rate(true), 0.0) << "a follow-up never rolls another";
    AEnemyTestDummyPawn* Victim = Dummy(Brute->GetActorLocation() + FVector(0.55 * 190.0, 0, 0));
    Victim->GetCharacterMovement()->DisableMovement();  // stays in the sphere
    EXPECT_NEAR(Rate(false), 0.15, 0.05) << "a hit";
    // Proves that all slams of the last run connected, so its rate is purely that of hits.
    EXPECT_EQ(Victim->Hits, Rolls);
}

TEST_F(EnemyMeleeTest, ChargeStartConditions)
{
    struct FCase
    {
        const char* Name;
        double Distance;
        double Height;
        bool bCharges;
    };
    // The band from 450 to 1200 includes both edges, while the height difference has to stay below
    // 150 in either direction. All distances are beyond the slam's 190, so a slam cannot be picked
    // instead.
    const FCase Cases[] = {
        {"at the near edge", 450.0, 0.0, true},
        {"inside the near edge", 449.0, 0.0, false},
        {"at the far edge", 1200.0, 0.0, true},
        {"past the far edge", 1201.0, 0.0, false},
        {"slightly higher", 800.0, 149.0, true},
        {"150 higher", 800.0, 150.0, false},
        {"150 lower", 800.0, -150.0, false},
    };
    for (const FCase& Case : Cases)
    {
        AEnemyEventRecorder* Brute = Fighter();
        // A new brute holds its first charge back for two seconds, so the cooldown is cleared
        // here.
        Brute->NextChargeTime = 0.0;
        PlaceHero(Brute->GetActorLocation() + FVector(Case.Distance, 0, Case.Height));
        Brute->CombatTick(Dt);
        EXPECT_EQ(Brute->AttackPhase == EGlimmerfenMeleePhase::ChargeWindUp, Case.bCharges) << Case.Name;
        if (Case.bCharges)
        {
            EXPECT_NEAR(Brute->PhaseDuration, 1.15f, 1e-6f);
            EXPECT_TRUE(Brute->TelegraphFX.IsValid());
        }
        Brute->CancelAttack();
        Brute->Destroy();
        Step();
    }

    // Not within the first two seconds of play, and not while off the ground.
    AEnemyEventRecorder* Fresh = SpawnEnemy(FVector(0, 3000, BruteZ));
    ASSERT_NE(Fresh, nullptr);
    EXPECT_NEAR(Fresh->NextChargeTime, Now() + 2.0, 1e-9);
    // Distance, height and cooldown would all allow a charge; only the falling mode stands against
    // it.
    AEnemyEventRecorder* Airborne = Fighter();
    Airborne->NextChargeTime = 0.0;
    Airborne->GetCharacterMovement()->SetMovementMode(MOVE_Falling);
    PlaceHero(Airborne->GetActorLocation() + FVector(800, 0, 0));
    Airborne->CombatTick(Dt);
    EXPECT_NE(Airborne->AttackPhase, EGlimmerfenMeleePhase::ChargeWindUp);
}

TEST_F(EnemyMeleeTest, ChargingIntoAWallStunsAndTheStunnedBruteTakesMoreDamage)
{
    AEnemyEventRecorder* Brute = Fighter();
    PlaceHero(FVector(900, 0, 100));
    // The wall stands between the brute and the hero, so the charge meets it first.
    AddBox(FVector(300, 0, 150), FVector(0.5, 8, 3));
    StartCharge(Brute);
    const double Start = Now();
    ASSERT_TRUE(StepUntil([&] { return Brute->AttackPhase != EGlimmerfenMeleePhase::Charging; }, 1.0));
    EXPECT_EQ(Brute->AttackPhase, EGlimmerfenMeleePhase::WallStunned);
    EXPECT_GT(Now() - Start, 0.2) << "no stun within the first 0.2 s";
    EXPECT_NEAR(Brute->PhaseDuration, 1.6f, 1e-6f);
    EXPECT_NEAR(Brute->NextChargeTime, Now() + 10.0, 1e-5);
    // Already checked at the start of the stun: the charge's speed and acceleration must not last
    // into the phases after it.
    EXPECT_FLOAT_EQ(Brute->GetCharacterMovement()->MaxAcceleration, Brute->BaseMaxAcceleration) << "movement restored";
    EXPECT_FLOAT_EQ(Brute->GetCharacterMovement()->MaxWalkSpeed, Brute->ChaseSpeed);

    // The stun multiplies damage by 1.5, and the raised amount is what the call returns.
    EXPECT_FLOAT_EQ(UGameplayStatics::ApplyDamage(Brute, 10.f, nullptr, nullptr, UDamageType::StaticClass()), 15.f);
    ASSERT_TRUE(StepUntil([&] { return Brute->AttackPhase != EGlimmerfenMeleePhase::WallStunned; }, 2.0));
    EXPECT_EQ(Brute->AttackPhase, EGlimmerfenMeleePhase::None);
    EXPECT_NEAR(Brute->NextAttackTime, Now() + 0.3, 1e-9);
}

TEST_F(EnemyMeleeTest, AChargeThatConnectsHurtsLaunchesAndRecovers)
{
    AEnemyTestDummyPawn* Victim = Dummy(FVector(350, 0, 100));
    // The dummy and not the hero is the target, so the charge has to connect with it.
    AEnemyEventRecorder* Brute = Fighter(Victim);
    StartCharge(Brute);
    ASSERT_TRUE(StepUntil([&] { return Brute->AttackPhase != EGlimmerfenMeleePhase::Charging; }, 1.0));
    EXPECT_EQ(Brute->AttackPhase, EGlimmerfenMeleePhase::Recovery);
    EXPECT_NEAR(Brute->PhaseDuration, 0.95f, 1e-6f);
    EXPECT_EQ(Victim->Hits, 1);
    EXPECT_FLOAT_EQ(Victim->DamageTaken, 20.f);
    // The launch is only pending until the movement component ticks, so the velocity shows it one
    // frame later.
    Step();
    EXPECT_GT(Victim->GetVelocity().X, 500.0) << "launched along the charge";
}

TEST_F(EnemyMeleeTest, AChargeRunsThroughAnInvulnerableTargetUntilItIsSpent)
{
    AEnemyTestDummyPawn* Victim = Dummy(FVector(350, 0, 100));
    Victim->SetCanBeDamaged(false);
    Victim->GetCapsuleComponent()->SetCollisionEnabled(ECollisionEnabled::NoCollision);  // the brute runs through
    AEnemyEventRecorder* Brute = Fighter(Victim);
    StartCharge(Brute);
    const double Start = Now();
    ASSERT_TRUE(StepUntil([&] { return Brute->AttackPhase != EGlimmerfenMeleePhase::Charging; }, 1.5));
    EXPECT_EQ(Brute->AttackPhase, EGlimmerfenMeleePhase::Recovery);
    EXPECT_NEAR(Now() - Start, 0.8, Dt + 1e-6) << "spent after the charge duration";
    // A charge that hits nothing recovers in 0.6 of the usual time, 0.57 s against the 0.95 s
    // after a hit.
    EXPECT_NEAR(Brute->PhaseDuration, 0.6f * 0.95f, 1e-6f);
    // The dummy counts attempts even when it refuses the damage, and the number of tries during
    // the pass is left open.
    EXPECT_GE(Victim->Hits, 1) << "it was tried";
}

TEST_F(EnemyMeleeTest, EnrageRoarsOnceThenChasesFaster)
{
    AEnemyEventRecorder* Brute = Fighter();
    PlaceHero(Brute->GetActorLocation() + FVector(600, 0, 0));
    const FLinearColor Skin = Brute->SkinColor;
    // Exactly 35 percent, 63 health: the threshold itself already enrages.
    Brute->CurrentHealth = 0.35f * 180.f;
    Brute->CombatTick(Dt);
    EXPECT_TRUE(Brute->bEnraged);
    EXPECT_EQ(Brute->AttackPhase, EGlimmerfenMeleePhase::Roar);
    EXPECT_NEAR(Brute->PhaseDuration, 0.8f, 1e-6f);
    EXPECT_FLOAT_EQ(Brute->ChaseSpeed, 380.f * 1.3f);
    EXPECT_FLOAT_EQ(Brute->GetCharacterMovement()->MaxWalkSpeed, 494.f);
    // The green channel moves halfway from the old skin colour toward 0.08.
    EXPECT_FLOAT_EQ(Brute->SkinColor.G, Skin.G + (0.08f - Skin.G) * 0.5f);
    EXPECT_GT(Brute->AlertMarkUntil, Now());

    // Roaring: hurt, but neither pushed nor staggered.
    Brute->GetCharacterMovement()->PendingLaunchVelocity = FVector::ZeroVector;
    // Together 60 damage, which is enough to stagger a brute that is winding up a slam, and it
    // leaves 63 - 60 = 3 health. The hero is the causer, so outside the roar there would be a
    // direction to push in.
    UGameplayStatics::ApplyDamage(Brute, 30.f, nullptr, Hero, UDamageType::StaticClass());
    UGameplayStatics::ApplyDamage(Brute, 30.f, nullptr, Hero, UDamageType::StaticClass());
    EXPECT_EQ(Brute->GetCharacterMovement()->PendingLaunchVelocity, FVector::ZeroVector);
    EXPECT_EQ(Brute->State, EGlimmerfenEnemyState::Combat);
    EXPECT_NEAR(Brute->CurrentHealth, 3.f, 1e-4f);

    // Ends the roar by hand. Health is still under the threshold, so a second enrage would show as
    // another roar and a speed of 494 * 1.3.
    Brute->AttackPhase = EGlimmerfenMeleePhase::None;
    Brute->CombatTick(Dt);
    EXPECT_NE(Brute->AttackPhase, EGlimmerfenMeleePhase::Roar) << "only once";
    EXPECT_FLOAT_EQ(Brute->ChaseSpeed, 494.f);
}

TEST_F(EnemyMeleeTest, StaggerCancelsTheWindUpAndItsTelegraph)
{
    AEnemyEventRecorder* Brute = Fighter();
    Brute->NextChargeTime = 1e9;
    PlaceHero(Brute->GetActorLocation() + FVector(150, 0, 0));
    Brute->CombatTick(Dt);
    ASSERT_EQ(Brute->AttackPhase, EGlimmerfenMeleePhase::SlamWindUp);
    // A copy of the weak pointer, so the effect can still be checked if the brute clears its own.
    TWeakObjectPtr<AGlimmerfenFX> Telegraph = Brute->TelegraphFX;
    ASSERT_TRUE(Telegraph.IsValid());
    // A single hit of exactly 60 is enough, so the stagger threshold includes its own value.
    UGameplayStatics::ApplyDamage(Brute, 60.f, nullptr, nullptr, UDamageType::StaticClass());
    EXPECT_EQ(Brute->State, EGlimmerfenEnemyState::Staggered);
    EXPECT_EQ(Brute->AttackPhase, EGlimmerfenMeleePhase::None);
    EXPECT_FALSE(Telegraph.IsValid() && !Telegraph->IsActorBeingDestroyed());
    EXPECT_NEAR(Brute->NextAttackTime, Now() + 0.5, 1e-9);

    // Cancelling a charge gives the movement back.
    Brute->State = EGlimmerfenEnemyState::Combat;
    StartCharge(Brute);
    EXPECT_FALSE(Brute->CanBeStaggered());
    // Leaving combat has to cancel the charge too, or the brute would walk home with the charge's
    // acceleration.
    Brute->BeginReturning();
    EXPECT_EQ(Brute->AttackPhase, EGlimmerfenMeleePhase::None);
    EXPECT_FLOAT_EQ(Brute->GetCharacterMovement()->MaxAcceleration, Brute->BaseMaxAcceleration);
}
