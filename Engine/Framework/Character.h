// ACharacter: a walking pawn with a collision capsule as its root, an arrow, a skeletal mesh slot
// and a character movement component.
//
// Jumping: Jump() asks for a jump; the movement component performs it at its next update when
// CanJump() allows. JumpCurrentCount counts the jumps since the character last left the ground: it
// is reset to 0 on entering any movement mode other than Falling, and a first jump begun while
// already falling counts as two (walking off a ledge leaves only the air jump when JumpMaxCount is
// 2). The counter already includes the jump when OnJumped_Implementation runs. Landed runs while
// the velocity still holds the impact speed, before the switch to walking.
// A press is used up after JumpMaxHoldTime (at once when it is 0: every press is one full impulse,
// counted once); with a hold time the upward speed is renewed on each update while it is held, and
// the held jump counts once. Jumping off a moving base does not add the base's velocity.
#pragma once

#include "Framework/Pawn.h"

class UCapsuleComponent;
class UArrowComponent;
class USkeletalMeshComponent;
class UCharacterMovementComponent;
class UPawnMovementComponent;
enum EMovementMode : uint8;

class ACharacter : public APawn
{
    GF_CLASS(ACharacter, APawn)
public:
    ACharacter();
    static void StaticReflect(UClass& C);

    UCapsuleComponent* GetCapsuleComponent() const { return CapsuleComponent; }
    USkeletalMeshComponent* GetMesh() const { return Mesh; }
    UArrowComponent* GetArrowComponent() const { return ArrowComponent; }
    UCharacterMovementComponent* GetCharacterMovement() const { return CharacterMovement; }
    UPawnMovementComponent* GetMovementComponent() const;
    FVector GetVelocity() const override;

    // ----- jumping -----
    int32 JumpMaxCount = 1;          // jumps allowed before landing
    float JumpMaxHoldTime = 0.f;     // s a held jump keeps its upward speed; 0 = a single impulse
    int32 JumpCurrentCount = 0;      // jumps since leaving the ground (see the header comment)
    bool bPressedJump = false;       // a jump is wanted at the next movement update
    float JumpKeyHoldTime = 0.f;     // s the jump has been held
    bool bWasJumping = false;

    virtual void Jump();
    virtual void StopJumping();
    bool CanJump() const;
    virtual bool CanJumpInternal() const;
    bool IsJumpProvidingForce() const;
    // Called by the movement component each update before it moves: starts a wanted jump.
    void CheckJumpInput(float DeltaTime);
    // Called after the move: ends a jump whose hold time is over.
    void ClearJumpInput(float DeltaTime);
    void ResetJumpState();
    // A jump has started (the counter already counts it). Calls OnJumped_Implementation.
    void OnJumped();
    virtual void OnJumped_Implementation() {}
    // The character hit the floor while falling; Hit is the floor hit. The velocity still holds the
    // impact speed. Broadcasts LandedDelegate.
    virtual void Landed(const FHitResult& Hit);
    TDynamicMulticastDelegate<const FHitResult&> LandedDelegate;
    virtual void OnMovementModeChanged(EMovementMode PrevMovementMode, uint8 PreviousCustomMode = 0);
    // (character, previous mode, previous custom mode)
    TDynamicMulticastDelegate<ACharacter*, EMovementMode, uint8> MovementModeChangedDelegate;
    virtual void OnWalkingOffLedge(const FVector& PreviousFloorImpactNormal, const FVector& PreviousFloorContactNormal, const FVector& PreviousLocation, float TimeDelta) {}

    // Launches the character: at the next movement update each axis of the velocity is replaced by
    // LaunchVelocity's (override) or has it added, and the character enters Falling.
    virtual void LaunchCharacter(FVector LaunchVelocity, bool bXYOverride, bool bZOverride);
    virtual void OnLaunched(FVector LaunchVelocity, bool bXYOverride, bool bZOverride) {}

    // The primitive the character stands on (null when none or falling).
    UPrimitiveComponent* GetMovementBase() const;

    void PostInitializeComponents() override;

protected:
    UCapsuleComponent* CapsuleComponent = nullptr;
    UArrowComponent* ArrowComponent = nullptr;
    USkeletalMeshComponent* Mesh = nullptr;
    UCharacterMovementComponent* CharacterMovement = nullptr;
};
