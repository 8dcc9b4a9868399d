// UMaterial: a base material, the root of every material chain. It holds the default value of each
// named parameter; instances made from it override values without touching it. Content materials
// list their parameters as reflected arrays (VectorParameters, ScalarParameters).
#pragma once

#include "Framework/Assets/MaterialInterface.h"
#include "Framework/Assets/MaterialParameters.h"

#include <vector>

class UMaterial : public UMaterialInterface
{
    GF_CLASS(UMaterial, UMaterialInterface)
public:
    static void StaticReflect(UClass& C);

    bool GetVectorParameterValue(FName ParameterName, FLinearColor& OutValue) const override;
    bool GetScalarParameterValue(FName ParameterName, float& OutValue) const override;
    UMaterial* GetBaseMaterial() const override { return const_cast<UMaterial*>(this); }
    uint32 GetRevision() const override { return Revision; }
    EBlendMode GetBlendMode() const override { return BlendMode; }

    // Opaque by default (the engine's basic-shape material is); content sets it per material.
    EBlendMode BlendMode = EBlendMode::BLEND_Opaque;

    // Adds a parameter or changes its default; the revision moves only when the value changes.
    void SetVectorParameterDefault(FName ParameterName, const FLinearColor& Value);
    void SetScalarParameterDefault(FName ParameterName, float Value);

    const std::vector<FVectorParameterValue>& GetVectorParameters() const { return VectorParameters; }
    const std::vector<FScalarParameterValue>& GetScalarParameters() const { return ScalarParameters; }

private:
    std::vector<FVectorParameterValue> VectorParameters;  // defaults; the first of a name counts
    std::vector<FScalarParameterValue> ScalarParameters;
    uint32 Revision = 0;
};
