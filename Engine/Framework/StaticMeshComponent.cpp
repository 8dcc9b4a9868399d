#include "Framework/StaticMeshComponent.h"

#include "Object/Reflect.h"
#include "Framework/Assets/StaticMesh.h"

GF_IMPLEMENT_CLASS(UStaticMeshComponent, "/Script/Engine")

void UStaticMeshComponent::StaticReflect(UClass& C) { C.AddProperty("StaticMesh", &UStaticMeshComponent::StaticMesh, CPF_Edit); }

bool UStaticMeshComponent::SetStaticMesh(UStaticMesh* NewMesh)
{
    if (NewMesh == StaticMesh)
        return false;
    StaticMesh = NewMesh;
    MarkCollisionShapeDirty();
    MarkRenderStateDirty();
    return true;
}

UMaterialInterface* UStaticMeshComponent::GetMeshMaterial(int32 ElementIndex) const { return StaticMesh ? StaticMesh->GetMaterial(ElementIndex) : nullptr; }

int32 UStaticMeshComponent::GetMeshNumMaterials() const { return StaticMesh ? StaticMesh->GetNumMaterials() : 0; }

FBox UStaticMeshComponent::GetBounds() const
{
    if (!StaticMesh || !StaticMesh->GetBoundingBox().IsValid)
        return Super::GetBounds();
    return StaticMesh->GetBoundingBox().TransformBy(GetComponentTransform());
}

// A mesh's collision is not one of the query shapes; the collision module builds its body from the
// mesh's simple collision. Queries that need a shape for this component get its bounding box.
FCollisionShape UStaticMeshComponent::GetCollisionShape(float Inflation) const
{
    if (!StaticMesh)
        return FCollisionShape();
    const FVector Extent = StaticMesh->GetBounds() * GetComponentScale().GetAbs();
    return FCollisionShape::MakeBox(Extent + FVector(Inflation, Inflation, Inflation));
}
