// UMeshComponent: a primitive drawn from a mesh with one material per element. An element without
// a material of its own draws with the mesh's material.
#pragma once

#include "Framework/PrimitiveComponent.h"

#include <vector>

class UMeshComponent : public UPrimitiveComponent
{
    GF_CLASS(UMeshComponent, UPrimitiveComponent)
public:
    static void StaticReflect(UClass& C);
    // Materials set on this component, by element; null entries fall back to the mesh's.
    std::vector<UMaterialInterface*> OverrideMaterials;

    int32 GetNumMaterials() const override;
    UMaterialInterface* GetMaterial(int32 ElementIndex) const override;
    // Sets the element's material; negative indices are ignored. Marks the render state dirty.
    void SetMaterial(int32 ElementIndex, UMaterialInterface* Material) override;

protected:
    // The mesh's own material for an element (none by default).
    virtual UMaterialInterface* GetMeshMaterial(int32 ElementIndex) const { return nullptr; }
    virtual int32 GetMeshNumMaterials() const { return 0; }
};
