/*
 * Checks how an enemy moves between fighting, returning, patrolling and standing, and how its
 * walking requests behave on the way. The tests write the enemy's timers, health and home
 * directly, then step the world by 1/64 s. Since that step is exact in binary, a deadline can be
 * met exactly on one step and passed on the next, which shows whether the limit itself still
 * counts. Distances are horizontal throughout, so several cases add a height difference that must
 * change nothing.
 */
#include "EnemyTestFixture.h"

#include "AI/AIController.h"
#include "AI/PathFollowingComponent.h"

#include <limits>

namespace
{
class EnemyStateTest : public FEnemyTest
{
protected:
    // A brute fighting the hero, with its home at the origin; the hero far out of sight.
    AEnemyEventRecorder* FightingBrute(const FVector& Location)
    {
        auto* Brute = SpawnEnemy(Location);
        // A fatal gtest assertion needs a function returning void, so this check is non-fatal and
        // the tests assert the returned pointer themselves.
        EXPECT_NE(Brute, nullptr);
        Step();
        PlaceHero(FVector(-4000, 3000, 100));
        Brute->AlertTo(Hero, false);
        Brute->EnterCombat();
        // Set last, so that home is the origin wherever the brute was spawned.
        Brute->HomeLocation = FVector(0, 0, BruteZ);
        return Brute;
    }
};
}  // namespace

TEST_F(EnemyStateTest, LeashHoldsAtItsLimitHorizontally)
{
    struct FCase
    {
        double Distance;
        bool bKeepsFighting;
    };
    // In the first case home is 3500 cm away horizontally but about 3614 cm in a straight line,
    // because it also lies 900 cm lower. A leash that counted height would end that fight too.
    for (const FCase Case : {FCase{3500.0, true}, FCase{3501.0, false}})
    {
        auto* Brute = FightingBrute(FVector(0, -3000, BruteZ));
        ASSERT_NE(Brute, nullptr);
        // Home far below (height does not count) and exactly Distance away horizontally.
        Brute->HomeLocation = Brute->GetActorLocation() - FVector(Case.Distance, 0, 900);
        Brute->bTargetVisible = true;
        // Without this a perception update could clear the visibility, and the fight might end for
        // losing the target instead of for the leash.
        Brute->NextPerceptionTime = Now() + 10.0;  // keep the visibility as set
        Step();
        EXPECT_EQ(Brute->State == EGlimmerfenEnemyState::Combat, Case.bKeepsFighting) << Case.Distance;
        // Frees the spot, since the next case spawns its brute at the same location.
        Brute->Destroy();
    }
}

TEST_F(EnemyStateTest, AnUnseenTargetIsChasedForExactlyTheLoseTargetTime)
{
    auto* Brute = FightingBrute(FVector(0, 0, BruteZ));
    ASSERT_NE(Brute, nullptr);
    Brute->LoseTargetTime = 0.5f;
    Brute->bTargetVisible = false;
    Brute->LastSeenTime = Now();
    // 32 / 64 is exactly LoseTargetTime after LastSeenTime and still counts as chasing. The next
    // step, at 33 / 64 = 0.516 s, is the first beyond it.
    Step(32);  // exactly 0.5 s later
    EXPECT_EQ(Brute->State, EGlimmerfenEnemyState::Combat);
    Step();
    EXPECT_EQ(Brute->State, EGlimmerfenEnemyState::Returning);
    EXPECT_FALSE(Brute->Target.IsValid());
    // The way home is walked at 1.4 times the walking speed: 280 cm/s.
    EXPECT_FLOAT_EQ(Brute->GetCharacterMovement()->MaxWalkSpeed, 200.f * 1.4f);
    EXPECT_TRUE(Brute->GetCharacterMovement()->bOrientRotationToMovement);
}

