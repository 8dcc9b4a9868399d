/*
 * Moves a character each tick: input becomes an acceleration, the velocity follows from it, and
 * the capsule is swept through the world, sliding, stepping or landing on what it hits.
 * TickComponent calls PerformMovement, which carries the character with its base, resolves
 * overlaps, applies pending launches and forces and then runs the routine of the current mode. A
 * routine that changes the mode passes the time left to StartNewPhysics. Velocity, CurrentFloor
 * and MovementBase are shared by these steps, and mode changes bring them in line. Floor and
 * overlap results are reused while the collision world reports no relevant change.
 */
#include "Framework/CharacterMovementComponent.h"

#include "Object/Reflect.h"
#include "Core/Log.h"
#include "Framework/CollisionWorld.h"
#include "Core/Math/MathUtility.h"
#include "Framework/CapsuleComponent.h"
#include "Framework/Character.h"
#include "Framework/Controller.h"
#include "Framework/PrimitiveComponent.h"
#include "Framework/ScopedMovementUpdate.h"
#include "Framework/World.h"

#include <cmath>

GF_IMPLEMENT_CLASS(UCharacterMovementComponent, "/Script/Engine")
GF_ENUM_NAMES(EMovementMode, "MOVE_None", "MOVE_Walking", "MOVE_NavWalking", "MOVE_Falling", "MOVE_Swimming", "MOVE_Flying", "MOVE_Custom")

DEFINE_LOG_CATEGORY_STATIC(LogCharacterMovement, Log, All);

namespace
{
constexpr float MinTickTime = 1e-6f;          // s: shorter steps are not simulated
// The range between the two distances is a dead band: AdjustFloorHeight acts only outside it and
// aims at the middle, 2.15 cm, so tiny changes of the floor cause no move.
constexpr float MinFloorDist = 1.9f;          // cm: the capsule hovers this far above its floor at least
constexpr float MaxFloorDist = 2.4f;          // cm: and at most this far
constexpr float BrakeToStopVelocity = 10.f;   // cm/s: braking below this speed stops outright
constexpr float SweepEdgeRejectDistance = 0.15f;  // cm: floor contacts this close to the capsule's rim are edges
// Limits the push-out rounds of one update; an overlap still left is taken up again by the next
// update.
constexpr int32 MaxPenetrationPasses = 4;

// Speed after braking for Dt: ds/dt = -(F s + D), clamped at zero (exact solution).
double BrakeSpeed(double Speed, double F, double D, double Dt)
{
    if (F > 0.0)
    {
        // Speed 600, F 8, D 2048, Dt 0.1: K = 256 and exp(-0.8) = 0.449, so 856 * 0.449 - 256
        // gives about 129. As the solution is exact, two half steps end at the same speed as one
        // whole step, apart from rounding.
        const double K = D / F;
        return FMath::Max(0.0, (Speed + K) * std::exp(-F * Dt) - K);
    }
    // Without friction the loss is linear, and K would divide by zero: 600 - 2048 * 0.1 = 395.2.
    return FMath::Max(0.0, Speed - D * Dt);
}

// True when Snapshot lists exactly the actors Ignores names now, in the same order.
bool SameIgnoredActors(const std::vector<TWeakObjectPtr<AActor>>& Ignores, const std::vector<const AActor*>& Snapshot)
{
    if (Ignores.size() != Snapshot.size())
        return false;
    // An actor destroyed since the snapshot now reads as null and no longer matches, so the
    // remembered result is dropped. The raw pointers in the snapshot are only compared, not
    // followed, and may outlive their actors.
    for (size_t I = 0; I < Ignores.size(); ++I)
        if (Ignores[I].Get() != Snapshot[I])
            return false;
    return true;
}

void SnapshotIgnoredActors(const std::vector<TWeakObjectPtr<AActor>>& Ignores, std::vector<const AActor*>& OutSnapshot)
{
    OutSnapshot.clear();
    for (const TWeakObjectPtr<AActor>& Ignored : Ignores)
        OutSnapshot.push_back(Ignored.Get());
}
}  // namespace

UCharacterMovementComponent::UCharacterMovementComponent() = default;

void UCharacterMovementComponent::StaticReflect(UClass& C)
{
    C.AddProperty("MaxWalkSpeed", &UCharacterMovementComponent::MaxWalkSpeed, CPF_Edit);
    C.AddProperty("JumpZVelocity", &UCharacterMovementComponent::JumpZVelocity, CPF_Edit);
    C.AddProperty("GravityScale", &UCharacterMovementComponent::GravityScale, CPF_Edit);
    C.AddProperty("AirControl", &UCharacterMovementComponent::AirControl, CPF_Edit);
    C.AddProperty("MaxAcceleration", &UCharacterMovementComponent::MaxAcceleration, CPF_Edit);
    C.AddProperty("MaxFlySpeed", &UCharacterMovementComponent::MaxFlySpeed, CPF_Edit);
    C.AddProperty("BrakingDecelerationWalking", &UCharacterMovementComponent::BrakingDecelerationWalking, CPF_Edit);
    C.AddProperty("BrakingDecelerationFalling", &UCharacterMovementComponent::BrakingDecelerationFalling, CPF_Edit);
    C.AddProperty("BrakingDecelerationFlying", &UCharacterMovementComponent::BrakingDecelerationFlying, CPF_Edit);
    C.AddProperty("GroundFriction", &UCharacterMovementComponent::GroundFriction, CPF_Edit);
    C.AddProperty("MaxStepHeight", &UCharacterMovementComponent::MaxStepHeight, CPF_Edit);
    C.AddProperty("bCanWalkOffLedges", &UCharacterMovementComponent::bCanWalkOffLedges, CPF_Edit);
    C.AddProperty("bOrientRotationToMovement", &UCharacterMovementComponent::bOrientRotationToMovement, CPF_Edit);
    C.AddProperty("bUseControllerDesiredRotation", &UCharacterMovementComponent::bUseControllerDesiredRotation, CPF_Edit);
}

// ----- settings -----

void UCharacterMovementComponent::SetWalkableFloorAngle(float InWalkableFloorAngle)
{
    WalkableFloorAngle = FMath::Clamp(InWalkableFloorAngle, 0.f, 90.f);
    // Angle and Z are two forms of one limit, so both setters write both; the floor tests read
    // only WalkableFloorZ. 60 degrees gives 0.5, and the clamp keeps the result between 0 and 1.
    WalkableFloorZ = float(FMath::Cos(FMath::DegreesToRadians(double(WalkableFloorAngle))));
}

void UCharacterMovementComponent::SetWalkableFloorZ(float InWalkableFloorZ)
{
    WalkableFloorZ = FMath::Clamp(InWalkableFloorZ, 0.f, 1.f);
    // The value clamped above is inside the domain of the arc cosine, so the angle stays between 0
    // and 90.
    WalkableFloorAngle = float(FMath::RadiansToDegrees(FMath::Acos(double(WalkableFloorZ))));
}

bool UCharacterMovementComponent::IsWalkable(const FHitResult& Hit) const
{
    // A tiny tolerance so a surface exactly at the walkable angle counts as walkable.
    return Hit.IsValidBlockingHit() && Hit.ImpactNormal.Z >= double(WalkableFloorZ) - 1e-4;
}

// ----- modes -----

void UCharacterMovementComponent::SetMovementMode(EMovementMode NewMovementMode, uint8 NewCustomMode)
{
    // The custom number counts only with MOVE_Custom. Zeroing it otherwise lets a repeated request
    // for the same mode compare equal and return without a second notification.
    if (NewMovementMode != MOVE_Custom)
        NewCustomMode = 0;
    if (NewMovementMode == MovementMode && NewCustomMode == CustomMovementMode)
        return;
    const EMovementMode Prev = MovementMode;
    const uint8 PrevCustom = CustomMovementMode;
    // Stored before the notification, because OnMovementModeChanged decides by the new mode; the
    // old pair survives only in the locals passed on.
    MovementMode = NewMovementMode;
    CustomMovementMode = NewCustomMode;
    OnMovementModeChanged(Prev, PrevCustom);
}

