/*
 * Sets a static mesh's geometry, collision and material, and keeps the bounds in step.
 * SetCollision raises bCollisionSet, after which SetGeometry leaves the collision alone; until
 * then each new geometry gets a fresh box.
 */
#include "Framework/Assets/StaticMesh.h"

#include "Object/Reflect.h"
#include "Framework/Assets/MaterialInterface.h"

GF_IMPLEMENT_CLASS(UStaticMesh, "/Script/Engine")

void UStaticMesh::StaticReflect(UClass& C)
{
    C.AddProperty("DefaultMaterial", &UStaticMesh::DefaultMaterial, CPF_Edit | CPF_BlueprintVisible);
}

void UStaticMesh::SetGeometry(FStaticMeshGeometry InGeometry)
{
    Geometry = std::move(InGeometry);
    Bounds = Geometry.ComputeBoundingBox();
    if (!bCollisionSet)
    {
        Collision = FStaticMeshCollision();
        Collision.Shape = EMeshCollisionShape::Box;
        Collision.Center = Bounds.IsValid ? Bounds.GetCenter() : FVector::ZeroVector;
        // GetBounds reads Bounds, so the bounds must be recomputed before this.
        Collision.BoxExtent = GetBounds();
    }
}

void UStaticMesh::SetCollision(FStaticMeshCollision InCollision)
{
    Collision = std::move(InCollision);
    bCollisionSet = true;
}

void UStaticMesh::SetMaterial(int32 MaterialIndex, UMaterialInterface* Material)
{
    if (MaterialIndex == 0)
        DefaultMaterial = Material;
}
