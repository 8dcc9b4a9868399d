// UMovementComponent: moves an UpdatedComponent (by default the owner's root) each tick. It ticks
// after its owner in the same group. A plane constraint, when enabled, removes movement along the
// plane's normal.
#pragma once

#include "Framework/ActorComponent.h"
#include "Framework/CollisionTypes.h"

class USceneComponent;
class UPrimitiveComponent;

class UMovementComponent : public UActorComponent
{
    GF_CLASS(UMovementComponent, UActorComponent)
public:
    UMovementComponent();

    USceneComponent* UpdatedComponent = nullptr;
    UPrimitiveComponent* UpdatedPrimitive = nullptr;
    FVector Velocity = FVector::ZeroVector;  // cm/s
    bool bUpdateOnlyIfRendered = false;
    bool bAutoUpdateTickRegistration = true;
    bool bAutoRegisterUpdatedComponent = true;

    bool bConstrainToPlane = false;
    bool bSnapToPlaneAtStart = false;
    FVector PlaneConstraintNormal = FVector::ZeroVector;
    FVector PlaneConstraintOrigin = FVector::ZeroVector;
    void SetPlaneConstraintEnabled(bool bEnabled) { bConstrainToPlane = bEnabled; }
    void SetPlaneConstraintNormal(FVector Normal);
    FVector ConstrainDirectionToPlane(FVector Direction) const;
    FVector ConstrainLocationToPlane(FVector Location) const;
    FVector ConstrainNormalToPlane(FVector Normal) const;

    virtual void SetUpdatedComponent(USceneComponent* NewUpdatedComponent);
    virtual float GetMaxSpeed() const { return 0.f; }
    virtual void StopMovementImmediately()
    {
        Velocity = FVector::ZeroVector;
        UpdateComponentVelocity();
    }
    // Copies Velocity to the updated component's ComponentVelocity, so that the owner's
    // GetVelocity reports it. Subclasses call it whenever they settle a new velocity.
    void UpdateComponentVelocity();
    // Gravity along Z (negative: down), cm/s².
    virtual float GetGravityZ() const;

    // Moves the updated component by Delta (sweeping when bSweep); the hit of a blocked move is in
    // OutHit. True when the component moved at all or was not blocked.
    bool SafeMoveUpdatedComponent(const FVector& Delta, const FQuat& NewRotation, bool bSweep, FHitResult& OutHit, ETeleportType Teleport = ETeleportType::None);
    bool MoveUpdatedComponent(const FVector& Delta, const FQuat& NewRotation, bool bSweep, FHitResult* OutHit = nullptr, ETeleportType Teleport = ETeleportType::None);
    // Slides along a surface after a blocked move: moves the rest of Delta × (1 - Time) along the
    // surface. Returns the fraction of Delta applied.
    virtual float SlideAlongSurface(const FVector& Delta, float Time, const FVector& Normal, FHitResult& Hit, bool bHandleImpact = false);
    virtual FVector ComputeSlideVector(const FVector& Delta, float Time, const FVector& Normal, const FHitResult& Hit) const;
    // After a slide ran into a second surface: the move along the crease of a corner of 90° or
    // less, else along the new surface (zero when that would go back).
    virtual void TwoWallAdjust(FVector& Delta, const FHitResult& Hit, const FVector& OldHitNormal) const;
    // Moves the component out of a penetration by Adjustment (a sweep, which the body it leaves does
    // not block); true when it moved.
    virtual bool ResolvePenetration(const FVector& Adjustment, const FHitResult& Hit, const FQuat& NewRotation);
    virtual FVector GetPenetrationAdjustment(const FHitResult& Hit) const;
    virtual void HandleImpact(const FHitResult& Hit, float TimeSlice = 0.f, const FVector& MoveDelta = FVector::ZeroVector) {}

    void InitializeComponent() override;
    void OnRegister() override;
};
