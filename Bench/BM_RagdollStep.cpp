// The rigid-body step of a combat scene: two mannequin ragdolls, eight crates and a training
// dummy (a post on a spring joint), kept moving by a blow to each every second. BM_RagdollStep
// times the collision world's step alone (simulation, components following their bodies, ragdoll
// poses, contact events, overlaps); BM_RagdollWorldTick the whole world frame around it.
#include "Framework/Actor.h"
#include "Framework/Assets/SkeletalMesh.h"
#include "Framework/BoxComponent.h"
#include "Framework/Character.h"
#include "Framework/CharacterMovementComponent.h"
#include "Framework/CollisionWorld.h"
#include "Framework/PhysicsConstraintComponent.h"
#include "Framework/SkeletalMeshComponent.h"
#include "Framework/World.h"
#include "Object/ObjectLoading.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr float FrameSeconds = 1.f / 60.f;
constexpr int32 BlowEveryFrames = 60;

// Builds the whole scene in its constructor and tears the world down in its destructor. The
// pointers are only handles for the blows and must not be used after that.
struct FRagdollScene
{
    UWorld* World = nullptr;
    std::vector<USkeletalMeshComponent*> Ragdolls;
    std::vector<UBoxComponent*> Crates;
    UBoxComponent* Post = nullptr;
    int32 Frame = 0;

    // Makes an actor with a single box as its root. Size, profile and location are set before the
    // component is registered, and simulation is switched on last, so the body starts in its final
    // shape and place.
    UBoxComponent* AddBox(const FVector& At, const FVector& Extent, const char* Profile, bool bSimulate)
    {
        AActor* Actor = World->SpawnActor<AActor>(At);
        auto* Box = NewObject<UBoxComponent>(Actor, FName("Box"));
        Box->SetBoxExtent(Extent, false);
        Box->SetCollisionProfileName(FName(Profile));
        // Only simulated boxes ask for contact events; the floor does not.
        Box->bNotifyRigidBodyCollision = bSimulate;
        Actor->SetRootComponent(Box);
        Box->SetWorldLocation(At);
        Box->RegisterComponent();
        Box->SetSimulatePhysics(bSimulate);
        return Box;
    }

    FRagdollScene()
    {
        World = NewObject<UWorld>(nullptr, FName("RagdollBenchWorld"));
        // The floor's top is at z = 0.
        AddBox(FVector(0, 0, -50), FVector(3000, 3000, 50), "BlockAll", false);
        auto* Mannequin = LoadObject<USkeletalMesh>(nullptr, "/Game/Characters/SK_Mannequin");
        for (int32 I = 0; I < 2; ++I)
        {
            ACharacter* C = World->SpawnActor<ACharacter>(FVector(I * 300.0, 0, 89));
            // Character movement is switched off, so that it does not move the capsules while the
            // ragdolls are simulated.
            C->GetCharacterMovement()->DisableMovement();
            // The capsule centre is at 89 and the mesh 88 lower, so the mesh's origin is 1 cm
            // above the floor.
            C->GetMesh()->SetRelativeLocation(FVector(0, 0, -88));
            C->GetMesh()->SetSkeletalMesh(Mannequin);
            Ragdolls.push_back(C->GetMesh());
        }
        // Two rows of four 1 m crates, every second one raised by 110 cm to drop at the start. I =
        // 5 is at (-280, 520, 160). The 120 cm spacing leaves 20 cm between neighbours, so none
        // overlap when they spawn.
        for (int32 I = 0; I < 8; ++I)
            Crates.push_back(AddBox(FVector(-400 + (I % 4) * 120.0, 400 + (I / 4) * 120.0, 50 + (I % 2) * 110.0), FVector(50), "PhysicsActor", true));
        // The dummy: a static plate and a post joined at the plate's top by a spring.
        AActor* Dummy = World->SpawnActor<AActor>(FVector(600, -300, 0));
        auto* Root = NewObject<USceneComponent>(Dummy, FName("Root"));
        Dummy->SetRootComponent(Root);
        Root->RegisterComponent();
        auto* Plate = NewObject<UBoxComponent>(Dummy, FName("Base Plate"));
        Plate->SetBoxExtent(FVector(40, 40, 5), false);
        Plate->SetupAttachment(Root);
        // Half the plate's height, so it rests on z = 0 and its top is at 10.
        Plate->SetRelativeLocation(FVector(0, 0, 5));
        Plate->RegisterComponent();
        Post = NewObject<UBoxComponent>(Dummy, FName("Dummy"));
        Post->SetBoxExtent(FVector(15, 15, 80), false);
        Post->SetCollisionProfileName(FName("PhysicsActor"));
        Post->SetupAttachment(Root);
        // The post is 160 cm tall, so centred at 90 it begins at z = 10, right on the plate.
        Post->SetRelativeLocation(FVector(0, 0, 90));
        Post->RegisterComponent();
        Post->SetSimulatePhysics(true);
        auto* Joint = NewObject<UPhysicsConstraintComponent>(Dummy, FName("Physics Constraint"));
        Joint->SetupAttachment(Root);
        // The joint sits where plate and post meet. The pitch of 90 degrees turns its X axis
        // upright, along the post.
        Joint->SetRelativeLocationAndRotation(FVector(0, 0, 10), FRotator(90, 0, 0));
        Joint->AngularSpringStiffness = 150.f;
        Joint->AngularSpringDamping = 4.f;
        Joint->RegisterComponent();
        // Both boxes are registered before the joint ties them together. The empty names select no
        // bone, since neither part is a skeletal mesh.
        Joint->SetConstrainedComponents(Plate, FName(), Post, FName());
        World->BeginPlay();
        // The meshes become ragdolls only once play has begun.
        for (USkeletalMeshComponent* Mesh : Ragdolls)
            Mesh->SetSimulatePhysics(true);
        // This tick also gives the world its last delta, which BM_RagdollStep relies on because it
        // never ticks the world itself.
        World->Tick(FrameSeconds);
    }
    ~FRagdollScene()
    {
        World->TearDown(EEndPlayReason::Quit);
        World->ConditionalDestroy();
    }

