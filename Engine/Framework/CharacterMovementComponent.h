// UCharacterMovementComponent: walking, falling and flying for an ACharacter's capsule.
//
// Each tick (after its owner): start a wanted jump, apply a pending launch, then move by mode.
//  - Walking: acceleration = input (clamped to length 1) × MaxAcceleration; the top speed is
//    MaxWalkSpeed × the input's length, never below MinAnalogWalkSpeed. With input, friction
//    (GroundFriction) turns the velocity toward the acceleration; above the top speed, or without
//    input, the velocity brakes by BrakingDecelerationWalking plus friction × BrakingFrictionFactor,
//    never reversing. The capsule then moves along the floor, stepping up ledges up to MaxStepHeight,
//    sliding along walls and walking up floors no steeper than the walkable angle; at a ledge it
//    walks off (Falling) unless bCanWalkOffLedges is false. Even then a character with no floor at
//    all under the spot it stands on (its floor destroyed or moved away, spawned above the floor,
//    teleported over the void) falls: only stepping off an edge is refused.
//  - Falling: gravity (GetGravityZ = -980 × GravityScale); lateral acceleration × AirControl; without
//    lateral input the lateral velocity brakes by BrakingDecelerationFalling. On a walkable floor it
//    calls the character's Landed with the impact velocity still set, then switches to Walking.
//  - Flying: no gravity, top speed MaxFlySpeed, braking BrakingDecelerationFlying.
//  - None: nothing moves.
// The velocity reflects the distance really moved (blocked by a wall: near zero; see below). A walking character on a primitive (its movement base) is carried by the base's change of
// location and yaw; GetMovementBase returns that primitive. Jumping off a moving base does not add
// the base's velocity. Engine defaults: MaxAcceleration 2048, GroundFriction 8, BrakingFrictionFactor
// 2, MaxStepHeight 45, walkable floor angle 44.765°, MaxFlySpeed 600, MaxWalkSpeed 600, JumpZVelocity 420.
//
// Integration: braking (friction × BrakingFrictionFactor plus the braking deceleration) is solved in
// closed form per step, so stopping distance does not depend on the frame rate; the move of a step
// is the mean of the velocities at its start and end (exact under constant acceleration, so a
// jump's apex is JumpZVelocity² / (2 × gravity)). Steps are at most MaxSimulationTimeStep long.
// A move that is blocked (wall, ledge held back by bCanWalkOffLedges false) sets the velocity to
// the distance really moved over the step; an unobstructed one keeps the integrated velocity.
// Flying has no friction: with no input and BrakingDecelerationFlying 0 the velocity is kept.
// At the start of each update a capsule found inside blocking geometry (a mover that moved into
// it) is pushed out along the penetration normal. The test for it is skipped while the capsule is
// known clear: found clear before, moved since only by sweeps that let nothing through, and no body
// near it has appeared, moved other than by such a sweep, or changed (physics encroachment stamps).
// Likewise a capsule that no push could move (held between bodies) is not tested again while it
// stays at that spot and nothing around it changes at all; it is pushed out once a way opens. The base's motion is applied at the start of
// the character's own update: a base that moves later in the same frame carries it one frame
// later. The base's yaw turns the character, not the controller.
// Floors: the capsule hovers 1.9-2.4 cm above its floor. It stands on an edge with its lower
// hemisphere until the contact is PerchRadiusThreshold (at least 0.15 cm) inside its rim, rounding
// over the edge as it goes; walking steps down onto floors at most MaxStepHeight below the last one
// and falls down deeper drops. Landed sees the vertical speed at the moment of impact.
// Swimming and custom modes move like flying.
// The whole update is one scoped movement update on the capsule: components attached to it follow
// once, when the update ends, and callbacks made during the update see them where they were.
#pragma once

#include "Core/Math/Rotator.h"
#include "Core/Math/Transform.h"
#include "Framework/PawnMovementComponent.h"

class ACharacter;