TEST_F(EnemyStateTest, ADeadHeroSendsTheEnemyHome)
{
    auto* Brute = FightingBrute(FVector(0, 0, BruteZ));
    ASSERT_NE(Brute, nullptr);
    // Set directly, without a damage event, so the enemy has to notice the death from the hero's
    // health in its own update.
    Hero->CurrentHealth = 0.f;
    Step();
    EXPECT_EQ(Brute->State, EGlimmerfenEnemyState::Returning);
}

TEST_F(EnemyStateTest, ReturningHealsThirtyPercentPerSecondAndArrivesAtFullHealth)
{
    auto* Brute = SpawnEnemy(FVector(0, 0, BruteZ));
    ASSERT_NE(Brute, nullptr);
    Step();
    Brute->MaxHealth = 100.f;
    Brute->CurrentHealth = 10.f;
    // About 1237 cm from home, far enough that the brute is still on its way after the first
    // second of healing.
    Brute->SetActorLocation(FVector(1200, 300, BruteZ));
    Brute->BeginReturning();
    // 64 steps are one second: 10 + 0.3 * 100 = 40 health.
    Step(64);
    EXPECT_NEAR(Brute->CurrentHealth, 40.f, 1e-3f);
    EXPECT_EQ(Brute->State, EGlimmerfenEnemyState::Returning);
    EXPECT_GT(Brute->GetVelocity().Size2D(), 100.0) << "it walks home";

    // Healing the 90 missing points takes 3 s and the walk at 280 cm/s a little over 4 s, so 12 s
    // leaves ample room.
    ASSERT_TRUE(StepUntil([&] { return Brute->State != EGlimmerfenEnemyState::Returning; }, 12.0));
    EXPECT_EQ(Brute->State, EGlimmerfenEnemyState::Patrolling);
    EXPECT_FLOAT_EQ(Brute->CurrentHealth, 100.f);
    EXPECT_LE(FVector::Dist2D(Brute->GetActorLocation(), Brute->HomeLocation), 70.0);
    EXPECT_FLOAT_EQ(Brute->GetCharacterMovement()->MaxWalkSpeed, Brute->WalkSpeed);
    EXPECT_FALSE(Brute->bHasPatrolPoint);
    // Arrival starts a patrol wait of 1.5 to 4 s instead of a walk. The 1e-9 only absorbs rounding
    // at both ends.
    EXPECT_GE(Brute->NextPatrolTime, Now() + 1.5 - 1e-9);
    EXPECT_LE(Brute->NextPatrolTime, Now() + 4.0 + 1e-9);
}

TEST_F(EnemyStateTest, PathRequestsAreSpacedAndFollowTheLatestGoal)
{
    auto* Brute = SpawnEnemy(FVector(0, 0, BruteZ));
    ASSERT_NE(Brute, nullptr);
    Step();
    auto* AI = Brute->GetController<AAIController>();
    ASSERT_NE(AI, nullptr);
    const FVector Goal(800, 0, BruteZ);
    // False means "not there yet", not that the request failed; the checks below show that the
    // path was accepted.
    EXPECT_FALSE(Brute->MoveToward(Goal, 100.f));
    EXPECT_TRUE(Brute->bPathFollowing);
    EXPECT_EQ(AI->GetMoveStatus(), EPathFollowingStatus::Moving);
    EXPECT_NEAR(Brute->NextRepathTime, Now() + 0.3, 1e-9);
    EXPECT_NEAR(AI->GetPathFollowingComponent()->GetGoal().X, 800.0, 1.0);

    // A new goal within 0.3 s is not requested yet ...
    Step();
    EXPECT_FALSE(Brute->MoveToward(FVector(-800, 0, BruteZ), 100.f));
    EXPECT_NEAR(AI->GetPathFollowingComponent()->GetGoal().X, 800.0, 1.0);
    // ... and is once the interval has passed.
    Step(19);
    // 1 + 19 steps make 20 / 64 = 0.3125 s since the first request, just past the 0.3 s spacing.
    // One step fewer, 0.297 s, would still be too early.
    EXPECT_FALSE(Brute->MoveToward(FVector(-800, 0, BruteZ), 100.f));
    EXPECT_NEAR(AI->GetPathFollowingComponent()->GetGoal().X, -800.0, 1.0);

    // Stopping cancels the path and lets the next request go out at once.
    Brute->StopMoving();
    EXPECT_FALSE(Brute->bPathFollowing);
    // Zero lies in the past for any world time, so the spacing no longer holds back the next
    // request.
    EXPECT_EQ(Brute->NextRepathTime, 0.0);
    EXPECT_EQ(AI->GetMoveStatus(), EPathFollowingStatus::Idle);
}

