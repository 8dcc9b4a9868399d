/*
 * Drives spawned enemies through sight, target choice and alerting. The sight, target and
 * alert-spread tests set the scene and call CanSeeTarget, IsValidTarget or AlertTo directly, with
 * no time passing in between, so the answer depends on the scene alone. The reaction test and the
 * walk-home test step the world instead and watch State change by itself. Hero, BruteZ, Dt and the
 * stepping helpers come from the shared fixture.
 */
#include "EnemyTestFixture.h"

#include "Framework/PlayerController.h"

#include <cmath>
#include <limits>

namespace
{
// Offsets start at the head component because sight is measured from there. Measured from the
// actor's origin, the head's own offset would creep in and blur cases that differ by one
// centimetre, such as 2000 and 2001.
class EnemyPerceptionTest : public FEnemyTest
{
protected:
    // The hero placed at Offset from the enemy's eye.
    void PlaceHeroFromEye(const AGlimmerfenEnemyBase& Enemy, const FVector& Offset) { PlaceHero(Enemy.Head->GetComponentLocation() + Offset); }
};

// A level offset, turned from +X toward +Y: AtAngle(64, 1000) is about (438, 899, 0). A negative
// angle puts the hero on the other side.
FVector AtAngle(double Degrees, double Distance)
{
    const double R = Degrees * 3.14159265358979323846 / 180.0;
    return FVector(std::cos(R) * Distance, std::sin(R) * Distance, 0);
}
}  // namespace

TEST_F(EnemyPerceptionTest, SightByRangeViewConeAndState)
{
    struct FCase
    {
        const char* Name;
        FVector Offset;  // hero from the brute's eye; the brute faces +X
        EGlimmerfenEnemyState State;
        bool bSeen;
    };
    // Limits are tested in pairs, one row on each side. The 3D row is 1900 away on the level, but
    // sqrt(1900² + 700²) is about 2025, so it is out of range. The combat rows repeat positions
    // that fail in another state or lie behind, which shows that combat drops the cone.
    const FCase Cases[] = {
        {"exactly at sight range", FVector(2000, 0, 0), EGlimmerfenEnemyState::Patrolling, true},
        {"one past sight range", FVector(2001, 0, 0), EGlimmerfenEnemyState::Patrolling, false},
        {"range is 3D", FVector(1900, 0, 700), EGlimmerfenEnemyState::Patrolling, false},
        {"behind, far", FVector(-451, 0, 0), EGlimmerfenEnemyState::Patrolling, false},
        {"behind, at close-sense range", FVector(-450, 0, 0), EGlimmerfenEnemyState::Patrolling, true},
        {"behind, far, in combat", FVector(-1500, 0, 0), EGlimmerfenEnemyState::Combat, true},
        {"inside the 65 degree cone", AtAngle(64, 1000), EGlimmerfenEnemyState::Patrolling, true},
        {"outside the 65 degree cone", AtAngle(66, 1000), EGlimmerfenEnemyState::Patrolling, false},
        {"outside the cone, returning", AtAngle(-100, 1000), EGlimmerfenEnemyState::Returning, false},
        {"outside the cone, in combat", AtAngle(-100, 1000), EGlimmerfenEnemyState::Combat, true},
    };
    auto* Brute = SpawnEnemy(FVector(0, 0, BruteZ));
    ASSERT_NE(Brute, nullptr);
    for (const FCase& Case : Cases)
    {
        // State is written by hand and the question asked without a Step, so the brute can neither
        // turn nor change state before it answers.
        Brute->State = Case.State;
        PlaceHeroFromEye(*Brute, Case.Offset);
        EXPECT_EQ(Brute->CanSeeTarget(Hero), Case.bSeen) << Case.Name;
    }
}

TEST_F(EnemyPerceptionTest, AWallHidesTheHeroAndTheHeroItselfDoesNot)
{
    auto* Brute = SpawnEnemy(FVector(0, 0, BruteZ));
    ASSERT_NE(Brute, nullptr);
    // The clear view is checked first; without it, the later failure could come from range or cone
    // and not from the wall.
    PlaceHeroFromEye(*Brute, FVector(800, 0, -80));
    EXPECT_TRUE(Brute->CanSeeTarget(Hero)) << "the trace reaching the hero is no obstruction";
    // Sizes are in units of 100 cm: the wall spans X 375 to 425, is 600 wide and reaches from the
    // floor to 400, so it cuts the line to the hero 800 ahead.
    AddBox(FVector(400, 0, 200), FVector(0.5, 6, 4));
    EXPECT_FALSE(Brute->CanSeeTarget(Hero));
}

TEST_F(EnemyPerceptionTest, ValidTargetsExcludeEnemiesSelfAndADeadHero)
{
    auto* Brute = SpawnEnemy(FVector(0, 0, BruteZ));
    auto* Other = SpawnEnemy(FVector(500, 0, BruteZ));
    auto* Dummy = World()->SpawnActor<AEnemyTestDummyPawn>(FVector(0, 800, 100));
    ASSERT_TRUE(Brute && Other && Dummy);
    EXPECT_FALSE(Brute->IsValidTarget(nullptr));
    EXPECT_FALSE(Brute->IsValidTarget(Brute));
    EXPECT_FALSE(Brute->IsValidTarget(Other));
    EXPECT_TRUE(Brute->IsValidTarget(Dummy)) << "any other pawn may be fought";
    EXPECT_TRUE(Brute->IsValidTarget(Hero));
    // The same hero was accepted one line earlier, so health at zero is the one thing that can
    // turn the answer.
    Hero->CurrentHealth = 0.f;
    EXPECT_FALSE(Brute->IsValidTarget(Hero));
    Dummy->Destroy();
    EXPECT_FALSE(Brute->IsValidTarget(Dummy));
}

