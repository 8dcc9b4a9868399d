/*
 * Tests the boss's special attacks: how they are chosen and timed, and what their shockwave rings,
 * bolt volleys and minions do. Most tests start from a helper that brings the boss into combat
 * with the hero in view, then set health, counters or timers by hand and call one method or step
 * frames. A timer set to 1e9 is parked, so the event behind it cannot interfere, while 0 makes it
 * due at once. Specials share one kind, start time and duration on the boss; rings and minions
 * live in lists that outlast the special that made them.
 */
#include "EnemyBoltProbe.h"
#include "EnemyProbes.h"
#include "EnemyTestFixture.h"

#include "Core/Math/MathUtility.h"
#include "Framework/DamageType.h"
#include "Framework/ProjectileMovementComponent.h"
#include "GlimmerFen/Enemies/GlimmerfenBoss.h"
#include "GlimmerFen/Enemies/GlimmerfenEnemyProjectile.h"
#include "GlimmerFen/GlimmerfenToast.h"

#include <string>

#include <cmath>

GF_IMPLEMENT_CLASS(AKingProbe, "/Script/Tests")

namespace
{
using B = AGlimmerfenBoss;

class EnemyBossTest : public FEnemyTest
{
protected:
    static constexpr double BossZ = 251.0;  // standing height of the boss's capsule centre

    // A landed boss at the origin facing +X, fighting the hero Distance ahead (the first combat frame done).
    AKingProbe* Boss(double Distance = 1200.0)
    {
        // Uses EXPECT because the fatal ASSERT macros only work in functions that return void.
        auto* King = SpawnEnemy<AKingProbe>(FVector(0, 0, BossZ));
        EXPECT_NE(King, nullptr);
        PlaceHero(FVector(Distance, 0, HeroZ()));
        // Both get a few frames to settle before the fight starts, so the boss stands on the
        // ground when combat begins.
        Step(4);
        King->AlertTo(Hero, false);
        King->EnterCombat();
        // With perception parked, the visibility set on the next line stays as the test wants it.
        King->NextPerceptionTime = 1e9;  // the tests set what it sees
        King->bTargetVisible = true;
        // This hand-run first combat frame also schedules the first special, which the phase-two
        // test measures.
        King->CombatTick(Dt);
        return King;
    }
    // The capsule centre for a hero whose feet are 1 cm above the floor at height 0.
    double HeroZ() const { return Hero->GetCapsuleComponent()->GetScaledCapsuleHalfHeight() + 1.0; }
    std::vector<AGlimmerfenEnemyProjectile*> Bolts() const { return LiveBolts(World()); }
    // A ring of the boss's own whose radius is R at this moment.
    void RingWithRadius(AKingProbe* King, const FVector& Center, double R)
    {
        // A ring stores its start time, not its radius, so the start is dated back by R / speed:
        // at 900 cm/s, a radius of 900 means one second ago. The speed must not be 0.
        King->Shockwaves.push_back({Center, Now() - R / King->ShockwaveSpeed, false});
    }
    // The hero, fresh and vulnerable, with its feet at FeetZ.
    void HeroFeetAt(double X, double Y, double FeetZ)
    {
        // Undoes what an earlier hit may have left behind, in health, invulnerability and pending
        // launch, so that cases in one test do not affect each other.
        Hero->CurrentHealth = Hero->MaxHealth;
        Hero->InvulnerableUntil = 0;
        PlaceHero(FVector(X, Y, FeetZ + Hero->GetCapsuleComponent()->GetScaledCapsuleHalfHeight()));
        Hero->GetCharacterMovement()->PendingLaunchVelocity = FVector::ZeroVector;
    }
};
}  // namespace

