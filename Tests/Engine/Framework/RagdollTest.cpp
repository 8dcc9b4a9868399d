// Ragdolls of the basic-shape mannequin: full and partial, at rest, pushed, and among capsules.
#include "CollisionTestActors.h"

#include "Framework/Assets/SkeletalMesh.h"
#include "Framework/Character.h"
#include "Framework/CharacterMovementComponent.h"
#include "Framework/SkeletalMeshComponent.h"
#include "Object/ObjectLoading.h"

#include <cmath>

class RagdollTest : public FCollisionFixture
{
protected:
    void SetUp() override
    {
        // The real mannequin and its body data, beside the bare map.
        FEngineFixture::SetUp();
        UseTempContent();
        ASSERT_TRUE(StartEngineOnBareMap());
        Mannequin = LoadObject<USkeletalMesh>(nullptr, "/Game/Characters/SK_Mannequin");
        ASSERT_NE(Mannequin, nullptr);
        ABoxTestActor* Ground = Spawn<ABoxTestActor>("Ground", FVector(8000, 0, -50));
        Ground->Box->SetBoxExtent(FVector(3000, 3000, 50));
    }

    // A character standing on the ground (its capsule's bottom at Z = 0) with the mannequin.
    ACharacter* Figure(const char* Name, const FVector& Feet)
    {
        FActorSpawnParameters P;
        P.Name = Name;
        ACharacter* C = World()->SpawnActor<ACharacter>(Feet + FVector(0, 0, 88.5), FRotator::ZeroRotator, P);
        C->GetMesh()->SetRelativeLocation(FVector(0, 0, -88));
        C->GetMesh()->SetSkeletalMesh(Mannequin);
        Tick(2);
        return C;
    }

    // The largest body speeds of a ragdoll (cm/s, rad/s), and whether every drawn bone is finite.
    struct FMotion
    {
        double Linear = 0, Angular = 0;
        bool bFinite = true;
    };
    static FMotion Motion(const USkeletalMeshComponent& Mesh)
    {
        FMotion M;
        for (const FSkeletalBone& Bone : Mesh.GetSkeletalMesh()->Bones)
        {
            M.Linear = std::max(M.Linear, Mesh.GetBodyLinearVelocity(Bone.Name).Size());
            M.Angular = std::max(M.Angular, Mesh.GetBodyAngularVelocity(Bone.Name).Size());
            const FVector At = Mesh.GetSocketLocation(Bone.Name);
            M.bFinite &= std::isfinite(At.X) && std::isfinite(At.Y) && std::isfinite(At.Z);
        }
        return M;
    }

    USkeletalMesh* Mannequin = nullptr;
};