// Brings velocity, floor and base in line with the new mode and tells the character last, so its
// listeners find them already settled.
void UCharacterMovementComponent::OnMovementModeChanged(EMovementMode PreviousMovementMode, uint8 PreviousCustomMode)
{
    if (IsMovingOnGround())
    {
        // Ground movement keeps the velocity horizontal and needs a floor right away.
        Velocity.Z = 0.0;
        if (UpdatedComponent)
        {
            FindFloor(UpdatedComponent->GetComponentLocation(), CurrentFloor);
            SetBase(CurrentFloor.IsWalkableFloor() ? CurrentFloor.HitResult.GetComponent() : nullptr);
        }
    }
    else
    {
        // StepUp also runs while flying and measures from CurrentFloor when that is walkable; a
        // floor left over from walking would give it a wrong height.
        CurrentFloor.Clear();
        SetBase(nullptr);
        if (MovementMode == MOVE_None)
        {
            // PerformMovement does nothing in MOVE_None, so whatever is pending here would
            // otherwise wait and take effect when movement is switched on again.
            Velocity = FVector::ZeroVector;
            Acceleration = FVector::ZeroVector;
            PendingLaunchVelocity = FVector::ZeroVector;
            PendingImpulseToApply = FVector::ZeroVector;
            PendingForceToApply = FVector::ZeroVector;
        }
    }
    if (ACharacter* Character = GetCharacterOwner())
    {
        // Falling must not reset the count: DoJump enters Falling before CheckJumpInput counts the
        // jump, and air jumps are measured against the same count.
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
    // A custom mode gets no braking deceleration, so in PhysFlying it keeps its speed without
    // input unless a separate braking friction is in use.
    default: return 0.f;
    }
}