TEST_F(EnemyBossTest, EngagedOnlyWhileAlertedFightingOrStaggered)
{
    auto* King = SpawnEnemy<AKingProbe>(FVector(0, 0, BossZ));
    Step(2);
    const std::pair<EGlimmerfenEnemyState, bool> Cases[] = {
        {EGlimmerfenEnemyState::Idle, false},     {EGlimmerfenEnemyState::Patrolling, false}, {EGlimmerfenEnemyState::Alerted, true},
        {EGlimmerfenEnemyState::Combat, true},    {EGlimmerfenEnemyState::Staggered, true},   {EGlimmerfenEnemyState::Returning, false},
        {EGlimmerfenEnemyState::Dead, false},
    };
    for (const auto& [State, bEngaged] : Cases)
    {
        // The state is written directly, without going through a transition, so only the query is
        // tested.
        King->State = State;
        EXPECT_EQ(King->IsEngaged(), bEngaged) << int(State);
    }
    EXPECT_EQ(King->GetBossName().ToString(), FString("GRUMBLEKIN KING"));
    EXPECT_FLOAT_EQ(King->MaxHealth, 1150.f);
    EXPECT_TRUE(King->bIsBoss);
    EXPECT_FALSE(King->Beanie->IsVisible()) << "the crown replaces the beanie";
    EXPECT_NE(King->FindComponentByName(FName("CrownSpike5")), nullptr);
}

TEST_F(EnemyBossTest, PhaseTwoAtHalfHealthOnTheNextFrameWithoutABruteAttackAndTheRoarReplacesASpecial)
{
    AKingProbe* King = Boss();
    EXPECT_NEAR(King->NextSpecialTime, Now() + 3.5, 1e-9) << "the first special 3.5 s after the first combat frame";
    King->NextSpecialTime = 1e9;
    // Half of 1150 is 575: at 576 nothing happens yet, at exactly 575 the phase changes.
    King->CurrentHealth = 576.f;
    King->CombatTick(Dt);
    EXPECT_FALSE(King->bPhaseTwo);

    King->CurrentHealth = 575.f;
    King->AttackPhase = EGlimmerfenMeleePhase::Recovery;  // a brute attack runs: not yet
    // The recovery is given an end far away so that it is still running when the combat frame
    // checks for the phase change.
    King->PhaseEnd = 1e9;
    King->CombatTick(Dt);
    EXPECT_FALSE(King->bPhaseTwo);

    King->AttackPhase = EGlimmerfenMeleePhase::None;
    // A running special, unlike a brute attack, does not hold the phase change back.
    King->StartSpecial(B::SpecialVolleyTelegraph, 0.75f);
    std::vector<std::string> Banners;
    FGlimmerfenToastHandler Previous = FGlimmerfenToast::SetHandler([&](const UObject*, const FText& Title, const FText& Subtitle, const FLinearColor&, float Duration) {
        Banners.push_back(Title.ToString().Str() + " / " + Subtitle.ToString().Str() + " / " + std::to_string(Duration));
    });
    King->CombatTick(Dt);
    // The handler refers to the local Banners, so the previous one is restored before any ASSERT
    // can leave the test early.
    FGlimmerfenToast::SetHandler(std::move(Previous));
    ASSERT_EQ(Banners.size(), 1u);
    // The duration goes through the same conversion on both sides, so its text matches digit for
    // digit.
    EXPECT_EQ(Banners[0], "The King is FURIOUS! / Jump the shockwaves - dash the volleys! / " + std::to_string(2.6f));
    EXPECT_TRUE(King->bPhaseTwo);
    EXPECT_TRUE(King->IsPhaseTwo());
    EXPECT_EQ(King->SpecialKind, B::SpecialRoar) << "the roar replaces the volley";
    EXPECT_FLOAT_EQ(King->SpecialDuration, 1.5f);

    // The roar ends in one ring and the next special 2 s later.
    ASSERT_TRUE(StepUntil([&] { return King->SpecialKind == B::SpecialNone; }, 2.0));
    EXPECT_EQ(King->Shockwaves.size(), 1u);
    EXPECT_NEAR(King->NextSpecialTime, Now() + 2.0, Dt);
}

