// Shared pieces of the character movement and camera tests: a headless world on an empty map,
// level geometry made of "BlockAll" boxes (which can move and turn, like a course's movers), and a
// character that records what the movement component tells it.
#pragma once

#include "Shared/EngineFixture.h"

#include "Framework/BoxComponent.h"
#include "Framework/CapsuleComponent.h"
#include "Framework/Character.h"
#include "Framework/CharacterMovementComponent.h"

#include <string>
#include <vector>

// A box of level geometry. When Velocity or YawRate is set it moves every tick without a sweep
// (the way scripted movers move), so it can end up inside a character.
class ATestBlock : public AActor
{
    GF_CLASS(ATestBlock, AActor)
public:
    ATestBlock();
    void Tick(float DeltaSeconds) override;

    UBoxComponent* Box = nullptr;
    FVector Velocity = FVector::ZeroVector;  // cm/s
    float YawRate = 0.f;                     // degrees/s about the box's centre
};

// Records jumps (with the counter as OnJumped_Implementation saw it), landings (with the vertical
// speed Landed saw) and movement mode changes.
class ATestCharacter : public ACharacter
{
    GF_CLASS(ATestCharacter, ACharacter)
public:
    void OnJumped_Implementation() override;
    void Landed(const FHitResult& Hit) override;
    void OnMovementModeChanged(EMovementMode PrevMovementMode, uint8 PreviousCustomMode) override;

    std::vector<int32> JumpCounts;
    std::vector<double> LandedVelocityZ;
    std::vector<std::string> Events;
};

class FMovementFixture : public FEngineFixture
{
protected:
    void SetUp() override;

    // A static box with its centre at Center and half size Extent (cm), turned by Rotation.
    ATestBlock* SpawnBlock(const FVector& Center, const FVector& Extent, const FRotator& Rotation = FRotator::ZeroRotator);
    // A floor whose top is at height TopZ: 20000 cm square, 50 cm thick.
    ATestBlock* SpawnFloor(double TopZ = 0.0);
    ATestCharacter* SpawnCharacter(const FVector& Location, const FRotator& Rotation = FRotator::ZeroRotator);
    // Where a character of the default capsule stands on a floor at TopZ (its capsule hovering the
    // usual ~2 cm above it).
    static FVector StandingOn(double X, double Y, double TopZ) { return FVector(X, Y, TopZ + 88.0 + 2.15); }

    // Ticks Frames frames of Delta seconds, feeding Input to Character before each one.
    void Run(ACharacter* Character, const FVector& Input, int32 Frames, float Delta = 1.f / 60.f);
};