TEST_F(RagdollTest, AFullRagdollCollapsesAndComesToRestWithoutFlyingApart)
{
    struct FCase
    {
        const char* Name;
        FVector Blow;  // cm/s for the whole figure (scaled by its mass), at the head
    };
    const FCase Cases[] = {
        {"dropped where it stands", FVector::ZeroVector},
        {"knocked back by a blow to the head", FVector(-250, 0, 300)},
        {"a blow four times as hard", FVector(-1000, 0, 1200)},
    };
    double X = 6000;
    for (const FCase& C : Cases)
    {
        SCOPED_TRACE(C.Name);
        X += 1000;
        ACharacter* Hero = Figure("Hero", FVector(X, 0, 0));
        USkeletalMeshComponent* Mesh = Hero->GetMesh();
        const FVector HeadBefore = Mesh->GetSocketLocation(FName("head"));
        // Through the primitive's interface, as a game holding a UPrimitiveComponent would.
        static_cast<UPrimitiveComponent*>(Mesh)->SetSimulatePhysics(true);
        ASSERT_TRUE(static_cast<UPrimitiveComponent*>(Mesh)->IsSimulatingPhysics());
        EXPECT_GT(Mesh->GetNumRagdollBodies(), 10);
        EXPECT_GT(Mesh->GetMass(), 40.f);
        if (!C.Blow.IsNearlyZero())
            Mesh->AddImpulseAtLocation(C.Blow * double(Mesh->GetMass()), HeadBefore);
        double PeakSpeed = 0;
        for (int32 Frame = 0; Frame < 600; ++Frame)
        {
            Tick();
            const FMotion M = Motion(*Mesh);
            ASSERT_TRUE(M.bFinite) << "frame " << Frame;
            PeakSpeed = std::max(PeakSpeed, M.Linear);
        }
        const FMotion Rest = Motion(*Mesh);
        EXPECT_LT(Rest.Linear, 10.0);
        EXPECT_LT(Rest.Angular, 0.5);
        // Nothing was flung much faster than the blow or than a fall, and the figure lies on the
        // ground in one piece near where it stood.
        EXPECT_LT(PeakSpeed, 1.5 * C.Blow.Size() + 600.0);
        const FVector Pelvis = Mesh->GetSocketLocation(FName("pelvis"));
        EXPECT_LT(Pelvis.Z, 40.0);
        EXPECT_GT(Pelvis.Z, 0.0);
        for (const FSkeletalBone& Bone : Mannequin->Bones)
        {
            EXPECT_GT(Mesh->GetSocketLocation(Bone.Name).Z, -5.0) << Bone.Name.ToString().Str();
            EXPECT_LT(FVector::Dist(Mesh->GetSocketLocation(Bone.Name), Pelvis), 130.0) << Bone.Name.ToString().Str();
        }
        if (!C.Blow.IsNearlyZero())
            EXPECT_LT(Pelvis.X, X - 20.0);  // pushed back
        Hero->Destroy();
    }
}

