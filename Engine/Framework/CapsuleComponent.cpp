/*
 * Keeps a capsule's radius and half height consistent and derives scaled size, collision shape and
 * bounds from them. A size change ends in InitCapsuleSize, which clamps the pair and marks
 * collision and rendering dirty.
 */
#include "Framework/CapsuleComponent.h"

#include "Object/Reflect.h"
GF_IMPLEMENT_CLASS(UCapsuleComponent, "/Script/Engine")

void UCapsuleComponent::StaticReflect(UClass& C)
{
    C.AddProperty("CapsuleRadius", &UCapsuleComponent::CapsuleRadius, CPF_Edit);
    C.AddProperty("CapsuleHalfHeight", &UCapsuleComponent::CapsuleHalfHeight, CPF_Edit);
}

void UCapsuleComponent::InitCapsuleSize(float InRadius, float InHalfHeight)
{
    CapsuleRadius = FMath::Max(0.f, InRadius);
    // Clamped against the radius just stored, so the order matters: (50, 20) becomes 50 and 50, a
    // sphere.
    CapsuleHalfHeight = FMath::Max(CapsuleRadius, InHalfHeight);
    MarkCollisionShapeDirty();
    MarkRenderStateDirty();
}

void UCapsuleComponent::SetCapsuleSize(float InRadius, float InHalfHeight, bool bUpdateOverlaps)
{
    // Clamped here too, so the comparison below sees the values that would really be stored.
    const float NewRadius = FMath::Max(0.f, InRadius);
    const float NewHalf = FMath::Max(NewRadius, InHalfHeight);
    if (NewRadius == CapsuleRadius && NewHalf == CapsuleHalfHeight)
        return;
    InitCapsuleSize(NewRadius, NewHalf);
    if (bUpdateOverlaps && IsRegistered())
        UpdateOverlaps();
}

float UCapsuleComponent::GetScaledCapsuleRadius() const
{
    const FVector S = GetComponentScale();
    return CapsuleRadius * float(FMath::Min(FMath::Abs(S.X), FMath::Abs(S.Y)));
}

float UCapsuleComponent::GetScaledCapsuleHalfHeight() const
{
    // Radius 34, half height 88, scale (2, 2, 0.25): 88 * 0.25 = 22 is below the scaled radius 68,
    // so 68 is returned.
    return FMath::Max(GetScaledCapsuleRadius(), CapsuleHalfHeight * float(FMath::Abs(GetComponentScale().Z)));
}

void UCapsuleComponent::GetScaledCapsuleSize(float& OutRadius, float& OutHalfHeight) const
{
    OutRadius = GetScaledCapsuleRadius();
    OutHalfHeight = GetScaledCapsuleHalfHeight();
}

FCollisionShape UCapsuleComponent::GetCollisionShape(float Inflation) const
{
    return FCollisionShape::MakeCapsule(FMath::Max(GetScaledCapsuleRadius() + Inflation, 0.f), FMath::Max(GetScaledCapsuleHalfHeight() + Inflation, 0.f));
}

FBox UCapsuleComponent::GetBounds() const
{
    const double R = GetScaledCapsuleRadius(), H = GetScaledCapsuleHalfHeight();
    // R and H already hold the scale; a transform with scale would apply it twice.
    return FBox(FVector(-R, -R, -H), FVector(R, R, H)).TransformBy(FTransform(GetComponentQuat(), GetComponentLocation()));
}