TEST_F(EnemyStateTest, ThePathMoveStopsAtThreeQuartersOfTheAcceptanceRadius)
{
    auto* Brute = SpawnEnemy(FVector(0, 0, BruteZ));
    ASSERT_NE(Brute, nullptr);
    Step();
    auto* AI = Brute->GetController<AAIController>();
    ASSERT_NE(AI, nullptr);
    const FVector Goal = Brute->GetActorLocation() + FVector(0, 700, 0);
    // The enemy's own tick would also call for moves; with it off, the single request below is the
    // only one the controller follows.
    Brute->SetActorTickEnabled(false);  // no patrol of its own replaces the move
    ASSERT_FALSE(Brute->MoveToward(Goal, 200.f));
    // Left to the controller alone, the move ends 150 cm short of the goal, not 200.
    ASSERT_TRUE(StepUntil([&] { return AI->GetMoveStatus() == EPathFollowingStatus::Idle; }, 6.0));
    EXPECT_EQ(AI->GetPathFollowingComponent()->GetLastResult(), EPathFollowingResult::Success);
    // The path is finished but the body still coasts. Sixty steps, about 0.94 s, let it come to
    // rest before the distance is measured.
    Step(60);  // braking
    const double Left = FVector::Dist2D(Brute->GetActorLocation(), Goal);
    EXPECT_LE(Left, 150.0 + 1.0);
    // The stop radius is 0.75 * 200 = 150 cm, and this lower bound allows up to 40 cm of coasting
    // beyond it.
    EXPECT_GT(Left, 110.0);
}

TEST_F(EnemyStateTest, MoveTowardArrivesOnlyWithinTheAcceptanceRadius)
{
    auto* Brute = SpawnEnemy(FVector(0, 0, BruteZ));
    ASSERT_NE(Brute, nullptr);
    Step();
    const FVector Here = Brute->GetActorLocation();
    EXPECT_TRUE(Brute->MoveToward(Here + FVector(0, 0, 500), 0.f)) << "height does not count; radius 0 arrives exactly on the point";
    EXPECT_FALSE(Brute->MoveToward(Here + FVector(0.5, 0, 0), 0.f));
    // 60 and 80 make a distance of exactly 100, so the radius is inclusive; with 80.1 below it is
    // about 100.08 and no longer arrives. No step runs between these calls, so Here stays the
    // enemy's position.
    EXPECT_TRUE(Brute->MoveToward(Here + FVector(60, 80, 0), 100.f)) << "the limit itself counts as arrived";
    EXPECT_FALSE(Brute->MoveToward(Here + FVector(60, 80.1, 0), 100.f));
}

TEST_F(EnemyStateTest, WithoutAControllerTheEnemySteersStraightAtTheGoal)
{
    auto* Brute = SpawnEnemy(FVector(0, 0, BruteZ));
    ASSERT_NE(Brute, nullptr);
    Step();
    // Path following belongs to the controller, so without one MoveToward has to fall back on
    // plain movement input.
    Brute->GetController()->UnPossess();
    EXPECT_FALSE(Brute->MoveToward(Brute->GetActorLocation() + FVector(0, 500, 0), 50.f));
    EXPECT_FALSE(Brute->bPathFollowing);
    // Read before any step, while the input is still pending. The goal is 500 cm along Y, yet the
    // input has length 1: it is a direction, not a distance.
    const FVector Input = Brute->GetPendingMovementInputVector();
    EXPECT_NEAR(Input.X, 0.0, 1e-9);
    EXPECT_NEAR(Input.Y, 1.0, 1e-9);
}

