/*
 * Launches test projectiles and checks their flight: initial velocity, gravity, homing, the speed
 * limit, and what happens on a blocking hit. Launch applies a test's settings before the spawn
 * finishes, so the movement component starts with them. The projectile's hit handler then records
 * velocities that are gone once the flight has stopped. Frames have a fixed length of 1/60 s, so
 * 60 ticks are one second and positions can be worked out by hand.
 */
#include "CollisionTestActors.h"

#include "Framework/ProjectileMovementComponent.h"
#include "Framework/SphereComponent.h"

namespace
{
// A sphere of radius 10 that flies along its own X axis at 1000 without gravity, unless a test
// changes that.
class AProjectileTestActor : public AActor
{
    GF_CLASS(AProjectileTestActor, AActor)
public:
    AProjectileTestActor()
    {
        Sphere = CreateDefaultSubobject<USphereComponent>("Sphere");
        Sphere->SetSphereRadius(10.f, false);
        Sphere->SetCollisionProfileName(FName("BlockAllDynamic"), false);
        RootComponent = Sphere;
        Movement = CreateDefaultSubobject<UProjectileMovementComponent>("Movement");
        Movement->ProjectileGravityScale = 0.f;
        // Only a direction in the actor's own space, scaled at the start by InitialSpeed: with a
        // yaw of 90 degrees it becomes (0, 1000, 0) in the world.
        Movement->Velocity = FVector(1, 0, 0);
        Movement->InitialSpeed = 1000.f;
        Movement->bRotationFollowsVelocity = true;
    }
    void BeginPlay() override
    {
        Super::BeginPlay();
        Sphere->OnComponentHit.AddDynamic(this, &AProjectileTestActor::OnHit);
    }
    void OnHit(UPrimitiveComponent*, AActor* Other, UPrimitiveComponent*, FVector, const FHitResult&)
    {
        // Copied during the event, because the movement's velocity is zero once the hit has
        // stopped it.
        VelocityAtHit = Movement->Velocity;
        ActorVelocityAtHit = GetVelocity();
        ++Hits;
        if (bDestroyOnHit)
            Destroy();
    }
    USphereComponent* Sphere = nullptr;
    UProjectileMovementComponent* Movement = nullptr;
    FVector VelocityAtHit = FVector::ZeroVector;
    FVector ActorVelocityAtHit = FVector::ZeroVector;
    int32 Hits = 0;
    bool bDestroyOnHit = false;
};
}  // namespace
GF_IMPLEMENT_CLASS(AProjectileTestActor, "/Script/EngineTest")

class ProjectileMovementTest : public FCollisionFixture
{
protected:
    // Prepare runs between the deferred spawn and its end, so before BeginPlay. It is a plain
    // function pointer, which takes only lambdas that capture nothing; anything a test holds in a
    // local has to be set after Launch returns.
    AProjectileTestActor* Launch(const FVector& Location, const FRotator& Rotation, void (*Prepare)(AProjectileTestActor&) = nullptr)
    {
        auto* P = World()->SpawnActorDeferred<AProjectileTestActor>(AProjectileTestActor::StaticClass(), FTransform(Rotation, Location));
        if (Prepare)
            Prepare(*P);
        P->FinishSpawning(FTransform(Rotation, Location));
        return P;
    }
};

TEST_F(ProjectileMovementTest, TheInitialVelocityIsALocalDirectionScaledToTheInitialSpeed)
{
    AProjectileTestActor* P = Launch(FVector(5000, 0, 500), FRotator(0, 90, 0), [](AProjectileTestActor& A) { A.Movement->InitialSpeed = 1500.f; });
    EXPECT_NEAR(P->Movement->Velocity.X, 0.0, 1e-6);
    EXPECT_NEAR(P->Movement->Velocity.Y, 1500.0, 1e-6) << "a value set before the spawn finished counts";
    Tick(60, 1.f / 60.f);
    EXPECT_NEAR(P->GetActorLocation().Y, 1500.0, 1e-3);
    EXPECT_NEAR(P->GetActorLocation().Z, 500.0, 1e-6);
}

