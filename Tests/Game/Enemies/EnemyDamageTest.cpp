/*
 * Hurts a spawned enemy through the gameplay damage calls and checks what follows: stagger,
 * knockback, health, log output, alerting and death. Damage goes in through HitPlain, which names
 * no attacker, or HitFromHero, which names the hero and a shot direction; a few tests call
 * UGameplayStatics directly for other mixes. Results are read from the enemy's fields or from the
 * events it records. Game time is moved by hand with Step and StepUntil, so a value read right
 * after a hit belongs to the same moment as the hit.
 */
#include "EnemyTestFixture.h"

#include "Core/Log.h"
#include "Core/LogCapture.h"
#include "Framework/DamageType.h"
#include "Core/Math/MathUtility.h"
#include "Framework/PlayerController.h"
#include "GlimmerFen/GlimmerfenProjectile.h"

namespace
{
class EnemyDamageTest : public FEnemyTest
{
protected:
    AEnemyEventRecorder* SpawnRecorder(const FVector& Location = FVector(0, 0, BruteZ))
    {
        auto* Enemy = SpawnEnemy<AEnemyEventRecorder>(Location);
        // EXPECT and not ASSERT, because GoogleTest's ASSERT macros need a function that returns
        // void.
        EXPECT_NE(Enemy, nullptr);
        Step();
        return Enemy;
    }
    // Plain damage from nobody: it hurts without alerting anyone.
    float HitPlain(AActor* Victim, float Damage, AActor* Causer = nullptr)
    {
        return UGameplayStatics::ApplyDamage(Victim, Damage, nullptr, Causer, UDamageType::StaticClass());
    }
    // Point damage with the hero as instigator and causer, so the victim has someone to turn on
    // and a direction to be pushed in.
    float HitFromHero(AActor* Victim, float Damage, const FVector& ShotDirection)
    {
        FHitResult Hit;
        return UGameplayStatics::ApplyPointDamage(Victim, Damage, ShotDirection, Hit, Hero->GetController(), Hero, UDamageType::StaticClass());
    }
};
}  // namespace

TEST_F(EnemyDamageTest, HitsWithinTwoSecondsSumTowardTheStagger)
{
    struct FCase
    {
        const char* Name;
        float Threshold;
        int32 FramesBeforeLast;  // gap before the third hit
        bool bStaggered;
    };
    // A frame is about 1/64 s, so 32 frames are 0.5 s and 135 are 2.1 s. In the first case the sum
    // goes 15, 30, 45 and passes 40 on the third hit; in the second the long gap drops the earlier
    // 30, leaving 15.
    const FCase Cases[] = {
        {"three quick hits of 15 reach 40", 40.f, 32, true},
        {"a 2.1 s gap restarts the sum", 40.f, 135, false},
        {"no threshold never staggers", 0.f, 1, false},
    };
    for (const FCase& Case : Cases)
    {
        AEnemyEventRecorder* Enemy = SpawnRecorder();
        Enemy->StaggerDamageThreshold = Case.Threshold;
        HitPlain(Enemy, 15.f);
        Step(32);
        HitPlain(Enemy, 15.f);
        EXPECT_NE(Enemy->State, EGlimmerfenEnemyState::Staggered) << Case.Name;
        Step(Case.FramesBeforeLast);
        HitPlain(Enemy, 15.f);
        EXPECT_EQ(Enemy->State == EGlimmerfenEnemyState::Staggered, Case.bStaggered) << Case.Name;
        if (Case.bStaggered)
        {
            // The stagger uses up the sum, so the next one has to be earned from zero.
            EXPECT_FLOAT_EQ(Enemy->StaggerDamageAccum, 0.f);
            EXPECT_NEAR(Enemy->StateEndTime, Now() + 0.7, 1e-6) << "the brute's stagger lasts 0.7 s";
        }
        Enemy->Destroy();
        Step();
    }
}

