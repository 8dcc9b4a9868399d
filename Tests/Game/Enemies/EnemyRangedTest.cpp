/*
 * Drives a caster in combat through its attack choice, aim, panic hop, stagger and movement. The
 * Caster helper puts the enemy straight into the fight and freezes its perception, so tests decide
 * what it sees; they then write timers, phase and AttackCount through the probe and call
 * CombatTick, FireAttack or TryPanicHop by hand. AttackCount holds the attacks already fired, so
 * setting it chooses the kind of the next one. Step is still needed wherever bolts or bodies must
 * really move.
 */
#include "EnemyBoltProbe.h"
#include "EnemyProbes.h"
#include "EnemyTestFixture.h"

#include "Core/Math/MathUtility.h"
#include "Framework/ProjectileMovementComponent.h"
#include "GlimmerFen/Enemies/GlimmerfenEnemyProjectile.h"
#include "GlimmerFen/Enemies/GlimmerfenRangedEnemy.h"

#include <cmath>

GF_IMPLEMENT_CLASS(ACasterProbe, "/Script/Tests")

namespace
{
using R = AGlimmerfenRangedEnemy;

// The helpers skip the waits of a real fight, so a test can reach any attack phase in a single
// call.
class EnemyRangedTest : public FEnemyTest
{
protected:
    static constexpr double CasterZ = 87.0;  // standing height of the caster's capsule centre

    // A landed caster at Location facing +X, fighting the hero (who stands Distance ahead).
    ACasterProbe* Caster(const FVector& Location = FVector(0, 0, CasterZ), double Distance = 1000.0)
    {
        auto* Enemy = SpawnEnemy<ACasterProbe>(Location);
        EXPECT_NE(Enemy, nullptr);
        PlaceHero(Location + FVector(Distance, 0, 10));
        // A few frames for the caster to settle on the ground before the fight starts; hop and
        // walking tests depend on it.
        Step(4);
        Enemy->AlertTo(Hero, false);
        // Called right after the alert to skip the reaction time. The alert itself must come
        // first, as it gives the caster its target.
        Enemy->EnterCombat();
        // With the next look put off beyond any test, bTargetVisible keeps the value written here
        // or by the test.
        Enemy->NextPerceptionTime = 1e9;  // the tests set what it sees
        Enemy->bTargetVisible = true;
        return Enemy;
    }
    std::vector<AGlimmerfenEnemyProjectile*> Bolts() const { return LiveBolts(World()); }
    // The Step lets destroyed bolts leave the world, so the next count holds only what the next
    // attack fires.
    void ClearBolts()
    {
        for (AGlimmerfenEnemyProjectile* Bolt : Bolts())
            Bolt->Destroy();
        Step();
    }
    // Lets the wind-up run out at the next tick.
    void EndWindUpNow(ACasterProbe* Enemy)
    {
        Enemy->BeginPhase(R::PhaseWindUp, 0.01f);
        // Moving the end to the present makes the next CombatTick see the phase as over without
        // any time passing. It has to follow BeginPhase, which starts the phase with a length of
        // its own.
        Enemy->PhaseEnd = Now();
    }
};
}  // namespace

TEST_F(EnemyRangedTest, AttacksRunInACycleOfTwelveWhereAVolleyWinsOverABurst)
{
    ACasterProbe* Enemy = Caster();
    // Every third attack is a burst and every fourth a volley. The twelfth is due for both and
    // comes out as a volley; after that the pattern repeats.
    const char* Expected[] = {"single", "single", "burst", "volley", "single", "burst", "single", "volley", "burst", "single", "single", "volley"};
    for (int32 I = 0; I < 12; ++I)
    {
        EndWindUpNow(Enemy);
        Enemy->CombatTick(Dt);
        const size_t Fired = Bolts().size();
        // The phase is checked before the count because a volley sends its bolts one after
        // another, so the number in the air at this moment does not identify it.
        const char* Kind = Enemy->AttackPhase == R::PhaseVolley ? "volley" : Fired == 5 ? "burst" : Fired == 1 ? "single" : "?";
        EXPECT_STREQ(Kind, Expected[I]) << "attack " << I + 1;
        EXPECT_EQ(Enemy->AttackCount, I + 1);
        // Cuts the recovery short, so the next round can start its wind-up at once.
        Enemy->AttackPhase = R::PhaseNone;
        ClearBolts();
    }

    // Zero switches a kind off. The count stands at 12, so the next four attacks are 13 to 16, and
    // with the normal settings 15 would be a burst and 16 a volley.
    Enemy->VolleyEvery = 0;
    Enemy->BurstEvery = 0;
    for (int32 I = 0; I < 4; ++I)
    {
        EndWindUpNow(Enemy);
        Enemy->CombatTick(Dt);
        EXPECT_EQ(Bolts().size(), 1u) << "without bursts and volleys every attack is a single shot";
        Enemy->AttackPhase = R::PhaseNone;
        ClearBolts();
    }
}

