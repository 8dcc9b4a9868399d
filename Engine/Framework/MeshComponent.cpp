/*
 * Picks each element's material from the component's overrides first and the mesh second; the
 * override list grows on demand.
 */
#include "Framework/MeshComponent.h"

#include "Object/Reflect.h"
#include "Framework/Assets/MaterialInterface.h"

#include <algorithm>

GF_IMPLEMENT_CLASS_FLAGS(UMeshComponent, "/Script/Engine", CLASS_Abstract)

void UMeshComponent::StaticReflect(UClass& C) { C.AddProperty("OverrideMaterials", &UMeshComponent::OverrideMaterials, CPF_Edit); }

// The larger count wins: 2 mesh elements and 4 override slots report 4.
int32 UMeshComponent::GetNumMaterials() const { return std::max<int32>(GetMeshNumMaterials(), int32(OverrideMaterials.size())); }

UMaterialInterface* UMeshComponent::GetMaterial(int32 ElementIndex) const
{
    if (ElementIndex >= 0 && ElementIndex < int32(OverrideMaterials.size()) && OverrideMaterials[ElementIndex])
        return OverrideMaterials[ElementIndex];
    return GetMeshMaterial(ElementIndex);
}

void UMeshComponent::SetMaterial(int32 ElementIndex, UMaterialInterface* Material)
{
    if (ElementIndex < 0)
        return;
    // Null filling keeps skipped elements on the mesh's material: setting element 3 on an empty
    // list makes 4 slots, with 0 to 2 null.
    if (ElementIndex >= int32(OverrideMaterials.size()))
        OverrideMaterials.resize(ElementIndex + 1, nullptr);
    if (OverrideMaterials[ElementIndex] == Material)
        return;
    OverrideMaterials[ElementIndex] = Material;
    MarkRenderStateDirty();
}