enum EMovementMode : uint8
{
    MOVE_None,
    MOVE_Walking,
    MOVE_NavWalking,
    MOVE_Falling,
    MOVE_Swimming,
    MOVE_Flying,
    MOVE_Custom,
    MOVE_MAX,
};

// The floor under the capsule found by the last floor check.
struct FFindFloorResult
{
    bool bBlockingHit = false;
    bool bWalkableFloor = false;
    bool bLineTrace = false;
    float FloorDist = 0.f;  // cm from the capsule's bottom to the floor
    FHitResult HitResult;

    bool IsWalkableFloor() const { return bBlockingHit && bWalkableFloor; }
    void Clear() { *this = FFindFloorResult(); }
};

class UCharacterMovementComponent : public UPawnMovementComponent
{
    GF_CLASS(UCharacterMovementComponent, UPawnMovementComponent)
public:
    UCharacterMovementComponent();
    static void StaticReflect(UClass& C);

    // ----- settings -----
    float GravityScale = 1.f;                 // multiplies the world's -980 cm/s² gravity
    float MaxAcceleration = 2048.f;           // cm/s²
    float MaxWalkSpeed = 600.f;               // cm/s
    float MinAnalogWalkSpeed = 0.f;           // cm/s: top speed floor for partial input
    float MaxFlySpeed = 600.f;                // cm/s
    float MaxSwimSpeed = 300.f;               // cm/s (swimming moves like flying)
    float MaxCustomMovementSpeed = 600.f;     // cm/s
    float GroundFriction = 8.f;               // 1/s: turning rate toward the input; × BrakingFrictionFactor when braking
    float BrakingFrictionFactor = 2.f;        // multiplies the friction used for braking
    float BrakingFriction = 0.f;              // 1/s, braking friction instead of the mode's when bUseSeparateBrakingFriction
    bool bUseSeparateBrakingFriction = false;
    float BrakingDecelerationWalking = 2048.f;  // cm/s²
    float BrakingDecelerationFalling = 0.f;     // cm/s², lateral
    float BrakingDecelerationFlying = 0.f;      // cm/s²
    float BrakingDecelerationSwimming = 0.f;    // cm/s²
    float FallingLateralFriction = 0.f;       // 1/s, lateral friction while falling
    float AirControl = 0.05f;                 // 0..1 share of the lateral acceleration while falling
    float AirControlBoostMultiplier = 2.f;    // AirControl × this while the lateral speed is below the threshold
    float AirControlBoostVelocityThreshold = 25.f;  // cm/s
    float JumpZVelocity = 420.f;              // cm/s
    float MaxStepHeight = 45.f;               // cm
    bool bCanWalkOffLedges = true;            // false: walking stops at ledges instead of falling off (no floor at all still falls)
    float PerchRadiusThreshold = 0.f;         // cm: a floor contact must be this far inside the capsule's rim (0: up to the rim)
    float LedgeCheckThreshold = 4.f;          // cm (no effect here)
    float Mass = 100.f;                       // kg: divides impulses and forces that are not velocity changes
    bool bOrientRotationToMovement = false;   // turn toward the acceleration at RotationRate (only while there is input)
    bool bUseControllerDesiredRotation = false;  // turn toward the controller's rotation at RotationRate
    FRotator RotationRate = FRotator(0, 360, 0);  // degrees per second per axis; negative = instant
    bool bUseRVOAvoidance = false;            // (no avoidance between agents here: no effect)
    float AvoidanceConsiderationRadius = 500.f;  // cm (no effect here)
    float MaxDepenetrationWithGeometry = 500.f;  // cm pushed out of geometry per pass at most
    float MaxDepenetrationWithPawn = 100.f;      // cm pushed out of another pawn per pass at most
    EMovementMode DefaultLandMovementMode = MOVE_Walking;   // the mode a landing switches to
    float MaxSimulationTimeStep = 0.05f;      // s: longest integration step of one update
    int32 MaxSimulationIterations = 8;        // steps per update at most (the rest of the time is dropped)
    float TerminalVelocity = 4000.f;          // cm/s: fastest fall