TEST_F(EnemyBossTest, TheCycleAlternatesInPhaseOneAndTheSummonBecomesASlamWithTwoMinionsAlive)
{
    AKingProbe* King = Boss();
    // Each call picks the next entry and replaces the special before it, so the order can be read
    // without letting any of them run.
    const uint8 PhaseOne[] = {B::SpecialSlamTelegraph, B::SpecialVolleyTelegraph, B::SpecialSlamTelegraph, B::SpecialVolleyTelegraph};
    for (uint8 Kind : PhaseOne)
    {
        King->ChooseSpecial();
        EXPECT_EQ(King->SpecialKind, Kind);
    }
    EXPECT_FLOAT_EQ(King->SpecialDuration, 0.75f);

    King->bPhaseTwo = true;
    // In phase two the cycle has three entries, and the summon is due when the counter leaves a
    // remainder of 2 when divided by 3: 2, 5, 8 and 11 all land on it.
    King->SpecialCounter = 2;
    King->ChooseSpecial();
    EXPECT_EQ(King->SpecialKind, B::SpecialSummon) << "no minions yet";
    EXPECT_FLOAT_EQ(King->SpecialDuration, 1.1f);
    King->SummonMinions();
    ASSERT_EQ(King->Minions.size(), 2u);
    EXPECT_EQ(King->Minions[0]->GetEnemyState(), EGlimmerfenEnemyState::Alerted) << "the minions join the fight";
    const FVector Left = King->Minions[0]->GetActorLocation();
    // The boss stands at the origin facing +X, so the first minion belongs 520 to its left and 150
    // ahead. The tolerance leaves room for its placement and first movement.
    EXPECT_NEAR(Left.Y, -520.0, 60.0);
    EXPECT_NEAR(Left.X, 150.0, 60.0);

    // The counter asks for a summon again, but two living minions turn it into a slam.
    King->SpecialCounter = 5;
    King->ChooseSpecial();
    EXPECT_EQ(King->SpecialKind, B::SpecialSlamTelegraph) << "two minions alive";
    EXPECT_FLOAT_EQ(King->SpecialDuration, 0.85f);

    UGameplayStatics::ApplyDamage(King->Minions[0].Get(), 1e6f, nullptr, nullptr, UDamageType::StaticClass());
    ASSERT_TRUE(King->Minions[0]->IsDead());
    King->SpecialCounter = 8;
    King->ChooseSpecial();
    EXPECT_EQ(King->SpecialKind, B::SpecialSummon) << "a dead minion does not count";
    King->SummonMinions();  // two more (three alive), then two of the living destroyed outright
    // One living minion is left after this, below the limit of two.
    King->Minions[1]->Destroy();
    King->Minions[2]->Destroy();
    King->SpecialCounter = 11;
    King->ChooseSpecial();
    EXPECT_EQ(King->SpecialKind, B::SpecialSummon) << "nor does a destroyed one";
}

TEST_F(EnemyBossTest, DuringASpecialTheBossTakesFullDamageButIsNeitherPushedNorStaggered)
{
    AKingProbe* King = Boss();
    King->StartSpecial(B::SpecialSlamTelegraph, 1.15f);
    // Cleared first, so a launch found afterwards can only come from the hit below.
    King->GetCharacterMovement()->PendingLaunchVelocity = FVector::ZeroVector;
    FHitResult Hit;
    const float Taken = UGameplayStatics::ApplyPointDamage(King, 250.f, FVector(1, 0, 0), Hit, nullptr, nullptr, UDamageType::StaticClass());
    EXPECT_FLOAT_EQ(Taken, 250.f);
    EXPECT_EQ(King->State, EGlimmerfenEnemyState::Combat);
    EXPECT_EQ(King->SpecialKind, B::SpecialSlamTelegraph);
    EXPECT_EQ(King->GetCharacterMovement()->PendingLaunchVelocity, FVector::ZeroVector);

    // The same hit again with the special over: the stagger shows that the damage was high enough
    // and only the special had held it back.
    King->EndSpecial();
    UGameplayStatics::ApplyPointDamage(King, 250.f, FVector(1, 0, 0), Hit, nullptr, nullptr, UDamageType::StaticClass());
    EXPECT_EQ(King->State, EGlimmerfenEnemyState::Staggered) << "between specials it staggers";
}