float UCharacterMovementComponent::GetMaxSpeed() const
{
    switch (MovementMode)
    {
    case MOVE_Walking:
    case MOVE_NavWalking:
    // Falling shares the walking limit, so leaving the ground does not change the horizontal speed
    // that input can reach.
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
    // Kept as a change of velocity and summed until PerformMovement applies it once: an impulse of
    // 5000 at Mass 100 adds 50 cm/s. The lower bound on Mass prevents a division by zero; with
    // bVelocityChange the mass plays no part.
    PendingImpulseToApply += bVelocityChange ? Impulse : Impulse / double(FMath::Max(Mass, 0.0001f));
}

// Kept as an acceleration, which PerformMovement multiplies by the update's time and then clears.
// A lasting force must therefore be added again for each update.
void UCharacterMovementComponent::AddForce(FVector Force) { PendingForceToApply += Force / double(FMath::Max(Mass, 0.0001f)); }

void UCharacterMovementComponent::Launch(const FVector& LaunchVel)
{
    // A later launch replaces one still waiting, whereas impulses add up. PerformMovement
    // recognises a waiting launch by its not being zero, so a launch of exactly zero has no
    // effect.
    if (MovementMode != MOVE_None && IsActive())
        PendingLaunchVelocity = LaunchVel;
}

bool UCharacterMovementComponent::DoJump(bool bReplayingMoves)
{
    if (!CanAttemptJump())
        return false;
    // The jump speed is a minimum, not an addition: with JumpZVelocity 420 a fall at -300 becomes
    // 420, while a rise at 600 stays 600.
    Velocity.Z = FMath::Max(Velocity.Z, double(JumpZVelocity));
    Velocity = ConstrainDirectionToPlane(Velocity);
    SetMovementMode(MOVE_Falling);
    return true;
}

// Falling is allowed because held jumps and air jumps start there; how many are left is decided by
// ACharacter::CanJumpInternal.
bool UCharacterMovementComponent::CanAttemptJump() const { return IsMovingOnGround() || IsFalling(); }

UPrimitiveComponent* UCharacterMovementComponent::GetMovementBase() const { return IsMovingOnGround() ? MovementBase.Get() : nullptr; }

void UCharacterMovementComponent::SetBase(UPrimitiveComponent* NewBase)
{
    // The transform is recorded together with the base, so UpdateBasedMovement carries the
    // character only by what the base does from now on. With no base the old transform stays but
    // is not used.
    MovementBase = NewBase;
    if (NewBase)
        LastBaseTransform = NewBase->GetComponentTransform();
}

void UCharacterMovementComponent::RequestDirectMove(const FVector& MoveVelocity, bool bForceMaxSpeed)
{
    // TickComponent uses the request only when there is no input, and PerformMovement clears the
    // flag at its end, so a path follower has to repeat it for each update.
    RequestedVelocity = MoveVelocity;
    bHasRequestedVelocity = true;
    bRequestedMoveWithMaxSpeed = bForceMaxSpeed;
}

void UCharacterMovementComponent::RequestPathMove(const FVector& MoveInput)
{
    if (APawn* Pawn = GetPawnOwner())
        Pawn->AddMovementInput(MoveInput);
}

void UCharacterMovementComponent::SetUpdatedComponent(USceneComponent* NewUpdatedComponent) { Super::SetUpdatedComponent(NewUpdatedComponent); }

void UCharacterMovementComponent::BeginPlay()
{
    Super::BeginPlay();
    // Snapping comes first, as the floor search below must start from the final position.
    if (UpdatedComponent && bConstrainToPlane && bSnapToPlaneAtStart)
        UpdatedComponent->SetWorldLocation(ConstrainLocationToPlane(UpdatedComponent->GetComponentLocation()));
    if (UpdatedComponent && IsMovingOnGround())
    {
        // A component already in a ground mode gets no mode change that would look for its floor,
        // since SetMovementMode returns early for the same mode. Floor and base are set up here
        // instead.
        FindFloor(UpdatedComponent->GetComponentLocation(), CurrentFloor);
        SetBase(CurrentFloor.IsWalkableFloor() ? CurrentFloor.HitResult.GetComponent() : nullptr);
    }
}

// ----- capsule and queries -----

float UCharacterMovementComponent::GetCapsuleRadius() const
{
    // A component that is not a capsule gives 0 here and for the half height, which reduces the
    // queries to a point.
    if (const auto* Capsule = Cast<UCapsuleComponent>(UpdatedComponent))
        return Capsule->GetScaledCapsuleRadius();
    return 0.f;
}

float UCharacterMovementComponent::GetCapsuleHalfHeight() const
{
    if (const auto* Capsule = Cast<UCapsuleComponent>(UpdatedComponent))
        return Capsule->GetScaledCapsuleHalfHeight();
    return 0.f;
}

FCollisionShape UCharacterMovementComponent::GetPawnCapsuleShape(float Shrink) const
{
    const float Radius = FMath::Max(0.f, GetCapsuleRadius() - Shrink);
    // The half height never drops below the radius, which keeps the capsule valid. Sizes 34 and 88
    // with Shrink 0.1 give 33.9 and 87.9.
    const float HalfHeight = FMath::Max(Radius, GetCapsuleHalfHeight() - Shrink);
    return FCollisionShape::MakeCapsule(Radius, HalfHeight);
}

ECollisionChannel UCharacterMovementComponent::GetCollisionChannel() const
{
    return UpdatedPrimitive ? UpdatedPrimitive->GetCollisionObjectType() : ECC_Pawn;
}

FCollisionQueryParams UCharacterMovementComponent::MakeQueryParams() const
{
    static const FName Tag("CharacterMovement");
    FCollisionQueryParams Params(Tag, false, GetOwner());
    // The queries must ignore what the primitive ignores when it moves; otherwise the character
    // could stand on, or be pushed out of, something it passes through.
    if (UpdatedPrimitive)
        for (const TWeakObjectPtr<AActor>& Ignored : UpdatedPrimitive->GetMoveIgnoreActors())
            Params.AddIgnoredActor(Ignored.Get());
    return Params;
}

FCollisionResponseParams UCharacterMovementComponent::MakeResponseParams() const
{
    FCollisionResponseParams Response;
    if (UpdatedPrimitive)
        Response.CollisionResponse = UpdatedPrimitive->GetCollisionResponseToChannels();
    return Response;
}

// Classifies what lies under the capsule in up to three tries: the swept contact itself, the
// surface just beneath an edge contact, and a line straight down the axis. bBlockingHit may be set
// while bWalkableFloor is not: something is there, but it cannot be stood on. Nothing is moved, so
// it can be asked about places the character has not reached.
void UCharacterMovementComponent::FindFloor(const FVector& CapsuleLocation, FFindFloorResult& OutFloorResult) const
{
    OutFloorResult.Clear();
    const UWorld* World = GetWorld();
    if (!World || !UpdatedComponent)
        return;
    const float Radius = GetCapsuleRadius();
    const float HalfHeight = GetCapsuleHalfHeight();
    // Reaches a step's height below the capsule, so walking down stairs finds the next tread
    // instead of starting a fall. A MaxStepHeight of 45 gives 47.4 cm; a negative one still leaves
    // 2.4.
    const float SweepDistance = FMath::Max(MaxFloorDist, MaxStepHeight + MaxFloorDist);
    const FCollisionQueryParams Params = MakeQueryParams();
    const FCollisionResponseParams Response = MakeResponseParams();
    const ECollisionChannel Channel = GetCollisionChannel();

    FHitResult Hit;
    const FVector End = CapsuleLocation - FVector(0, 0, SweepDistance);
    if (!World->SweepSingleByChannel(Hit, CapsuleLocation, End, FQuat(), Channel, GetPawnCapsuleShape(), Params, Response))
        return;
    if (Hit.bStartPenetrating)
    {
        // Inside something: report it as a floor at zero distance when it is under us, so walking
        // does not start falling while the penetration is resolved.
        OutFloorResult.bBlockingHit = true;
        OutFloorResult.HitResult = Hit;
        // Zero is below MinFloorDist, so AdjustFloorHeight lifts the capsule if this floor counts
        // as walkable.
        OutFloorResult.FloorDist = 0.f;
        OutFloorResult.bWalkableFloor = Hit.Normal.Z >= double(WalkableFloorZ);
        return;
    }
    OutFloorResult.bBlockingHit = true;
    OutFloorResult.HitResult = Hit;
    // Hit.Time is the share of the sweep covered: 0.05 of 47.4 cm is 2.37 cm.
    OutFloorResult.FloorDist = float(Hit.Time) * SweepDistance;
    // Contacts at the very rim of the capsule are edges, not floors; PerchRadiusThreshold widens the
    // rim, so the character must stand that far inside its edge.
    const double EdgeDist = (Hit.ImpactPoint - CapsuleLocation).Size2D();
    // With radius 34 and no perch threshold, contacts up to 33.85 cm from the axis pass; a
    // threshold of 10 narrows that to 24 cm.
    const bool bWithinEdge = EdgeDist <= double(Radius - FMath::Max(SweepEdgeRejectDistance, PerchRadiusThreshold));
    if (bWithinEdge && IsWalkable(Hit))
    {
        OutFloorResult.bWalkableFloor = true;
        return;
    }
    // The swept contact normal of an edge is tilted; the surface under the contact decides. Probe it
    // from just above, a little past the contact away from the capsule's axis (into the edge's top).
    FVector Out = (Hit.ImpactPoint - CapsuleLocation);
    Out.Z = 0.0;
    Out = Out.GetSafeNormal();
    // Half a centimetre outward puts the probe past the lip and onto the top. A contact exactly
    // under the axis has no outward direction, so the probe then goes through the contact itself.
    // The hit must be on the same component, or a neighbouring surface would lend its normal to
    // this one.
    const FVector ProbePoint = Hit.ImpactPoint + Out * 0.5;
    FHitResult SurfaceHit;
    if (bWithinEdge && World->LineTraceSingleByChannel(SurfaceHit, ProbePoint + FVector(0, 0, 2.0), ProbePoint - FVector(0, 0, 2.0), Channel, Params, Response) &&
        IsWalkable(SurfaceHit) && SurfaceHit.GetComponent() == Hit.GetComponent())
    {
        OutFloorResult.bWalkableFloor = true;
        // Only the impact normal is replaced, because IsWalkable and ComputeGroundMovementDelta
        // read the slope from it; contact point and distance stay those of the sweep.
        OutFloorResult.HitResult.ImpactNormal = SurfaceHit.ImpactNormal;
        return;
    }
    // Last chance: straight under the capsule's axis.
    FHitResult LineHit;
    const double LineLength = double(HalfHeight + SweepDistance);
    if (World->LineTraceSingleByChannel(LineHit, CapsuleLocation, CapsuleLocation - FVector(0, 0, LineLength), Channel, Params, Response) && IsWalkable(LineHit))
    {
        // The trace starts at the capsule's centre, so the half height is taken off: a Distance of
        // 100 with HalfHeight 88 leaves 12 cm. Ground reaching up beside the lower cap gives a
        // negative value, which is stored as 0.
        const float LineFloorDist = float(LineHit.Distance) - HalfHeight;
        if (LineFloorDist <= SweepDistance)
        {
            OutFloorResult.bWalkableFloor = true;
            OutFloorResult.bLineTrace = true;
            OutFloorResult.FloorDist = FMath::Max(0.f, LineFloorDist);
            OutFloorResult.HitResult = LineHit;
        }
    }
}

// Gives FindFloor's answer but repeats the last one when location, ignored actors and floor
// settings are the same and nothing changed in the space around the capsule. A character that
// stands still then needs no new sweep.
void UCharacterMovementComponent::FindWalkingFloor(const FVector& CapsuleLocation, FFindFloorResult& OutFloorResult)
{
    const FCollisionWorld* Collision = UpdatedPrimitive ? FCollisionWorld::Get(GetWorld()) : nullptr;
    if (!Collision)
    {
        // Without a collision world later changes cannot be noticed, so nothing is remembered.
        bLastFloorValid = false;
        FindFloor(CapsuleLocation, OutFloorResult);
        return;
    }
    // Read before the search, so a change that comes after this point counts as newer than the
    // stored result.
    const uint64 Stamp = Collision->GetEncroachStamp();
    // The space the floor check probes: the capsule and the sweep below it, with a margin.
    constexpr double Pad = 1.0;  // cm
    const double Radius = double(GetCapsuleRadius()) + Pad;
    // With radius 34, half height 88 and MaxStepHeight 45 the box reaches 35 cm sideways, 136.4 cm
    // below the centre and 89 cm above it. If FindFloor is made to look further, this box has to
    // grow with it.
    const double Below = double(GetCapsuleHalfHeight()) + double(FMath::Max(MaxFloorDist, MaxStepHeight + MaxFloorDist)) + Pad;
    const FVector Min = CapsuleLocation - FVector(Radius, Radius, Below);
    const FVector Max = CapsuleLocation + FVector(Radius, Radius, double(GetCapsuleHalfHeight()) + Pad);
    const std::vector<TWeakObjectPtr<AActor>>& Ignores = UpdatedPrimitive->GetMoveIgnoreActors();
    // The location is compared exactly, so the slightest movement leads to a new search. The three
    // settings packed into a vector influence FindFloor; another one used there must be added here
    // and where the result is stored.
    if (bLastFloorValid && SameIgnoredActors(Ignores, LastFloorIgnores) && CapsuleLocation == LastFloorLocation && LastFloorSettings == FVector(WalkableFloorZ, MaxStepHeight, PerchRadiusThreshold) &&
        !Collision->HasAnyChangeInBoxSince(*UpdatedPrimitive, Min, Max, LastFloorStamp))
    {
        OutFloorResult = LastFloorResult;
        // The stamp also advances on reuse: everything up to now has been checked, and the next
        // call need only look at later changes.
        LastFloorStamp = Stamp;
        return;
    }
    FindFloor(CapsuleLocation, OutFloorResult);
    bLastFloorValid = true;
    LastFloorStamp = Stamp;
    LastFloorLocation = CapsuleLocation;
    LastFloorResult = OutFloorResult;
    LastFloorSettings = FVector(WalkableFloorZ, MaxStepHeight, PerchRadiusThreshold);
    SnapshotIgnoredActors(Ignores, LastFloorIgnores);
}

bool UCharacterMovementComponent::IsValidLandingSpot(const FVector& CapsuleLocation, const FHitResult& Hit) const
{
    if (!Hit.IsValidBlockingHit())
        return false;
    // Only the lower hemisphere stands on things.
    const double LowerHemisphereZ = CapsuleLocation.Z - double(GetCapsuleHalfHeight() - GetCapsuleRadius());
    // Centre at Z 100, half height 88 and radius 34 put the top of the lower hemisphere at 46. A
    // contact at 50 is on the capsule's side and is treated as a wall, not a landing.
    if (Hit.ImpactPoint.Z >= LowerHemisphereZ + 0.01)
        return false;
    FFindFloorResult Floor;
    FindFloor(CapsuleLocation, Floor);
    // FindFloor looks a whole step down, so the distance is limited here to 2.5 cm. Otherwise
    // brushing against something just above the ground would end the fall too early.
    return Floor.IsWalkableFloor() && Floor.FloorDist <= MaxFloorDist + 0.1f;
}

float UCharacterMovementComponent::GetSimulationTimeStep(float RemainingTime, int32 Iterations) const
{
    // With a MaxSimulationTimeStep of 0.05 and 0.06 s left, the steps are 0.03 and 0.03 instead of
    // 0.05 and 0.01.
    if (RemainingTime > MaxSimulationTimeStep && Iterations < MaxSimulationIterations)
        // Split evenly so the last step is not a sliver.
        return FMath::Min(MaxSimulationTimeStep, RemainingTime * 0.5f);
    // Once the iteration limit is reached the step takes all the time that is left, however long,
    // so the update still covers its full duration.
    return FMath::Max(MinTickTime, RemainingTime);
}

// ----- the update -----

void UCharacterMovementComponent::TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction)
{
    ACharacter* Character = GetCharacterOwner();
    // Consumed before the early returns, so input gathered while the character cannot move is
    // dropped instead of being released later.
    const FVector Input = ConsumeInputVector();
    if (!Character || !UpdatedComponent || !IsActive() || DeltaTime < MinTickTime)
        return;
    if (MovementMode == MOVE_None)
    {
        Acceleration = FVector::ZeroVector;
        return;
    }
    // Acceleration from input: clamped to length 1, so the analog amount scales the top speed.
    FVector InputDir = ConstrainDirectionToPlane(Input);
    if (InputDir.ContainsNaN())
    {
        GF_LOG(LogCharacterMovement, Warning, "%s: movement input is not a number; ignored this frame.", *GetOwner()->GetName());
        InputDir = FVector::ZeroVector;
    }
    // Only flying uses vertical input. The length is not restored afterwards: (0.6, 0, 0.8) walks
    // with an input of 0.6.
    if (!IsFlying())
        InputDir.Z = 0.0;
    if (InputDir.IsNearlyZero() && bHasRequestedVelocity)
    {
        // A path-following request moves like input toward that velocity (its size relative to the
        // top speed, or full input when it asks for the top speed).
        FVector Requested = ConstrainDirectionToPlane(RequestedVelocity);
        if (!IsFlying())
            Requested.Z = 0.0;
        const double Max = double(FMath::Max(GetMaxSpeed(), 1.f));
        // At a top speed of 600 a request of 300 becomes an input of 0.5; a larger request is cut
        // to 1 below. The lower bound of 1 on the speed prevents a division by zero.
        InputDir = bRequestedMoveWithMaxSpeed ? Requested.GetSafeNormal() : Requested / Max;
    }
    InputDir = InputDir.GetClampedToMaxSize(1.0);
    // CalcVelocity multiplies the top speed by this, so half input aims for half the speed and
    // does not merely accelerate more slowly.
    AnalogInputModifier = float(InputDir.Size());
    Acceleration = InputDir * double(MaxAcceleration);

    // The jump is started before the move so that it takes effect in this update, and cleared
    // after it so that the hold time includes the time just simulated.
    Character->CheckJumpInput(DeltaTime);
    PerformMovement(DeltaTime);
    Character->ClearJumpInput(DeltaTime);
}

