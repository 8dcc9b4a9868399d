/*
 * Checks how the hero picks a target, which actors a swing strikes, and what a landed hit does to
 * time and to the camera. Some tests call one step alone, such as FindTarget, SectorSlash or
 * SweepSword; others start a real attack and tick until it ends. The sector and the blade sweep
 * share HitActorsThisSwing, which is what keeps a swing to one strike per actor, so tests that
 * call a step by hand clear it first. A landed hit starts a hit-stop that slows world time, and
 * many tests end it early to keep their ticks at full length.
 */
#include "HeroCombatFixture.h"

#include "Enemies/EnemyTestFixture.h"

#include "Framework/World.h"

namespace
{
class HeroMeleeTest : public FHeroCombatFixture
{
};

// A box that records the impulses given to it.
class UHeroTestBodyComponent : public UBoxComponent
{
    GF_CLASS(UHeroTestBodyComponent, UBoxComponent)
public:
    // Records the impulse and still passes it on, so the box behaves as an ordinary one.
    void AddImpulse(FVector Impulse, FName BoneName, bool bVelChange) override
    {
        Impulses.push_back(Impulse);
        Super::AddImpulse(Impulse, BoneName, bVelChange);
    }
    std::vector<FVector> Impulses;
};

// A damageable actor that is not a pawn: struck only when its root is a physics body.
class AHeroTestProp : public AActor
{
    GF_CLASS(AHeroTestProp, AActor)
public:
    AHeroTestProp()
    {
        Box = CreateDefaultSubobject<UHeroTestBodyComponent>("Box");
        Box->SetBoxExtent(FVector(30, 30, 30));
        RootComponent = Box;
    }
    float TakeDamage(float DamageAmount, const FDamageEvent& DamageEvent, AController* EventInstigator, AActor* DamageCauser) override
    {
        // Counted before the base class decides on the damage, so a call that ends up dealing
        // nothing still shows as a hit.
        ++Hits;
        return Super::TakeDamage(DamageAmount, DamageEvent, EventInstigator, DamageCauser);
    }
    UHeroTestBodyComponent* Box = nullptr;
    int32 Hits = 0;
};
}  // namespace
// These stand at file scope between two blocks of the unnamed namespace. Both blocks are one
// namespace within this source file, so the tests below can still use the classes declared above.
GF_IMPLEMENT_CLASS(UHeroTestBodyComponent, "/Script/Tests")
GF_IMPLEMENT_CLASS(AHeroTestProp, "/Script/Tests")