TEST_F(EnemyRangedTest, AimLeadsTheHeroToTheClosedFormInterceptWithinTwoAndAHalfSeconds)
{
    ACasterProbe* Enemy = Caster();
    const FVector O = Hero->GetActorLocation() - FVector(1500, 0, 0);  // level with the hero, 1500 behind along X
    const double S = Enemy->ProjectileSpeed;
    struct FCase
    {
        const char* Name;
        FVector Velocity;
        float Lead;
        double Speed;  // projectile speed
        FVector AimOffset;  // expected aim point minus the hero's location
    };
    const double V = 600.0;
    // Crossing, the bolt flies the long side of a right triangle: (S * t)² = 1500² + (V * t)². At
    // 2200 cm/s that gives about 0.71 s and a lead of 425 cm.
    const double TCross = 1500.0 / std::sqrt(S * S - V * V);
    // Receding, the gap closes at S - V: 1500 / 1600 is about 0.94 s, a lead of 562 cm.
    const double TRecede = 1500.0 / (S - V);
    // In the capped row the true intercept would take 1500 / sqrt(400² - 300²), about 5.7 s, so
    // the lead stops at 300 * 2.5 = 750 cm. Rows with a lead of 1 test the formula in full; a lead
    // of 0 aims at where the hero stands.
    const FCase Cases[] = {
        {"standing", FVector::ZeroVector, 0.95f, S, FVector::ZeroVector},
        {"crossing", FVector(0, V, 0), 1.f, S, FVector(0, V * TCross, 0)},
        {"crossing, vertical speed ignored", FVector(0, V, 900), 1.f, S, FVector(0, V * TCross, 0)},
        {"receding", FVector(V, 0, 0), 1.f, S, FVector(V * TRecede, 0, 0)},
        {"no lead", FVector(0, V, 0), 0.f, S, FVector::ZeroVector},
        {"slow bolt: capped at 2.5 s", FVector(0, 300, 0), 1.f, 400.0, FVector(0, 300 * 2.5, 0)},
    };
    for (const FCase& Case : Cases)
    {
        Enemy->ProjectileSpeed = float(Case.Speed);
        // The velocity is only written, never stepped, so the hero stays put and O remains exactly
        // 1500 behind him for every case.
        Hero->GetCharacterMovement()->Velocity = Case.Velocity;
        const FVector D = Enemy->CalcAimDirection(Hero, O, Case.Lead);
        const FVector Expected = (Hero->GetActorLocation() + Case.AimOffset - O).GetSafeNormal();
        EXPECT_NEAR(D.X, Expected.X, 1e-6) << Case.Name;
        EXPECT_NEAR(D.Y, Expected.Y, 1e-6) << Case.Name;
        EXPECT_NEAR(D.Z, Expected.Z, 1e-6) << Case.Name;
    }
    Hero->GetCharacterMovement()->Velocity = FVector::ZeroVector;
    // With no distance there is no direction; the result must be a plain zero vector and not a
    // division by zero.
    EXPECT_EQ(Enemy->CalcAimDirection(Hero, Hero->GetActorLocation(), 1.f), FVector::ZeroVector) << "from the aim point itself";
}