    void SetWalkableFloorAngle(float InWalkableFloorAngle);
    float GetWalkableFloorAngle() const { return WalkableFloorAngle; }
    void SetWalkableFloorZ(float InWalkableFloorZ);
    float GetWalkableFloorZ() const { return WalkableFloorZ; }
    bool IsWalkable(const FHitResult& Hit) const;

    // ----- state -----
    EMovementMode MovementMode = MOVE_Walking;
    uint8 CustomMovementMode = 0;
    FFindFloorResult CurrentFloor;
    FVector PendingLaunchVelocity = FVector::ZeroVector;

    void SetMovementMode(EMovementMode NewMovementMode, uint8 NewCustomMode = 0);
    void DisableMovement() { SetMovementMode(MOVE_None); }
    ACharacter* GetCharacterOwner() const;
    FVector GetCurrentAcceleration() const { return Acceleration; }
    float GetMaxAcceleration() const { return MaxAcceleration; }
    float GetMaxBrakingDeceleration() const;
    float GetMaxSpeed() const override;
    float GetGravityZ() const override;
    bool IsMovingOnGround() const override { return MovementMode == MOVE_Walking || MovementMode == MOVE_NavWalking; }
    bool IsFalling() const override { return MovementMode == MOVE_Falling; }
    bool IsFlying() const override { return MovementMode == MOVE_Flying; }
    bool IsSwimming() const override { return MovementMode == MOVE_Swimming; }
    void StopMovementImmediately() override;
    void AddImpulse(FVector Impulse, bool bVelocityChange = false) override;
    void AddForce(FVector Force);
    // Queues a launch for the next update (see ACharacter::LaunchCharacter).
    virtual void Launch(const FVector& LaunchVel);
    // Starts a jump now (sets the vertical speed to max(current, JumpZVelocity) and enters Falling);
    // false when the mode does not allow it.
    virtual bool DoJump(bool bReplayingMoves);
    bool CanAttemptJump() const;
    // The primitive under a walking character (null when none or falling).
    UPrimitiveComponent* GetMovementBase() const;
    // Path following: move toward this velocity at the next update when there is no movement input
    // (as input of its size relative to the top speed, or full input with bForceMaxSpeed).
    void RequestDirectMove(const FVector& MoveVelocity, bool bForceMaxSpeed);
    void RequestPathMove(const FVector& MoveInput);
    bool HasRequestedVelocity() const { return bHasRequestedVelocity; }

    // Looks for a walkable floor under the capsule at CapsuleLocation: a capsule sweep down by
    // MaxStepHeight + 2.4 cm; an edge contact counts when the surface right under it is walkable.
    void FindFloor(const FVector& CapsuleLocation, FFindFloorResult& OutFloorResult) const;
    // Whether a blocking hit of the falling capsule is a floor it can land on (lower hemisphere,
    // walkable surface).
    bool IsValidLandingSpot(const FVector& CapsuleLocation, const FHitResult& Hit) const;
    // The floor check after each walking step: FindFloor, or its last result when the capsule
    // stands exactly where that check was made and nothing in the space it probes has changed since
    // (same settings, same ignored actors, no body there moved, changed or went away).
    void FindWalkingFloor(const FVector& CapsuleLocation, FFindFloorResult& OutFloorResult);
    float GetSimulationTimeStep(float RemainingTime, int32 Iterations) const;
    // While walking, a surface too steep to walk on is slid along as a vertical wall (no climbing).
    float SlideAlongSurface(const FVector& Delta, float Time, const FVector& Normal, FHitResult& Hit, bool bHandleImpact = false) override;
    FVector ComputeSlideVector(const FVector& Delta, float Time, const FVector& Normal, const FHitResult& Hit) const override;

