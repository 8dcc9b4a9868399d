/*
 * Builds the world that the movement tests run in and records what happens there. SetUp writes a
 * map without actors and starts the engine on it, so it has to run before the spawn helpers, which
 * go through World(). Run then feeds input and ticks; meanwhile blocks move themselves and
 * characters append to the lists that the tests read afterwards.
 */
#include "CharacterMovementFixture.h"

GF_IMPLEMENT_CLASS(ATestBlock, "/Script/MovementTest")
GF_IMPLEMENT_CLASS(ATestCharacter, "/Script/MovementTest")

ATestBlock::ATestBlock()
{
    PrimaryActorTick.bCanEverTick = true;
    Box = CreateDefaultSubobject<UBoxComponent>("Box");
    Box->SetCollisionProfileName(FName("BlockAll"), false);
    SetRootComponent(Box);
}

void ATestBlock::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    if (Velocity.IsZero() && YawRate == 0.f)
        return;
    FRotator Rotation = Box->GetComponentRotation();
    Rotation.Yaw += double(YawRate) * double(DeltaSeconds);
    // Both parts are set in one call, so the box is not seen moved but not yet turned.
    Box->SetWorldLocationAndRotation(Box->GetComponentLocation() + Velocity * double(DeltaSeconds), Rotation);
}

void ATestCharacter::OnJumped_Implementation() { JumpCounts.push_back(JumpCurrentCount); }

void ATestCharacter::Landed(const FHitResult& Hit)
{
    // Both records are taken before the base class reacts to the landing, so they hold the impact
    // speed and the mode in force at that moment.
    LandedVelocityZ.push_back(GetCharacterMovement()->Velocity.Z);
    Events.push_back("landed mode=" + std::to_string(int(GetCharacterMovement()->MovementMode)));
    Super::Landed(Hit);
}

void ATestCharacter::OnMovementModeChanged(EMovementMode PrevMovementMode, uint8 PreviousCustomMode)
{
    Events.push_back("mode " + std::to_string(int(PrevMovementMode)) + "->" + std::to_string(int(GetCharacterMovement()->MovementMode)));
    Super::OnMovementModeChanged(PrevMovementMode, PreviousCustomMode);
}

void FMovementFixture::SetUp()
{
    FEngineFixture::SetUp();
    WriteContentFile("Maps/L_MoveTest.json", R"({
  "WorldSettings": { "DefaultGameMode": "GameModeBase", "KillZ": -1000000 },
  "GameMode": { "DefaultPawnClass": "Pawn", "PlayerControllerClass": "PlayerController" },
  "Actors": []
})");
    ASSERT_TRUE(StartEngine("/Game/Maps/L_MoveTest"));
    ASSERT_NE(World(), nullptr);
}

ATestBlock* FMovementFixture::SpawnBlock(const FVector& Center, const FVector& Extent, const FRotator& Rotation)
{
    auto* Block = World()->SpawnActor<ATestBlock>(Center, Rotation);
    Block->Box->SetBoxExtent(Extent, false);
    return Block;
}

// The half thickness of 25 is taken off TopZ because SpawnBlock expects a centre.
ATestBlock* FMovementFixture::SpawnFloor(double TopZ) { return SpawnBlock(FVector(0, 0, TopZ - 25.0), FVector(10000, 10000, 25)); }

ATestCharacter* FMovementFixture::SpawnCharacter(const FVector& Location, const FRotator& Rotation)
{
    FActorSpawnParameters Params;
    // Spawns at the exact place asked for even when the capsule overlaps geometry, which the test
    // of a capsule inside the floor needs.
    Params.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
    return World()->SpawnActor<ATestCharacter>(ATestCharacter::StaticClass(), Location, Rotation, Params);
}

void FMovementFixture::Run(ACharacter* Character, const FVector& Input, int32 Frames, float Delta)
{
    for (int32 I = 0; I < Frames; ++I)
    {
        // Input lasts for one update, so it is added again before every tick.
        if (!Input.IsZero())
            Character->AddMovementInput(Input);
        Tick(1, Delta);
    }
}