    // A blow to everything now and then, so that nothing falls asleep.
    void Blows()
    {
        // Frame is counted up first, so the first blow falls on the 60th call, not on the first.
        if (++Frame % BlowEveryFrames != 0)
            return;
        // The direction flips with each blow: frame 60 gives +1, frame 120 gives -1. This pushes
        // the bodies back and forth instead of steadily towards the floor's edge.
        const double Sign = (Frame / BlowEveryFrames) % 2 ? 1.0 : -1.0;
        // Multiplying by mass makes the vector a change of velocity in cm/s, the same for a light
        // or a heavy body: here 250 sideways and 400 up.
        for (USkeletalMeshComponent* Mesh : Ragdolls)
            Mesh->AddImpulseAtLocation(FVector(250 * Sign, 0, 400) * double(Mesh->GetMass()), Mesh->GetSocketLocation(FName("spine")));
        // The crates are hit 30 cm off centre on two axes, so they spin as well as jump.
        for (UBoxComponent* Crate : Crates)
            Crate->AddImpulseAtLocation(FVector(0, 150 * Sign, 350) * double(Crate->GetMass()), Crate->GetComponentLocation() + FVector(30, 0, 30));
        // The post is pushed at its top, 80 cm above its centre, to bend it as far as possible
        // against the spring.
        Post->AddImpulseAtLocation(FVector(300 * Sign, 0, 0) * double(Post->GetMass()), Post->GetComponentLocation() + FVector(0, 0, 80));
    }
};

// The blows are inside the timed loop but do real work in only one iteration of 60. Actors do not
// tick here, so their cost shows only in BM_RagdollWorldTick.
void BM_RagdollStep(benchmark::State& State)
{
    FRagdollScene Scene;
    FCollisionWorld& Collision = *FCollisionWorld::Get(Scene.World);
    for (auto _ : State)
    {
        Scene.Blows();
        Collision.StepAfterActorTicks(*Scene.World);  // steps by the world's last delta, 1/60 s
    }
}
BENCHMARK(BM_RagdollStep)->Unit(benchmark::kMicrosecond);

void BM_RagdollWorldTick(benchmark::State& State)
{
    FRagdollScene Scene;
    for (auto _ : State)
    {
        Scene.Blows();
        Scene.World->Tick(FrameSeconds);
    }
}
BENCHMARK(BM_RagdollWorldTick)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
