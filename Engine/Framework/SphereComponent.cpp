/*
 * Turns one stored radius into the collision shape and the bounds, both by way of the scaled
 * radius so that they agree, and marks the collision and render state dirty when it changes.
 */
#include "Framework/SphereComponent.h"

#include "Object/Reflect.h"
GF_IMPLEMENT_CLASS(USphereComponent, "/Script/Engine")

void USphereComponent::StaticReflect(UClass& C) { C.AddProperty("SphereRadius", &USphereComponent::SphereRadius, CPF_Edit); }

void USphereComponent::SetSphereRadius(float InSphereRadius, bool bUpdateOverlaps)
{
    if (InSphereRadius == SphereRadius)
        return;
    SphereRadius = InSphereRadius;
    MarkCollisionShapeDirty();
    MarkRenderStateDirty();
    if (bUpdateOverlaps && IsRegistered())
        UpdateOverlaps();
}

float USphereComponent::GetScaledSphereRadius() const { return SphereRadius * float(GetComponentScale().GetAbsMin()); }

// A negative Inflation shrinks the sphere down to radius 0 and no further: a scaled radius of 16
// with -20 gives 0.
FCollisionShape USphereComponent::GetCollisionShape(float Inflation) const { return FCollisionShape::MakeSphere(FMath::Max(GetScaledSphereRadius() + Inflation, 0.f)); }

FBox USphereComponent::GetBounds() const
{
    const double R = GetScaledSphereRadius();
    const FVector C = GetComponentLocation();
    return FBox(C - FVector(R, R, R), C + FVector(R, R, R));
}