TEST_F(EnemyRangedTest, TheHopNeedsGroundBehindAndRetriesAfterASecond)
{
    // A platform off the big floor: ground only on the caster's -X side.
    AddBox(FVector(7000, 0, -50), FVector(24, 4, 1));
    // The platform runs from X 5800 to 8200 with its top at Z 0, so the caster has 200 cm to the
    // +X edge and plenty of ground toward -X.
    ACasterProbe* Enemy = Caster(FVector(8000, 0, CasterZ), 300.0);
    ASSERT_TRUE(Enemy->GetCharacterMovement()->IsMovingOnGround());
    const FVector Here = Enemy->GetActorLocation();

    // The threat is at -X, so the hop would go toward +X and over the edge. The refusal costs a
    // retry delay of one second, not the full HopCooldown.
    EXPECT_FALSE(Enemy->TryPanicHop(Here - FVector(300, 0, 0))) << "the edge is 200 cm behind";
    EXPECT_NEAR(Enemy->NextHopTime, Now() + 1.0, 1e-9);
    EXPECT_EQ(Enemy->AttackPhase, R::PhaseNone);

    // In the fight: the hero within PanicRange on the +X side; it only retries a second later.
    PlaceHero(Here + FVector(-300, 0, 10));
    // Attacks are put off so that nothing but the hop is left to start.
    Enemy->NextAttackTime = 1e9;
    Enemy->NextHopTime = Now() + 1.0;
    Enemy->CombatTick(Dt);
    EXPECT_NE(Enemy->AttackPhase, R::PhaseHop);

    // Hop away from a hero on the +X side: ground at -X.
    PlaceHero(Here + FVector(300, 0, 10));
    Enemy->NextHopTime = 0;
    ASSERT_TRUE(Enemy->TryPanicHop(Here + FVector(300, 0, 0)));
    EXPECT_EQ(Enemy->AttackPhase, R::PhaseHop);
    EXPECT_NEAR(Enemy->NextHopTime, Now() + Enemy->HopCooldown, 1e-9);
    // The hop phase lasts until landing. 420 up against a gravity of 980 is 2 * 420 / 980, about
    // 0.86 s in the air, and 950 * 0.86 gives some 815 cm, which still ends on the platform.
    ASSERT_TRUE(StepUntil([&] { return Enemy->AttackPhase == R::PhaseNone; }, 3.0)) << "back to the fight once landed";
    EXPECT_TRUE(Enemy->GetCharacterMovement()->IsMovingOnGround());
    // 950 back and 420 up carry the caster about 8 m on flat ground (the probe only looks 3.8 m back).
    EXPECT_NEAR(Here.X - Enemy->GetActorLocation().X, 820.0, 60.0) << Here.X - Enemy->GetActorLocation().X;
}

TEST_F(EnemyRangedTest, WithTheHeroStraightAboveTheHopGoesNowhereSideways)
{
    ACasterProbe* Enemy = Caster();
    const FVector Here = Enemy->GetActorLocation();
    // The threat is directly overhead, so the level direction away from it has no length.
    // Normalising it carelessly would put NaN into the velocity and then into the location.
    ASSERT_TRUE(Enemy->TryPanicHop(Here + FVector(0, 0, 180)));
    Step();
    const FVector V = Enemy->GetVelocity();
    EXPECT_FALSE(std::isnan(V.X) || std::isnan(V.Y) || std::isnan(V.Z));
    EXPECT_NEAR(V.Size2D(), 0.0, 1e-6);
    EXPECT_GT(V.Z, 300.0);
    EXPECT_FALSE(std::isnan(Enemy->GetActorLocation().X));
}

TEST_F(EnemyRangedTest, AStaggerInTheWindUpComesBackAsTheSameKindHalfACooldownLater)
{
    ACasterProbe* Enemy = Caster();
    Enemy->AttackCount = 2;  // the third attack is a burst
    Enemy->BeginPhase(R::PhaseWindUp, Enemy->AttackWindUp);
    // Damage equal to the threshold is already enough to stagger.
    UGameplayStatics::ApplyDamage(Enemy, Enemy->StaggerDamageThreshold, nullptr, nullptr, UDamageType::StaticClass());
    EXPECT_EQ(Enemy->State, EGlimmerfenEnemyState::Staggered);
    EXPECT_EQ(Enemy->AttackPhase, R::PhaseNone);
    EXPECT_NEAR(Enemy->NextAttackTime, Now() + 0.5 * Enemy->AttackCooldown, 1e-9);
    // An attack counts once it is fired, not when its wind-up starts, so the interrupted third
    // attack is still the third.
    EXPECT_EQ(Enemy->AttackCount, 2);
    EXPECT_TRUE(Bolts().empty());
    EndWindUpNow(Enemy);
    Enemy->CombatTick(Dt);
    EXPECT_EQ(Bolts().size(), 5u) << "the burst again";
}

