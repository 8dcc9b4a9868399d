// Test actors for the collision tests: one primitive root each, and a log of overlap and hit events.
#pragma once

#include "Shared/EngineFixture.h"

#include "Framework/Actor.h"
#include "Framework/BoxComponent.h"
#include "Framework/CapsuleComponent.h"
#include "Framework/CollisionWorld.h"
#include "Framework/SphereComponent.h"
#include "Framework/StaticMeshComponent.h"

#include <string>
#include <vector>

// "begin A B", "end A B" (component level, this side first), "actor-begin A B", "hit A B self"/"hit A B other".
std::vector<std::string>& CollisionEvents();

// Base for the test actors: each event goes as one line into the shared list that
// CollisionEvents() returns, so a test sees the order of events across actors. Actor-level
// overlaps and hits are logged through the overrides without setup; component-level overlaps only
// for a primitive passed to Watch.
class ACollisionTestActor : public AActor
{
    GF_CLASS(ACollisionTestActor, AActor)
public:
    void NotifyActorBeginOverlap(AActor* Other) override { CollisionEvents().push_back("actor-begin " + GetName().Str() + " " + Other->GetName().Str()); }
    void NotifyActorEndOverlap(AActor* Other) override { CollisionEvents().push_back("actor-end " + GetName().Str() + " " + Other->GetName().Str()); }
    // Logged from this actor's side, so a contact reported to two such actors leaves two lines
    // with the names swapped.
    void NotifyHit(UPrimitiveComponent*, AActor* Other, UPrimitiveComponent*, bool bSelfMoved, FVector, FVector, FVector, const FHitResult&) override
    {
        CollisionEvents().push_back("hit " + GetName().Str() + " " + Other->GetName().Str() + (bSelfMoved ? " self" : " other"));
        // Destroying comes after logging, so a hit that ends the actor still leaves its line.
        if (bDestroyOnHit)
            Destroy();
    }
    // Logs component-level events of a primitive.
    void Watch(UPrimitiveComponent* P)
    {
        // The lambda keeps a bare this, so the actor must outlive the binding; a primitive of its
        // own fits that. A begin that came from a sweep gets a suffix, as in "begin A B sweep".
        P->OnComponentBeginOverlap.AddLambda([this](UPrimitiveComponent*, AActor* Other, UPrimitiveComponent*, int32, bool bFromSweep, const FHitResult&) {
            CollisionEvents().push_back("begin " + GetName().Str() + " " + Other->GetName().Str() + (bFromSweep ? " sweep" : ""));
            if (bDestroyOnOverlap)
                Destroy();
        });
        P->OnComponentEndOverlap.AddLambda([this](UPrimitiveComponent*, AActor* Other, UPrimitiveComponent*, int32) {
            CollisionEvents().push_back("end " + GetName().Str() + " " + Other->GetName().Str());
        });
    }
    bool bDestroyOnHit = false;
    bool bDestroyOnOverlap = false;
};

class ABoxTestActor : public ACollisionTestActor
{
    GF_CLASS(ABoxTestActor, ACollisionTestActor)
public:
    ABoxTestActor()
    {
        Box = CreateDefaultSubobject<UBoxComponent>("Box");
        // Half extents: the cube is 100 wide, so its faces lie 50 from the actor's location.
        Box->SetBoxExtent(FVector(50.0), false);
        Box->SetCollisionProfileName(FName("BlockAll"));
        RootComponent = Box;
    }
    UBoxComponent* Box = nullptr;
};

class ASphereTestActor : public ACollisionTestActor
{
    GF_CLASS(ASphereTestActor, ACollisionTestActor)
public:
    ASphereTestActor()
    {
        Sphere = CreateDefaultSubobject<USphereComponent>("Sphere");
        Sphere->SetSphereRadius(20.f, false);
        Sphere->SetCollisionProfileName(FName("BlockAllDynamic"));
        RootComponent = Sphere;
    }
    USphereComponent* Sphere = nullptr;
};

class ACapsuleTestActor : public ACollisionTestActor
{
    GF_CLASS(ACapsuleTestActor, ACollisionTestActor)
public:
    ACapsuleTestActor()
    {
        Capsule = CreateDefaultSubobject<UCapsuleComponent>("Capsule");
        // Radius 30 and half-height 90: the capsule stands 180 tall, its bottom 90 below the
        // actor's location.
        Capsule->InitCapsuleSize(30.f, 90.f);
        Capsule->SetCollisionProfileName(FName("Pawn"));
        RootComponent = Capsule;
    }
    UCapsuleComponent* Capsule = nullptr;
};

class AMeshTestActor : public ACollisionTestActor
{
    GF_CLASS(AMeshTestActor, ACollisionTestActor)
public:
    AMeshTestActor()
    {
        Mesh = CreateDefaultSubobject<UStaticMeshComponent>("Mesh");
        // No mesh is assigned here, so a test that needs geometry has to set one after spawning.
        Mesh->SetCollisionProfileName(FName("BlockAll"));
        RootComponent = Mesh;
    }
    UStaticMeshComponent* Mesh = nullptr;
};

// A world on a bare map; collision test geometry goes far from its player start (X >= 5000).
class FCollisionFixture : public FEngineFixture
{
protected:
    void SetUp() override
    {
        FEngineFixture::SetUp();
        // The list outlives a fixture, so lines from an earlier test have to go before this one
        // starts.
        CollisionEvents().clear();
        ASSERT_TRUE(StartEngineOnBareMap());
    }
    // Spawns at exactly the place given unless a test passes another handling, since overlapping
    // starts are often what a collision test wants.
    template <class T>
    T* Spawn(const char* Name, const FVector& Location, const FRotator& Rotation = FRotator::ZeroRotator,
             ESpawnActorCollisionHandlingMethod Handling = ESpawnActorCollisionHandlingMethod::AlwaysSpawn)
    {
        FActorSpawnParameters P;
        P.Name = Name;
        P.SpawnCollisionHandlingOverride = Handling;
        return World()->SpawnActor<T>(Location, Rotation, P);
    }
    FCollisionWorld& Collision() const { return *FCollisionWorld::Get(World()); }
    // Gives one name per hit in the order of the hits, repeats included; a hit without an actor
    // becomes "?" so that the positions still match.
    static std::vector<std::string> Names(const std::vector<FHitResult>& Hits)
    {
        std::vector<std::string> Out;
        for (const FHitResult& H : Hits)
            Out.push_back(H.GetActor() ? H.GetActor()->GetName().Str() : "?");
        return Out;
    }
};
