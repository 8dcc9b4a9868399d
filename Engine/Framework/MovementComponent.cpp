#include "Framework/MovementComponent.h"

#include "Framework/Actor.h"
#include "Framework/PrimitiveComponent.h"

GF_IMPLEMENT_CLASS(UMovementComponent, "/Script/Engine")

UMovementComponent::UMovementComponent()
{
    PrimaryComponentTick.bCanEverTick = true;
    PrimaryComponentTick.TickGroup = TG_PrePhysics;
}

void UMovementComponent::SetPlaneConstraintNormal(FVector Normal) { PlaneConstraintNormal = Normal.GetSafeNormal(); }

FVector UMovementComponent::ConstrainDirectionToPlane(FVector Direction) const
{
    if (bConstrainToPlane)
        Direction = FVector::VectorPlaneProject(Direction, PlaneConstraintNormal);
    return Direction;
}

FVector UMovementComponent::ConstrainLocationToPlane(FVector Location) const
{
    if (bConstrainToPlane)
        Location -= PlaneConstraintNormal * FVector::DotProduct(Location - PlaneConstraintOrigin, PlaneConstraintNormal);
    return Location;
}

FVector UMovementComponent::ConstrainNormalToPlane(FVector Normal) const
{
    if (bConstrainToPlane)
        Normal = FVector::VectorPlaneProject(Normal, PlaneConstraintNormal).GetSafeNormal();
    return Normal;
}

void UMovementComponent::SetUpdatedComponent(USceneComponent* NewUpdatedComponent)
{
    UpdatedComponent = NewUpdatedComponent;
    UpdatedPrimitive = Cast<UPrimitiveComponent>(NewUpdatedComponent);
}

float UMovementComponent::GetGravityZ() const { return -980.f; }

bool UMovementComponent::SafeMoveUpdatedComponent(const FVector& Delta, const FQuat& NewRotation, bool bSweep, FHitResult& OutHit, ETeleportType Teleport)
{
    return MoveUpdatedComponent(Delta, NewRotation, bSweep, &OutHit, Teleport);
}

bool UMovementComponent::MoveUpdatedComponent(const FVector& Delta, const FQuat& NewRotation, bool bSweep, FHitResult* OutHit, ETeleportType Teleport)
{
    if (!UpdatedComponent)
        return false;
    UpdatedComponent->SetWorldLocationAndRotation(UpdatedComponent->GetComponentLocation() + ConstrainDirectionToPlane(Delta), NewRotation.Rotator(), bSweep, OutHit, Teleport);
    return true;
}

float UMovementComponent::SlideAlongSurface(const FVector& Delta, float Time, const FVector& Normal, FHitResult& Hit, bool bHandleImpact) { return 0.f; }

FVector UMovementComponent::ComputeSlideVector(const FVector& Delta, float Time, const FVector& Normal, const FHitResult& Hit) const
{
    return FVector::VectorPlaneProject(Delta, Normal) * double(Time);
}

bool UMovementComponent::ResolvePenetration(const FVector& Adjustment, const FHitResult& Hit, const FQuat& NewRotation) { return false; }

FVector UMovementComponent::GetPenetrationAdjustment(const FHitResult& Hit) const
{
    return Hit.bStartPenetrating ? Hit.Normal * double(Hit.PenetrationDepth + 0.125f) : FVector::ZeroVector;
}

void UMovementComponent::InitializeComponent() {}

void UMovementComponent::OnRegister()
{
    Super::OnRegister();
    if (!UpdatedComponent && bAutoRegisterUpdatedComponent && GetOwner())
        SetUpdatedComponent(GetOwner()->GetRootComponent());
}