TEST_F(EnemyRangedTest, OnlyTheMiddleBurstBoltHomesEveryVolleyBoltHomesAndSiblingsFlyTheirFullPath)
{
    ACasterProbe* Enemy = Caster(FVector(0, 0, CasterZ), 1500.0);
    Enemy->AttackCount = 2;
    Enemy->FireAttack(Hero);
    std::vector<AGlimmerfenEnemyProjectile*> Burst = Bolts();
    ASSERT_EQ(Burst.size(), 5u);
    // Bolts come in no promised order, so they are sorted by yaw to make index 2 the middle one.
    // The fan points along +X, near yaw 0, and does not cross the jump at 180.
    std::sort(Burst.begin(), Burst.end(), [](auto* A, auto* B) { return YawOf(A->GetVelocity()) < YawOf(B->GetVelocity()); });
    const double Middle = YawOf(Burst[2]->GetVelocity());
    for (int32 I = 0; I < 5; ++I)
    {
        // Five bolts, 5.5 degrees apart: -11, -5.5, 0, 5.5 and 11 around the middle.
        EXPECT_NEAR(YawOf(Burst[I]->GetVelocity()) - Middle, -11.0 + 5.5 * I, 1e-3);
        EXPECT_EQ(Burst[I]->ProjectileMovement->bIsHomingProjectile, I == 2) << I;
        EXPECT_FLOAT_EQ(Burst[I]->Damage, 15.f);
        EXPECT_NEAR(Burst[I]->GetVelocity().Size(), 2200.0, 1e-3);
    }
    // Weak pointers, because a bolt that bursts during the steps is destroyed and a raw pointer to
    // it could no longer be asked.
    std::vector<TWeakObjectPtr<AGlimmerfenEnemyProjectile>> Weak(Burst.begin(), Burst.end());
    // Keeps bolts from ending on the hero, here and in the volley below, where all three must
    // still be flying when they are counted.
    Hero->InvulnerableUntil = 1e9;
    Step(16);  // 0.25 s: 550 cm, far past the 25 cm between the muzzles
    for (const auto& Bolt : Weak)
        EXPECT_TRUE(Bolt.IsValid() && !Bolt->HasExploded()) << "no bolt burst on a sibling at the muzzle";
    ClearBolts();

    // A volley: every bolt homes, each passes through the ones before it.
    Enemy->AttackCount = 3;
    EndWindUpNow(Enemy);
    Enemy->CombatTick(Dt);
    ASSERT_EQ(Enemy->AttackPhase, R::PhaseVolley);
    // The phase lasts until the last bolt is out, so the volley is counted only after it has
    // ended.
    ASSERT_TRUE(StepUntil([&] { return Enemy->AttackPhase != R::PhaseVolley; }, 2.0));
    const std::vector<AGlimmerfenEnemyProjectile*> Volley = Bolts();
    ASSERT_EQ(Volley.size(), 3u);
    for (AGlimmerfenEnemyProjectile* Bolt : Volley)
        EXPECT_EQ(Bolt->GetHomingTarget(), Hero->GetRootComponent());
    EXPECT_EQ(Enemy->AttackPhase, R::PhaseRecovery);
    EXPECT_NEAR(Enemy->PhaseDuration, 0.45f, 1e-6f);
}

