/*
 * Moves one scene component on behalf of subclasses and works out how to go on when a move is
 * blocked. OnRegister picks the component, and moves go through MoveUpdatedComponent, which
 * applies the plane constraint. After a blocked sweep, SlideAlongSurface spends the rest of the
 * move along the wall and asks TwoWallAdjust about a second surface. GetPenetrationAdjustment and
 * ResolvePenetration deal with a start inside a body.
 */
#include "Framework/MovementComponent.h"

#include "Framework/Actor.h"
#include "Core/Math/MathUtility.h"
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
    // Removes the signed distance to the plane: with normal (0, 1, 0) and origin (0, 50, 0), the
    // location (10, 80, 5) is 30 off and becomes (10, 50, 5).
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

void UMovementComponent::UpdateComponentVelocity()
{
    if (UpdatedComponent)
        UpdatedComponent->ComponentVelocity = Velocity;
}

void UMovementComponent::SetUpdatedComponent(USceneComponent* NewUpdatedComponent)
{
    UpdatedComponent = NewUpdatedComponent;
    // Null when the new component is not a primitive, so both pointers must change together.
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
    // Only the offset is constrained, not the rotation. The result just tells that there was a
    // component to move; how far it got is in OutHit.
    UpdatedComponent->SetWorldLocationAndRotation(UpdatedComponent->GetComponentLocation() + ConstrainDirectionToPlane(Delta), NewRotation.Rotator(), bSweep, OutHit, Teleport);
    return true;
}

float UMovementComponent::SlideAlongSurface(const FVector& Delta, float Time, const FVector& Normal, FHitResult& Hit, bool bHandleImpact)
{
    if (!Hit.bBlockingHit || !UpdatedComponent)
        return 0.f;
    float PercentTimeApplied = 0.f;
    // Normal may refer to Hit.Normal, which the sweep below overwrites, so TwoWallAdjust needs
    // this copy.
    const FVector OldHitNormal = Normal;
    FVector SlideDelta = ComputeSlideVector(Delta, Time, Normal, Hit);
    // A head-on move projects to nothing along the wall, so there is no slide to make.
    if ((SlideDelta | Delta) <= 0.0)
        return 0.f;
    const FQuat Rotation = UpdatedComponent->GetComponentQuat();
    SafeMoveUpdatedComponent(SlideDelta, Rotation, true, Hit);
    const float FirstHitPercent = Hit.Time;
    PercentTimeApplied = FirstHitPercent;
    if (Hit.IsValidBlockingHit())
    {
        if (bHandleImpact)
            HandleImpact(Hit, FirstHitPercent * Time, SlideDelta);
        // A second surface: follow the crease or the new wall.
        TwoWallAdjust(SlideDelta, Hit, OldHitNormal);
        if (!SlideDelta.IsNearlyZero(1e-3) && (SlideDelta | Delta) > 0.0)
        {
            SafeMoveUpdatedComponent(SlideDelta, Rotation, true, Hit);
            // The second sweep covers only what the first left over: stopping at 0.4 and then at
            // 0.5 adds 0.5 * 0.6 = 0.3, for 0.7 in all.
            const float SecondHitPercent = Hit.Time * (1.f - FirstHitPercent);
            PercentTimeApplied += SecondHitPercent;
            if (bHandleImpact && Hit.bBlockingHit)
                HandleImpact(Hit, SecondHitPercent * Time, SlideDelta);
        }
    }
    return FMath::Clamp(PercentTimeApplied, 0.f, 1.f);
}

void UMovementComponent::TwoWallAdjust(FVector& Delta, const FHitResult& Hit, const FVector& OldHitNormal) const
{
    const FVector HitNormal = Hit.Normal;
    const FVector Desired = Delta;
    if ((OldHitNormal | HitNormal) <= 0.0)
    {
        // The crease is perpendicular to both normals. For walls facing (-1, 0, 0) and (0, -1, 0),
        // a slide of (0, 10, 5) stopped at 0.4 keeps (0, 0, 3).
        const FVector Crease = (HitNormal ^ OldHitNormal).GetSafeNormal();
        Delta = Crease * ((Delta | Crease) * double(1.f - Hit.Time));
        if ((Desired | Delta) < 0.0)
            Delta = -Delta;
    }
    else
    {
        Delta = ComputeSlideVector(Delta, 1.f - Hit.Time, HitNormal, Hit);
        if ((Delta | Desired) <= 0.0)
            Delta = FVector::ZeroVector;
    }
}

FVector UMovementComponent::ComputeSlideVector(const FVector& Delta, float Time, const FVector& Normal, const FHitResult& Hit) const
{
    // With Normal (-0.6, 0.8, 0) and Time 0.5, a Delta of (100, 0, 0) projects to (64, 48, 0) and
    // gives (32, 24, 0).
    return FVector::VectorPlaneProject(Delta, Normal) * double(Time);
}

bool UMovementComponent::ResolvePenetration(const FVector& InAdjustment, const FHitResult& Hit, const FQuat& NewRotation)
{
    // Constraining first makes an adjustment purely along the plane's normal vanish, which then
    // reports failure instead of making an empty move.
    const FVector Adjustment = ConstrainDirectionToPlane(InAdjustment);
    if (!UpdatedComponent || Adjustment.IsNearlyZero())
        return false;
    // Moving out of the body we are inside is never blocked by it; something else may stop it short.
    FHitResult SweepHit;
    MoveUpdatedComponent(Adjustment, NewRotation, true, &SweepHit);
    // False only when the sweep was blocked right at its start; a move cut short counts as
    // success.
    return !SweepHit.bBlockingHit || SweepHit.Time > 0.f;
}

FVector UMovementComponent::GetPenetrationAdjustment(const FHitResult& Hit) const
{
    return Hit.bStartPenetrating ? Hit.Normal * double(Hit.PenetrationDepth + 0.125f) : FVector::ZeroVector;
}

void UMovementComponent::InitializeComponent() {}

void UMovementComponent::OnRegister()
{
    Super::OnRegister();
    // A component set before registration is kept.
    if (!UpdatedComponent && bAutoRegisterUpdatedComponent && GetOwner())
        SetUpdatedComponent(GetOwner()->GetRootComponent());
}