void UCharacterMovementComponent::PerformMovement(float DeltaTime)
{
    ACharacter* Character = GetCharacterOwner();
    if (!Character || !UpdatedComponent || MovementMode == MOVE_None)
        return;
    // The capsule moves several times per update (base, push-out, floor, steps, slides): what is
    // attached to it follows once, at the end.
    const FScopedMovementUpdate ScopedMovement(UpdatedComponent);

    // The carry comes first, because the overlap test should look at the place the base has
    // brought the character to.
    UpdateBasedMovement();
    ResolveStartPenetration();

    // Launch, then impulses and forces.
    if (!PendingLaunchVelocity.IsZero())
    {
        // A launch replaces the velocity while impulses and forces add to it, so applying it after
        // them would wipe them out.
        Velocity = ConstrainDirectionToPlane(PendingLaunchVelocity);
        PendingLaunchVelocity = FVector::ZeroVector;
        SetMovementMode(MOVE_Falling);
    }
    if (!PendingImpulseToApply.IsZero() || !PendingForceToApply.IsZero())
    {
        Velocity += PendingImpulseToApply + PendingForceToApply * double(DeltaTime);
        PendingImpulseToApply = FVector::ZeroVector;
        PendingForceToApply = FVector::ZeroVector;
        Velocity = ConstrainDirectionToPlane(Velocity);
        // Walking sets Velocity.Z to 0 on each step, so an upward push would be lost unless the
        // character leaves the ground first.
        if (IsMovingOnGround() && Velocity.Z > 0.01)
            SetMovementMode(MOVE_Falling);
    }

    if (Velocity.ContainsNaN())
    {
        // A velocity set from bad data must never reach the collision scene.
        GF_LOG(LogCharacterMovement, Warning, "%s: velocity is not a number; stopped.", *Character->GetName());
        Velocity = FVector::ZeroVector;
    }
    StartNewPhysics(DeltaTime, 0);
    PhysicsRotation(DeltaTime);
    bHasRequestedVelocity = false;
}

// Entered by PerformMovement and again by a routine that has changed the mode. Iterations is
// carried along and not reset, so a character that keeps switching between walking and falling
// ends after MaxSimulationIterations steps instead of recursing without limit.
void UCharacterMovementComponent::StartNewPhysics(float DeltaTime, int32 Iterations)
{
    if (DeltaTime < MinTickTime || Iterations >= MaxSimulationIterations || !UpdatedComponent)
        return;
    switch (MovementMode)
    {
    case MOVE_Walking:
    case MOVE_NavWalking: PhysWalking(DeltaTime, Iterations); break;
    case MOVE_Falling: PhysFalling(DeltaTime, Iterations); break;
    case MOVE_Flying:
    case MOVE_Swimming:
    // Swimming and custom movement share the flying routine; they differ through the speed and
    // braking that the getters return for their mode.
    case MOVE_Custom: PhysFlying(DeltaTime, Iterations); break;
    default: break;
    }
}

void UCharacterMovementComponent::UpdateBasedMovement()
{
    UPrimitiveComponent* Base = MovementBase.Get();
    if (!IsMovingOnGround() || !Base)
        return;
    const FTransform Now = Base->GetComponentTransform();
    const FVector OldBaseLocation = LastBaseTransform.GetLocation();
    const FQuat OldBaseRotation = LastBaseTransform.GetRotation();
    if (Now.GetLocation() == OldBaseLocation && Now.GetRotation() == OldBaseRotation)
        return;
    const FVector Location = UpdatedComponent->GetComponentLocation();
    // The character's point, unrotated and untranslated in the base's old frame, placed again in
    // its new frame (scale plays no part in carrying).
    const FVector Local = OldBaseRotation.UnrotateVector(Location - OldBaseLocation);
    // Base at (100, 0, 0), character at (150, 0, 0): Local is (50, 0, 0). If the base rises by 50
    // and turns by 90 degrees of yaw, the character's new place is (100, 50, 50).
    const FVector NewLocation = Now.GetRotation().RotateVector(Local) + Now.GetLocation();
    // Normalising takes the short way round: from 179 to -179 is a turn of 2 degrees, not -358.
    // Only yaw is passed on, so a tilting base does not tilt the character.
    const double DeltaYaw = FRotator::NormalizeAxis(Now.Rotator().Yaw - LastBaseTransform.Rotator().Yaw);
    // Stored before the move, so the base's motion is used up even when the sweep is blocked. The
    // character is then left behind instead of being pushed by the same amount again.
    LastBaseTransform = Now;

    FRotator Rotation = UpdatedComponent->GetComponentRotation();
    Rotation.Yaw = FRotator::NormalizeAxis(Rotation.Yaw + DeltaYaw);
    FHitResult Hit;
    SafeMoveUpdatedComponent(NewLocation - Location, FQuat(Rotation), true, Hit);
}

