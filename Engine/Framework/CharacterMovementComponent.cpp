#include "Framework/CharacterMovementComponent.h"

#include "Core/Math/MathUtility.h"
#include "Framework/Character.h"

GF_IMPLEMENT_CLASS(UCharacterMovementComponent, "/Script/Engine")
GF_ENUM_NAMES(EMovementMode, "MOVE_None", "MOVE_Walking", "MOVE_NavWalking", "MOVE_Falling", "MOVE_Swimming", "MOVE_Flying", "MOVE_Custom")

UCharacterMovementComponent::UCharacterMovementComponent() = default;

void UCharacterMovementComponent::StaticReflect(UClass& C)
{
    C.AddProperty("MaxWalkSpeed", &UCharacterMovementComponent::MaxWalkSpeed, CPF_Edit);
    C.AddProperty("JumpZVelocity", &UCharacterMovementComponent::JumpZVelocity, CPF_Edit);
    C.AddProperty("GravityScale", &UCharacterMovementComponent::GravityScale, CPF_Edit);
}

void UCharacterMovementComponent::SetWalkableFloorAngle(float InWalkableFloorAngle)
{
    WalkableFloorAngle = FMath::Clamp(InWalkableFloorAngle, 0.f, 90.f);
    WalkableFloorZ = float(FMath::Cos(FMath::DegreesToRadians(double(WalkableFloorAngle))));
}

void UCharacterMovementComponent::SetWalkableFloorZ(float InWalkableFloorZ)
{
    WalkableFloorZ = FMath::Clamp(InWalkableFloorZ, 0.f, 1.f);
    WalkableFloorAngle = float(FMath::RadiansToDegrees(FMath::Acos(double(WalkableFloorZ))));
}

bool UCharacterMovementComponent::IsWalkable(const FHitResult& Hit) const { return Hit.IsValidBlockingHit() && Hit.ImpactNormal.Z >= WalkableFloorZ; }

void UCharacterMovementComponent::SetMovementMode(EMovementMode NewMovementMode, uint8 NewCustomMode)
{
    if (NewMovementMode == MovementMode && NewCustomMode == CustomMovementMode)
        return;
    const EMovementMode Prev = MovementMode;
    const uint8 PrevCustom = CustomMovementMode;
    MovementMode = NewMovementMode;
    CustomMovementMode = NewCustomMode;
    OnMovementModeChanged(Prev, PrevCustom);
}

void UCharacterMovementComponent::OnMovementModeChanged(EMovementMode PreviousMovementMode, uint8 PreviousCustomMode)
{
    if (ACharacter* Character = GetCharacterOwner())
    {
        if (MovementMode != MOVE_Falling)
            Character->JumpCurrentCount = 0;
        Character->OnMovementModeChanged(PreviousMovementMode, PreviousCustomMode);
    }
}

ACharacter* UCharacterMovementComponent::GetCharacterOwner() const { return Cast<ACharacter>(GetOwner()); }

float UCharacterMovementComponent::GetMaxBrakingDeceleration() const
{
    switch (MovementMode)
    {
    case MOVE_Walking:
    case MOVE_NavWalking: return BrakingDecelerationWalking;
    case MOVE_Falling: return BrakingDecelerationFalling;
    case MOVE_Swimming: return BrakingDecelerationSwimming;
    case MOVE_Flying: return BrakingDecelerationFlying;
    default: return 0.f;
    }
}

float UCharacterMovementComponent::GetMaxSpeed() const
{
    switch (MovementMode)
    {
    case MOVE_Walking:
    case MOVE_NavWalking:
    case MOVE_Falling: return MaxWalkSpeed;
    case MOVE_Swimming: return MaxSwimSpeed;
    case MOVE_Flying: return MaxFlySpeed;
    case MOVE_Custom: return MaxCustomMovementSpeed;
    default: return 0.f;
    }
}

float UCharacterMovementComponent::GetGravityZ() const { return Super::GetGravityZ() * GravityScale; }

void UCharacterMovementComponent::StopMovementImmediately()
{
    Super::StopMovementImmediately();
    Acceleration = FVector::ZeroVector;
}

void UCharacterMovementComponent::AddImpulse(FVector Impulse, bool bVelocityChange)
{
    PendingImpulseToApply += bVelocityChange ? Impulse : Impulse / double(FMath::Max(Mass, 0.0001f));
}

void UCharacterMovementComponent::AddForce(FVector Force) { PendingForceToApply += Force / double(FMath::Max(Mass, 0.0001f)); }

void UCharacterMovementComponent::Launch(const FVector& LaunchVel)
{
    if (MovementMode != MOVE_None && IsActive())
        PendingLaunchVelocity = LaunchVel;
}

bool UCharacterMovementComponent::DoJump(bool bReplayingMoves)
{
    if (!CanAttemptJump())
        return false;
    Velocity.Z = FMath::Max(Velocity.Z, double(JumpZVelocity));
    SetMovementMode(MOVE_Falling);
    return true;
}

bool UCharacterMovementComponent::CanAttemptJump() const { return IsMovingOnGround() || IsFalling(); }

UPrimitiveComponent* UCharacterMovementComponent::GetMovementBase() const { return nullptr; }

void UCharacterMovementComponent::RequestDirectMove(const FVector& MoveVelocity, bool bForceMaxSpeed)
{
    RequestedVelocity = MoveVelocity;
    bHasRequestedVelocity = true;
    bRequestedMoveWithMaxSpeed = bForceMaxSpeed;
}

void UCharacterMovementComponent::RequestPathMove(const FVector& MoveInput) {}

void UCharacterMovementComponent::TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) { PerformMovement(DeltaTime); }

void UCharacterMovementComponent::SetUpdatedComponent(USceneComponent* NewUpdatedComponent) { Super::SetUpdatedComponent(NewUpdatedComponent); }

void UCharacterMovementComponent::BeginPlay() { Super::BeginPlay(); }

void UCharacterMovementComponent::PerformMovement(float DeltaTime) {}

void UCharacterMovementComponent::CalcVelocity(float DeltaTime, float Friction, bool bFluid, float BrakingDeceleration) {}

void UCharacterMovementComponent::ApplyVelocityBraking(float DeltaTime, float Friction, float BrakingDeceleration) {}

void UCharacterMovementComponent::PhysicsRotation(float DeltaTime) {}

FRotator UCharacterMovementComponent::ComputeOrientToMovementRotation(const FRotator& CurrentRotation, float DeltaTime, FRotator& DeltaRotation) const { return CurrentRotation; }

FRotator UCharacterMovementComponent::GetDeltaRotation(float DeltaTime) const { return RotationRate * double(DeltaTime); }