    void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;
    void SetUpdatedComponent(USceneComponent* NewUpdatedComponent) override;
    void BeginPlay() override;

protected:
    // One movement update of DeltaTime.
    virtual void PerformMovement(float DeltaTime);
    virtual void OnMovementModeChanged(EMovementMode PreviousMovementMode, uint8 PreviousCustomMode);
    // Velocity integration used by every mode.
    virtual void CalcVelocity(float DeltaTime, float Friction, bool bFluid, float BrakingDeceleration);
    virtual void ApplyVelocityBraking(float DeltaTime, float Friction, float BrakingDeceleration);
    virtual void PhysicsRotation(float DeltaTime);
    virtual FRotator ComputeOrientToMovementRotation(const FRotator& CurrentRotation, float DeltaTime, FRotator& DeltaRotation) const;
    virtual FRotator GetDeltaRotation(float DeltaTime) const;

    virtual void PhysWalking(float DeltaTime, int32 Iterations);
    virtual void PhysFalling(float DeltaTime, int32 Iterations);
    virtual void PhysFlying(float DeltaTime, int32 Iterations);
    void StartNewPhysics(float DeltaTime, int32 Iterations);
    // Moves along the current floor by Delta (a horizontal velocity × time): up walkable ramps,
    // up steps, along walls.
    void MoveAlongFloor(const FVector& Delta, float DeltaTime);
    // The floor-following version of a horizontal move: same horizontal travel, along the floor's plane.
    FVector ComputeGroundMovementDelta(const FVector& Delta, const FHitResult& RampHit) const;
    // Tries to climb the obstacle of Hit (at most MaxStepHeight above the current floor); restores
    // the location and returns false when it cannot.
    bool StepUp(const FVector& Delta, const FHitResult& Hit);
    bool CanStepUp(const FHitResult& Hit) const;
    void AdjustFloorHeight();
    void ProcessLanded(const FHitResult& Hit, float RemainingTime, int32 Iterations);
    void SetBase(UPrimitiveComponent* NewBase);
    // Carries a walking character by its base's change of location and yaw since the last update.
    void UpdateBasedMovement();
    // Pushes the capsule out of blocking geometry it starts the update in.
    void ResolveStartPenetration();
    FVector GetFallingLateralAcceleration() const;
    void TwoWallAdjust(FVector& Delta, const FHitResult& Hit, const FVector& OldHitNormal) const override;
    float GetCapsuleRadius() const;
    float GetCapsuleHalfHeight() const;
    FCollisionShape GetPawnCapsuleShape(float Shrink = 0.f) const;
    ECollisionChannel GetCollisionChannel() const;
    FCollisionQueryParams MakeQueryParams() const;
    FCollisionResponseParams MakeResponseParams() const;

    FVector Acceleration = FVector::ZeroVector;
    FVector PendingImpulseToApply = FVector::ZeroVector;
    FVector PendingForceToApply = FVector::ZeroVector;
    FVector RequestedVelocity = FVector::ZeroVector;
    bool bHasRequestedVelocity = false;
    bool bRequestedMoveWithMaxSpeed = false;
    float AnalogInputModifier = 0.f;

    // Found clear of blocking geometry (or held in place at KnownStuckLocation, no push able to move
    // it) as of this encroachment stamp, ignoring these actors.
    bool bKnownClear = false;
    bool bKnownStuck = false;
    uint64 KnownClearStamp = 0;
    FVector KnownStuckLocation = FVector::ZeroVector;
    std::vector<const AActor*> KnownClearIgnores;
    // The last walking floor check, for FindWalkingFloor.
    bool bLastFloorValid = false;
    uint64 LastFloorStamp = 0;
    FVector LastFloorLocation = FVector::ZeroVector;
    FVector LastFloorSettings = FVector::ZeroVector;  // walkable Z, step height, perch radius
    FFindFloorResult LastFloorResult;
    std::vector<const AActor*> LastFloorIgnores;

    TWeakObjectPtr<UPrimitiveComponent> MovementBase;
    FTransform LastBaseTransform = FTransform::Identity;
    bool bMoveBlocked = false;   // the current step's move was shortened by a wall or ledge

private:
    float WalkableFloorAngle = 44.765f;  // degrees
    float WalkableFloorZ = 0.71f;        // cos of the angle
};
