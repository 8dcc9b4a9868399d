// Rigid bodies in a world: impulses at a point, hit events of simulated contacts, the character's
// capsule hitting a flagged mesh, and joints made by the constraint component.
#include "CollisionTestActors.h"

#include "Framework/Assets/BasicShapes.h"
#include "Framework/Assets/StaticMesh.h"
#include "Framework/Character.h"
#include "Framework/CharacterMovementComponent.h"
#include "Framework/PhysicsConstraintComponent.h"
#include "Object/ObjectLoading.h"

#include <cmath>

// A base plate (static) and a post above it (simulated) joined at the plate's top by a constraint
// that the test configures before play.
class ADummyTestActor : public ACollisionTestActor
{
    GF_CLASS(ADummyTestActor, ACollisionTestActor)
public:
    // The heights fit together: the plate is centred at 5 with a half height of 5, so its top is
    // at 10, and the post is centred at 90 with a half height of 80, so its bottom is at 10 too.
    // The constraint sits at that same height. Change one of these numbers and the others must
    // follow, as must the anchor the spring test computes.
    ADummyTestActor()
    {
        Root = CreateDefaultSubobject<USceneComponent>("Root");
        RootComponent = Root;
        BasePlate = CreateDefaultSubobject<UBoxComponent>("Base Plate");
        BasePlate->SetBoxExtent(FVector(40, 40, 5), false);
        BasePlate->SetCollisionProfileName(FName("BlockAll"));
        BasePlate->SetupAttachment(Root);
        BasePlate->SetRelativeLocation(FVector(0, 0, 5));
        Dummy = CreateDefaultSubobject<UBoxComponent>("Dummy");
        Dummy->SetBoxExtent(FVector(15, 15, 80), false);
        Dummy->SetCollisionProfileName(FName("PhysicsActor"));
        Dummy->SetupAttachment(Root);
        Dummy->SetRelativeLocation(FVector(0, 0, 90));
        Dummy->SetSimulatePhysics(true);
        Constraint = CreateDefaultSubobject<UPhysicsConstraintComponent>("Physics Constraint");
        Constraint->SetupAttachment(Root);
        // Turned so that its X (twist) axis runs up the post: swings are the post's tilts.
        Constraint->SetRelativeLocationAndRotation(FVector(0, 0, 10), FRotator(90, 0, 0));
        Constraint->SetConstrainedComponents(BasePlate, FName(), Dummy, FName());
    }
    USceneComponent* Root = nullptr;
    UBoxComponent* BasePlate = nullptr;
    UBoxComponent* Dummy = nullptr;
    UPhysicsConstraintComponent* Constraint = nullptr;
};
GF_IMPLEMENT_CLASS(ADummyTestActor, "/Script/FrameworkTest")

class RigidBodyTest : public FCollisionFixture
{
protected:
    ABoxTestActor* Floor(const FVector& Center, const FVector& Extent, const char* Name = "Floor")
    {
        ABoxTestActor* F = Spawn<ABoxTestActor>(Name, Center);
        F->Box->SetBoxExtent(Extent);
        return F;
    }
    // Makes a box that simulates from the start, so it begins to fall with the next tick. The box
    // keeps its default size, which the tests below rely on when they expect a resting centre at
    // 50.
    ABoxTestActor* Crate(const char* Name, const FVector& At)
    {
        ABoxTestActor* C = Spawn<ABoxTestActor>(Name, At);
        C->Box->SetCollisionProfileName(FName("PhysicsActor"));
        C->Box->SetSimulatePhysics(true);
        return C;
    }
    FPhysicsBodyId BodyOf(const UPrimitiveComponent& P) { return Collision().FindBody(P); }
    // Compares whole strings, so the names and the trailing self or other must match exactly. The
    // log runs on until a test clears it.
    size_t Count(const std::string& Event) const
    {
        return size_t(std::count(CollisionEvents().begin(), CollisionEvents().end(), Event));
    }
};

