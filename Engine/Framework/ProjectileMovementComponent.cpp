/*
 * Moves a component along a ballistic or homing path, one swept step per tick. InitializeComponent
 * picks the moved component and turns Velocity into a world-space launch velocity. From then on
 * TickComponent integrates it with ComputeAcceleration and LimitVelocity. The flight ends in
 * StopSimulating, after which ticks return at once.
 */
#include "Framework/ProjectileMovementComponent.h"

#include "Object/Reflect.h"
#include "Framework/Actor.h"
#include "Framework/SceneComponent.h"

GF_IMPLEMENT_CLASS(UProjectileMovementComponent, "/Script/Engine")

UProjectileMovementComponent::UProjectileMovementComponent() { bWantsInitializeComponent = true; }

void UProjectileMovementComponent::StaticReflect(UClass& C)
{
    C.AddProperty("InitialSpeed", &ThisClass::InitialSpeed, CPF_Edit);
    C.AddProperty("MaxSpeed", &ThisClass::MaxSpeed, CPF_Edit);
    C.AddProperty("ProjectileGravityScale", &ThisClass::ProjectileGravityScale, CPF_Edit);
    C.AddProperty("bRotationFollowsVelocity", &ThisClass::bRotationFollowsVelocity, CPF_Edit);
    C.AddProperty("bShouldBounce", &ThisClass::bShouldBounce, CPF_Edit);
    C.AddProperty("bIsHomingProjectile", &ThisClass::bIsHomingProjectile, CPF_Edit);
    C.AddProperty("HomingAccelerationMagnitude", &ThisClass::HomingAccelerationMagnitude, CPF_Edit);
}

void UProjectileMovementComponent::InitializeComponent()
{
    Super::InitializeComponent();
    if (!UpdatedComponent && GetOwner())
        SetUpdatedComponent(GetOwner()->GetRootComponent());
    // Order matters: Velocity is scaled, then turned into world space by the component's current
    // rotation, and only then may that rotation be overwritten to face the flight. With
    // InitialSpeed 500, a Velocity of (0, 0, 2) becomes (0, 0, 500) before it is turned.
    if (Velocity.SizeSquared() > 0.0)
    {
        if (InitialSpeed > 0.f)
            Velocity = Velocity.GetSafeNormal() * double(InitialSpeed);
        if (bInitialVelocityInLocalSpace && UpdatedComponent)
            Velocity = UpdatedComponent->GetComponentQuat().RotateVector(Velocity);
        if (bRotationFollowsVelocity && UpdatedComponent)
            UpdatedComponent->SetWorldRotation(Velocity.Rotation());
    }
    Velocity = LimitVelocity(Velocity);
    UpdateComponentVelocity();
}

FVector UProjectileMovementComponent::LimitVelocity(FVector NewVelocity) const
{
    // Comparing squares avoids a square root while under the limit. With MaxSpeed 1000, (3000,
    // 4000, 0) has length 5000 and comes back as (600, 800, 0).
    if (MaxSpeed > 0.f && NewVelocity.SizeSquared() > double(MaxSpeed) * double(MaxSpeed))
        NewVelocity = NewVelocity.GetSafeNormal() * double(MaxSpeed);
    return NewVelocity;
}

FVector UProjectileMovementComponent::ComputeHomingAcceleration(const FVector& InVelocity, float DeltaTime) const
{
    const USceneComponent* Target = HomingTargetComponent.Get();
    if (!Target || !UpdatedComponent)
        return FVector::ZeroVector;
    // Only the direction depends on the target; the pull is equally strong at 100 cm and at 10000
    // cm.
    return (Target->GetComponentLocation() - UpdatedComponent->GetComponentLocation()).GetSafeNormal() * double(HomingAccelerationMagnitude);
}

FVector UProjectileMovementComponent::ComputeAcceleration(const FVector& InVelocity, float DeltaTime) const
{
    FVector Acceleration(0, 0, double(GetGravityZ() * ProjectileGravityScale));
    if (bIsHomingProjectile && HomingTargetComponent.IsValid())
        Acceleration += ComputeHomingAcceleration(InVelocity, DeltaTime);
    return Acceleration;
}

void UProjectileMovementComponent::StopSimulating(const FHitResult& HitResult)
{
    // Velocity and bSimulating are settled before the broadcast, so a listener already finds the
    // projectile at rest.
    Velocity = FVector::ZeroVector;
    UpdateComponentVelocity();
    bSimulating = false;
    OnProjectileStop.Broadcast(HitResult);
}

void UProjectileMovementComponent::TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction)
{
    if (!bSimulating || !UpdatedComponent || DeltaTime <= 0.f)
        return;
    AActor* Owner = GetOwner();
    if (Owner && Owner->IsActorBeingDestroyed())
        return;
    const FVector OldVelocity = Velocity;
    const FVector Acceleration = ComputeAcceleration(OldVelocity, DeltaTime);
    const FVector NewVelocity = LimitVelocity(OldVelocity + Acceleration * double(DeltaTime));
    // The mean of old and new velocity makes the step exact under constant acceleration: from rest
    // at -980 cm/s² over 0.1 s, the new velocity is -98 and the step -4.9 cm.
    const FVector Delta = (OldVelocity + NewVelocity) * (0.5 * double(DeltaTime));
    // A velocity near zero has no usable direction, so the current rotation is kept.
    const FQuat Rotation = bRotationFollowsVelocity && !NewVelocity.IsNearlyZero() ? NewVelocity.Rotation().Quaternion() : UpdatedComponent->GetComponentQuat();
    // The flight velocity holds while the sweep raises its hit events.
    Velocity = NewVelocity;
    UpdateComponentVelocity();
    FHitResult Hit;
    SafeMoveUpdatedComponent(Delta, Rotation, true, Hit);
    // Handlers run by the move may have destroyed this component or its owner, or called
    // StopSimulating; going on would touch a dead object or broadcast the stop twice.
    if (!IsValid(this) || (Owner && Owner->IsActorBeingDestroyed()) || !bSimulating)
        return;
    if (Hit.bBlockingHit && !bShouldBounce)
        StopSimulating(Hit);
}