TEST_F(EnemyDamageTest, AStaggerEndsBackInCombatOrHomeAndAnotherHeavyHitRestartsIt)
{
    AEnemyEventRecorder* Enemy = SpawnRecorder();
    PlaceHero(FVector(600, 0, 100));
    HitFromHero(Enemy, 61.f, FVector(1, 0, 0));
    ASSERT_EQ(Enemy->State, EGlimmerfenEnemyState::Staggered);
    // Half a second into a 0.7 s stagger, so an end time of 0.7 s from now can only come from a
    // restart.
    Step(32);
    HitFromHero(Enemy, 61.f, FVector(1, 0, 0));
    EXPECT_NEAR(Enemy->StateEndTime, Now() + 0.7, 1e-6);
    ASSERT_TRUE(StepUntil([&] { return Enemy->State != EGlimmerfenEnemyState::Staggered; }, 1.0));
    EXPECT_EQ(Enemy->State, EGlimmerfenEnemyState::Combat) << "the target is still valid";

    // Begun directly, because a third hit of 61 would bring the damage to 183, more than the
    // brute's 180 health.
    Enemy->BeginStagger();
    // A hero without health is no longer a valid target, so this stagger has to end in Returning.
    Hero->CurrentHealth = 0.f;
    ASSERT_TRUE(StepUntil([&] { return Enemy->State != EGlimmerfenEnemyState::Staggered; }, 1.0));
    EXPECT_EQ(Enemy->State, EGlimmerfenEnemyState::Returning);
}

TEST_F(EnemyDamageTest, KnockbackFollowsTheShotDirectionOrTheCauser)
{
    struct FCase
    {
        const char* Name;
        bool bPoint;
        FVector ShotDirection;
        FVector CauserOffset;  // from the enemy; zero = no causer
        float Strength;
        FVector Launch;
    };
    const double K = 180.0;  // the brute's knockback
    // The sideways push has the full strength whatever the slope of the shot: (0, 1, 0.7) gives
    // 180 along Y. The upward part is always 0.35 of the strength, here 63. A causer at (-300,
    // -300) pushes toward +X and +Y with 180 / sqrt(2), about 127.3 on each axis.
    const FCase Cases[] = {
        {"point damage pushes along the shot, not from the causer", true, FVector(0, 1, 0.7), FVector(300, 0, 0), 180.f, FVector(0, K, K * 0.35)},
        {"plain damage pushes away from the causer", false, FVector::ZeroVector, FVector(-300, -300, 50), 180.f,
         FVector(K / std::sqrt(2.0), K / std::sqrt(2.0), K * 0.35)},
        {"plain damage without a causer pushes nothing", false, FVector::ZeroVector, FVector::ZeroVector, 180.f, FVector::ZeroVector},
        {"no strength, no hop", true, FVector(1, 0, 0), FVector::ZeroVector, 0.f, FVector::ZeroVector},
    };
    for (const FCase& Case : Cases)
    {
        AEnemyEventRecorder* Enemy = SpawnRecorder(FVector(0, 2000, BruteZ));
        Enemy->KnockbackStrength = Case.Strength;
        AActor* Causer = nullptr;
        if (!Case.CauserOffset.IsZero())
            Causer = World()->SpawnActor<AEnemyTestDummyPawn>(Enemy->GetActorLocation() + Case.CauserOffset);
        UCharacterMovementComponent* Move = Enemy->GetCharacterMovement();
        // Cleared so that the checks see only this hit's launch; they read it before a step lets
        // the movement component use it up.
        Move->PendingLaunchVelocity = FVector::ZeroVector;
        if (Case.bPoint)
            UGameplayStatics::ApplyPointDamage(Enemy, 10.f, Case.ShotDirection, FHitResult(), nullptr, Causer, UDamageType::StaticClass());
        else
            HitPlain(Enemy, 10.f, Causer);
        EXPECT_NEAR(Move->PendingLaunchVelocity.X, Case.Launch.X, 1e-3) << Case.Name;
        EXPECT_NEAR(Move->PendingLaunchVelocity.Y, Case.Launch.Y, 1e-3) << Case.Name;
        EXPECT_NEAR(Move->PendingLaunchVelocity.Z, Case.Launch.Z, 1e-3) << Case.Name;
        Enemy->Destroy();
        if (Causer)
            Causer->Destroy();
        Step();
    }
}