TEST_F(RagdollTest, BoneBodiesArePhysicsBodiesThatQueriesReportByBoneAndTheyGoWhenTheRagdollStops)
{
    ACharacter* Hero = Figure("Hero", FVector(7000, 0, 0));
    USkeletalMeshComponent* Mesh = Hero->GetMesh();
    const int32 BodiesBefore = Collision().GetNumBodies();
    EXPECT_FALSE(Mesh->IsSimulatingPhysics());
    EXPECT_EQ(Mesh->GetMass(), 0.f);
    Mesh->SetSimulatePhysics(true);
    const int32 Count = Mesh->GetNumRagdollBodies();
    EXPECT_EQ(Collision().GetNumBodies(), BodiesBefore + Count);
    // Every bone with a body in the asset has one; the nose and hands follow their parents.
    int32 Expected = 0;
    float Mass = 0.f;
    for (int32 Bone = 0; Bone < Mannequin->GetNumBones(); ++Bone)
    {
        FSkeletalBoneBody Body;
        if (Mannequin->GetBoneBody(Bone, Body))
            ++Expected;
        const FPhysicsBodyId Id = Collision().FindBody(*Mesh, Mannequin->Bones[Bone].Name);
        EXPECT_EQ(Id.IsValid(), Mannequin->GetBoneBody(Bone, Body)) << Mannequin->Bones[Bone].Name.ToString().Str();
        Mass += Collision().GetScene().GetBodyMass(Id);
    }
    EXPECT_EQ(Count, Expected);
    EXPECT_FALSE(Collision().FindBody(*Mesh, FName("nose")).IsValid());
    EXPECT_NEAR(Mesh->GetMass(), Mass, 1e-3);

    // Object-type queries: the torso is found as PhysicsBody (by bone), the capsule as Pawn only.
    const FVector Chest = Mesh->GetSocketLocation(FName("spine")) + FVector(0, 0, 20);
    std::vector<FOverlapResult> Found;
    World()->OverlapMultiByObjectType(Found, Chest, FQuat::Identity, FCollisionObjectQueryParams(ECC_PhysicsBody), FCollisionShape::MakeSphere(5.f));
    ASSERT_EQ(Found.size(), size_t(1));
    EXPECT_EQ(Found[0].Component.Get(), Mesh);
    World()->OverlapMultiByObjectType(Found, Chest, FQuat::Identity, FCollisionObjectQueryParams(ECC_Pawn), FCollisionShape::MakeSphere(5.f));
    ASSERT_EQ(Found.size(), size_t(1));
    EXPECT_EQ(Found[0].Component.Get(), Hero->GetCapsuleComponent());
    FHitResult Hit;
    FCollisionQueryParams NotTheCapsule;
    NotTheCapsule.AddIgnoredComponent(Hero->GetCapsuleComponent());
    ASSERT_TRUE(World()->LineTraceSingleByChannel(Hit, Chest + FVector(100, 0, 0), Chest, ECC_WorldDynamic, NotTheCapsule));
    EXPECT_EQ(Hit.GetComponent(), Mesh);
    EXPECT_EQ(Hit.BoneName, FName("spine"));
    // The camera channel passes through limbs (a camera arm never shortens on a ragdoll).
    EXPECT_FALSE(World()->LineTraceSingleByChannel(Hit, Chest + FVector(100, 0, 0), Chest, ECC_Camera, NotTheCapsule));

    Tick(120);
    EXPECT_GT(FVector::Dist(Mesh->GetSocketLocation(FName("head")), Mesh->GetBoneComponentTransform(Mesh->GetBoneIndex(FName("head"))).GetLocation()), 0.0);
    // Stopping removes every body and the drawn pose is the animated one again.
    static_cast<UPrimitiveComponent*>(Mesh)->SetSimulatePhysics(false);
    EXPECT_FALSE(Mesh->IsSimulatingPhysics());
    EXPECT_EQ(Mesh->GetNumRagdollBodies(), 0);
    EXPECT_EQ(Collision().GetNumBodies(), BodiesBefore);
    EXPECT_EQ(Collision().GetScene().GetNumConstraints(), 0);
    for (int32 Bone = 0; Bone < Mannequin->GetNumBones(); ++Bone)
        EXPECT_TRUE(Mesh->GetBoneComponentTransform(Bone).Equals(Mannequin->GetRefLocalTransform(Bone) *
                                                                     (Bone ? Mesh->GetBoneComponentTransform(Mannequin->GetParentIndex(Bone)) : FTransform::Identity),
                                                                 1e-3))
            << Mannequin->Bones[Bone].Name.ToString().Str();
    // A second ragdoll after the first builds the same bodies again.
    Mesh->SetPhysicsBlendWeight(1.f);
    EXPECT_EQ(Mesh->GetNumRagdollBodies(), Count);
    Hero->Destroy();
    Tick();
    EXPECT_EQ(Collision().GetNumBodies(), BodiesBefore - 1);  // the capsule went with the character, the bones with its mesh
}

