// The platforming sample's character: runs and jumps under a follow camera, with coyote time (a
// ground jump shortly after leaving the ground), one air jump, wall jumps off a surface in front,
// and an air dash whose motion comes from a montage that suspends gravity until its "End Dash"
// notify or its end. SetJumpTrailState is left to content (the jump trail).
#pragma once

#include "Framework/Character.h"
#include "Framework/TimerManager.h"
#include "Animation/AnimInstance.h"

class UAnimMontage;
class UCameraComponent;
class UInputAction;
class USpringArmComponent;
struct FInputActionValue;

class APlatformingCharacter : public ACharacter
{
    GF_CLASS(APlatformingCharacter, ACharacter)
public:
    APlatformingCharacter();
    static void StaticReflect(UClass& C);

    UInputAction* JumpAction = nullptr;
    UInputAction* MoveAction = nullptr;
    UInputAction* LookAction = nullptr;
    UInputAction* MouseLookAction = nullptr;
    UInputAction* DashAction = nullptr;
    float WallJumpTraceDistance = 50.f;    // cm, length of the wall probe
    float WallJumpTraceRadius = 25.f;      // cm, radius of the wall probe
    float WallJumpBounceImpulse = 800.f;   // cm/s along the wall's normal
    float WallJumpVerticalImpulse = 900.f; // cm/s upward
    float DelayBetweenWallJumps = 0.1f;    // s before the next wall jump (and move input)
    UAnimMontage* DashMontage = nullptr;   // its length is the dash's
    float MaxCoyoteTime = 0.16f;           // s after starting to fall in which a jump is a ground jump

    USpringArmComponent* GetCameraBoom() const { return CameraBoom; }
    UCameraComponent* GetFollowCamera() const { return FollowCamera; }

    virtual void DoMove(float Right, float Forward);
    virtual void DoLook(float Yaw, float Pitch);
    virtual void DoDash();
    virtual void DoJumpStart();
    virtual void DoJumpEnd();
    bool HasDoubleJumped() const { return bHasDoubleJumped; }
    bool HasWallJumped() const { return bHasWallJumped; }
    bool IsDashing() const { return bIsDashing; }
    bool HasDashed() const { return bHasDashed; }

    // Content's jump trail on or off (nothing here; a content class handles it).
    virtual void SetJumpTrailState(bool bEnabled);
    // Gravity back, dash over; on the ground the dash is available again.
    void EndDash();

    void EndPlay(EEndPlayReason::Type Reason) override;
    void Landed(const FHitResult& Hit) override;
    void OnMovementModeChanged(EMovementMode PrevMovementMode, uint8 PreviousCustomMode = 0) override;
    void SetupPlayerInputComponent(UInputComponent* PlayerInputComponent) override;

private:
    void MultiJump();
    void DashMontageEnded(UAnimMontage* Montage, bool bInterrupted);
    void ResetWallJump();
    void HandleMove(const FInputActionValue& Value);
    void HandleLook(const FInputActionValue& Value);

    USpringArmComponent* CameraBoom = nullptr;
    UCameraComponent* FollowCamera = nullptr;
    bool bHasWallJumped = false;
    bool bHasDoubleJumped = false;
    bool bHasDashed = false;
    bool bIsDashing = false;
    FTimerHandle WallJumpTimer;
    FOnMontageEnded DashMontageEndedDelegate;
    float LastFallTime = 0.f;  // s, world time
};
