/*
 * Resizes a box shape and derives its world-scaled size, collision shape and bounds from one
 * stored half extent.
 */
#include "Framework/BoxComponent.h"

#include "Object/Reflect.h"
GF_IMPLEMENT_CLASS(UBoxComponent, "/Script/Engine")

void UBoxComponent::StaticReflect(UClass& C) { C.AddProperty("BoxExtent", &UBoxComponent::BoxExtent, CPF_Edit); }

void UBoxComponent::SetBoxExtent(FVector InBoxExtent, bool bUpdateOverlaps)
{
    if (InBoxExtent == BoxExtent)
        return;
    BoxExtent = InBoxExtent;
    MarkCollisionShapeDirty();
    MarkRenderStateDirty();
    if (bUpdateOverlaps && IsRegistered())
        UpdateOverlaps();
}

// The absolute value keeps the size positive under a mirrored scale: extent 32 at scale -2 gives
// 64.
FVector UBoxComponent::GetScaledBoxExtent() const { return BoxExtent * GetComponentScale().GetAbs(); }

FCollisionShape UBoxComponent::GetCollisionShape(float Inflation) const
{
    const FVector E = GetScaledBoxExtent() + FVector(Inflation, Inflation, Inflation);
    // A negative Inflation larger than the extent stops at 0 instead of turning the box inside
    // out.
    return FCollisionShape::MakeBox(FVector(FMath::Max(E.X, 0.0), FMath::Max(E.Y, 0.0), FMath::Max(E.Z, 0.0)));
}

FBox UBoxComponent::GetBounds() const { return FBox(-BoxExtent, BoxExtent).TransformBy(GetComponentTransform()); }
