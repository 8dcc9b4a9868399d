/*
 * Fires single enemy bolts and checks their flight, what they hit or pass through, their homing,
 * trail and end. Shoot spawns a bolt the way the game does; a test then steps the world and holds
 * the bolt through a weak pointer wherever it may vanish. Explosions are recognised by the
 * particle counts of the effects: a test takes Effects() before the event and ImpactEffects()
 * afterwards reports what is new. Sounds are caught by wrapping the triggering call in SoundsOf.
 */
#include "EnemySoundProbe.h"

#include "Framework/ProjectileMovementComponent.h"
#include "Framework/SphereComponent.h"
#include "GlimmerFen/Enemies/GlimmerfenEnemyProjectile.h"
#include "GlimmerFen/GlimmerfenFX.h"

// A point to home on that nothing collides with.
class AHomingMarker : public AActor
{
    GF_CLASS(AHomingMarker, AActor)
public:
    // A bare scene component has no shape to hit, and as the root it carries the actor's location,
    // so moving the actor moves the very point a bolt homes on.
    AHomingMarker() { RootComponent = CreateDefaultSubobject<USceneComponent>("Point"); }
};
GF_IMPLEMENT_CLASS(AHomingMarker, "/Script/Tests")

namespace
{
using FBoltPtr = TWeakObjectPtr<AGlimmerfenEnemyProjectile>;

// Each test starts with a resting shooter far off to the side and the hero at the origin, so bolts
// meet nothing but what the test puts in their way.
class EnemyProjectileTest : public FEnemySoundTest
{
protected:
    void SetUp() override
    {
        // The base comes first: the lines below already need its world and hero.
        FEnemySoundTest::SetUp();
        Shooter = SpawnEnemy(FVector(-2000, 2000, BruteZ));
        ASSERT_NE(Shooter, nullptr);
        // A patrolling shooter could wander into a line of fire or away from the spot a test
        // shoots from.
        Shooter->bPatrols = false;
        PlaceHero(FVector(0, 0, HeroZ()));
        Step(2);
    }
    // The capsule's centre height plus 1 cm, so the hero starts just clear of the floor and does
    // not overlap it.
    double HeroZ() const { return Hero->GetCapsuleComponent()->GetScaledCapsuleHalfHeight() + 1.0; }

    // A bolt as the spawners make it: deferred, owned and instigated by the shooter.
    AGlimmerfenEnemyProjectile* Shoot(const FVector& From, const FRotator& Rotation, float Damage = 12.f, float Speed = 1500.f)
    {
        const FTransform Transform(Rotation, From);
        // Deferred so that InitProjectile can set damage and speed before FinishSpawning starts
        // the flight. AlwaysSpawn matters for bolts that begin inside another body, such as the
        // shooter's.
        auto* Bolt = World()->SpawnActorDeferred<AGlimmerfenEnemyProjectile>(AGlimmerfenEnemyProjectile::StaticClass(), Transform, Shooter, Shooter,
                                                                             ESpawnActorCollisionHandlingMethod::AlwaysSpawn);
        EXPECT_NE(Bolt, nullptr);
        Bolt->InitProjectile(Damage, Speed, FLinearColor(0.2f, 0.4f, 1.f, 1.f));
        Bolt->FinishSpawning(Transform);
        return Bolt;
    }
    // The one-off effects (not trail puffs) made since Before: their particle counts (a flash has none).
    std::vector<size_t> ImpactEffects(const std::vector<AGlimmerfenFX*>& Before) const
    {
        std::vector<size_t> Counts;
        for (TActorIterator<AGlimmerfenFX> It(World()); It; ++It)
            if (std::find(Before.begin(), Before.end(), *It) == Before.end() && It->Particles.size() != 1)
                Counts.push_back(It->Particles.size());
        // Sorted, because actors come in no promised order; tests can then compare with a plain
        // list such as {0, 8, 12}.
        std::sort(Counts.begin(), Counts.end());
        return Counts;
    }
    // Steps until the bolt is gone (true) or MaxSeconds pass; LastAt is where it was last seen.
    bool FlyUntilGone(const FBoltPtr& Bolt, double MaxSeconds, FVector& LastAt)
    {
        // LastAt is read after a step, so it trails the true point of impact by up to one frame of
        // flight, 1500 / 64 or about 23 cm at the usual speed. It stays untouched if the bolt is
        // already gone at the first look.
        return StepUntil([&] {
            if (Bolt.IsValid())
                LastAt = Bolt->GetActorLocation();
            return !Bolt.IsValid();
        }, MaxSeconds);
    }
    std::vector<AGlimmerfenFX*> Effects() const
    {
        std::vector<AGlimmerfenFX*> Out;
        for (TActorIterator<AGlimmerfenFX> It(World()); It; ++It)
            Out.push_back(*It);
        return Out;
    }