TEST_F(EnemyDamageTest, TheHeroBoltsDirectHitPushesTheBruteAlongTheFlight)
{
    AEnemyEventRecorder* Enemy = SpawnRecorder(FVector(0, 2000, BruteZ));
    FActorSpawnParameters Params;
    Params.Owner = Hero;
    Params.Instigator = Hero;
    Params.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
    // Flying along +X, slightly across: the push follows the flight, not the line from the caster.
    TWeakObjectPtr<AGlimmerfenProjectile> Bolt = World()->SpawnActor<AGlimmerfenProjectile>(FVector(-400, 1900, BruteZ), FRotator(0, 10, 0), Params);
    ASSERT_TRUE(Bolt.IsValid());
    ASSERT_TRUE(StepUntil([&] { return !Bolt.IsValid(); }, 1.0));
    ASSERT_FALSE(Enemy->Launches.empty()) << "the direct hit carries the shot direction";
    const double K = Enemy->KnockbackStrength;
    const double Yaw = FMath::DegreesToRadians(10.0);
    // With a strength of 180 the flight's 10 degrees give about (177, 31). The line from the
    // bolt's start to the brute is at 14 degrees and would give about 44 in Y, well outside the
    // tolerance.
    EXPECT_NEAR(Enemy->Launches[0].X, K * std::cos(Yaw), 1.0);
    EXPECT_NEAR(Enemy->Launches[0].Y, K * std::sin(Yaw), 1.0);
    EXPECT_NEAR(Enemy->Launches[0].Z, K * 0.35, 1e-3);
}

TEST_F(EnemyDamageTest, DamageIsClampedReportedAndLogged)
{
    AEnemyEventRecorder* Enemy = SpawnRecorder();
    FLogCapture Log;
    EXPECT_FLOAT_EQ(HitPlain(Enemy, 14.f), 14.f);
    EXPECT_TRUE(Log.Contains(LogTemp, ELogVerbosity::Log, "health: 166 / 180"));
    EXPECT_FLOAT_EQ(Enemy->HitFlash, 1.f);
    EXPECT_FLOAT_EQ(Enemy->SquashAmount, 1.f);
    // Negative damage must not heal: it returns 0 and, as the event count below shows, records
    // nothing.
    EXPECT_FLOAT_EQ(UGameplayStatics::ApplyDamage(Enemy, -5.f, nullptr, nullptr, nullptr), 0.f);
    Enemy->SetCanBeDamaged(false);
    EXPECT_FLOAT_EQ(HitPlain(Enemy, 10.f), 0.f) << "the engine's own refusal counts";
    Enemy->SetCanBeDamaged(true);

    // Drops the line from the first hit, so that the search below covers the killing hit alone.
    Log.Clear();
    EXPECT_FLOAT_EQ(HitPlain(Enemy, 500.f), 166.f) << "never more than the health left";
    EXPECT_FALSE(Log.ContainsMessage("health:")) << "no log line for the killing hit";
    // Two damage events and one death: the negative and the refused hit left no trace. Damaged has
    // to come before Died.
    ASSERT_EQ(Enemy->Events.size(), 3u);
    EXPECT_EQ(Enemy->Events[1], "Damaged");
    EXPECT_FLOAT_EQ(Enemy->DamagedAmounts[1], 166.f);
    EXPECT_EQ(Enemy->Events[2], "Died");
    EXPECT_FLOAT_EQ(HitPlain(Enemy, 10.f), 0.f) << "the dead take nothing";
    EXPECT_EQ(Enemy->Events.size(), 3u);
}

TEST_F(EnemyDamageTest, AHitTurnsACalmOrReturningEnemyOnItsAttackerAtOnce)
{
    AEnemyEventRecorder* Enemy = SpawnRecorder();
    auto* Neighbour = SpawnEnemy(FVector(800, 0, BruteZ));
    ASSERT_NE(Neighbour, nullptr);
    PlaceHero(FVector(-2500, 0, 100));
    HitFromHero(Enemy, 5.f, FVector(1, 0, 0));
    EXPECT_EQ(Enemy->State, EGlimmerfenEnemyState::Combat) << "a hit skips the reaction";
    EXPECT_EQ(Enemy->Target.Get(), Hero);
    // The neighbour, 800 away, was not hit itself, so it is called in through the normal reaction
    // and does not jump to Combat.
    EXPECT_EQ(Neighbour->State, EGlimmerfenEnemyState::Alerted);

    Enemy->BeginReturning();
    HitFromHero(Enemy, 5.f, FVector(1, 0, 0));
    EXPECT_EQ(Enemy->State, EGlimmerfenEnemyState::Combat);

    // An attacker that is no valid target neither alerts nor retargets.
    AEnemyEventRecorder* Other = SpawnRecorder(FVector(0, 4000, BruteZ));
    UGameplayStatics::ApplyDamage(Other, 5.f, Neighbour->GetController(), Neighbour, UDamageType::StaticClass());
    EXPECT_EQ(Other->State, EGlimmerfenEnemyState::Patrolling);
    // The damage still counts, 180 - 5; only the alert is held back.
    EXPECT_FLOAT_EQ(Other->CurrentHealth, 175.f);
}