TEST_F(RigidBodyTest, AnImpulseAtAPointMovesTheCentreByImpulseOverMassAndSpinsByTheLeverArm)
{
    // A 100 cm cube: I = m (100^2 + 100^2) / 12 about each axis through its centre.
    struct FCase
    {
        const char* Name;
        FVector Offset;   // from the centre, cm
        FVector Impulse;  // per kg, cm/s
    };
    const FCase Cases[] = {
        {"at the centre: no spin", FVector(0, 0, 0), FVector(200, 0, 0)},
        {"above the centre: a push along X tips it about +Y", FVector(0, 0, 50), FVector(200, 0, 0)},
        {"beside the centre: a push along X turns it about -Z", FVector(0, 50, 0), FVector(200, 0, 0)},
        {"an off-centre lift", FVector(40, 0, 0), FVector(0, 0, 300)},
    };
    // The increment sits inside the spawn call, so the crates stand at 6400, 6800, 7200 and 7600,
    // too far apart to touch, and the still box after the loop takes 8000. The height of 2000
    // leaves them room to fall.
    double X = 6000;
    for (const FCase& C : Cases)
    {
        SCOPED_TRACE(C.Name);
        ABoxTestActor* Box = Crate("Box", FVector(X += 400, 0, 2000));
        const double Mass = Box->Box->GetMass();
        ASSERT_GT(Mass, 0.0);
        const FVector Center = Box->GetActorLocation();
        // The impulse is scaled by the mass, so the expected change of velocity is the table's
        // value whatever the box weighs.
        Box->Box->AddImpulseAtLocation(C.Impulse * Mass, Center + C.Offset);
        // Spin is the lever arm crossed with the impulse, over the moment of inertia, and the mass
        // cancels out. For an offset of 50 up and 200 along X the cross product is 10000 per kg
        // about +Y; divided by 20000 / 12 that gives 6 rad/s. The off-centre lift gives -12000, so
        // -7.2 rad/s about Y.
        const FVector Expected = FVector::CrossProduct(C.Offset, C.Impulse * Mass) / (Mass * (100.0 * 100.0 * 2.0) / 12.0);
        // Both velocities are read before any tick, so gravity has not yet added to them.
        const FVector Spin = Collision().GetScene().GetAngularVelocity(BodyOf(*Box->Box));
        EXPECT_NEAR((Box->Box->GetPhysicsLinearVelocity() - C.Impulse).Size(), 0.0, 0.5);
        EXPECT_NEAR((Spin - Expected).Size(), 0.0, 0.01 + 0.01 * Expected.Size()) << Spin.ToString().Str();
        // The spin shows in the component's rotation once the world steps.
        const FQuat Before = Box->Box->GetComponentQuat();
        Tick(10);
        // The comparison works both ways: a crate struck off centre must have turned, and the one
        // struck at its centre must not have.
        EXPECT_EQ(Box->Box->GetComponentQuat().AngularDistance(Before) > 0.05, !Expected.IsNearlyZero());
    }
    // A body that does not simulate takes nothing.
    ABoxTestActor* Still = Spawn<ABoxTestActor>("Still", FVector(X + 400, 0, 2000));
    Still->Box->AddImpulseAtLocation(FVector(0, 0, 1e6), Still->GetActorLocation() + FVector(50, 0, 0));
    Tick(5);
    // The exact comparison also shows that gravity leaves the box alone.
    EXPECT_EQ(Still->GetActorLocation(), FVector(X + 400, 0, 2000));
}