TEST_F(ProjectileMovementTest, GravityHomingAndTheSpeedLimit)
{
    AProjectileTestActor* Falling = Launch(FVector(5000, 0, 5000), FRotator::ZeroRotator, [](AProjectileTestActor& A) { A.Movement->ProjectileGravityScale = 1.f; });
    Tick(60, 1.f / 60.f);
    // After one second the fall is 0.5 * 980 = 490, so Z is 4510. Adding the velocity after each
    // step's acceleration would give about 498 and miss the tolerance.
    EXPECT_NEAR(Falling->GetActorLocation().Z, 5000.0 - 0.5 * 980.0, 1e-2) << "constant acceleration, integrated exactly";
    EXPECT_NEAR(Falling->Movement->Velocity.Z, -980.0, 1e-2);
    // Falling at 980 while flying at 1000 gives a pitch of about -44.4 degrees.
    EXPECT_NEAR(Falling->GetActorRotation().Pitch, FMath::RadiansToDegrees(FMath::Atan2(-980.0, 1000.0)), 1e-3) << "rotation follows the velocity";

    // Level with the start and straight to its side, so the pull begins at a right angle to the
    // flight.
    auto* Target = Spawn<ASphereTestActor>("Target", FVector(5000, 3000, 8000));
    AProjectileTestActor* Homing = Launch(FVector(5000, 0, 8000), FRotator::ZeroRotator, [](AProjectileTestActor& A) {
        A.Movement->bIsHomingProjectile = true;
        A.Movement->HomingAccelerationMagnitude = 4000.f;
        A.Movement->MaxSpeed = 1200.f;
    });
    Homing->Movement->HomingTargetComponent = Target->GetRootComponent();
    for (int32 I = 0; I < 30; ++I)
    {
        Tick(1, 1.f / 60.f);
        // Checked after every frame, since a speed that went over the limit for a moment would not
        // show at the end.
        EXPECT_LE(Homing->Movement->Velocity.Size(), 1200.0 + 1e-6);
    }
    EXPECT_GT(Homing->Movement->Velocity.Y, 500.0) << "turned toward the target";
}

TEST_F(ProjectileMovementTest, ABlockingHitStopsTheFlightAndTheEventSeesTheFlightVelocity)
{
    Spawn<ABoxTestActor>("Wall", FVector(5600, 0, 0));
    AProjectileTestActor* P = Launch(FVector(5000, 0, 0), FRotator::ZeroRotator);
    Tick(60, 1.f / 60.f);
    ASSERT_EQ(P->Hits, 1);
    EXPECT_NEAR(P->VelocityAtHit.X, 1000.0, 1e-6);
    EXPECT_FALSE(P->Movement->IsSimulating());
    EXPECT_EQ(P->Movement->Velocity, FVector::ZeroVector);
    // The wall's near face is at 5600 - 50 = 5550, and the sphere's radius of 10 leaves its centre
    // at 5540, reached after about 0.54 s.
    EXPECT_NEAR(P->GetActorLocation().X, 5540.0, 0.5) << "stopped against the wall's face";

    // A projectile that destroys itself inside its hit event is left alone by its movement.
    AProjectileTestActor* Doomed = Launch(FVector(5000, 0, 0), FRotator::ZeroRotator, [](AProjectileTestActor& A) { A.bDestroyOnHit = true; });
    // The first projectile still rests in front of the wall, so the hit may be with either; the
    // test only needs one to happen.
    TWeakObjectPtr<AProjectileTestActor> Weak(Doomed);
    Tick(60, 1.f / 60.f);
    EXPECT_FALSE(Weak.IsValid());
}

TEST_F(ProjectileMovementTest, TheActorsVelocityIsTheFlightVelocityOfItsRoot)
{
    AProjectileTestActor* P = Launch(FVector(5000, 0, 500), FRotator(0, 90, 0));
    EXPECT_NEAR(P->GetVelocity().Y, 1000.0, 1e-6) << "from the moment the flight starts";

    // Lies ahead on X as well as Y, while the projectile flies along Y alone, so speed along X can
    // only come from the homing, here switched on in mid-flight.
    auto* Target = Spawn<ASphereTestActor>("Target", FVector(8000, 3000, 500));
    P->Movement->bIsHomingProjectile = true;
    P->Movement->HomingAccelerationMagnitude = 3000.f;
    P->Movement->HomingTargetComponent = Target->GetRootComponent();
    Tick(20, 1.f / 60.f);
    EXPECT_GT(P->Movement->Velocity.X, 100.0) << "the homing turned it";
    // Compared exactly: the actor reports the current velocity, not the one it was launched with.
    EXPECT_EQ(P->GetVelocity(), P->Movement->Velocity);

    Spawn<ABoxTestActor>("Wall", FVector(5600, 0, 0));
    AProjectileTestActor* Hitter = Launch(FVector(5000, 0, 0), FRotator::ZeroRotator);
    Tick(60, 1.f / 60.f);
    ASSERT_EQ(Hitter->Hits, 1);
    EXPECT_NEAR(Hitter->ActorVelocityAtHit.X, 1000.0, 1e-6) << "the hit event sees the flight";
    EXPECT_EQ(Hitter->GetVelocity(), FVector::ZeroVector) << "stopped against the wall";

    // Has no movement component, so its velocity has to be zero rather than left over from
    // anything else.
    auto* Still = Spawn<ASphereTestActor>("Still", FVector(-5000, 0, 0));
    EXPECT_EQ(Still->GetVelocity(), FVector::ZeroVector) << "nothing moves it";
}