void UCharacterMovementComponent::ResolveStartPenetration()
{
    const UWorld* World = GetWorld();
    if (!World || !UpdatedPrimitive || !UpdatedPrimitive->IsQueryCollisionEnabled())
    {
        // With queries off nothing watches the position, so an earlier clear result no longer
        // holds.
        bKnownClear = false;
        return;
    }
    // Found clear before and nothing can have moved into it since (it moved only by clear sweeps,
    // nothing near it appeared, moved or changed, and it ignores the same actors): still clear.
    const FCollisionWorld* Collision = FCollisionWorld::Get(World);
    // Taken before the tests, so later changes count as newer than their result. KnownClearStamp
    // and KnownClearIgnores serve both remembered outcomes, clear and stuck; both flags are
    // dropped before a new test, so a test leaves at most one of them set.
    const uint64 Stamp = Collision ? Collision->GetEncroachStamp() : 0;
    const std::vector<TWeakObjectPtr<AActor>>& Ignores = UpdatedPrimitive->GetMoveIgnoreActors();
    if (bKnownClear && Collision && SameIgnoredActors(Ignores, KnownClearIgnores) && !Collision->HasEncroachmentSince(*UpdatedPrimitive, KnownClearStamp))
    {
        KnownClearStamp = Stamp;
        return;
    }
    // Held in place last time, still at that very spot, and nothing around it changed at all: the
    // same tests would find the same way out blocked again.
    if (bKnownStuck && Collision && SameIgnoredActors(Ignores, KnownClearIgnores) && UpdatedComponent->GetComponentLocation() == KnownStuckLocation &&
        !Collision->HasAnyChangeNearSince(*UpdatedPrimitive, KnownClearStamp))
    {
        KnownClearStamp = Stamp;
        return;
    }
    bKnownClear = false;
    bKnownStuck = false;
    const FCollisionQueryParams Params = MakeQueryParams();
    const FCollisionResponseParams Response = MakeResponseParams();
    const ECollisionChannel Channel = GetCollisionChannel();
    for (int32 Pass = 0; Pass < MaxPenetrationPasses; ++Pass)
    {
        const FVector Location = UpdatedComponent->GetComponentLocation();
        // The test capsule is 0.1 cm smaller, so merely touching a wall or floor is not taken for
        // an overlap.
        if (!World->OverlapBlockingTestByChannel(Location, FQuat(), Channel, GetPawnCapsuleShape(0.1f), Params, Response))
        {
            bKnownClear = Collision != nullptr;
            KnownClearStamp = Stamp;
            SnapshotIgnoredActors(Ignores, KnownClearIgnores);
            return;
        }
        // A short sweep reports what we start inside, with the way out.
        FHitResult Hit;
        // The tiny distance only gives the sweep a direction; what counts is its start. It uses
        // the full-size capsule, so the way out is worked out for the real shape and not for the
        // smaller one tested above.
        World->SweepSingleByChannel(Hit, Location, Location + FVector(0, 0, 0.01), FQuat(), Channel, GetPawnCapsuleShape(), Params, Response);
        if (!Hit.bStartPenetrating)
            return;
        // Deep penetrations are only partly fixed per pass (a pawn pushes less far than geometry).
        const UPrimitiveComponent* Other = Hit.GetComponent();
        // The limit holds for one pass: with a limit of 10 cm, four passes ask for 40 cm at most.
        // A deep overlap therefore dissolves over several updates instead of in one jump.
        const float MaxDistance = Other && Other->GetCollisionObjectType() == ECC_Pawn ? MaxDepenetrationWithPawn : MaxDepenetrationWithGeometry;
        const FVector Adjustment = ConstrainDirectionToPlane(GetPenetrationAdjustment(Hit)).GetClampedToMaxSize(double(MaxDistance));
        if (Adjustment.IsNearlyZero())
            return;
        ResolvePenetration(Adjustment, Hit, UpdatedComponent->GetComponentQuat());
        // A push that could not move the capsule at all (held between two bodies) would be tried
        // again, the same way, by every further pass: stop here and try again next update.
        if (UpdatedComponent->GetComponentLocation() == Location)
        {
            bKnownStuck = Collision != nullptr;
            KnownStuckLocation = Location;
            KnownClearStamp = Stamp;
            SnapshotIgnoredActors(Ignores, KnownClearIgnores);
            return;
        }
    }
}

// ----- velocity -----

void UCharacterMovementComponent::CalcVelocity(float DeltaTime, float Friction, bool bFluid, float BrakingDeceleration)
{
    if (DeltaTime < MinTickTime)
        return;
    Friction = FMath::Max(0.f, Friction);
    const float MaxSpeed = FMath::Max(0.f, GetMaxSpeed());
    // Slight input still aims for this minimum on the ground and in the air: top speed 600, input
    // 0.1 and MinAnalogWalkSpeed 150 give 150, not 60.
    const float MinAnalogSpeed = (IsMovingOnGround() || IsFalling()) ? MinAnalogWalkSpeed : 0.f;
    const double MaxInputSpeed = FMath::Max(double(MaxSpeed) * double(AnalogInputModifier), double(MinAnalogSpeed));
    const bool bZeroAcceleration = Acceleration.IsNearlyZero();
    // The small margin keeps rounding errors at exactly the top speed from counting as too fast,
    // which would start the brakes.
    const bool bOverMax = Velocity.SizeSquared() > MaxInputSpeed * MaxInputSpeed * (1.0 + 1e-6);

    if (bZeroAcceleration || bOverMax)
    {
        // Brake: without input to a stop, or above the top speed down to it (never snapping).
        const FVector OldVelocity = Velocity;
        const float ActualBrakingFriction = bUseSeparateBrakingFriction ? BrakingFriction : Friction;
        ApplyVelocityBraking(DeltaTime, ActualBrakingFriction, BrakingDeceleration);
        // Braking may overshoot. With a limit of 600, going from 610 to 580 in one step while the
        // input still points forward is corrected to 600, so slowing down from excess speed ends
        // at the limit and not below it.
        if (bOverMax && !bZeroAcceleration && Velocity.SizeSquared() < MaxInputSpeed * MaxInputSpeed && (Acceleration | OldVelocity) > 0.0)
            Velocity = OldVelocity.GetSafeNormal() * MaxInputSpeed;
    }
    else
    {
        // Friction turns the velocity toward the input direction, keeping its size.
        const FVector AccelDir = Acceleration.GetSafeNormal();
        const double Speed = Velocity.Size();
        // The share lies between 0 and 1 for any step length, so a long step cannot turn past the
        // input direction. Friction 8 over 0.1 s gives 1 - 0.449, about 0.55 of the way.
        const double Turn = 1.0 - std::exp(-double(Friction) * double(DeltaTime));
        Velocity = Velocity - (Velocity - AccelDir * Speed) * Turn;
    }

    if (bFluid)
        Velocity = Velocity * std::exp(-double(Friction) * double(DeltaTime));

    if (!bZeroAcceleration)
    {
        // A velocity above the limit may be redirected by input but not increased. At 800 with a
        // limit of 600 the cap here is 800: bringing it down is left to the braking above, which
        // does it gradually.
        const double Limit = Velocity.SizeSquared() > MaxInputSpeed * MaxInputSpeed ? Velocity.Size() : MaxInputSpeed;
        Velocity += Acceleration * double(DeltaTime);
        Velocity = Velocity.GetClampedToMaxSize(Limit);
    }
}

void UCharacterMovementComponent::ApplyVelocityBraking(float DeltaTime, float Friction, float BrakingDeceleration)
{
    // Returning on a zero velocity also keeps the division by Speed at the end valid.
    if (Velocity.IsZero() || DeltaTime < MinTickTime)
        return;
    const double F = double(FMath::Max(0.f, Friction * FMath::Max(0.f, BrakingFrictionFactor)));
    const double D = double(FMath::Max(0.f, BrakingDeceleration));
    if (F == 0.0 && D == 0.0)
        return;
    const double Speed = Velocity.Size();
    const double NewSpeed = BrakeSpeed(Speed, F, D, double(DeltaTime));
    // Friction alone only approaches zero and would leave an endless creep, so a tiny remainder is
    // cut off. With a braking deceleration the cut comes earlier, at 10 cm/s.
    if (NewSpeed <= 0.0 || (D > 0.0 && NewSpeed <= double(BrakeToStopVelocity)) || NewSpeed * NewSpeed <= KINDA_SMALL_NUMBER)
        Velocity = FVector::ZeroVector;
    else
        Velocity = Velocity * (NewSpeed / Speed);
}

