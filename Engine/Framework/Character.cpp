/*
 * Builds the character's default components and keeps the jump state that the movement component
 * drives. A press only sets a flag; CheckJumpInput turns it into a jump before the move and
 * ClearJumpInput ages or ends it after the move, so the two must enclose the update in that order.
 */
#include "Framework/Character.h"

#include "Object/Reflect.h"
#include "Framework/ArrowComponent.h"
#include "Framework/CapsuleComponent.h"
#include "Framework/CharacterMovementComponent.h"
#include "Framework/SkeletalMeshComponent.h"

GF_IMPLEMENT_CLASS(ACharacter, "/Script/Engine")

ACharacter::ACharacter()
{
    PrimaryActorTick.bCanEverTick = true;
    CapsuleComponent = CreateDefaultSubobject<UCapsuleComponent>("CollisionCylinder");
    CapsuleComponent->InitCapsuleSize(34.f, 88.f);
    CapsuleComponent->SetCollisionProfileName(FName("Pawn"), false);
    CapsuleComponent->SetHiddenInGame(true);
    SetRootComponent(CapsuleComponent);

    ArrowComponent = CreateDefaultSubobject<UArrowComponent>("Arrow");
    ArrowComponent->SetupAttachment(CapsuleComponent);

    CharacterMovement = CreateDefaultSubobject<UCharacterMovementComponent>("CharMoveComp");
    // Both point at the root, so moving the capsule moves the whole actor.
    CharacterMovement->UpdatedComponent = CapsuleComponent;
    CharacterMovement->UpdatedPrimitive = CapsuleComponent;

    Mesh = CreateDefaultSubobject<USkeletalMeshComponent>("CharacterMesh0");
    Mesh->SetupAttachment(CapsuleComponent);
    bUseControllerRotationYaw = true;
}

void ACharacter::StaticReflect(UClass& C)
{
    C.AddProperty("JumpMaxCount", &ACharacter::JumpMaxCount, CPF_Edit);
    C.AddProperty("JumpMaxHoldTime", &ACharacter::JumpMaxHoldTime, CPF_Edit);
}

UPawnMovementComponent* ACharacter::GetMovementComponent() const { return CharacterMovement; }

FVector ACharacter::GetVelocity() const { return CharacterMovement ? CharacterMovement->Velocity : FVector::ZeroVector; }

void ACharacter::Jump()
{
    bPressedJump = true;
    JumpKeyHoldTime = 0.f;
}

void ACharacter::StopJumping()
{
    bPressedJump = false;
    ResetJumpState();
}

bool ACharacter::CanJump() const { return CanJumpInternal(); }

bool ACharacter::CanJumpInternal() const
{
    if (!CharacterMovement || !CharacterMovement->CanAttemptJump())
        return false;
    // Inside the hold time the count is not consulted, so a held jump can renew its speed although
    // it has already used the last allowed jump.
    if (bWasJumping && JumpKeyHoldTime < JumpMaxHoldTime)
        return true;
    return JumpCurrentCount < JumpMaxCount;
}

bool ACharacter::IsJumpProvidingForce() const { return bWasJumping && JumpKeyHoldTime > 0.f && JumpKeyHoldTime < JumpMaxHoldTime; }

void ACharacter::CheckJumpInput(float DeltaTime)
{
    if (!CharacterMovement || !bPressedJump)
        return;
    // Walking off a ledge used up the ground jump: a first jump begun in the air counts as two.
    if (JumpCurrentCount == 0 && CharacterMovement->IsFalling())
        JumpCurrentCount = 1;
    // Walking off a ledge with JumpMaxCount 2: the count went from 0 to 1, 1 < 2 allows the jump
    // and it ends at 2. With JumpMaxCount 1 the same press is refused.
    const bool bDidJump = CanJump() && CharacterMovement->DoJump(false);
    if (bDidJump)
    {
        // A held jump (JumpMaxHoldTime > 0) keeps its speed over several updates but counts once.
        if (!bWasJumping || JumpMaxHoldTime <= 0.f)
        {
            ++JumpCurrentCount;
            OnJumped();
        }
    }
    bWasJumping = bDidJump;
}

void ACharacter::ClearJumpInput(float DeltaTime)
{
    if (bPressedJump)
    {
        // With a hold time of 0.25 s and updates of 0.125 s the press survives the first update
        // and ends at the second.
        JumpKeyHoldTime += DeltaTime;
        // The press is used up once its hold time is over (at once without a hold time).
        if (JumpKeyHoldTime >= JumpMaxHoldTime)
            bPressedJump = false;
    }
    else
    {
        JumpKeyHoldTime = 0.f;
        bWasJumping = false;
    }
}

void ACharacter::ResetJumpState()
{
    // JumpCurrentCount is left alone: resetting it here would give a jump back for releasing the
    // key in the air.
    bWasJumping = false;
    JumpKeyHoldTime = 0.f;
}

void ACharacter::OnJumped() { OnJumped_Implementation(); }

void ACharacter::Landed(const FHitResult& Hit) { LandedDelegate.Broadcast(Hit); }

void ACharacter::OnMovementModeChanged(EMovementMode PrevMovementMode, uint8 PreviousCustomMode)
{
    MovementModeChangedDelegate.Broadcast(this, PrevMovementMode, PreviousCustomMode);
}

void ACharacter::LaunchCharacter(FVector LaunchVelocity, bool bXYOverride, bool bZOverride)
{
    if (!CharacterMovement)
        return;
    // The sum is taken at the call: rising at 100, a launch of 400 without bZOverride stores 500,
    // which replaces whatever the velocity has become by the next update.
    FVector Final = LaunchVelocity;
    const FVector V = CharacterMovement->Velocity;
    if (!bXYOverride)
    {
        Final.X += V.X;
        Final.Y += V.Y;
    }
    if (!bZOverride)
        Final.Z += V.Z;
    CharacterMovement->Launch(Final);
    OnLaunched(LaunchVelocity, bXYOverride, bZOverride);
}

UPrimitiveComponent* ACharacter::GetMovementBase() const { return CharacterMovement ? CharacterMovement->GetMovementBase() : nullptr; }

void ACharacter::PostInitializeComponents() { Super::PostInitializeComponents(); }