TEST_F(EnemyBossTest, StepTimingsAndVolleysAtZeroPointFourAndPointEight)
{
    AKingProbe* King = Boss(1500.0);
    // The bolts may reach the hero during the volley; they must not kill it and end the fight.
    Hero->InvulnerableUntil = 1e9;
    King->bPhaseTwo = true;
    // The special is due at once, and counter 1 selects the volley in the phase-two cycle.
    King->NextSpecialTime = 0;
    King->SpecialCounter = 1;  // the volley
    King->CombatTick(Dt);
    ASSERT_EQ(King->SpecialKind, B::SpecialVolleyTelegraph);
    EXPECT_FLOAT_EQ(King->SpecialDuration, 0.55f);
    ASSERT_TRUE(StepUntil([&] { return King->SpecialKind == B::SpecialVolleyFiring; }, 1.0));
    EXPECT_FLOAT_EQ(King->SpecialDuration, 1.6f);
    const double Start = King->SpecialStartTime;
    std::vector<double> FanTimes;
    size_t Seen = 0;
    // A jump in the number of live bolts marks a new fan. That works because a bolt needs about 1
    // s for the 1340 cm from muzzle to hero at 1300 cm/s, longer than the 0.8 s until the last
    // fan. The limit of 200 keeps a volley that never ends from hanging the test.
    for (int32 I = 0; I < 200 && King->SpecialKind == B::SpecialVolleyFiring; ++I)
    {
        const size_t Count = Bolts().size();
        if (Count > Seen)
        {
            EXPECT_EQ(Count - Seen, 5u) << "five bolts a fan in phase two";
            FanTimes.push_back(King->GetWorldSeconds() - Start);
            Seen = Count;
        }
        Step();
    }
    ASSERT_EQ(FanTimes.size(), 3u);
    EXPECT_NEAR(FanTimes[0], 0.0, Dt);
    EXPECT_NEAR(FanTimes[1], 0.4, Dt);
    EXPECT_NEAR(FanTimes[2], 0.8, Dt);
    EXPECT_EQ(King->SpecialKind, B::SpecialNone);
    EXPECT_NEAR(King->NextSpecialTime, Now() + 5.5, Dt) << "the phase-two cooldown";
}

TEST_F(EnemyBossTest, TheBruteEnrageAppliesAtFifteenPercent)
{
    AKingProbe* King = Boss();
    King->NextSpecialTime = 1e9;
    // 173 of 1150 is 15.04 %, just above the threshold. Phase two is already set, because at this
    // health the boss would otherwise enter it and start that roar instead.
    King->CurrentHealth = 173.f;
    King->bPhaseTwo = true;
    King->CombatTick(Dt);
    EXPECT_FALSE(King->bEnraged);
    King->CurrentHealth = 172.f;  // 14.96 %
    King->CombatTick(Dt);
    EXPECT_TRUE(King->bEnraged);
    // This is the roar of the brute's attack phases, not the special of the same name.
    EXPECT_EQ(King->AttackPhase, EGlimmerfenMeleePhase::Roar);
    EXPECT_FLOAT_EQ(King->ChaseSpeed, 520.f);
}