    // Owned by the world and spawned anew for each test; it is both owner and instigator of the
    // bolts.
    AGlimmerfenMeleeEnemy* Shooter = nullptr;
};
}  // namespace

TEST_F(EnemyProjectileTest, InitSetsSpeedAndTheFlightStartsAlongTheSpawnRotation)
{
    AGlimmerfenEnemyProjectile* Bolt = Shoot(FVector(0, 1000, 200), FRotator(0, 90, 0), 9.f, 1300.f);
    EXPECT_FLOAT_EQ(Bolt->Damage, 9.f);
    EXPECT_FLOAT_EQ(Bolt->ProjectileMovement->MaxSpeed, 1300.f);
    EXPECT_NEAR(Bolt->GetVelocity().Y, 1300.0, 1e-6);
    EXPECT_EQ(Bolt->GetHomingTarget(), nullptr);
    // Homing needs a target and a strength above zero. Each half is left out once: first no target
    // with 1400, then the hero with 0.
    Bolt->SetHomingTarget(nullptr, 1400.f);
    EXPECT_FALSE(Bolt->ProjectileMovement->bIsHomingProjectile) << "no target, no homing";
    Bolt->SetHomingTarget(Hero->GetRootComponent(), 0.f);
    EXPECT_EQ(Bolt->GetHomingTarget(), Hero->GetRootComponent()) << "remembered also without strength";
    EXPECT_FALSE(Bolt->ProjectileMovement->bIsHomingProjectile);
}

TEST_F(EnemyProjectileTest, AnInvulnerableHeroIsPassedThroughAndHitLaterInTheSameFlight)
{
    const FVector H = Hero->GetActorLocation();
    // A time far beyond the test's end, so the protection cannot run out during the flight.
    Hero->InvulnerableUntil = 1e9;
    FBoltPtr Bolt = Shoot(H - FVector(300, 0, 0), FRotator::ZeroRotator);
    Step(32);  // 0.5 s: 750 cm, well past the hero
    ASSERT_TRUE(Bolt.IsValid()) << "flew on through the hero";
    EXPECT_FALSE(Bolt->HasExploded());
    EXPECT_FLOAT_EQ(Hero->CurrentHealth, 100.f);

    Hero->InvulnerableUntil = 0;
    // The hero is set in front of the same bolt again, so a bolt that had used itself up or kept
    // ignoring him after the first pass would fail here.
    PlaceHero(Bolt->GetActorLocation() + FVector(300, 0, 0));
    const std::vector<AGlimmerfenFX*> Before = Effects();
    FVector LastAt;
    ASSERT_TRUE(FlyUntilGone(Bolt, 1.0, LastAt));
    // 100 health less the bolt's default 12 damage.
    EXPECT_FLOAT_EQ(Hero->CurrentHealth, 88.f);
    const std::vector<size_t> Impact = ImpactEffects(Before);  // the hero's own hurt effects come too
    EXPECT_NE(std::find(Impact.begin(), Impact.end(), 14u), Impact.end()) << "the big burst";
    EXPECT_NE(std::find(Impact.begin(), Impact.end(), 12u), Impact.end()) << "the ring";
    EXPECT_EQ(std::find(Impact.begin(), Impact.end(), 8u), Impact.end()) << "not the small burst";
    // The 30 cm limit leaves room for the one frame of flight, about 23 cm, between LastAt and the
    // burst.
    for (TActorIterator<AGlimmerfenFX> It(World()); It; ++It)
        if (It->Particles.size() == 14)
            EXPECT_LT(FVector::Dist(It->GetActorLocation(), LastAt), 30.0) << "at the bolt's own centre";
}

TEST_F(EnemyProjectileTest, TheShooterAndEveryEnemyArePassedThroughAWallGivesTheSmallEffect)
{
    auto* Bystander = SpawnEnemy(FVector(-1000, 2000, BruteZ));
    Bystander->bPatrols = false;
    AddBox(FVector(0, 2000, 200), FVector(1, 4, 4));  // a wall, face at X = -50
    Step();
    // From inside the shooter, through the bystander, into the wall.
    FBoltPtr Bolt = Shoot(Shooter->GetActorLocation(), FRotator::ZeroRotator);
    const std::vector<AGlimmerfenFX*> Before = Effects();
    FVector LastAt;
    // The way to the wall is about 1950 cm, or 1.3 s at 1500 cm/s, so 3 s is ample.
    ASSERT_TRUE(FlyUntilGone(Bolt, 3.0, LastAt));
    EXPECT_GT(LastAt.X, -200.0) << "it reached the wall";
    EXPECT_FLOAT_EQ(Shooter->CurrentHealth, Shooter->MaxHealth);
    EXPECT_FLOAT_EQ(Bystander->CurrentHealth, Bystander->MaxHealth);
    const std::vector<size_t> Impact = ImpactEffects(Before);
    // The whole list can be compared here because nobody is hurt and no other effects mix in; it
    // also rules out the big burst of 14.
    EXPECT_EQ(Impact, (std::vector<size_t>{0, 8, 12})) << "flash, the small burst and ring";
    for (TActorIterator<AGlimmerfenFX> It(World()); It; ++It)
        if (It->Particles.size() == 8)
            EXPECT_NEAR(It->GetActorLocation().X, -50.0, 1.0) << "at the impact point on the wall's face";
}