TEST_F(RigidBodyTest, ASimulatedContactRaisesOneHitOnBothSidesWhenItBeginsAndAgainOnlyAfterParting)
{
    struct FCase
    {
        const char* Name;
        bool bCrateNotifies;
        bool bFloorNotifies;
        size_t HitsPerLanding;  // on each side
        // Each case has its own pair of names, so the event strings counted below cannot match
        // crates and floors left in the world by earlier cases.
        const char* CrateName;
        const char* FloorName;
    };
    const FCase Cases[] = {
        {"the crate asks", true, false, 1, "Crate1", "Floor1"},
        {"the floor asks", false, true, 1, "Crate2", "Floor2"},
        {"both ask", true, true, 1, "Crate3", "Floor3"},
        {"nobody asks", false, false, 0, "Crate4", "Floor4"},
    };
    double X = 6000;
    for (const FCase& C : Cases)
    {
        SCOPED_TRACE(C.Name);
        // The floors are 1000 cm wide, so steps of 2000 leave a gap between neighbours and no
        // crate can reach another case's floor.
        X += 2000;
        ABoxTestActor* Ground = Floor(FVector(X, 0, -50), FVector(500, 500, 50), C.FloorName);
        Ground->Box->SetNotifyRigidBodyCollision(C.bFloorNotifies);
        // The floor's top is at Z 0 and the crate comes to rest with its centre at 50, so from 250
        // it has 200 cm to drop.
        ABoxTestActor* Box = Crate(C.CrateName, FVector(X, 0, 250));
        const std::string CrateHitsFloor = std::string("hit ") + C.CrateName + " " + C.FloorName + " self";
        const std::string FloorHitByCrate = std::string("hit ") + C.FloorName + " " + C.CrateName + " other";
        Box->Box->SetNotifyRigidBodyCollision(C.bCrateNotifies);
        std::vector<FVector> Impulses;
        FHitResult CrateHit;
        // Bound to the crate only, so what it records is the crate's view of the contact; the
        // floor's side is checked through the event log.
        Box->Box->OnComponentHit.AddLambda([&](UPrimitiveComponent*, AActor* Other, UPrimitiveComponent* OtherComp, FVector NormalImpulse, const FHitResult& Hit) {
            EXPECT_EQ(Other, Ground);
            EXPECT_EQ(OtherComp, Ground->Box);
            Impulses.push_back(NormalImpulse);
            CrateHit = Hit;
        });
        CollisionEvents().clear();
        Tick(90);  // falls 150 cm, lands, settles
        EXPECT_NEAR(Box->GetActorLocation().Z, 50.0, 1.0);
        EXPECT_EQ(Count(CrateHitsFloor), C.HitsPerLanding);
        EXPECT_EQ(Count(FloorHitByCrate), C.HitsPerLanding);
        if (C.HitsPerLanding)
        {
            // The crate hears of the floor's top face under it, pushed up.
            EXPECT_NEAR(CrateHit.ImpactNormal.Z, 1.0, 1e-3);
            EXPECT_NEAR(CrateHit.ImpactPoint.Z, 0.0, 3.0);  // the landing sinks in a little
            // An assertion rather than an expectation, because the next line indexes the first
            // element.
            ASSERT_EQ(Impulses.size(), size_t(1));
            EXPECT_GT(Impulses[0].Z, 0.0);
        }
        // Resting on it for two seconds raises nothing more.
        Tick(120);
        EXPECT_EQ(Count(CrateHitsFloor), C.HitsPerLanding);
        // Tossed up, it parts from the floor and lands again: one more hit.
        Box->Box->AddImpulse(FVector(0, 0, 400), FName(), true);
        Tick(120);
        EXPECT_NEAR(Box->GetActorLocation().Z, 50.0, 1.0);
        // The log has not been cleared since before the first landing, so the count covers both
        // landings: 2 where someone asks, 0 where nobody does.
        EXPECT_EQ(Count(CrateHitsFloor), 2 * C.HitsPerLanding);
        EXPECT_EQ(Count(FloorHitByCrate), 2 * C.HitsPerLanding);
    }
}

TEST_F(RigidBodyTest, AHitHandlerMayDestroyEitherSide)
{
    ABoxTestActor* Ground = Floor(FVector(6000, 0, -50), FVector(500, 500, 50));
    Ground->Box->SetNotifyRigidBodyCollision(true);
    // Both crates start at the same height above one floor, so the two landings come together: one
    // contact costs a crate its life and the other the floor.
    ABoxTestActor* A = Crate("A", FVector(5800, 0, 100));
    ABoxTestActor* B = Crate("B", FVector(6200, 0, 100));
    A->bDestroyOnHit = true;
    // The raw pointers must not be followed once the actors are destroyed, so weak pointers tell
    // whether they are gone.
    TWeakObjectPtr<ABoxTestActor> WeakA(A), WeakGround(Ground);
    Ground->Box->OnComponentHit.AddLambda([&](UPrimitiveComponent*, AActor* Other, UPrimitiveComponent*, FVector, const FHitResult&) {
        if (Other == B)
            Ground->Destroy();
    });
    CollisionEvents().clear();
    Tick(60);
    EXPECT_EQ(WeakA.Get(), nullptr);
    EXPECT_EQ(WeakGround.Get(), nullptr);
    // Both sides of the contact are still told exactly once, even though it ends with A destroyed.
    EXPECT_EQ(Count("hit A Floor self"), size_t(1));
    EXPECT_EQ(Count("hit Floor A other"), size_t(1));
}