TEST_F(EnemyDamageTest, DeathTipsShrinksAndRemovesTheEnemy)
{
    AEnemyEventRecorder* Enemy = SpawnRecorder();
    const FVector BaseScale = Enemy->BaseModelScale;
    // Weak, because the enemy removes itself during the test and the raw pointer must not be used
    // after that.
    TWeakObjectPtr<AGlimmerfenEnemyBase> Weak(Enemy);
    HitPlain(Enemy, 1000.f);
    ASSERT_TRUE(Enemy->IsDead());
    const double Death = Enemy->DeathTime;
    EXPECT_EQ(Enemy->GetCapsuleComponent()->GetCollisionEnabled(), ECollisionEnabled::NoCollision);
    EXPECT_EQ(Enemy->GetCharacterMovement()->MovementMode, MOVE_None);
    EXPECT_FALSE(Enemy->HealthBarRoot->GetVisibleFlag());

    // At T = 0.203, C is 1 - 0.508 = 0.492, so the pitch is (1 - 0.242) * 85, about 64.4 degrees:
    // the fall starts fast and eases out.
    Step(13);  // t = 0.203
    double T = Now() - Death;
    double C = 1.0 - std::min(2.5 * T, 1.0);
    EXPECT_NEAR(Enemy->ModelRoot->GetRelativeRotation().Pitch, (1.0 - C * C) * 85.0, 1e-3);
    EXPECT_FALSE(Enemy->LeftPupil->GetVisibleFlag()) << "eyes shut";
    EXPECT_NEAR(Enemy->LeftEye->GetRelativeScale3D().Z, Enemy->BaseEyeScale.Z * 0.12, 1e-9);
    Step(13);
    EXPECT_NEAR(Enemy->ModelRoot->GetRelativeRotation().Pitch, 85.0, 1e-6) << "fully tipped after 0.4 s";

    // Shrinking starts 1.6 s after death and would reach zero at 2.0 s, so a sample just after 1.8
    // s finds a bit under half the scale.
    ASSERT_TRUE(StepUntil([&] { return Now() - Death > 1.8; }, 3.0));
    T = Now() - Death;
    EXPECT_NEAR(Enemy->ModelRoot->GetRelativeScale3D().X, BaseScale.X * (1.0 - (T - 1.6) * 2.5), 1e-4);
    ASSERT_TRUE(StepUntil([&] { return !Weak.IsValid(); }, 1.0));
    EXPECT_GT(Now() - Death, 2.05);
    // Removal happens on the first frame past 2.05 s, hence the allowance of one frame.
    EXPECT_LE(Now() - Death, 2.05 + Dt + 1e-9);
}

TEST_F(EnemyDamageTest, FallingOutOfTheWorldMarksDeadWithoutTheDeathEvent)
{
    AEnemyEventRecorder* Enemy = SpawnRecorder();
    TWeakObjectPtr<AGlimmerfenEnemyBase> Weak(Enemy);
    std::vector<std::string> Events;
    // The events go to a vector owned by the test, which can still be read once the actor is gone.
    Enemy->EventSink = &Events;
    Enemy->SetActorLocation(FVector(0, 0, -6000));
    Step();
    // Passes both when the object is already gone and when it is only marked for destruction.
    EXPECT_FALSE(Weak.IsValid() && !Weak->IsActorBeingDestroyed()) << "the engine removes it";
    EXPECT_TRUE(std::find(Events.begin(), Events.end(), "Died") == Events.end());
}