TEST_F(RagdollTest, HalfBlendWithThePelvisAnimatedKeepsThePelvisWhileTheTorsoSagsHalfway)
{
    ACharacter* Hero = Figure("Hero", FVector(7000, 0, 0));
    USkeletalMeshComponent* Mesh = Hero->GetMesh();
    const int32 Pelvis = Mesh->GetBoneIndex(FName("pelvis"));
    const int32 Head = Mesh->GetBoneIndex(FName("head"));
    const FTransform PelvisAnimated = Mesh->GetBoneComponentTransform(Pelvis);
    const FTransform HeadAnimated = Mesh->GetBoneComponentTransform(Head);
    // What the game does on a hit that does not kill: the reaction, then the blow (scaled by mass).
    Mesh->SetPhysicsBlendWeight(0.5f);
    Mesh->SetBodySimulatePhysics(FName("pelvis"), false);
    EXPECT_TRUE(Mesh->IsSimulatingPhysics());
    EXPECT_FALSE(Mesh->IsBodySimulatingPhysics(FName("pelvis")));
    EXPECT_TRUE(Mesh->IsBodySimulatingPhysics(FName("spine")));
    Mesh->AddImpulseAtLocation(FVector(-150, 0, 50) * double(Mesh->GetMass()), Mesh->GetSocketLocation(FName("spine")) + FVector(15, 0, 30));
    Tick(90);
    // The pelvis is drawn where the animation has it, and its body is there too.
    EXPECT_TRUE(Mesh->GetBoneComponentTransform(Pelvis).Equals(PelvisAnimated, 1e-3));
    FVector PelvisBody;
    FQuat PelvisTurn;
    ASSERT_TRUE(Collision().GetScene().GetBodyPose(Collision().FindBody(*Mesh, FName("pelvis")), PelvisBody, PelvisTurn));
    EXPECT_NEAR(FVector::Dist(PelvisBody, Mesh->GetSocketLocation(FName("pelvis"))), 0.0, 0.01);
    // The torso hangs off it: its simulated head has fallen back, and the drawn head is halfway there.
    FVector HeadBody;
    FQuat HeadTurn;
    ASSERT_TRUE(Collision().GetScene().GetBodyPose(Collision().FindBody(*Mesh, FName("head")), HeadBody, HeadTurn));
    const FVector HeadDrawn = Mesh->GetBoneComponentTransform(Head).GetLocation();
    const FVector HeadSimulated = Mesh->GetComponentTransform().InverseTransformPosition(
        HeadBody + HeadTurn.RotateVector(FVector(0, 0, -16)));  // the bone sits 16 cm below its body's centre
    EXPECT_GT(FVector::Dist(HeadSimulated, HeadAnimated.GetLocation()), 20.0);
    EXPECT_LT(HeadSimulated.X, HeadAnimated.GetLocation().X - 10.0);
    EXPECT_NEAR(FVector::Dist(HeadDrawn, (HeadAnimated.GetLocation() + HeadSimulated) * 0.5), 0.0, 0.5);
    // Another blow pushes the simulated limbs again (and never the animated pelvis).
    Mesh->AddImpulseAtLocation(FVector(0, 300, 0) * double(Mesh->GetMass()), Mesh->GetSocketLocation(FName("head")));
    Tick(1);
    EXPECT_GT(Mesh->GetBodyLinearVelocity(FName("head")).Y, 100.0);
    EXPECT_TRUE(Mesh->GetBoneComponentTransform(Pelvis).Equals(PelvisAnimated, 1e-3));
    // By name: to that bone's body only, and nothing to a bone that does not simulate.
    const FVector FootBefore = Mesh->GetBodyLinearVelocity(FName("foot_l"));
    const FVector HandBefore = Mesh->GetBodyLinearVelocity(FName("lowerarm_r"));
    Mesh->AddImpulse(FVector(0, 0, 400), FName("foot_l"), true);
    Mesh->AddImpulseAtLocation(FVector(0, 0, 1e5), Mesh->GetSocketLocation(FName("pelvis")), FName("pelvis"));
    EXPECT_NEAR(Mesh->GetBodyLinearVelocity(FName("foot_l")).Z - FootBefore.Z, 400.0, 1e-3);
    EXPECT_EQ(Mesh->GetBodyLinearVelocity(FName("lowerarm_r")), HandBefore);
    Tick(1);
    EXPECT_TRUE(Mesh->GetBoneComponentTransform(Pelvis).Equals(PelvisAnimated, 1e-3));
    // Landing ends the reaction: weight 0 removes the bodies and the animated pose is back.
    Mesh->SetPhysicsBlendWeight(0.f);
    EXPECT_FALSE(Mesh->IsSimulatingPhysics());
    EXPECT_EQ(Mesh->GetNumRagdollBodies(), 0);
    EXPECT_TRUE(Mesh->GetBoneComponentTransform(Head).Equals(HeadAnimated, 1e-3));
}