FVector UCharacterMovementComponent::GetFallingLateralAcceleration() const
{
    FVector Lateral(Acceleration.X, Acceleration.Y, 0.0);
    if (Lateral.IsNearlyZero())
        return FVector::ZeroVector;
    // AirControl 0.05 with a multiplier of 2 gives 0.1 below the threshold speed. The boosted
    // value is capped at 1, and an AirControl of 0 gets no boost.
    float Control = AirControl;
    // Small lateral speeds get a boost so the character can still steer out of a vertical fall.
    if (Control != 0.f && Velocity.SizeSquared2D() < double(AirControlBoostVelocityThreshold) * double(AirControlBoostVelocityThreshold))
        Control = FMath::Min(1.f, AirControlBoostMultiplier * Control);
    return Lateral * double(Control);
}

// ----- walking -----

FVector UCharacterMovementComponent::ComputeGroundMovementDelta(const FVector& Delta, const FHitResult& RampHit) const
{
    const FVector Normal = RampHit.ImpactNormal;
    // Level floors need no correction, and near-vertical surfaces are excluded because the
    // division by Normal.Z would blow up.
    if (Normal.Z > KINDA_SMALL_NUMBER && Normal.Z < 1.0 - KINDA_SMALL_NUMBER && IsWalkable(RampHit))
    {
        // Keep the horizontal travel, follow the ramp's plane vertically.
        const double FloorDotDelta = Normal | Delta;
        // A 30 degree ramp rising along X has the normal (-0.5, 0, 0.866). A Delta of (10, 0, 0)
        // gives a dot product of -5 and so a rise of 5.77 over the same 10 cm. The result lies in
        // the ramp's plane.
        return FVector(Delta.X, Delta.Y, -FloorDotDelta / Normal.Z);
    }
    return FVector(Delta.X, Delta.Y, 0.0);
}

bool UCharacterMovementComponent::CanStepUp(const FHitResult& Hit) const
{
    if (!Hit.IsValidBlockingHit() || MovementMode == MOVE_Falling || MaxStepHeight <= 0.f)
        return false;
    return Hit.GetComponent() != nullptr;
}

// Tries the step with real sweeps: up, forward, down. When it fails, the capsule is back at its
// old location, so the caller can slide from there as if nothing had been tried.
bool UCharacterMovementComponent::StepUp(const FVector& Delta, const FHitResult& Hit)
{
    if (!CanStepUp(Hit))
        return false;
    const FVector OldLocation = UpdatedComponent->GetComponentLocation();
    const FQuat Rotation = UpdatedComponent->GetComponentQuat();
    const double HalfHeight = GetCapsuleHalfHeight();
    // The floor's height under us; a step is measured from it.
    double FloorZ = OldLocation.Z - HalfHeight;
    if (CurrentFloor.IsWalkableFloor())
        FloorZ -= double(CurrentFloor.FloorDist);
    // An obstacle touching us above the lower hemisphere is a wall, not a step.
    if (Hit.ImpactPoint.Z > OldLocation.Z - HalfHeight + double(GetCapsuleRadius()) + double(MaxStepHeight))
        return false;

    const double UpHeight = double(MaxStepHeight) + double(MaxFloorDist);
    FHitResult UpHit;
    MoveUpdatedComponent(FVector(0, 0, UpHeight), Rotation, true, &UpHit);
    if (UpHit.bStartPenetrating)
    {
        UpdatedComponent->SetWorldLocation(OldLocation);
        return false;
    }
    FHitResult ForwardHit;
    MoveUpdatedComponent(Delta, Rotation, true, &ForwardHit);
    // Still blocked at once at the raised height: the obstacle is taller than a step, or something
    // else is in the way up there.
    if (ForwardHit.bBlockingHit && ForwardHit.Time <= 0.f)
    {
        UpdatedComponent->SetWorldLocation(OldLocation);
        return false;
    }
    // A ceiling may have cut the rise short, so the way down starts from the height really
    // reached.
    const double Raised = UpdatedComponent->GetComponentLocation().Z - OldLocation.Z;
    FHitResult DownHit;
    // MaxStepHeight 45 with a full rise of 47.4 sweeps 97.2 cm down, ending 49.8 cm below the
    // starting height. Ground on the far side that lies up to a step lower is found as well.
    MoveUpdatedComponent(FVector(0, 0, -(Raised + double(MaxStepHeight) + 2.0 * double(MaxFloorDist))), Rotation, true, &DownHit);
    // The landing point is measured from the old floor, not from the hovering capsule: with the
    // floor at 0 and MaxStepHeight 45, a contact at 45 is accepted and one at 46 is undone.
    if (!DownHit.bBlockingHit || DownHit.bStartPenetrating || DownHit.ImpactPoint.Z - FloorZ > double(MaxStepHeight) + 0.01)
    {
        // Nothing walkable within a step's height: undo.
        UpdatedComponent->SetWorldLocation(OldLocation);
        return false;
    }
    // The contact is often the step's edge (a tilted contact normal): the floor check there decides
    // whether we can stand on it, as it does everywhere else.
    FFindFloorResult StepFloor;
    FindFloor(UpdatedComponent->GetComponentLocation(), StepFloor);
    if (!StepFloor.IsWalkableFloor())
    {
        UpdatedComponent->SetWorldLocation(OldLocation);
        return false;
    }
    return true;
}

// One horizontal walking move in up to three stages: along the current floor, along a ramp it runs
// onto, then a step up or a slide with what is left. bMoveBlocked is set only for the slide and
// tells PhysWalking to take the velocity from the distance covered.
void UCharacterMovementComponent::MoveAlongFloor(const FVector& InDelta, float DeltaTime)
{
    const FVector Delta(InDelta.X, InDelta.Y, 0.0);
    if (Delta.IsNearlyZero())
        return;
    const FQuat Rotation = UpdatedComponent->GetComponentQuat();
    FHitResult Hit;
    FVector RampDelta = CurrentFloor.IsWalkableFloor() ? ComputeGroundMovementDelta(Delta, CurrentFloor.HitResult) : Delta;
    SafeMoveUpdatedComponent(RampDelta, Rotation, true, Hit);
    float TimeApplied = Hit.bBlockingHit ? Hit.Time : 1.f;
    if (Hit.bStartPenetrating)
    {
        ResolvePenetration(GetPenetrationAdjustment(Hit), Hit, Rotation);
        SafeMoveUpdatedComponent(RampDelta, Rotation, true, Hit);
        TimeApplied = Hit.bBlockingHit ? Hit.Time : 1.f;
    }
    if (Hit.IsValidBlockingHit() && Hit.Time > 0.f && Hit.Normal.Z > KINDA_SMALL_NUMBER && IsWalkable(Hit))
    {
        // Ran onto a walkable ramp: the rest of the move follows it.
        const FVector Rest = Delta * double(1.f - TimeApplied);
        RampDelta = ComputeGroundMovementDelta(Rest, Hit);
        SafeMoveUpdatedComponent(RampDelta, Rotation, true, Hit);
        // Counts as a share of the whole move: 0.4 done, then half of the rest, gives 0.4 + 0.6 *
        // 0.5 = 0.7 and leaves 0.3 for the step or slide below.
        TimeApplied = TimeApplied + (1.f - TimeApplied) * (Hit.bBlockingHit ? Hit.Time : 1.f);
    }
    if (Hit.IsValidBlockingHit())
    {
        const FVector Rest = Delta * double(1.f - TimeApplied);
        if (!StepUp(Rest, Hit))
        {
            bMoveBlocked = true;
            // The slide takes the whole Delta and the share still open, whereas StepUp takes a
            // distance already scaled. Passing Rest here would scale the slide twice.
            SlideAlongSurface(Delta, 1.f - TimeApplied, Hit.Normal, Hit, true);
        }
    }
    (void)DeltaTime;
}

void UCharacterMovementComponent::AdjustFloorHeight()
{
    if (!CurrentFloor.IsWalkableFloor())
        return;
    const float Dist = CurrentFloor.FloorDist;
    if (Dist >= MinFloorDist && Dist <= MaxFloorDist)
        return;
    const float Target = 0.5f * (MinFloorDist + MaxFloorDist);
    FHitResult Hit;
    // The move goes to 2.15 cm above the floor: a distance of 0.5 lifts the capsule by 1.65, a
    // distance of 10 lowers it by 7.85.
    MoveUpdatedComponent(FVector(0, 0, double(Target - Dist)), UpdatedComponent->GetComponentQuat(), true, &Hit);
    // Stopped early on the way down, the distance shrinks only by what was covered: from 10, a hit
    // at Time 0.5 leaves 6.075.
    if (Hit.IsValidBlockingHit() && Target < Dist)
        CurrentFloor.FloorDist = Dist - float(Hit.Time) * (Dist - Target);
    else
        CurrentFloor.FloorDist = Target;
}

