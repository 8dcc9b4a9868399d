// UProjectileMovementComponent: flies its updated component in a ballistic line.
//
// When the component initialises (during FinishSpawning, so values set on a deferred spawn count),
// a non-zero Velocity is taken as a direction: scaled to InitialSpeed (when > 0) and, with
// bInitialVelocityInLocalSpace, turned by the updated component's rotation. Each tick: acceleration
// = gravity × ProjectileGravityScale + homing toward HomingTargetComponent (while homing), the
// velocity is integrated and clamped to MaxSpeed (when > 0), the rotation follows the velocity when
// asked, and the component is moved with a sweep. The velocity is stored before the move, so a hit
// event raised by the sweep sees the flight velocity, and the owner may destroy itself in that event.
// A blocking hit without bouncing stops the simulation (velocity zero) and broadcasts
// OnProjectileStop. Overlaps along the sweep are raised by the swept move itself.
#pragma once

#include "Framework/MovementComponent.h"
#include "Object/Delegate.h"

class UProjectileMovementComponent : public UMovementComponent
{
    GF_CLASS(UProjectileMovementComponent, UMovementComponent)
public:
    UProjectileMovementComponent();
    static void StaticReflect(UClass& C);

    float InitialSpeed = 0.f;           // cm/s; 0 keeps the length of Velocity
    float MaxSpeed = 0.f;               // cm/s; 0 = no limit
    float ProjectileGravityScale = 1.f;
    bool bRotationFollowsVelocity = false;
    bool bShouldBounce = false;
    bool bInitialVelocityInLocalSpace = true;
    bool bIsHomingProjectile = false;
    float HomingAccelerationMagnitude = 0.f;  // cm/s²
    TWeakObjectPtr<USceneComponent> HomingTargetComponent;

    // (the blocking hit)
    TMulticastDelegate<void(const FHitResult&)> OnProjectileStop;

    float GetMaxSpeed() const override { return MaxSpeed; }
    bool IsSimulating() const { return bSimulating; }
    // Stops the flight where it is.
    void StopSimulating(const FHitResult& HitResult);
    // This tick's acceleration for the given velocity (gravity and homing).
    FVector ComputeAcceleration(const FVector& InVelocity, float DeltaTime) const;
    FVector ComputeHomingAcceleration(const FVector& InVelocity, float DeltaTime) const;
    FVector LimitVelocity(FVector NewVelocity) const;

    void InitializeComponent() override;
    void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;

private:
    bool bSimulating = true;
};