TEST_F(RagdollTest, BoneBodiesNeverMeetTheirOwnCapsuleButLandOnAnotherActors)
{
    struct FCase
    {
        const char* Name;
        bool bForeignCapsule;  // another actor's capsule stands where the figure falls
        double PelvisAbove;    // cm the pelvis rests above the ground, at least
        double PelvisBelow;    // and at most
    };
    const FCase Cases[] = {
        {"only its own capsule: it falls through it to the ground", false, 0.0, 40.0},
        {"another actor's capsule: it lands on top of it", true, 150.0, 400.0},
    };
    double X = 6000;
    for (const FCase& C : Cases)
    {
        SCOPED_TRACE(C.Name);
        X += 1000;
        ACharacter* Hero = Figure("Hero", FVector(X, 0, 200));  // held in the air by a post under the capsule
        Hero->GetCharacterMovement()->DisableMovement();
        USkeletalMeshComponent* Mesh = Hero->GetMesh();
        // Blocking pawns, so that only the actor's own grouping keeps the bones off its capsule.
        Mesh->SetCollisionResponseToChannel(ECC_Pawn, ECR_Block);
        if (C.bForeignCapsule)
        {
            ACapsuleTestActor* Post = Spawn<ACapsuleTestActor>("Post", FVector(X, 0, 100));
            Post->Capsule->SetCapsuleSize(100.f, 100.f);
        }
        Mesh->SetSimulatePhysics(true);
        Tick(90);
        const double Z = Mesh->GetSocketLocation(FName("pelvis")).Z;
        EXPECT_GT(Z, C.PelvisAbove);
        EXPECT_LT(Z, C.PelvisBelow);
        Hero->Destroy();
    }
}

TEST_F(RagdollTest, ABoneBodyComesFromItsDataOrItsPartAndBadDataIsReported)
{
    // Bodies made from parts (100 cm basic shapes scaled) or given; sizes never below 0.5 cm.
    struct FCase
    {
        const char* Name;
        FSkeletalBone Bone;
        bool bHasBody;
        const char* Shape;
        FVector HalfExtent;
        float Radius, HalfHeight;
    };
    auto Part = [](const char* Shape, const FVector& Scale) {
        FSkeletalBone B;
        B.Name = FName("b");
        B.Shape = Shape[0] ? FName(Shape) : FName();
        B.PartScale = Scale;
        return B;
    };
    auto Given = [](const char* Shape, const FVector& Extent, float Radius, float HalfHeight) {
        FSkeletalBone B;
        B.Name = FName("b");
        B.Shape = FName("Cube");
        B.bHasBody = true;
        B.Body.Shape = FName(Shape);
        B.Body.HalfExtent = Extent;
        B.Body.Radius = Radius;
        B.Body.HalfHeight = HalfHeight;
        return B;
    };
    const FCase Cases[] = {
        {"a cube part: its box", Part("Cube", FVector(0.2, 0.4, 0.6)), true, "Box", FVector(10, 20, 30), 0, 0},
        {"a cylinder part: a capsule of its thinner radius", Part("Cylinder", FVector(0.1, 0.2, 0.5)), true, "Capsule", FVector(), 5, 25},
        {"a cone part: a capsule too", Part("Cone", FVector(0.2, 0.2, 0.2)), true, "Capsule", FVector(), 10, 10},
        {"a sphere part: a sphere of its mean radius", Part("Sphere", FVector(0.1, 0.1, 0.4)), true, "Sphere", FVector(), 10, 0},
        {"no part: no body", Part("", FVector(1, 1, 1)), false, "", FVector(), 0, 0},
        {"given None: no body despite the part", Given("None", FVector(), 0, 0), false, "", FVector(), 0, 0},
        {"given sizes, tiny or negative, raised", Given("Capsule", FVector(), -0.1f, 0.2f), true, "Capsule", FVector(), 0.5f, 0.5f},
        {"given box", Given("Box", FVector(-3, 0, 7), 0, 0), true, "Box", FVector(3, 0.5, 7), 0, 0},
    };
    for (const FCase& C : Cases)
    {
        SCOPED_TRACE(C.Name);
        auto* Mesh = NewObject<USkeletalMesh>(nullptr);
        Mesh->SetBones({C.Bone});
        FSkeletalBoneBody Body;
        ASSERT_EQ(Mesh->GetBoneBody(0, Body), C.bHasBody);
        if (!C.bHasBody)
            continue;
        EXPECT_EQ(Body.Shape, FName(C.Shape));
        if (Body.Shape == FName("Box"))
            EXPECT_TRUE(Body.HalfExtent.Equals(C.HalfExtent, 1e-4)) << Body.HalfExtent.ToString().Str();
        else
            EXPECT_NEAR(Body.Radius, C.Radius, 1e-4);
        if (Body.Shape == FName("Capsule"))
            EXPECT_NEAR(Body.HalfHeight, C.HalfHeight, 1e-4);
    }

    // Content: an unknown shape is refused with a warning naming it; a well-formed body loads.
    WriteContentFile("Characters/SK_Bad.json", R"({"Class": "SkeletalMesh", "Properties": {"Bones": [
        {"Name": "root", "Shape": "Cube", "Body": {"Shape": "Blob"}}]}})");
    WriteContentFile("Characters/SK_Good.json", R"({"Class": "SkeletalMesh", "Properties": {"Bones": [
        {"Name": "root", "Shape": "Cube", "Body": {"Shape": "Sphere", "Radius": 12, "TwistLimitDegrees": 5}}]}})");
    FLogCapture Log;
    USkeletalMesh* Bad = LoadObject<USkeletalMesh>(nullptr, "/Game/Characters/SK_Bad");
    EXPECT_TRUE(Log.ContainsMessage("unknown body shape \"Blob\""));
    if (Bad)
        EXPECT_EQ(Bad->GetNumBones(), 0);
    USkeletalMesh* Good = LoadObject<USkeletalMesh>(nullptr, "/Game/Characters/SK_Good");
    ASSERT_NE(Good, nullptr);
    FSkeletalBoneBody Body;
    ASSERT_TRUE(Good->GetBoneBody(0, Body));
    EXPECT_EQ(Body.Shape, FName("Sphere"));
    EXPECT_NEAR(Body.Radius, 12.f, 1e-5);
    EXPECT_NEAR(Body.TwistLimitDegrees, 5.f, 1e-5);
}

