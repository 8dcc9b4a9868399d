// The side-scrolling sample's character: runs along X in the plane Y = constant, jumps, double-jumps,
// wall-jumps off walls in the running direction, takes coyote-time jumps, drops through soft
// platforms (drop held while pressing jump), pushes physics objects it hits in the air and
// interacts with what is in front of it.
#pragma once

#include "Framework/Character.h"
#include "Framework/CollisionTypes.h"
#include "Framework/TimerManager.h"

class UCameraComponent;
class UInputAction;
struct FInputActionValue;

class ASideScrollingCharacter : public ACharacter
{
    GF_CLASS(ASideScrollingCharacter, ACharacter)
public:
    ASideScrollingCharacter();
    static void StaticReflect(UClass& C);

    UInputAction* MoveAction = nullptr;      // its second component is the run input
    UInputAction* JumpAction = nullptr;
    UInputAction* DropAction = nullptr;      // one axis
    UInputAction* InteractAction = nullptr;
    float JumpPushImpulse = 600.f;            // cm/s given to physics objects hit in the air
    float InteractionRadius = 200.f;          // cm, radius of the interaction sweep
    float DelayBetweenWallJumps = 0.3f;       // s before the next wall jump (and run input)
    float WallJumpTraceDistance = 50.f;       // cm
    float WallJumpHorizontalImpulse = 500.f;  // cm/s along the wall's normal
    float WallJumpVerticalMultiplier = 1.4f;  // × JumpZVelocity
    // Object channel of soft platforms (content gives them a channel of their own).
    ECollisionChannel SoftCollisionObjectType = ECC_WorldStatic;
    float SoftCollisionTraceDistance = 1000.f;  // cm, length of the drop-through probe
    float MaxCoyoteTime = 0.16f;                // s

    UCameraComponent* GetCamera() const { return Camera; }

    virtual void DoMove(float Forward);
    virtual void DoDrop(float Value);
    virtual void DoJumpStart();
    virtual void DoJumpEnd();
    virtual void DoInteract();
    bool HasDoubleJumped() const { return bHasDoubleJumped; }
    bool HasWallJumped() const { return bHasWallJumped; }
    float GetHorizontalInput() const { return HorizontalInput; }

    // The capsule ignores (true) or blocks (false) the soft channel.
    void SetSoftCollision(bool bEnabled);
    // The drop-through on its own: with a soft platform below, the capsule starts ignoring the soft
    // channel. True when it dropped.
    bool CheckSoftCollisionDrop();

    void EndPlay(EEndPlayReason::Type Reason) override;
    void NotifyHit(UPrimitiveComponent* MyComp, AActor* Other, UPrimitiveComponent* OtherComp, bool bSelfMoved, FVector HitLocation, FVector HitNormal,
                   FVector NormalImpulse, const FHitResult& Hit) override;
    void SetupPlayerInputComponent(UInputComponent* PlayerInputComponent) override;
    void Landed(const FHitResult& Hit) override;
    void OnMovementModeChanged(EMovementMode PrevMovementMode, uint8 PreviousCustomMode = 0) override;

private:
    void MultiJump();
    void ResetWallJump();
    void HandleMove(const FInputActionValue& Value);
    void HandleDrop(const FInputActionValue& Value);
    void HandleDropEnd();

    UCameraComponent* Camera = nullptr;
    float LastFallTime = 0.f;  // s, world time
    FTimerHandle WallJumpTimer;
    float HorizontalInput = 0.f;
    float DropInput = 0.f;
    bool bHasWallJumped = false;
    bool bHasDoubleJumped = false;
};