TEST_F(EnemyBossTest, ARingHitsOnceAtItsRadiusUnlessJumpedOrOnALedge)
{
    AKingProbe* King = Boss(3000.0);
    King->NextSpecialTime = 1e9;
    const FVector C(0, 0, King->GetFeetZ());
    struct FCase
    {
        const char* Name;
        double Distance;  // horizontal, from the centre
        double Radius;    // of the ring now
        double FeetAbove; // the hero's feet above the centre
        bool bHit;
    };
    // The band reaches less than 70 to either side of the radius: 900 - 831 = 69 hits, 900 - 830 =
    // 70 does not. Vertically, feet from 299 below to 54 above the centre are hit, and the limits
    // of 300 and 55 are already outside.
    const FCase Cases[] = {
        {"in the band", 900.0, 900.0, 0.0, true},
        {"band edge inside", 900.0, 831.0, 0.0, true},
        {"band edge outside", 900.0, 830.0, 0.0, false},
        {"feet 54 above", 900.0, 900.0, 54.0, true},
        {"feet 55 above: jumped", 900.0, 900.0, 55.0, false},
        {"299 below", 900.0, 900.0, -299.0, true},
        {"300 below: a ledge", 900.0, 900.0, -300.0, false},
    };
    for (const FCase& Case : Cases)
    {
        King->Shockwaves.clear();
        HeroFeetAt(Case.Distance, 0, C.Z + Case.FeetAbove);
        RingWithRadius(King, C, Case.Radius);
        // Called without stepping a frame, so the ring keeps its radius and a hero placed in the
        // air does not fall.
        King->UpdateShockwaves();
        ASSERT_EQ(King->Shockwaves.size(), 1u) << Case.Name;
        EXPECT_EQ(King->Shockwaves[0].bHitPlayer, Case.bHit) << Case.Name;
        // A hit costs 13 of the hero's 100 health.
        EXPECT_FLOAT_EQ(Hero->CurrentHealth, Case.bHit ? 87.f : 100.f) << Case.Name;
        if (Case.bHit)
        {
            const FVector Launch = Hero->GetCharacterMovement()->PendingLaunchVelocity;
            // The push points away from the ring's centre, which is +X here, with a lift on top.
            EXPECT_NEAR(Launch.X, 650.0, 1e-6) << Case.Name;
            EXPECT_NEAR(Launch.Z, 420.0, 1e-6) << Case.Name;
            // The ring has not moved and the hero is still in its band; the ring's own hit flag
            // keeps it from hurting the hero again.
            King->UpdateShockwaves();
            EXPECT_FLOAT_EQ(Hero->CurrentHealth, 87.f) << "each ring hits once";
        }
    }

    // An invulnerable hero is marked as hit and neither hurt nor launched.
    King->Shockwaves.clear();
    HeroFeetAt(900, 0, C.Z);
    Hero->InvulnerableUntil = 1e9;
    RingWithRadius(King, C, 900.0);
    King->UpdateShockwaves();
    // The ring counts as spent even though it did nothing, so it cannot hit later when the
    // invulnerability ends.
    EXPECT_TRUE(King->Shockwaves[0].bHitPlayer);
    EXPECT_FLOAT_EQ(Hero->CurrentHealth, 100.f);
    EXPECT_EQ(Hero->GetCharacterMovement()->PendingLaunchVelocity, FVector::ZeroVector);
}