TEST_F(EnemyRangedTest, ItBacksOffWalksInOrStrafesAndABlockedStrafeTurnsBack)
{
    ACasterProbe* Enemy = Caster();
    // Attack, hop and timed strafe flip are all put off, which leaves the choice of walking
    // direction as the only thing at work.
    Enemy->NextAttackTime = 1e9;
    Enemy->NextHopTime = 1e9;
    Enemy->NextStrafeFlipTime = 1e9;  // the strafe direction stays as the test sets it
    Enemy->StrafeDirection = 1.f;
    const FVector Here = Enemy->GetActorLocation();
    struct FCase
    {
        const char* Name;
        double Distance;
        double MinAway;  // how far it must have gone from the hero along X after 0.5 s (negative: toward)
        bool bSideways;
    };
    // One row for each side of the 650 and 1300 limits and one between them. The -1e9 is no
    // distance but a mark that sends the row to the check for walking toward the hero.
    const FCase Cases[] = {
        {"closer than 650: backs off, drifting sideways", 500.0, 40.0, true},
        {"between the ranges: strafes", 1000.0, -20.0, true},
        {"beyond 1300: walks in", 1600.0, -1e9, false},
    };
    for (const FCase& Case : Cases)
    {
        // Place and speed are both reset, so no case inherits the drift of the one before.
        Enemy->SetActorLocation(Here, false, nullptr, ETeleportType::TeleportPhysics);
        Enemy->GetCharacterMovement()->StopMovementImmediately();
        PlaceHero(Here + FVector(Case.Distance, 0, 10));
        // The check for a blocked strafe counts from this time; a stale value could turn the
        // caster around as it starts from rest.
        Enemy->LastStrafeFlipTime = Now();
        for (int32 I = 0; I < 32; ++I)
        {
            Enemy->CombatTick(Dt);
            Step();
        }
        const FVector Moved = Enemy->GetActorLocation() - Here;
        if (Case.MinAway > -1e8)
            EXPECT_GT(-Moved.X, Case.MinAway) << Case.Name;
        else
            EXPECT_GT(Moved.X, 40.0) << Case.Name;
        EXPECT_EQ(std::abs(Moved.Y) > 30.0, Case.bSideways) << Case.Name << " " << Moved.Y;
    }

    // Strafing into a wall: after 0.4 s slower than 30 cm/s it turns back.
    Enemy->SetActorLocation(Here, false, nullptr, ETeleportType::TeleportPhysics);
    Enemy->GetCharacterMovement()->StopMovementImmediately();
    PlaceHero(Here + FVector(1000, 0, 10));
    AddBox(Here + FVector(0, 90, 0), FVector(3, 1, 3));  // face 40 cm to the caster's strafing side (+Y)
    Enemy->StrafeDirection = 1.f;
    Enemy->LastStrafeFlipTime = Now();
    // 48 frames are 0.75 s: the 0.4 s before a flip plus time to reach the wall. As the timed flip
    // is put off, only being blocked can end the loop early.
    for (int32 I = 0; I < 48 && Enemy->StrafeDirection > 0.f; ++I)
    {
        Enemy->CombatTick(Dt);
        Step();
    }
    EXPECT_FLOAT_EQ(Enemy->StrafeDirection, -1.f);
}

TEST_F(EnemyRangedTest, WithinPanicRangeAndTheHopCoolingDownItStillAttacksAndOutOfSightItChases)
{
    ACasterProbe* Enemy = Caster(FVector(0, 0, CasterZ), 300.0);
    // The hero is close enough for a hop, but its timer still has 3 s to run; the attack must not
    // wait for it.
    Enemy->NextHopTime = Now() + 3.0;
    Enemy->NextAttackTime = 0.0;
    Enemy->CombatTick(Dt);
    EXPECT_EQ(Enemy->AttackPhase, R::PhaseWindUp);

    // In the wind-up it fires at the target unseen; only between attacks does sight count.
    Enemy->bTargetVisible = false;
    EndWindUpNow(Enemy);
    Enemy->CombatTick(Dt);
    EXPECT_EQ(Bolts().size(), 1u);
    EXPECT_EQ(Enemy->AttackPhase, R::PhaseRecovery);
    Enemy->AttackPhase = R::PhaseNone;
    // The last known place lies at -X while the hero stands at +X, so the direction walked shows
    // which of the two the caster follows.
    Enemy->LastKnownTargetLocation = Enemy->GetActorLocation() + FVector(-800, 0, 0);
    // An attack is due again, so lack of sight is the only reason left for not starting one.
    Enemy->NextAttackTime = 0.0;
    const double StartX = Enemy->GetActorLocation().X;
    for (int32 I = 0; I < 32; ++I)
    {
        Enemy->CombatTick(Dt);
        EXPECT_EQ(Enemy->AttackPhase, R::PhaseNone) << "unseen: no new attack";
        Step();
    }
    EXPECT_LT(Enemy->GetActorLocation().X, StartX - 40.0) << "it goes where the hero was last seen";
}
