#include "HeroCombatFixture.h"

#include "GlimmerFen/GlimmerfenProjectile.h"
#include "Framework/CameraComponent.h"
#include "Framework/SphereComponent.h"
#include "Framework/StaticMeshComponent.h"
#include "Framework/World.h"

namespace
{
class HeroBoltTest : public FHeroCombatFixture
{
protected:
    AGlimmerfenProjectile* FindBolt() const
    {
        TActorIterator<AGlimmerfenProjectile> It(World());
        return It ? *It : nullptr;
    }
    // A bolt of the hero's, flying along Rotation from Location.
    AGlimmerfenProjectile* LaunchBolt(const FVector& Location, const FRotator& Rotation)
    {
        FActorSpawnParameters Params;
        Params.Owner = Hero;
        Params.Instigator = Hero;
        // The bolts aimed at enemies start 20 cm from the hero's centre, inside his 42 cm capsule,
        // so spawning must not be refused or moved because of that overlap.
        Params.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
        return World()->SpawnActor<AGlimmerfenProjectile>(Location, Rotation, Params);
    }
    void FlyOut(float Seconds = 1.f)
    {
        // Stops as soon as no bolt is left, or after the given time. At 3600 cm/s a step of 1/120
        // s moves the bolt 30 cm. A bolt that outlives the limit stays in the world, so callers
        // check FindBolt afterwards.
        for (int32 I = 0; I < int32(Seconds * 120.f) && FindBolt(); ++I)
            Tick(1, 1.f / 120.f);
    }
};

TEST_F(HeroBoltTest, CastsAreRefusedWhileBusyDeadOrCoolingDown)
{
    struct FCase
    {
        const char* Name;
        std::function<void()> Set;
        bool bCasts;
    };
    const FCase Cases[] = {
        {"at rest", [] {}, true},
        {"during a slash", [this] { Hero->LightAttack(); }, true},
        {"while charging", [this] { Hero->StartChargeAttack(); }, true},
        {"while healing", [this] { Hero->CurrentHealth = 50.f; Hero->Heal(); }, true},
        {"during the charged slash", [this] { Hero->StartChargeAttack(); Hero->ReleaseChargeAttack(); }, false},
        {"while casting", [this] { Hero->SetAction(EHeroAction::Cast, 0.38f); }, false},
        {"while dashing", [this] { Hero->Dash(); }, false},
        {"cooling down", [this] { Hero->NextProjectileTime = Now() + 0.5; }, false},
        {"dead", [this] { Hero->CurrentHealth = 0.f; }, false},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        Case.Set();
        // Read after Set, because the cooling-down case changes it there. The action alone would
        // not prove a new cast: in the "while casting" case it is Cast already, and only an
        // unchanged cooldown shows the refusal.
        const double Cooldown = Hero->NextProjectileTime;
        Hero->FireProjectile();
        EXPECT_EQ(Hero->GetCurrentAction() == EHeroAction::Cast && Hero->NextProjectileTime != Cooldown, Case.bCasts);
        if (Case.bCasts)
        {
            EXPECT_NEAR(Hero->GetProjectileCooldownRemaining(), 0.9f, 1e-4f);
            EXPECT_FALSE(Hero->bAttackBuffered);
        }
        // Back to a fresh hero at rest.
        Hero->ReleaseChargeAttack();
        // All cases share one hero, so the running action must finish before the next begins. The
        // loop also leaves on Dead rather than wait for that action to end.
        while (Hero->GetCurrentAction() != EHeroAction::None && Hero->GetCurrentAction() != EHeroAction::Dead)
            Tick(1, 1.f / 60.f);
        // Undoes the health of 50 and 0 set by two cases, and clears the cooldowns so that no case
        // is refused because of the one before it.
        Hero->CurrentHealth = 100.f;
        Hero->NextProjectileTime = 0;
        Hero->NextHealTime = 0;
        Hero->NextDashTime = 0;
        Tick(1);
    }
}

TEST_F(HeroBoltTest, TheCooldownCountsDownInWorldTime)
{
    Hero->FireProjectile();
    // 50 steps of 0.01 s use up 0.5 s of the 0.9 s cooldown. The cast action is over by then, so
    // the refused second call must not bring it back.
    Tick(50, 0.01f);
    EXPECT_NEAR(Hero->GetProjectileCooldownRemaining(), 0.4f, 1e-3f);
    Hero->FireProjectile();
    EXPECT_NE(Hero->GetCurrentAction(), EHeroAction::Cast) << "refused within 0.9 s";
    // This makes 0.91 s in total, just past the cooldown; the remaining time then reads 0, not a
    // negative number.
    Tick(41, 0.01f);
    EXPECT_FLOAT_EQ(Hero->GetProjectileCooldownRemaining(), 0.f);
    Hero->FireProjectile();
    EXPECT_EQ(Hero->GetCurrentAction(), EHeroAction::Cast);
}

TEST_F(HeroBoltTest, WithNothingUnderTheCrosshairTheBoltFliesTowardTheFarPointOfTheView)
{
    Hero->SpawnBolt();
    AGlimmerfenProjectile* Bolt = FindBolt();
    ASSERT_NE(Bolt, nullptr);
    const FVector View = Hero->GetFollowCamera()->GetForwardVector();
    const FVector Far = Hero->GetFollowCamera()->GetComponentLocation() + View * 20000.0;
    // The bolt leaves from the hand, not from the camera, so its direction is measured from its
    // own position to the far point and differs slightly from the view direction.
    const FVector Expected = (Far - Bolt->GetActorLocation()).GetSafeNormal();
    EXPECT_NEAR(FVector::DotProduct(Bolt->GetActorForwardVector(), Expected), 1.0, 1e-6);
    EXPECT_EQ(Bolt->GetOwner(), Hero);
    EXPECT_EQ(Bolt->GetInstigator(), Hero);
}

TEST_F(HeroBoltTest, AnAimedPointBarelyAheadOfTheHandFallsBackToTheView)
{
    // Looking steeply down: the aimed floor point lies almost below the hand.
    Controller->SetControlRotation(FRotator(-80, 0, 0));
    // Gives the lagging camera time to swing round to the new control rotation before the aim is
    // taken.
    Tick(30);
    Hero->SpawnBolt();
    AGlimmerfenProjectile* Bolt = FindBolt();
    ASSERT_NE(Bolt, nullptr);
    const FVector View = Hero->GetFollowCamera()->GetForwardVector();
    EXPECT_NEAR(FVector::DotProduct(Bolt->GetActorForwardVector(), View), 1.0, 1e-6);
}

// A group of three stand-ins; the bolt flies from inside the hero into the first.
TEST_F(HeroBoltTest, ADirectHitDealsFullDamageOnceAndTheSplashHalfToPawnsAroundButNeverTheCaster)
{
    // All three stand at the hero's height, and only the first is in the line of flight. The
    // single entry of 30 in its record shows that the splash leaves out the pawn struck directly.
    AHeroTestEnemy* Struck = AddEnemy(130, 0);
    AHeroTestEnemy* Beside = AddEnemy(130, 100);
    AHeroTestEnemy* Far = AddEnemy(130, 300);
    LaunchBolt(Hero->GetActorLocation() + FVector(20, 0, 0), FRotator::ZeroRotator);
    FlyOut();
    EXPECT_EQ(FindBolt(), nullptr) << "the bolt destroys itself on the hit";
    ASSERT_EQ(Struck->Damages.size(), 1u);
    EXPECT_FLOAT_EQ(Struck->Damages[0], 30.f);
    EXPECT_TRUE(Struck->bLastWasPoint);
    EXPECT_EQ(Struck->LastInstigator, Controller);
    ASSERT_EQ(Beside->Damages.size(), 1u);
    EXPECT_FLOAT_EQ(Beside->Damages[0], 15.f);
    EXPECT_EQ(Far->Hits, 0);
    EXPECT_FLOAT_EQ(Hero->CurrentHealth, 100.f) << "the caster stood within the splash";
}

TEST_F(HeroBoltTest, AnEnemyThatDiesAndVanishesFromTheDirectHitLeavesTheSplashIntact)
{
    AHeroTestEnemy* Struck = AddEnemy(130, 0);
    // Less than the 30 of a direct hit, so this enemy destroys itself inside the damage call,
    // while the bolt still has its splash to deal. Afterwards its pointer is only compared, never
    // dereferenced.
    Struck->Health = 10.f;
    Struck->bDestroyOnDeath = true;
    AHeroTestEnemy* Beside = AddEnemy(130, 100);
    LaunchBolt(Hero->GetActorLocation() + FVector(20, 0, 0), FRotator::ZeroRotator);
    FlyOut();
    EXPECT_EQ(FindBolt(), nullptr);
    ASSERT_EQ(Beside->Damages.size(), 1u);
    EXPECT_FLOAT_EQ(Beside->Damages[0], 15.f);
    for (TActorIterator<AHeroTestEnemy> It(World()); It; ++It)
        EXPECT_NE(*It, Struck);
}

TEST_F(HeroBoltTest, AHitOnSomethingThatTakesNoDamageStillSplashesThePawnsAround)
{
    AHeroTestBlock* Wall = World()->SpawnActor<AHeroTestBlock>(FVector(300, 0, 100), FRotator::ZeroRotator);
    Wall->Box->SetBoxExtent(FVector(20, 200, 100));
    AHeroTestEnemy* Near = AddEnemy(240, 60);
    Near->Capsule->SetCollisionProfileName(FName("OverlapAll"), false);  // lets the bolt reach the wall
    // Set after the profile, so that the capsule ends up as a pawn whatever type the profile
    // brings. The single 15 below shows that it got the splash and no direct hit.
    Near->Capsule->SetCollisionObjectType(ECC_Pawn);
    LaunchBolt(Hero->GetActorLocation() + FVector(20, 0, 0), FRotator::ZeroRotator);
    FlyOut();
    EXPECT_EQ(FindBolt(), nullptr);
    ASSERT_EQ(Near->Damages.size(), 1u);
    EXPECT_FLOAT_EQ(Near->Damages[0], 15.f);
}

TEST_F(HeroBoltTest, ABoltThatHitsNothingFizzlesAtItsLifeSpan)
{
    AHeroTestEnemy* Bystander = AddEnemy(0, 300);
    AGlimmerfenProjectile* Bolt = LaunchBolt(Hero->GetActorLocation() + FVector(0, 0, 200), FRotator(90, 0, 0));
    ASSERT_NE(Bolt, nullptr);
    const double Start = Now();
    // The 5 s limit ends the loop even if the bolt never expires. With steps of 0.05 s the end can
    // be seen up to one step late, hence the tolerance of 0.051.
    while (FindBolt() && Now() - Start < 5.0)
    {
        EXPECT_FALSE(Bolt->HasExploded());
        Tick(1, 0.05f);
    }
    EXPECT_NEAR(Now() - Start, 4.0, 0.051);
    EXPECT_EQ(Bystander->Hits, 0);
}

TEST_F(HeroBoltTest, TheBoltGrowsInAndItsTrailNeverOutrunsTheDistanceFlown)
{
    AGlimmerfenProjectile* Bolt = LaunchBolt(Hero->GetActorLocation() + FVector(0, 0, 300), FRotator(0, 90, 0));
    ASSERT_NE(Bolt, nullptr);
    Tick(1, 0.02f);
    EXPECT_NEAR(Bolt->CollisionSphere->GetComponentScale().X, 0.25, 1e-4);
    // 0.02 s at 3600 cm/s: 72 cm flown, so the trail reaches at most that far back (plus its wiggle).
    for (UStaticMeshComponent* Trail : Bolt->TrailParts)
    {
        // Parts not shown yet are left out; the limit applies only to what can be seen.
        if (!Trail->IsVisible())
            continue;
        EXPECT_LE(FVector::Dist(Trail->GetComponentLocation(), Bolt->GetActorLocation()), 72.0 + 1.0 + 4.0);
    }
    // 0.22 s after launch the bolt has flown about 790 cm, enough for the whole trail to be out
    // and the growth to be finished.
    Tick(20, 0.01f);
    EXPECT_NEAR(Bolt->CollisionSphere->GetComponentScale().X, 1.0, 1e-4);
    int32 Visible = 0;
    for (UStaticMeshComponent* Trail : Bolt->TrailParts)
        Visible += Trail->IsVisible() ? 1 : 0;
    EXPECT_EQ(Visible, AGlimmerfenProjectile::NumTrailParts);
    EXPECT_EQ(int32(Bolt->TrailMaterials.size()), AGlimmerfenProjectile::NumTrailParts);
}
}  // namespace