// Each step updates the velocity, moves, then looks for the floor again. The result decides
// between staying on the ground, holding back at a ledge, and falling for the rest of the update.
void UCharacterMovementComponent::PhysWalking(float DeltaTime, int32 Iterations)
{
    ACharacter* Character = GetCharacterOwner();
    float Remaining = DeltaTime;
    while (Remaining >= MinTickTime && Iterations < MaxSimulationIterations && IsMovingOnGround() && UpdatedComponent)
    {
        ++Iterations;
        const float Step = GetSimulationTimeStep(Remaining, Iterations);
        // Taken off before the step runs, so a change of mode passes on just the time not yet
        // simulated.
        Remaining -= Step;

        const FVector OldLocation = UpdatedComponent->GetComponentLocation();
        // A copy, because the floor check overwrites CurrentFloor while the drop test and
        // OnWalkingOffLedge still need the previous floor.
        const FFindFloorResult OldFloor = CurrentFloor;
        Velocity.Z = 0.0;
        Acceleration.Z = 0.0;
        const FVector OldVelocity = Velocity;
        CalcVelocity(Step, GroundFriction, false, GetMaxBrakingDeceleration());
        Velocity = ConstrainDirectionToPlane(Velocity);
        // The mean of old and new velocity is exact for a constant acceleration, which keeps the
        // distance nearly independent of the step length: from 0 to 200 cm/s in 0.1 s moves 10 cm.
        const FVector Delta = (OldVelocity + Velocity) * (0.5 * double(Step));

        bMoveBlocked = false;
        MoveAlongFloor(Delta, Step);

        FindWalkingFloor(UpdatedComponent->GetComponentLocation(), CurrentFloor);
        // A floor further below the last one than a step is a drop to fall down, even when the capsule
        // has rounded over the edge far enough to reach it.
        if (CurrentFloor.IsWalkableFloor() && OldFloor.IsWalkableFloor() &&
            OldFloor.HitResult.ImpactPoint.Z - CurrentFloor.HitResult.ImpactPoint.Z > double(MaxStepHeight) + 0.01)
            CurrentFloor.bWalkableFloor = false;
        if (!CurrentFloor.IsWalkableFloor())
        {
            if (!bCanWalkOffLedges)
            {
                // Only stepping off an edge is refused: when the spot the step started from has no
                // floor either (the floor went away, the character started above it or was moved
                // over the void), there is no ledge to hold back at, and it falls.
                FFindFloorResult StartFloor;
                FindWalkingFloor(OldLocation, StartFloor);
                if (StartFloor.IsWalkableFloor())
                {
                    // Held back at the ledge: stay where the last step stood.
                    UpdatedComponent->SetWorldLocation(OldLocation);
                    CurrentFloor = StartFloor;
                    Velocity = FVector::ZeroVector;
                    Remaining = 0.f;
                    break;
                }
            }
            if (Character)
                Character->OnWalkingOffLedge(OldFloor.HitResult.ImpactNormal, OldFloor.HitResult.Normal, OldLocation, Step);
            // After a slide the fall starts with the speed really made, not with the part that was
            // pressing into the obstacle.
            if (bMoveBlocked)
                Velocity = ConstrainDirectionToPlane((UpdatedComponent->GetComponentLocation() - OldLocation) / double(Step));
            Velocity.Z = 0.0;
            SetMovementMode(MOVE_Falling);
            // This call uses up the remaining time, so the loop must not go on after it.
            StartNewPhysics(Remaining, Iterations);
            return;
        }
        AdjustFloorHeight();
        // Set again on each step even for the same base, which restarts the measuring of its
        // motion from the present transform.
        SetBase(CurrentFloor.HitResult.GetComponent());
        if (bMoveBlocked)
        {
            // 3 cm covered in a step of 0.1 s gives 30 cm/s, whatever the input asked for. Height
            // gained or lost with the floor is left out.
            FVector Moved = (UpdatedComponent->GetComponentLocation() - OldLocation) / double(Step);
            Moved.Z = 0.0;
            Velocity = ConstrainDirectionToPlane(Moved);
        }
        Velocity.Z = 0.0;
    }
}

// ----- falling -----

void UCharacterMovementComponent::PhysFalling(float DeltaTime, int32 Iterations)
{
    float Remaining = DeltaTime;
    while (Remaining >= MinTickTime && Iterations < MaxSimulationIterations && IsFalling() && UpdatedComponent)
    {
        ++Iterations;
        const float Step = GetSimulationTimeStep(Remaining, Iterations);
        Remaining -= Step;

        const FVector OldVelocity = Velocity;
        // Lateral control and braking act on the horizontal velocity only.
        const FVector SavedAcceleration = Acceleration;
        // CalcVelocity reads the member, so it is swapped for the air-control value and restored
        // afterwards. Left in place, it would be reduced again on the next step.
        Acceleration = GetFallingLateralAcceleration();
        const double SavedZ = Velocity.Z;
        // Hidden from CalcVelocity, so falling speed neither counts against the top speed nor gets
        // braked.
        Velocity.Z = 0.0;
        CalcVelocity(Step, FallingLateralFriction, false, BrakingDecelerationFalling);
        Velocity.Z = SavedZ;
        Acceleration = SavedAcceleration;

        Velocity.Z += double(GetGravityZ()) * double(Step);
        if (Velocity.Z < -double(TerminalVelocity))
            Velocity.Z = -double(TerminalVelocity);
        Velocity = ConstrainDirectionToPlane(Velocity);
        // Falling from rest with gravity -980 for 0.1 s ends at -98 cm/s and moves down 4.9 cm.
        const FVector Delta = (OldVelocity + Velocity) * (0.5 * double(Step));

        FHitResult Hit;
        SafeMoveUpdatedComponent(Delta, UpdatedComponent->GetComponentQuat(), true, Hit);
        if (Hit.bStartPenetrating)
        {
            // The push-out takes the place of this step's move; its time is spent, and the fall
            // goes on with the next step.
            ResolvePenetration(GetPenetrationAdjustment(Hit), Hit, UpdatedComponent->GetComponentQuat());
            continue;
        }
        if (!Hit.bBlockingHit)
            continue;
        const FVector Location = UpdatedComponent->GetComponentLocation();
        if (IsValidLandingSpot(Location, Hit))
        {
            // The velocity at the moment of impact, not at the end of the step.
            Velocity.Z = OldVelocity.Z + double(GetGravityZ()) * double(Step) * double(Hit.Time);
            // The unused part of the step is given back: a hit at Time 0.25 in a step of 0.1 s
            // returns 0.075 s for walking.
            Remaining += Step * (1.f - Hit.Time);
            ProcessLanded(Hit, Remaining, Iterations);
            return;
        }
        // A wall or a ceiling: lose the speed into it and slide along it for the rest of the step.
        const FVector Normal = Hit.Normal;
        // Only movement into the surface is removed; a velocity already pointing away from it
        // stays as it is.
        if ((Velocity | Normal) < 0.0)
            Velocity = FVector::VectorPlaneProject(Velocity, Normal);
        // Starts as the first hit and may be replaced by what the slide runs into, such as the
        // floor at the foot of a wall.
        FHitResult SlideHit = Hit;
        SlideAlongSurface(Delta, 1.f - Hit.Time, Normal, SlideHit, true);
        if (SlideHit.bBlockingHit && IsValidLandingSpot(UpdatedComponent->GetComponentLocation(), SlideHit))
        {
            // The slide has used the rest of the step, so no time is given back here.
            ProcessLanded(SlideHit, Remaining, Iterations);
            return;
        }
        if (SlideHit.bBlockingHit && (Velocity | SlideHit.Normal) < 0.0)
            Velocity = FVector::VectorPlaneProject(Velocity, SlideHit.Normal);
    }
}

