// UStaticMeshComponent: draws a static mesh and collides with the mesh's simple collision, scaled by
// the component's world scale (a non-uniformly scaled sphere collides as the ellipsoid it draws).
#pragma once

#include "Framework/MeshComponent.h"

class UStaticMesh;

class UStaticMeshComponent : public UMeshComponent
{
    GF_CLASS(UStaticMeshComponent, UMeshComponent)
public:
    static void StaticReflect(UClass& C);

    // Sets the mesh; false when it is already the mesh. Collision and drawing follow it.
    bool SetStaticMesh(UStaticMesh* NewMesh);
    UStaticMesh* GetStaticMesh() const { return StaticMesh; }

    FBox GetBounds() const override;
    FCollisionShape GetCollisionShape(float Inflation = 0.f) const override;

protected:
    UMaterialInterface* GetMeshMaterial(int32 ElementIndex) const override;
    int32 GetMeshNumMaterials() const override;

private:
    UStaticMesh* StaticMesh = nullptr;  // an asset; never owned
};
