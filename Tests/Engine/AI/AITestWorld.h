// Test pieces for navigation and AI: blocks of level geometry, a pawn that moves by its input, and a
// fixture on an empty map.
#pragma once

#include "Shared/EngineFixture.h"

#include "AI/AIController.h"
#include "AI/NavigationSystemV1.h"
#include "AI/StateTreeAIComponent.h"
#include "Framework/BoxComponent.h"
#include "Framework/CapsuleComponent.h"
#include "Framework/Pawn.h"
#include "Framework/PawnMovementComponent.h"

// A box of level geometry ("BlockAll"), its root a box component.
class ANavTestBlock : public AActor
{
    GF_CLASS(ANavTestBlock, AActor)
public:
    ANavTestBlock()
    {
        Box = CreateDefaultSubobject<UBoxComponent>("Box");
        Box->SetCollisionProfileName(FName("BlockAll"), false);
        RootComponent = Box;
    }
    UBoxComponent* Box = nullptr;
};

// Moves its pawn by the movement input: velocity = input (clamped to length 1) × MaxSpeed.
class UNavTestMovement : public UPawnMovementComponent
{
    GF_CLASS(UNavTestMovement, UPawnMovementComponent)
public:
    UNavTestMovement() { PrimaryComponentTick.bCanEverTick = true; }
    float MaxSpeed = 400.f;  // cm/s
    float GetMaxSpeed() const override { return MaxSpeed; }
    void TickComponent(float DeltaTime, ELevelTick, FActorComponentTickFunction*) override
    {
        FVector Input = ConsumeInputVector();
        if (Input.SizeSquared() > 1.0)
            Input = Input.GetSafeNormal();
        Velocity = Input * double(MaxSpeed);
        if (AActor* Owner = GetOwner())
            Owner->AddActorWorldOffset(Velocity * double(DeltaTime));
    }
};

// A pawn with a 40 cm capsule and the input movement above, possessed by an AAIController.
class ANavTestPawn : public APawn
{
    GF_CLASS(ANavTestPawn, APawn)
public:
    ANavTestPawn()
    {
        Capsule = CreateDefaultSubobject<UCapsuleComponent>("Capsule");
        Capsule->InitCapsuleSize(40.f, 90.f);
        Capsule->SetCollisionProfileName(FName("Pawn"), false);
        RootComponent = Capsule;
        Movement = CreateDefaultSubobject<UNavTestMovement>("Movement");
        AIControllerClass = AAIController::StaticClass();
        AutoPossessAI = EAutoPossessAI::PlacedInWorldOrSpawned;
        bUseControllerRotationYaw = false;
    }
    UCapsuleComponent* Capsule = nullptr;
    UNavTestMovement* Movement = nullptr;
};

// An AI controller that runs NextTree (set it before the pawn is spawned) from possession.
class AStateTreeTestController : public AAIController
{
    GF_CLASS(AStateTreeTestController, AAIController)
public:
    AStateTreeTestController()
    {
        StateTreeAI = CreateDefaultSubobject<UStateTreeAIComponent>("StateTreeAI");
        bStartAILogicOnPossess = true;
    }
    UStateTreeAIComponent* StateTreeAI = nullptr;
    static UStateTree* NextTree;
    void BeginPlay() override
    {
        StateTreeAI->SetStateTree(NextTree);
        Super::BeginPlay();
    }
};

// A test pawn possessed by an AStateTreeTestController.
class AStateTreeTestPawn : public ANavTestPawn
{
    GF_CLASS(AStateTreeTestPawn, ANavTestPawn)
public:
    AStateTreeTestPawn() { AIControllerClass = AStateTreeTestController::StaticClass(); }
};

class FAITestWorld : public FEngineFixture
{
protected:
    void SetUp() override
    {
        FEngineFixture::SetUp();
        WriteContentFile("Maps/L_NavTest.json", R"({ "GameMode": { "DefaultPawnClass": "None" }, "Actors": [] })");
        ASSERT_TRUE(StartEngine("L_NavTest"));
    }

    ANavTestBlock* AddBlock(const FVector& Center, const FVector& Extent)
    {
        auto* Block = World()->SpawnActor<ANavTestBlock>(Center);
        Block->Box->SetBoxExtent(Extent);
        return Block;
    }
    // A 20 m square floor with its top at Z = 0.
    ANavTestBlock* AddFloor() { return AddBlock(FVector(0, 0, -25), FVector(1000, 1000, 25)); }
    // A test pawn standing on the floor at (X, Y).
    ANavTestPawn* AddPawn(double X, double Y) { return World()->SpawnActor<ANavTestPawn>(FVector(X, Y, 90)); }

    UNavigationSystemV1* NavSys() { return UNavigationSystemV1::GetCurrent(World()); }
};