TEST_F(RigidBodyTest, ACharacterLandingOnAFlaggedMeshRaisesTheMeshsHitWithTheCharacter)
{
    // A lava floor: a static cube mesh whose hit event damages what touches it.
    AMeshTestActor* Lava = Spawn<AMeshTestActor>("Lava", FVector(6000, 0, -50));
    Lava->Mesh->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, BasicShapeCubePath, true));
    Lava->Mesh->SetWorldScale3D(FVector(10, 10, 1));
    Lava->Mesh->SetNotifyRigidBodyCollision(true);
    // Keeps every actor reported, in order. The test asks only for at least one entry with the
    // character first, so repeated reports while it stands there would not fail it.
    std::vector<AActor*> Touched;
    Lava->Mesh->OnComponentHit.AddLambda([&](UPrimitiveComponent* Self, AActor* Other, UPrimitiveComponent* OtherComp, FVector, const FHitResult&) {
        EXPECT_EQ(Self, Lava->Mesh);
        Touched.push_back(Other);
    });
    FActorSpawnParameters P;
    P.Name = "Hero";
    ACharacter* Hero = World()->SpawnActor<ACharacter>(FVector(6000, 0, 300), FRotator::ZeroRotator, P);
    ASSERT_NE(Hero, nullptr);
    Tick(60);
    EXPECT_TRUE(Hero->GetCharacterMovement()->IsMovingOnGround());
    ASSERT_FALSE(Touched.empty());
    EXPECT_EQ(Touched.front(), Hero);
}