void UCharacterMovementComponent::ProcessLanded(const FHitResult& Hit, float RemainingTime, int32 Iterations)
{
    // Landed sees the impact velocity; the switch to walking zeroes its vertical part afterwards.
    if (ACharacter* Character = GetCharacterOwner())
        Character->Landed(Hit);
    // A Landed handler may have changed the mode already; only a character still falling is put
    // into the landing mode.
    if (IsFalling())
        SetMovementMode(DefaultLandMovementMode == MOVE_None ? MOVE_Walking : DefaultLandMovementMode);
    // The change to a ground mode has just searched for the floor, so CurrentFloor is up to date
    // for the height correction.
    if (IsMovingOnGround())
        AdjustFloorHeight();
    StartNewPhysics(RemainingTime, Iterations);
}

// ----- flying -----

void UCharacterMovementComponent::PhysFlying(float DeltaTime, int32 Iterations)
{
    float Remaining = DeltaTime;
    // Several modes run through this loop. If a move changes the mode, the loop ends instead of
    // going on with settings meant for another one.
    const EMovementMode Mode = MovementMode;
    while (Remaining >= MinTickTime && Iterations < MaxSimulationIterations && MovementMode == Mode && UpdatedComponent)
    {
        ++Iterations;
        const float Step = GetSimulationTimeStep(Remaining, Iterations);
        Remaining -= Step;
        const FVector OldVelocity = Velocity;
        CalcVelocity(Step, 0.f, false, GetMaxBrakingDeceleration());
        Velocity = ConstrainDirectionToPlane(Velocity);
        const FVector Delta = (OldVelocity + Velocity) * (0.5 * double(Step));
        const FVector OldLocation = UpdatedComponent->GetComponentLocation();
        FHitResult Hit;
        SafeMoveUpdatedComponent(Delta, UpdatedComponent->GetComponentQuat(), true, Hit);
        if (Hit.bStartPenetrating)
        {
            ResolvePenetration(GetPenetrationAdjustment(Hit), Hit, UpdatedComponent->GetComponentQuat());
            continue;
        }
        if (Hit.bBlockingHit)
        {
            // Try to step over low obstacles, else slide; the velocity is what was really moved.
            const FVector Rest = Delta * double(1.f - Hit.Time);
            // Only surfaces within about 11.5 degrees of vertical are tried as steps. A failed
            // StepUp has put the capsule back, so the slide starts at the point of impact.
            if (!(Hit.Normal.Z < 0.2 && Hit.Normal.Z > -0.2 && StepUp(Rest, Hit)))
                SlideAlongSurface(Delta, 1.f - Hit.Time, Hit.Normal, Hit, true);
            Velocity = ConstrainDirectionToPlane((UpdatedComponent->GetComponentLocation() - OldLocation) / double(Step));
        }
    }
}

// ----- sliding -----

FVector UCharacterMovementComponent::ComputeSlideVector(const FVector& Delta, float Time, const FVector& Normal, const FHitResult& Hit) const
{
    FVector Result = Super::ComputeSlideVector(Delta, Time, Normal, Hit);
    // Falling: never slide upward faster than we were moving up.
    if (IsFalling() && Result.Z > 0.0 && Delta.Z <= 0.0)
        Result.Z = 0.0;
    return Result;
}

float UCharacterMovementComponent::SlideAlongSurface(const FVector& Delta, float Time, const FVector& InNormal, FHitResult& Hit, bool bHandleImpact)
{
    if (!Hit.bBlockingHit)
        return 0.f;
    FVector Normal = InNormal;
    if (IsMovingOnGround())
    {
        // With WalkableFloorZ 0.71 a slope of normal (0.8, 0, 0.6) is too steep and becomes (1, 0,
        // 0), so the slide cannot carry the character up it.
        if (Normal.Z > 0.0 && !IsWalkable(Hit))
        {
            // A steep slope is a wall while walking: slide along it horizontally.
            Normal = FVector(Normal.X, Normal.Y, 0.0).GetSafeNormal();
        }
        else if (Normal.Z < -KINDA_SMALL_NUMBER && CurrentFloor.IsWalkableFloor())
        {
            // A low ceiling must not push us into the floor.
            Normal = FVector(Normal.X, Normal.Y, 0.0).GetSafeNormal();
        }
        // A flat ceiling with normal (0, 0, -1) leaves no horizontal direction to slide along, so
        // the move ends here.
        if (Normal.IsNearlyZero())
            return 0.f;
    }
    return Super::SlideAlongSurface(Delta, Time, Normal, Hit, bHandleImpact);
}

void UCharacterMovementComponent::TwoWallAdjust(FVector& Delta, const FHitResult& Hit, const FVector& OldHitNormal) const
{
    const FVector HitNormal = Hit.Normal;
    if ((OldHitNormal | HitNormal) <= 0.0)
    {
        // A corner of 90° or less: move along the crease.
        const FVector Crease = (HitNormal ^ OldHitNormal).GetSafeNormal();
        const FVector Desired = Delta;
        // Keeps only the part of the move that runs along the crease. Two upright walls have a
        // vertical crease, so a horizontal move into their corner comes to zero.
        Delta = Crease * ((Delta | Crease) * double(1.f - Hit.Time));
        if ((Desired | Delta) < 0.0)
            Delta = -Delta;
    }
    else
    {
        const FVector Desired = Delta;
        Delta = ComputeSlideVector(Delta, 1.f - Hit.Time, HitNormal, Hit);
        // A slide that would lead back against the wanted direction is dropped, or the character
        // could bounce to and fro between the walls.
        if ((Delta | Desired) <= 0.0)
            Delta = FVector::ZeroVector;
    }
    // On the ground height is left to the floor check and StepUp.
    if (IsMovingOnGround())
        Delta.Z = 0.0;
}

// ----- rotation -----

FRotator UCharacterMovementComponent::GetDeltaRotation(float DeltaTime) const
{
    // A negative rate means turning at once, as 360 degrees covers any turn. A rate of 540 over
    // 0.1 s allows 54 degrees.
    auto Axis = [DeltaTime](double Rate) { return Rate >= 0.0 ? FMath::Min(Rate * double(DeltaTime), 360.0) : 360.0; };
    return FRotator(Axis(RotationRate.Pitch), Axis(RotationRate.Yaw), Axis(RotationRate.Roll));
}

FRotator UCharacterMovementComponent::ComputeOrientToMovementRotation(const FRotator& CurrentRotation, float DeltaTime, FRotator& DeltaRotation) const
{
    // Input decides and not velocity, so a character that brakes or slides along a wall still
    // faces the way it is steered.
    if (Acceleration.SizeSquared() < KINDA_SMALL_NUMBER)
        return CurrentRotation;  // no input: keep facing
    return Acceleration.GetSafeNormal().Rotation();
}

void UCharacterMovementComponent::PhysicsRotation(float DeltaTime)
{
    if (!(bOrientRotationToMovement || bUseControllerDesiredRotation) || !UpdatedComponent || MovementMode == MOVE_None)
        return;
    const FRotator Current = UpdatedComponent->GetComponentRotation().GetNormalized();
    FRotator DeltaRot = GetDeltaRotation(DeltaTime);
    FRotator Desired = Current;
    // When both flags are set, facing the movement wins over the controller's rotation.
    if (bOrientRotationToMovement)
        Desired = ComputeOrientToMovementRotation(Current, DeltaTime, DeltaRot);
    else if (const APawn* Pawn = GetPawnOwner(); Pawn && Pawn->GetController())
        Desired = Pawn->GetController()->GetControlRotation();
    else
        return;
    if (IsMovingOnGround() || IsFalling())
    {
        // On the ground and in a fall the character is kept upright: only yaw follows the target,
        // while pitch and roll turn back to 0.
        Desired.Pitch = 0.0;
        Desired.Roll = 0.0;
    }
    Desired = Desired.GetNormalized();
    if (Current.Equals(Desired, 0.01))
        return;
    FRotator Result = Current;
    // Each axis turns separately by its own limit: with 54 degrees allowed per update, a yaw of 0
    // reaches a target of 90 in two updates, by way of 54.
    Result.Pitch = double(FMath::FixedTurn(float(Current.Pitch), float(Desired.Pitch), float(DeltaRot.Pitch)));
    Result.Yaw = double(FMath::FixedTurn(float(Current.Yaw), float(Desired.Yaw), float(DeltaRot.Yaw)));
    Result.Roll = double(FMath::FixedTurn(float(Current.Roll), float(Desired.Roll), float(DeltaRot.Roll)));
    UpdatedComponent->SetWorldRotation(Result.GetNormalized());
}