TEST_F(EnemyProjectileTest, TheSmallAndTheBigExplosion)
{
    struct FCase
    {
        bool bBig;
        size_t Particles;
        float Volume;
    };
    for (const FCase& Case : {FCase{false, 8, 0.7f}, FCase{true, 14, 1.f}})
    {
        AGlimmerfenEnemyProjectile* Bolt = Shoot(FVector(0, 3000, 1000), FRotator::ZeroRotator);
        const std::vector<AGlimmerfenFX*> Before = Effects();
        // Explode is called directly, without a hit, so size and volume depend on the flag alone.
        const std::vector<FStartedSound> Sounds = SoundsOf([&] { Bolt->Explode(FVector(10, 3000, 1000), Case.bBig); });
        ASSERT_EQ(CountOf(Sounds, EGlimmerfenSound::ProjectileBurst), 1);
        EXPECT_NEAR(Sounds[0].Volume, Case.Volume, 1e-5f);
        std::vector<size_t> Expected{0, 12, Case.Particles};
        // Sorted to match ImpactEffects: the small case becomes {0, 8, 12}, the big one {0, 12,
        // 14}.
        std::sort(Expected.begin(), Expected.end());
        EXPECT_EQ(ImpactEffects(Before), Expected) << "flash, ring and burst";
        Bolt->Destroy();
        Step();
    }
}

TEST_F(EnemyProjectileTest, HomingStopsForGoodWithinTheCutoffOrWhenTheTargetGoes)
{
    // Crossing 600 cm beside a target: it turns in, then flies straight once within 320.
    auto* Decoy = World()->SpawnActor<AHomingMarker>(FVector(1500, 3000, 300));
    // A straight flight would pass at 600 cm and never come within 320, so reaching the cutoff
    // proves that the homing turned the bolt.
    AGlimmerfenEnemyProjectile* Bolt = Shoot(FVector(0, 3000 - 600, 300), FRotator::ZeroRotator);
    Bolt->SetHomingTarget(Decoy->GetRootComponent(), 1400.f);
    FBoltPtr Weak(Bolt);
    bool bWasClose = false;
    // Weak is asked before Bolt is touched, since the raw pointer would dangle once the bolt is
    // gone. 200 frames, about 3.1 s, cap the loop if homing never ends.
    for (int32 I = 0; I < 200 && Weak.IsValid() && Bolt->ProjectileMovement->bIsHomingProjectile; ++I)
    {
        Step();
        if (Weak.IsValid())
        {
            EXPECT_NEAR(Bolt->GetVelocity().Size(), 1500.0, 25.0) << "homing turns the bolt at its own speed";
            // Overwritten every frame, so it ends with the value of the frame in which homing
            // stopped. That frame's travel of about 23 cm is added to 320, as the distance is read
            // after the step.
            bWasClose = FVector::Dist(Bolt->GetActorLocation(), Decoy->GetActorLocation()) < 320.0 + 1500.0 * Dt;
        }
    }
    ASSERT_TRUE(Weak.IsValid());
    EXPECT_FALSE(Bolt->ProjectileMovement->bIsHomingProjectile);
    EXPECT_TRUE(bWasClose) << "it let go at the cutoff";
    const FVector Heading = Bolt->GetVelocity();
    // 400 to the side is outside the cutoff again, so homing that could resume would bend the path
    // within the next eight frames.
    Decoy->SetActorLocation(Bolt->GetActorLocation() + FVector(0, 400, 0));  // the target sidesteps
    Step(8);
    ASSERT_TRUE(Weak.IsValid());
    EXPECT_NEAR((Bolt->GetVelocity() - Heading).Size(), 0.0, 1e-6) << "homing never resumes";

    auto* Victim = World()->SpawnActor<AHomingMarker>(FVector(3000, -3000, 300));
    // Fired 20 degrees off the target so that the path is still curving when the target goes; on a
    // straight line, losing it would make no difference to see.
    AGlimmerfenEnemyProjectile* Second = Shoot(FVector(0, -3000, 300), FRotator(0, 20, 0));
    Second->SetHomingTarget(Victim->GetRootComponent(), 1400.f);
    Step(4);
    Victim->Destroy();
    Step();
    EXPECT_FALSE(Second->ProjectileMovement->bIsHomingProjectile) << "the target is gone";
    const FVector Straight = Second->GetVelocity();
    Step(4);
    EXPECT_NEAR((Second->GetVelocity() - Straight).Size(), 0.0, 1e-6);
}

