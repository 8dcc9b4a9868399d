// UStaticMesh: a mesh asset. Its geometry is built when the asset is made (the engine's basic
// shapes are procedural) and never changes behind a component's back; components share one mesh
// and draw it with their own materials. Local bounds are kept in step with the geometry, and the
// simple collision describes the shape the physics module gives a body using this mesh.
#pragma once

#include "Framework/Assets/StaticMeshCollision.h"
#include "Framework/Assets/StaticMeshGeometry.h"
#include "Object/Class.h"

class UMaterialInterface;

class UStaticMesh : public UObject
{
    GF_CLASS(UStaticMesh, UObject)
public:
    static void StaticReflect(UClass& C);

    // Replaces the geometry; the bounds follow it. When no collision was set, the collision becomes
    // the box around the new bounds.
    void SetGeometry(FStaticMeshGeometry InGeometry);
    const FStaticMeshGeometry& GetGeometry() const { return Geometry; }

    // The local box around every vertex (cm); empty for a mesh without geometry.
    FBox GetBoundingBox() const { return Bounds; }
    // Half the size of the bounding box along each local axis (cm); zero without geometry.
    FVector GetBounds() const { return Bounds.IsValid ? Bounds.GetExtent() : FVector::ZeroVector; }

    // The simple collision; the box around the bounds unless one was set.
    const FStaticMeshCollision& GetCollision() const { return Collision; }
    void SetCollision(FStaticMeshCollision InCollision);

    // Meshes have one material slot.
    int32 GetNumMaterials() const { return 1; }
    // The mesh's own material for a slot, which components use until they are given another; null
    // for an unknown slot or when the mesh has none. Materials set here are assets (never freed).
    UMaterialInterface* GetMaterial(int32 MaterialIndex) const { return MaterialIndex == 0 ? DefaultMaterial : nullptr; }
    // Sets slot 0; other slots are ignored.
    void SetMaterial(int32 MaterialIndex, UMaterialInterface* Material);

private:
    FStaticMeshGeometry Geometry;
    FBox Bounds;
    FStaticMeshCollision Collision;
    bool bCollisionSet = false;
    UMaterialInterface* DefaultMaterial = nullptr;  // an asset, owned by the asset package
};