TEST_F(EnemyStateTest, APatrolWalkIsGivenUpAfterItsTimeAndTheEnemyWaits)
{
    auto* Brute = SpawnEnemy(FVector(0, 0, BruteZ));
    ASSERT_NE(Brute, nullptr);
    Step();
    Brute->NextPatrolTime = 0.0;
    Brute->bHasPatrolPoint = true;
    Brute->PatrolPoint = FVector(40000, 0, BruteZ);  // far off the floor: never reached
    Brute->PatrolGiveUpTime = Now() + 0.25;
    // 16 / 64 = 0.25 s lands exactly on the give-up time, and the following step is the first one
    // past it.
    Step(16);
    EXPECT_TRUE(Brute->bHasPatrolPoint) << "exactly at the give-up time it still walks";
    Step();
    EXPECT_FALSE(Brute->bHasPatrolPoint);
    EXPECT_GE(Brute->NextPatrolTime, Now() + 1.5 - 1e-9);
    EXPECT_LE(Brute->NextPatrolTime, Now() + 4.0 + 1e-9);

    // A new patrol point gets 8 seconds and lies within the patrol radius of home on the mesh.
    Brute->NextPatrolTime = 0.0;
    Step();
    EXPECT_TRUE(Brute->bHasPatrolPoint);
    EXPECT_NEAR(Brute->PatrolGiveUpTime, Now() + 8.0, 1e-9);
    // Home is the spawn point here, and the extra centimetre allows for placing the point on the
    // navigation mesh.
    EXPECT_LE(FVector::Dist2D(Brute->PatrolPoint, Brute->HomeLocation), 600.0 + 1.0);
}

TEST_F(EnemyStateTest, AStandingEnemyWalksHomeAndTurnsToItsHeading)
{
    auto* Brute = SpawnEnemy(FVector(0, 0, BruteZ));
    ASSERT_NE(Brute, nullptr);
    Step();
    // With patrols off the enemy stands Idle at home, facing its spawn heading of yaw 0.
    Brute->bPatrols = false;
    Brute->SetActorRotation(FRotator(0, 90, 0));
    Step();
    EXPECT_EQ(Brute->State, EGlimmerfenEnemyState::Idle);
    // One step turns 180 / 64 = 2.8125 degrees, so the yaw goes from 90 to 87.1875.
    EXPECT_NEAR(Brute->GetActorRotation().Yaw, 90.0 - 180.0 * Dt, 1e-3) << "180 degrees per second toward the home heading";

    Brute->SetActorLocation(FVector(400, 0, BruteZ));
    // The walk back happens within the Idle state; it never needs Returning.
    ASSERT_TRUE(StepUntil([&] { return FVector::Dist2D(Brute->GetActorLocation(), Brute->HomeLocation) <= 60.0; }, 6.0));
    EXPECT_EQ(Brute->State, EGlimmerfenEnemyState::Idle);
}

TEST_F(EnemyStateTest, DistanceWithoutATargetIsTheLargestFloat)
{
    auto* Brute = SpawnEnemy(FVector(0, 0, BruteZ));
    ASSERT_NE(Brute, nullptr);
    // The largest float makes a missing target fail any "closer than" test without a separate null
    // check.
    EXPECT_EQ(Brute->GetDistanceToTarget2D(), std::numeric_limits<float>::max());
    Brute->AlertTo(Hero, false);
    // 300 and 400 give 500 horizontally; with the 900 of height included it would be about 1030.
    PlaceHero(Brute->GetActorLocation() + FVector(300, 400, 900));
    EXPECT_NEAR(Brute->GetDistanceToTarget2D(), 500.f, 1e-3f);
}