TEST_F(EnemyProjectileTest, TheTrailSpawnsAboutEveryTwentiethOfASecondAndTheLifeEndsSilently)
{
    // At 10 cm/s it covers about 50 cm in its whole life and meets nothing, so the lifetime alone
    // can end it.
    FBoltPtr Bolt = Shoot(FVector(0, 3000, 3000), FRotator(0, 0, 0), 12.f, 10.f);  // slow, far above everything
    int32 Puffs = 0;
    const auto CountPuffs = [&] {
        int32 N = 0;
        for (TActorIterator<AGlimmerfenFX> It(World()); It; ++It)
            N += It->Particles.size() == 1 ? 1 : 0;
        return N;
    };
    Step(64);  // 1 s at 1/64 s: about 20 puffs, each living 0.25 s
    Puffs = CountPuffs();
    // With one puff about every 0.05 s and 0.25 s of life each, around five exist at once, not the
    // twenty made in the second; 4 to 7 allows for rounding to frames.
    EXPECT_GE(Puffs, 4);
    EXPECT_LE(Puffs, 7);
    // Frames longer than 0.05 s: one puff each.
    for (int32 I = 0; I < 3; ++I)
    {
        // Names are kept, not pointers: an old puff may expire in the coming tick, and a new one
        // could then sit at its address.
        std::vector<FString> Earlier;
        for (AGlimmerfenFX* FX : Effects())
            Earlier.push_back(FX->GetName());
        Tick(1, 0.06f);
        int32 New = 0;
        for (AGlimmerfenFX* FX : Effects())
            New += std::find(Earlier.begin(), Earlier.end(), FX->GetName()) == Earlier.end() ? 1 : 0;
        EXPECT_EQ(New, 1);
    }

    const std::vector<AGlimmerfenFX*> Before = Effects();
    StepUntil([&] { return !Bolt.IsValid(); }, 5.0);
    EXPECT_FALSE(Bolt.IsValid()) << "gone at the end of its 5 s";
    // Now() also counts the two frames of SetUp, about 0.03 s, which the tolerance covers.
    EXPECT_NEAR(Now(), 5.0, 0.1);
    EXPECT_TRUE(ImpactEffects(Before).empty()) << "no burst, ring or flash";
}

TEST_F(EnemyProjectileTest, TheSwordCutsABoltWithItsOwnSoundAndAShortHitStop)
{
    FBoltPtr Bolt = Shoot(Hero->GetActorLocation() + FVector(150, 0, 0), FRotator(0, 180, 0));
    const std::vector<AGlimmerfenFX*> Before = Effects();
    bool bStruck = false;
    const std::vector<FStartedSound> Sounds = SoundsOf([&] { bStruck = Hero->HitActor(Bolt.Get(), 18.f, Bolt->GetActorLocation(), 0.f); });
    EXPECT_TRUE(bStruck);
    // The cut may remove the bolt at once or only mark it for removal; the Step further down
    // settles which, and it must be gone by then.
    EXPECT_TRUE(!Bolt.IsValid() || Bolt->IsActorBeingDestroyed());
    ASSERT_EQ(Sounds.size(), 1u);
    EXPECT_EQ(Sounds[0].Id, EGlimmerfenSound::ProjectileCut);
    EXPECT_TRUE(Hero->bHitStopActive);
    // The hit stop ends on the real-time clock, so it is compared with real time and not with
    // Now().
    EXPECT_NEAR(Hero->HitStopEndRealTime - World()->GetRealTimeSeconds(), 0.04, 1e-6);
    EXPECT_FLOAT_EQ(Hero->CameraShake, 0.f) << "no shake";
    // The exact list excludes the 8, 12 and 14 of the bolt's own explosion, which would show that
    // the cut had set it off.
    EXPECT_EQ(ImpactEffects(Before), (std::vector<size_t>{0, 10})) << "the cut's flash and white burst, none of the bolt's own";
    Step();
    EXPECT_FALSE(Bolt.IsValid());
    EXPECT_FLOAT_EQ(Hero->CurrentHealth, 100.f);
}