TEST_F(EnemyPerceptionTest, SeeingThePlayerAlertsThenFightsAfterTheReaction)
{
    auto* Brute = SpawnEnemy<AEnemyEventRecorder>(FVector(0, 0, BruteZ));
    ASSERT_NE(Brute, nullptr);
    PlaceHero(FVector(900, 0, 100));
    // Perception runs at intervals, so the first look may come some frames after the hero is
    // placed; 0.2 s leaves room for one whole interval.
    ASSERT_TRUE(StepUntil([&] { return Brute->State == EGlimmerfenEnemyState::Alerted; }, 0.2)) << "perception looks every 0.15 s";
    const double AlertTime = Now();
    EXPECT_EQ(Brute->Target.Get(), Hero);
    // The stretch starts at -0.8 and has shrunk once by the time the loop sees the state: with Dt
    // = 1/64 that is -0.8 * (1 - 0.15625) = -0.675.
    EXPECT_FLOAT_EQ(Brute->SquashAmount, -0.8f * (1.f - 10.f * Dt)) << "startled stretch, decayed one frame";
    EXPECT_NEAR(Brute->AlertMarkUntil, AlertTime + 1.1, 1e-9);
    ASSERT_EQ(Brute->Events.size(), 1u);
    EXPECT_EQ(Brute->Events[0], "Alerted");

    ASSERT_TRUE(StepUntil([&] { return Brute->State == EGlimmerfenEnemyState::Combat; }, 1.0));
    // A state change shows at a frame boundary, so the 0.45 s delay is seen after 29 frames, at
    // about 0.453 s; hence the tolerance of one Dt.
    EXPECT_NEAR(Now() - AlertTime, 0.45, Dt);
    EXPECT_FLOAT_EQ(Brute->GetCharacterMovement()->MaxWalkSpeed, 380.f);
    EXPECT_FALSE(Brute->GetCharacterMovement()->bOrientRotationToMovement);
}

TEST_F(EnemyPerceptionTest, AlertSpreadsWithinTheAllyRadiusOnlyOnce)
{
    struct FCase
    {
        double Gap;
        bool bAllyAlerted;
    };
    // The radius includes its limit: 1200 is alerted, 1201 is not.
    for (const FCase Case : {FCase{1200.0, true}, FCase{1201.0, false}})
    {
        auto* First = SpawnEnemy(FVector(0, 5000, BruteZ));
        auto* Second = SpawnEnemy(FVector(Case.Gap, 5000, BruteZ));
        // The third stands 1000 from the second, well inside its radius, but 2200 from the first.
        // If an alerted ally spread the alert again, the third would catch it in the 1200 case.
        auto* Third = SpawnEnemy(FVector(Case.Gap + 1000.0, 5000, BruteZ));  // near the second, far from the first
        ASSERT_TRUE(First && Second && Third);
        First->AlertTo(Hero, true);
        EXPECT_EQ(First->State, EGlimmerfenEnemyState::Alerted);
        EXPECT_EQ(Second->State == EGlimmerfenEnemyState::Alerted, Case.bAllyAlerted) << Case.Gap;
        EXPECT_NE(Third->State, EGlimmerfenEnemyState::Alerted) << "allies do not pass the alert on";
        for (AEnemyEventRecorder* E : {First, Second, Third})
            E->Destroy();
        // Lets the destroyed enemies leave the world before the next case spawns at the same
        // places.
        Step();
    }
}

TEST_F(EnemyPerceptionTest, NoAllyRadiusAlertsNobodyAndTheDeadIgnoreAlerts)
{
    auto* Boss = SpawnEnemy(FVector(0, 0, BruteZ));
    auto* Near = SpawnEnemy(FVector(300, 0, BruteZ));
    ASSERT_TRUE(Boss && Near);
    // Zero turns spreading off even for an ally 300 away, while the boss itself is still alerted.
    Boss->AllyAlertRadius = 0.f;
    Boss->AlertTo(Hero, true);
    EXPECT_EQ(Boss->State, EGlimmerfenEnemyState::Alerted);
    EXPECT_EQ(Near->State, EGlimmerfenEnemyState::Patrolling);

    // Near has no target yet because the first half left it alone, so an empty Target below proves
    // that the dead enemy took nothing from the call.
    Near->State = EGlimmerfenEnemyState::Dead;
    Near->AlertTo(Hero, false);
    EXPECT_EQ(Near->State, EGlimmerfenEnemyState::Dead);
    EXPECT_FALSE(Near->Target.IsValid());
}

TEST_F(EnemyPerceptionTest, AReturningEnemyThatSeesThePlayerKeepsWalkingHome)
{
    auto* Brute = SpawnEnemy(FVector(0, 0, BruteZ));
    ASSERT_NE(Brute, nullptr);
    Step();
    // The distance from its spawn point gives it a way home to walk, with the hero standing 600
    // along it.
    Brute->SetActorLocation(FVector(1500, 0, BruteZ));
    Brute->BeginReturning();
    PlaceHero(Brute->GetActorLocation() + FVector(-600, 0, 0));  // in front of it on the way home
    // 30 frames are about 0.47 s, time for some three looks at one every 0.15 s, so the hero is
    // not merely missed between looks.
    Step(30);
    EXPECT_EQ(Brute->State, EGlimmerfenEnemyState::Returning);
    EXPECT_FALSE(Brute->Target.IsValid());
}