TEST_F(EnemyBossTest, ASlamRingReachesAStandingHeroInASecondAndAPhaseTwoSlamHitsTwice)
{
    AKingProbe* King = Boss(900.0);
    King->NextSpecialTime = 1e9;
    King->bPhaseTwo = true;
    King->NextPerceptionTime = 1e9;
    King->State = EGlimmerfenEnemyState::Idle;  // stands still; the rings are the boss's own
    // Keeps the idle boss from setting off on patrol, which would move it away from the origin.
    King->bPatrols = false;
    HeroFeetAt(900, 0, 0.0);
    const double Start = Now();
    // The first ring starts now and the second is queued, to follow 0.6 s later.
    King->SlamImpact(2);
    std::vector<double> HitTimes;
    float Health = Hero->CurrentHealth;
    for (int32 I = 0; I < 64 * 3; ++I)
    {
        Step();
        if (Hero->CurrentHealth < Health)
        {
            HitTimes.push_back(Now() - Start);
            // Putting the hero back also restores its health and vulnerability; otherwise the
            // second ring could miss it or go unnoticed.
            HeroFeetAt(900, 0, 0.0);  // back on the spot, fresh
        }
        // Read after the reset, so the next drop is measured from full health again.
        Health = Hero->CurrentHealth;
    }
    ASSERT_EQ(HitTimes.size(), 2u);
    // The ring's front edge runs 70 ahead of its radius, so it arrives after 830 / 900 = 0.92 s.
    EXPECT_NEAR(HitTimes[0], (900.0 - 70.0) / 900.0, 2 * Dt) << "the band reaches 900 cm at about one second";
    EXPECT_NEAR(HitTimes[1] - HitTimes[0], 0.6, 2 * Dt);
}

TEST_F(EnemyBossTest, RingsEndPastTheirLargestRadiusAndNeverHitFromTwentyFourSeventy)
{
    // Rings end past 2400, and the band adds a reach of 70 that excludes its edge, so 2470 is the
    // nearest distance that stays unhurt.
    AKingProbe* King = Boss(2470.0);
    King->NextSpecialTime = 1e9;
    King->State = EGlimmerfenEnemyState::Idle;
    King->bPatrols = false;
    HeroFeetAt(2470, 0, 0.0);
    King->SpawnShockwave(FVector(0, 0, King->GetFeetZ()));
    ASSERT_EQ(King->Shockwaves.size(), 1u);
    const double Start = Now();
    ASSERT_TRUE(StepUntil([&] { return King->Shockwaves.empty(); }, 4.0));
    // 2400 at 900 cm/s takes about 2.67 s.
    EXPECT_NEAR(Now() - Start, 2400.0 / 900.0, 2 * Dt);
    EXPECT_FLOAT_EQ(Hero->CurrentHealth, 100.f);

    // A ring that does not widen is never made.
    King->ShockwaveSpeed = 0.f;
    King->SlamImpact(2);
    Step(64);
    EXPECT_TRUE(King->Shockwaves.empty());
    King->ShockwaveSpeed = -10.f;
    King->SpawnShockwave(FVector::ZeroVector);
    EXPECT_TRUE(King->Shockwaves.empty());
}

