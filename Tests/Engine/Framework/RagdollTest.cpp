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
        EXPECT_LT(Rest.Linear, 5.0);
        EXPECT_LT(Rest.Angular, 0.2);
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