TEST_F(RagdollTest, APartialRagdollCarriedAlongByItsCharacterKeepsItsLimbsJoined)
{
    ACharacter* Hero = Figure("Hero", FVector(7000, 0, 0));
    USkeletalMeshComponent* Mesh = Hero->GetMesh();
    Mesh->SetPhysicsBlendWeight(1.f);  // drawn as simulated, so the drawn bones are the bodies'
    Mesh->SetBodySimulatePhysics(FName("pelvis"), false);
    // Each bone's distance to its parent as built: joints keep it whatever the pelvis does.
    auto Gap = [&](int32 Bone) {
        return FVector::Dist(Mesh->GetSocketLocation(Mannequin->Bones[Bone].Name),
                             Mesh->GetSocketLocation(Mannequin->Bones[Mannequin->GetParentIndex(Bone)].Name));
    };
    std::vector<double> Rest(size_t(Mannequin->GetNumBones()), 0.0);
    for (int32 Bone = 1; Bone < Mannequin->GetNumBones(); ++Bone)
        Rest[size_t(Bone)] = Gap(Bone);
    double Worst = 0.0;
    for (int32 Frame = 0; Frame < 120; ++Frame)
    {
        // Carried at 6 m/s, then lifted and dropped, as a launched character would be.
        const FVector Step = Frame < 60 ? FVector(10, 0, 0) : FVector(0, 0, Frame < 90 ? 8 : -8);
        Hero->SetActorLocation(Hero->GetActorLocation() + Step);
        Tick();
        for (int32 Bone = 1; Bone < Mannequin->GetNumBones(); ++Bone)
            Worst = std::max(Worst, std::abs(Gap(Bone) - Rest[size_t(Bone)]));
    }
    // A jerk to 6 m/s in one frame opens a joint by a few centimetres at most, and it stays shut
    // after: nothing comes loose.
    EXPECT_LT(Worst, 6.0);
    EXPECT_NEAR(Mesh->GetSocketLocation(FName("pelvis")).X, 7600.0, 1.0);
    Tick(60);
    for (int32 Bone = 1; Bone < Mannequin->GetNumBones(); ++Bone)
        EXPECT_LT(std::abs(Gap(Bone) - Rest[size_t(Bone)]), 1.0) << Mannequin->Bones[Bone].Name.ToString().Str();
}