TEST_F(EnemyBossTest, AFanSpreadsEvenlyAimsNoSteeperThanARiseOfAHundredAndItsBoltsFlyThrough)
{
    AKingProbe* King = Boss(1500.0);
    Hero->InvulnerableUntil = 1e9;
    struct FCase
    {
        int32 Count;
        float Spread;
        std::vector<double> Yaws;
    };
    // The outer bolts sit at half the spread and the rest divide it evenly: four bolts over 50
    // degrees are 50 / 3 = 16.7 apart. A single bolt goes straight ahead, where that division
    // would be by zero.
    const FCase Cases[] = {
        {1, 50.f, {0.0}},
        {4, 50.f, {-25.0, -25.0 / 3.0, 25.0 / 3.0, 25.0}},
        {5, 60.f, {-30.0, -15.0, 0.0, 15.0, 30.0}},
    };
    for (const FCase& Case : Cases)
    {
        // The boss may have turned during the frames of the previous case, and the expected yaws
        // are measured from +X.
        King->SetActorRotation(FRotator::ZeroRotator);
        King->FireVolley(Case.Count, Case.Spread);
        std::vector<AGlimmerfenEnemyProjectile*> Fan = Bolts();
        ASSERT_EQ(Fan.size(), size_t(Case.Count));
        // Sorted from left to right, so the check does not depend on the order in which the bolts
        // are spawned.
        std::sort(Fan.begin(), Fan.end(), [](auto* A, auto* B) { return YawOf(A->GetVelocity()) < YawOf(B->GetVelocity()); });
        for (int32 I = 0; I < Case.Count; ++I)
        {
            EXPECT_NEAR(YawOf(Fan[I]->GetVelocity()), Case.Yaws[I], 1e-3) << Case.Count << " bolt " << I;
            EXPECT_NEAR(Fan[I]->GetVelocity().Size(), 1300.0, 1e-3);
            EXPECT_FLOAT_EQ(Fan[I]->Damage, 9.f);
            EXPECT_FALSE(Fan[I]->ProjectileMovement->bIsHomingProjectile) << "the boss's bolts fly straight";
        }
        // Weak pointers, because a bolt that bursts while stepping may be destroyed.
        std::vector<TWeakObjectPtr<AGlimmerfenEnemyProjectile>> Weak(Fan.begin(), Fan.end());
        Step(16);
        for (const auto& Bolt : Weak)
            EXPECT_TRUE(Bolt.IsValid() && !Bolt->HasExploded()) << "no bolt bursts on a sibling 40 cm from the muzzle";
        for (const auto& Bolt : Weak)
            if (Bolt.IsValid())
                Bolt->Destroy();
        // Leaves no bolts behind, since the next case counts every live one.
        Step();
    }

    // A hero far above: the aim rises by at most 100 over the horizontal distance.
    PlaceHero(FVector(1500, 0, 3000));
    King->FireVolley(1, 50.f);
    const std::vector<AGlimmerfenEnemyProjectile*> Up = Bolts();
    ASSERT_EQ(Up.size(), 1u);
    // The muzzle lies 160 in front of the boss's centre and 60 above it.
    const FVector O = King->GetActorLocation() + King->GetActorForwardVector() * 160.0 + FVector(0, 0, 60);
    const FVector V = Up[0]->GetVelocity();
    // The slope is about 100 / 1340 = 0.075; an aim straight at this hero would climb at roughly
    // 2. Being a ratio, it does not depend on the bolt's speed.
    EXPECT_NEAR(V.Z / V.Size2D(), 100.0 / (1500.0 - O.X), 1e-6);
}

TEST_F(EnemyBossTest, ASummonWithoutATargetLeavesTheMinionsCalm)
{
    // Spawned without the combat helper, so the boss has no target to pass on to its minions.
    auto* King = SpawnEnemy<AKingProbe>(FVector(0, 0, BossZ));
    Step(2);
    King->SummonMinions();
    ASSERT_EQ(King->Minions.size(), 2u);
    for (const auto& Minion : King->Minions)
    {
        ASSERT_TRUE(Minion.IsValid());
        EXPECT_NE(Minion->GetEnemyState(), EGlimmerfenEnemyState::Alerted);
    }
    // The limit of two living minions belongs to the choice of special; the summon itself does not
    // check it.
    King->SummonMinions();
    EXPECT_EQ(King->Minions.size(), 4u) << "every summon adds two";
}

TEST_F(EnemyBossTest, ADeadBossDropsItsRingsAndQueuedRepeats)
{
    AKingProbe* King = Boss(3000.0);
    // One ring is out at once and one repeat is waiting, so both kinds of leftover exist when the
    // boss dies.
    King->SlamImpact(2);
    ASSERT_EQ(King->Shockwaves.size(), 1u);
    UGameplayStatics::ApplyDamage(King, 5000.f, nullptr, nullptr, UDamageType::StaticClass());
    EXPECT_EQ(King->State, EGlimmerfenEnemyState::Dead);
    EXPECT_FALSE(King->IsEngaged());
    // The cleanup is checked after one frame, well before the repeat would be due.
    Step();
    EXPECT_TRUE(King->Shockwaves.empty());
    EXPECT_EQ(King->SlamRepeatsLeft, 0);
}