TEST_F(RigidBodyTest, AConstraintHoldsItsAnchorUnderImpulsesAndItsSpringBringsThePostBackUpright)
{
    struct FCase
    {
        const char* Name;
        float Stiffness;  // 1/s2
        FVector Impulse;  // per kg, cm/s, at the post's top
        bool bUprightAfter;
    };
    const FCase Cases[] = {
        {"a light tap wobbles and recovers", 150.f, FVector(150, 0, 0), true},
        {"a hard blow sideways recovers", 150.f, FVector(0, -600, 0), true},
        {"a yank up holds the anchor", 150.f, FVector(0, 0, 1500), true},
        {"without a spring the post topples", 0.f, FVector(150, 0, 0), false},
    };
    double X = 6000;
    for (const FCase& C : Cases)
    {
        SCOPED_TRACE(C.Name);
        X += 1000;
        // Deferred spawning leaves a gap between construction and play. The limits and the spring
        // are set in that gap, so they are in place when FinishSpawning brings the joint to life.
        auto* D = World()->SpawnActorDeferred<ADummyTestActor>(ADummyTestActor::StaticClass(), FTransform(FVector(X, 0, 0)));
        ASSERT_NE(D, nullptr);
        // With both swings free up to 80 degrees and the twist locked, the post can lean any way
        // but cannot turn about its own length. Without a spring it can therefore lean far past
        // the 2 degrees that count as upright.
        D->Constraint->Swing1Motion = ACM_Limited;
        D->Constraint->Swing2Motion = ACM_Limited;
        D->Constraint->TwistMotion = ACM_Locked;
        D->Constraint->Swing1LimitDegrees = 80.f;
        D->Constraint->Swing2LimitDegrees = 80.f;
        D->Constraint->AngularSpringStiffness = C.Stiffness;
        D->Constraint->AngularSpringDamping = 4.f;
        D->FinishSpawning(FTransform(FVector(X, 0, 0)));
        ASSERT_TRUE(D->Constraint->IsConstraintActive());
        // The anchor: the post's bottom centre, 80 cm below its centre, on the plate's top.
        const FVector Anchor(X, 0, 10);
        // The point is given in the post's own space, so it follows the post as it leans, and its
        // distance from the fixed anchor is how far the joint has been pulled apart.
        auto Bottom = [&] { return D->Dummy->GetComponentTransform().TransformPosition(FVector(0, 0, -80)); };
        // The Z of the unit up vector is the cosine of the tilt. Rounding can carry it slightly
        // past 1, where acos yields NaN, hence the clamp.
        auto Tilt = [&] { return std::acos(FMath::Clamp(D->Dummy->GetUpVector().Z, -1.0, 1.0)) * 180.0 / M_PI; };
        Tick(30);
        // Before the blow even the post without a spring must stand, balanced on its joint, so a
        // later topple comes from the impulse.
        EXPECT_LT(Tilt(), 0.5);
        const double Mass = D->Dummy->GetMass();
        D->Dummy->AddImpulseAtLocation(C.Impulse * Mass, D->Dummy->GetComponentTransform().TransformPosition(FVector(0, 0, 80)));
        double MaxTilt = 0, MaxDrift = 0;
        // The worst values are gathered on every frame, because a joint may stretch under the blow
        // and have closed again by the end.
        for (int32 Frame = 0; Frame < 240; ++Frame)
        {
            Tick();
            MaxTilt = std::max(MaxTilt, Tilt());
            MaxDrift = std::max(MaxDrift, FVector::Dist(Bottom(), Anchor));
            // The maxima cannot reveal a NaN: std::max(old, NaN) compares false and keeps the old
            // value. The check has to be made separately.
            ASSERT_FALSE(std::isnan(D->Dummy->GetComponentLocation().Z));
        }
        EXPECT_LT(MaxDrift, 1.5);
        EXPECT_EQ(Tilt() < 2.0, C.bUprightAfter) << Tilt();
        // The upward yank runs along the post through its anchor and need not tilt it. The other
        // blows must tilt it visibly, or a recovery would prove nothing.
        if (C.Impulse.Z == 0.0)
            EXPECT_GT(MaxTilt, 5.0);
    }
}

TEST_F(RigidBodyTest, BreakingAJointFreesThePostNoBodiesMakeNoJointAndAMissingEndIsTheWorld)
{
    auto* D = Spawn<ADummyTestActor>("Dummy", FVector(7000, 0, 0));
    ASSERT_TRUE(D->Constraint->IsConstraintActive());
    D->Constraint->BreakConstraint();
    EXPECT_FALSE(D->Constraint->IsConstraintActive());
    Tick(60);
    // Free, the post falls onto the plate (its own actor's plate does not hold it: it falls through).
    EXPECT_LT(D->Dummy->GetComponentLocation().Z, 60.0);
    // With neither end given there is nothing to join, so the constraint stays inactive.
    D->Constraint->SetConstrainedComponents(nullptr, FName(), nullptr, FName());
    EXPECT_FALSE(D->Constraint->IsConstraintActive());
    // One end without a component is the world: the post hangs from the joint's place in the air.
    D->Constraint->SetWorldLocation(D->Dummy->GetComponentTransform().TransformPosition(FVector(0, 0, 80)));
    const FVector Hook = D->Constraint->GetComponentLocation();
    D->Constraint->SetConstrainedComponents(nullptr, FName(), D->Dummy, FName());
    ASSERT_TRUE(D->Constraint->IsConstraintActive());
    D->Dummy->AddImpulse(FVector(0, 0, 600), FName(), true);  // lifted off the plate it lay on
    Tick(120);
    // The post's top is 80 cm from its centre, so a distance of 80 means the top is still pinned
    // to the hook. A centre more than 60 lower then puts the post within about 41 degrees of
    // plumb.
    EXPECT_NEAR(FVector::Dist(Hook, D->Dummy->GetComponentLocation()), 80.0, 2.0);
    EXPECT_LT(D->Dummy->GetComponentLocation().Z, Hook.Z - 60.0);  // hanging below it
}