namespace
{
TEST_F(HeroMeleeTest, FindTargetPicksTheBestLiveEnemyInRangeAngleAndHeight)
{
    struct FEnemy
    {
        double X, Y, Z;
        bool bDead;
    };
    struct FCase
    {
        const char* Name;
        std::vector<FEnemy> Enemies;
        int32 Expected;  // index into Enemies; -1: none
    };
    // The lowest (2 - cosine of the angle) x distance wins. At one angle 400 loses to 200. The
    // pair at (200, 100) and (200, -100) scores the same, and the first stays. The enemy at (100,
    // 400) is about 412 cm away, inside the range, but at 76 degrees, just outside 75.
    const FCase Cases[] = {
        {"nothing", {}, -1},
        {"straight ahead", {{300, 0, 0, false}}, 0},
        {"beyond the range", {{530, 0, 0, false}}, -1},
        {"at the range", {{520, 0, 0, false}}, 0},
        {"outside 75 degrees", {{100, 400, 0, false}}, -1},
        {"201 cm above", {{300, 0, 201, false}}, -1},
        {"dead", {{300, 0, 0, true}}, -1},
        {"nearer wins at one angle", {{400, 0, 0, false}, {200, 0, 0, false}}, 1},
        // (2 - 1) x 300 = 300 against (2 - 0.707) x 212 = 274: the nearer, off-axis one scores lower.
        {"angle and distance together", {{300, 0, 0, false}, {150, 150, 0, false}}, 1},
        {"a tie keeps the first met", {{200, 100, 0, false}, {200, -100, 0, false}}, 0},
        {"a dead one does not hide a live one", {{150, 0, 0, true}, {400, 0, 0, false}}, 1},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        std::vector<AHeroTestEnemy*> Spawned;
        for (const FEnemy& E : Case.Enemies)
        {
            AHeroTestEnemy* Enemy = AddEnemy(E.X, E.Y, E.Z);
            if (E.bDead)
            {
                // Dead here means no health and no longer damageable, while the actor still stands
                // in the world.
                Enemy->Health = 0.f;
                Enemy->SetCanBeDamaged(false);
            }
            Spawned.push_back(Enemy);
        }
        const APawn* Target = Hero->FindTarget(FVector(1, 0, 0), 520.f, 75.f);
        EXPECT_EQ(Target, Case.Expected < 0 ? nullptr : Spawned[size_t(Case.Expected)]);
        for (AHeroTestEnemy* Enemy : Spawned)
            Enemy->Destroy();
        // The tick lets the destroyed enemies leave the world, so they can't take part in the next
        // case.
        Tick(1);
    }
}

// The sector strike alone (no blade), with the hero facing +X.
TEST_F(HeroMeleeTest, TheSectorStrikesByAngleBeyondSeventyCentimetresAndByHeight)
{
    struct FCase
    {
        const char* Name;
        double X, Y, Z;
        float HalfAngle;
        bool bStruck;
    };
    // The pairs close in on the limits: 169 and 171 cm on a height limit between them, 60 and 80
    // cm behind on the 70 cm within which the angle is ignored. (50, 150) lies at about 72
    // degrees, outside 45; (150, 50) at about 18, inside.
    const FCase Cases[] = {
        {"ahead", 150, 0, 0, 70.f, true},
        {"60 cm behind: the angle is not tested", -60, 0, 0, 70.f, true},
        {"80 cm behind", -80, 0, 0, 70.f, false},
        {"outside the half-angle", 50, 150, 0, 45.f, false},
        {"inside the half-angle", 150, 50, 0, 45.f, true},
        {"171 cm above", 100, 0, 171, 70.f, false},
        {"169 cm above", 100, 0, 169, 70.f, true},
        {"beyond the radius", 280, 0, 0, 70.f, false},
        {"all around, behind", -180, 0, 0, 180.f, true},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        AHeroTestEnemy* Enemy = AddEnemy(Case.X, Case.Y, Case.Z);
        Hero->HitActorsThisSwing.clear();
        Hero->SectorSlash(210.f, Case.HalfAngle, 18.f, 0.f);
        EXPECT_EQ(Enemy->Hits, Case.bStruck ? 1 : 0);
        Enemy->Destroy();
        // A strike has started a hit-stop, which would slow the tick below and run on into the
        // next case.
        EndHitStop();
        Tick(1);
    }
}

TEST_F(HeroMeleeTest, EachEnemyIsStruckOncePerSwingAndAgainByTheNextStep)
{
    AHeroTestEnemy* Near = AddEnemy(90, 0);
    AHeroTestEnemy* Side = AddEnemy(90, 60);
    Hero->LightAttack();
    while (Hero->GetCurrentAction() == EHeroAction::Slash1)
    {
        // Fine steps give the swing many chances to strike the same enemy, so a count of 1 shows
        // that the list of actors already hit is doing its work.
        Tick(1, 1.f / 240.f);
        if (Hero->bHitStopActive)
            EndHitStop();
        // The action is tested again because the tick above may already have moved on to Slash2,
        // and a press there would belong to the wrong step.
        if (Hero->GetActionProgress() > 0.3f && Hero->GetCurrentAction() == EHeroAction::Slash1)
            Hero->LightAttack();
    }
    EXPECT_EQ(Near->Hits, 1);
    EXPECT_EQ(Side->Hits, 1);
    ASSERT_EQ(Hero->GetCurrentAction(), EHeroAction::Slash2);
    StepUntil([&] { return Near->Hits == 2; });
    EXPECT_EQ(Near->Hits, 2) << "a new combo step strikes again";
}

TEST_F(HeroMeleeTest, TheBladeSweepStrikesWhatTheSectorMissesOncePerSwing)
{
    // Beyond the sector's height limit but where the blade passes.
    Hero->GetBladePoints(Hero->PrevSwordPoints);
    // The blade's place is taken from the hero's present pose, so the enemy stands where the blade
    // really is.
    const FVector Tip = Hero->PrevSwordPoints[2];
    AHeroTestEnemy* Enemy = AddEnemy(Tip.X, Tip.Y, Tip.Z - 88 + 171 + 88);  // centre 171 + above the hero would be skipped by the sector
    // This replaces the height passed to AddEnemy. At 200 cm up the centre is past the sector's
    // height limit, but the capsule's half-height of 160 reaches down to 40 cm above the hero's
    // centre, where the blade can touch it.
    Enemy->SetActorLocation(FVector(Tip.X, Tip.Y, Hero->GetActorLocation().Z + 200));
    Enemy->Capsule->SetCapsuleSize(34.f, 160.f);
    Hero->HitActorsThisSwing.clear();
    // With a half-angle of 180 degrees the angle can't be the reason for the miss, so the height
    // must be.
    Hero->SectorSlash(210.f, 180.f, 18.f, 0.f);
    EXPECT_EQ(Enemy->Hits, 0);
    Hero->CurrentAction = EHeroAction::Slash1;
    // A sweep runs from the last recorded blade points to the present ones. Without a record the
    // first call has nowhere to start from; the second strikes, and the third finds the enemy
    // already on the swing's list.
    Hero->bHasPrevSwordPoints = false;
    Hero->SweepSword();
    EXPECT_EQ(Enemy->Hits, 0) << "the first tick only records the blade";
    Hero->SweepSword();
    Hero->SweepSword();
    EXPECT_EQ(Enemy->Hits, 1);
}

TEST_F(HeroMeleeTest, AnEnemyDestroyedByTheHitEndsTheSwingSafelyForTheOthers)
{
    AHeroTestEnemy* Fragile = AddEnemy(100, 0);
    Fragile->Health = 5.f;
    Fragile->bDestroyOnDeath = true;
    AHeroTestEnemy* Sturdy = AddEnemy(100, 50);
    Hero->LightAttack();
    StepUntil([&] { return Hero->GetCurrentAction() == EHeroAction::None; });
    // The swing goes on past an enemy that its own strike removed, and still reaches the other
    // one.
    EXPECT_EQ(Sturdy->Hits, 1);
    Tick(2);
    // Fragile is only compared as an address here, never read through, because the actor may be
    // gone by now.
    for (TActorIterator<AHeroTestEnemy> It(World()); It; ++It)
        EXPECT_NE(*It, Fragile);
}

TEST_F(HeroMeleeTest, TheChargedSlashStrikesARingOfEnemiesOnceEachWhileSomeVanish)
{
    std::vector<AHeroTestEnemy*> Ring;
    for (int32 I = 0; I < 6; ++I)
    {
        const double Angle = I * 60.0 * PI / 180.0;
        AHeroTestEnemy* Enemy = AddEnemy(180 * FMath::Cos(Angle), 180 * FMath::Sin(Angle));
        // Enemies 0, 2 and 4 vanish at the first hit. Only 1, 3 and 5 go into Ring, since their
        // pointers stay valid, and they are the 3 counted at the end.
        if (I % 2 == 0)
        {
            Enemy->Health = 1.f;
            Enemy->bDestroyOnDeath = true;
        }
        else
            Ring.push_back(Enemy);
    }
    Hero->StartChargeAttack();
    Hero->ReleaseChargeAttack();
    StepUntil([&] { return Hero->GetCurrentAction() == EHeroAction::None; });
    for (AHeroTestEnemy* Enemy : Ring)
        EXPECT_EQ(Enemy->Hits, 1);
    int32 Left = 0;
    for (TActorIterator<AHeroTestEnemy> It(World()); It; ++It)
        ++Left;
    EXPECT_EQ(Left, 3);
}

TEST_F(HeroMeleeTest, OnlyPawnsAndPhysicsBodiesAreStruckAndAFinisherPushesABody)
{
    AHeroTestProp* Plain = World()->SpawnActor<AHeroTestProp>(FVector(120, 0, 97), FRotator::ZeroRotator);
    Plain->Box->SetCollisionProfileName(FName("BlockAllDynamic"), false);
    AHeroTestProp* Body = World()->SpawnActor<AHeroTestProp>(FVector(120, 60, 97), FRotator::ZeroRotator);
    Body->Box->SetCollisionProfileName(FName("PhysicsActor"), false);
    Body->Box->SetSimulatePhysics(true);
    Hero->CurrentAction = EHeroAction::Slash3;
    // Body stands at about 27 degrees and Plain straight ahead, so both are within reach; only the
    // kind of actor decides which is struck.
    Hero->SectorSlash(210.f, 45.f, 30.f, 650.f);
    EXPECT_EQ(Plain->Hits, 0);
    EXPECT_EQ(Body->Hits, 1);
    Hero->CurrentAction = EHeroAction::None;
    EXPECT_TRUE(Plain->Box->Impulses.empty());
    ASSERT_EQ(Body->Box->Impulses.size(), 1u);
    // 650 x 50 = 32500 along (0.894, 0.447), so about 29069 in X and 14534 in Y.
    const FVector Expected = FVector(120, 60, 0).GetSafeNormal() * (650.0 * 50.0);
    EXPECT_NEAR(Body->Box->Impulses[0].X, Expected.X, 1.0);
    EXPECT_NEAR(Body->Box->Impulses[0].Y, Expected.Y, 1.0);
    EXPECT_NEAR(Body->Box->Impulses[0].Z, 0.0, 1e-6) << "along the horizontal direction";
}

TEST_F(HeroMeleeTest, ChargedSlashRadiusDamageAndKnockbackScaleWithThePower)
{
    struct FCase
    {
        const char* Name;
        float Power;
        double Distance;
        float Damage;  // 0: not struck
    };
    // Damage runs from 30 to 75 with the power: half a charge gives 30 + 0.5 x 45 = 52.5. The
    // reach grows too, so 280 cm is missed without a charge and struck with a full one.
    const FCase Cases[] = {
        {"no charge, inside 220", 0.f, 200, 30.f},
        {"no charge, at 280", 0.f, 280, 0.f},
        {"full charge, at 280", 1.f, 280, 75.f},
        {"half charge", 0.5f, 270, 52.5f},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        // Placed behind the hero, so a strike also shows that the slash goes all the way round.
        AHeroTestEnemy* Behind = AddEnemy(-Case.Distance, 0);
        Hero->StartChargeAttack();
        // Moving both start times back makes the release see the wanted charge without ticking
        // through it: a power of 0.5 puts them half a ChargeTime in the past.
        Hero->ActionStartTime = Hero->ChargeStartTime = Now() - Case.Power * Hero->ChargeTime;
        Hero->ReleaseChargeAttack();
        StepUntil([&] { return Hero->GetCurrentAction() == EHeroAction::None; });
        if (Case.Damage > 0.f)
        {
            ASSERT_EQ(Behind->Damages.size(), 1u);
            EXPECT_NEAR(Behind->Damages[0], Case.Damage, 1e-3f);
        }
        else
            EXPECT_EQ(Behind->Hits, 0);
        Behind->Destroy();
        EndHitStop();
        Tick(1);
    }
}

TEST_F(HeroMeleeTest, HitStopDilatesTimeAndEndsInRealTime)
{
    Hero->HitStop(0.05f);
    EXPECT_TRUE(Hero->bHitStopActive);
    EXPECT_NEAR(World()->GetGlobalTimeDilation(), 0.06f, 1e-6f);
    const double RealStart = World()->GetRealTimeSeconds();
    Hero->HitStop(0.02f);  // shorter: does not shorten
    Hero->HitStop(0.08f);  // longer: extends
    // The latest end wins: 0.05, then 0.02, which changes nothing, then 0.08. The durations are
    // not added up.
    EXPECT_NEAR(Hero->HitStopEndRealTime - RealStart, 0.08, 1e-6);
    const double WorldStart = Now();
    int32 Frames = 0;
    // The frame limit keeps a hit-stop that never ends from hanging the test.
    while (Hero->bHitStopActive && Frames < 100)
    {
        Tick(1, 0.01f);
        ++Frames;
    }
    EXPECT_NEAR(Frames, 8, 1) << "ends on the first tick at or after its real end";
    // 0.08 s of real time at 0.06 is 0.0048 s of world time.
    EXPECT_NEAR(Now() - WorldStart, 0.08 * 0.06, 1e-4) << "world time ran at 6 %";
    EXPECT_FLOAT_EQ(World()->GetGlobalTimeDilation(), 1.f);
    Hero->HitStop(0.f);
    EXPECT_FALSE(Hero->bHitStopActive);
}

TEST_F(HeroMeleeTest, CameraShakeIsCappedAndDecaysInRealTimeDuringHitStop)
{
    Hero->AddCameraShake(1.f);
    Hero->AddCameraShake(1.f);
    EXPECT_FLOAT_EQ(Hero->CameraShake, 1.5f);
    Tick(1, 0.05f);
    const float Normal = Hero->CameraShake;
    // The loss is 7 per real second: 0.05 s leaves 1 - 0.35 = 0.65 of the shake.
    EXPECT_NEAR(Normal, 1.5f * 0.65f, 1e-3f);

    Hero->CameraShake = 1.5f;
    // The hit-stop is set up by hand, with its end far off so that the tick can't finish it. The
    // world advances only 0.003 s in that tick; a decay by world time would leave about 1.47
    // instead of 0.975.
    UGameplayStatics::SetGlobalTimeDilation(World(), 0.06f);
    Hero->bHitStopActive = true;
    Hero->HitStopEndRealTime = World()->GetRealTimeSeconds() + 10.0;
    Tick(1, 0.05f);
    EXPECT_NEAR(Hero->CameraShake, Normal, 1e-3f) << "the same decay per real second in hit-stop";
    EndHitStop();
    Tick(120);
    EXPECT_LT(Hero->CameraShake, 1e-3f);
}

TEST_F(HeroMeleeTest, ALandedHitStartsAHitStopAndShakesTheCamera)
{
    AddEnemy(100, 0);
    Hero->LightAttack();
    StepUntil([&] { return Hero->bHitStopActive; }, 1.f / 60.f);
    EXPECT_NEAR(World()->GetGlobalTimeDilation(), 0.06f, 1e-6f);
    // The frame that starts the hit-stop ran at full speed: its decay counts that frame's real
    // length, so the shake of the hit survives it.
    EXPECT_NEAR(Hero->CameraShake, 0.25f * (1.f - 7.f / 60.f), 1e-3f);
    const double RealStart = World()->GetRealTimeSeconds();
    while (Hero->bHitStopActive)
        Tick(1, 0.005f);
    // The tolerance is a little more than one 0.005 s tick, because the end is noticed only on a
    // tick.
    EXPECT_NEAR(World()->GetRealTimeSeconds() - RealStart, 0.05, 0.006);
}
}  // namespace

TEST_F(HeroMeleeTest, ADeadBruteIsNeitherTargetedNorStruck)
{
    auto* Brute = World()->SpawnActor<AEnemyEventRecorder>(FVector(150, 0, Hero->GetActorLocation().Z), FRotator(0, 180, 0));
    ASSERT_NE(Brute, nullptr);
    Tick(2);
    EXPECT_EQ(Hero->FindTarget(FVector(1, 0, 0), 520.f, 75.f), Brute) << "a live brute in front is the target";
    // Only the state changes; health is left alone, so the state by itself has to rule the brute
    // out.
    Brute->State = EGlimmerfenEnemyState::Dead;
    EXPECT_EQ(Hero->FindTarget(FVector(1, 0, 0), 520.f, 75.f), nullptr);
    // An empty list makes sure that the refusal comes from the brute being dead and not from an
    // earlier strike.
    Hero->HitActorsThisSwing.clear();
    EXPECT_FALSE(Hero->HitActor(Brute, 18.f, Brute->GetActorLocation(), 0.f));
}
