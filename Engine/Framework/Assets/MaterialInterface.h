// Materials: how a mesh surface is drawn, described by named parameters the renderer reads. A
// UMaterial holds parameter defaults; a UMaterialInstanceDynamic overrides some of them at run time
// and reads the rest from its parent. Every material has a revision number that changes whenever a
// value it reports changes, so a renderer can skip materials whose revision it has already seen.
#pragma once

#include "Core/Math/LinearColor.h"
#include "Object/Class.h"

class UMaterial;

// How a material's surface combines with what is behind it. An opaque surface hides everything
// behind it whatever its colour's alpha; a translucent one blends by that alpha.
enum class EBlendMode : uint8
{
    BLEND_Opaque,
    BLEND_Translucent,
};

// The common interface of materials and material instances. Abstract.
class UMaterialInterface : public UObject
{
    GF_CLASS(UMaterialInterface, UObject)
public:
    // The value of a colour parameter; false (OutValue untouched) when this material has none of
    // that name. Names compare ignoring case.
    virtual bool GetVectorParameterValue(FName ParameterName, FLinearColor& OutValue) const = 0;
    // The value of a scalar parameter; false (OutValue untouched) when there is none of that name.
    virtual bool GetScalarParameterValue(FName ParameterName, float& OutValue) const = 0;
    // The material at the root of the parent chain (this for a UMaterial); null when the chain is
    // broken (an instance without a parent).
    virtual UMaterial* GetBaseMaterial() const = 0;
    // How the surface blends: the base material's mode (opaque when the chain is broken).
    virtual EBlendMode GetBlendMode() const = 0;
    // Changes whenever a parameter value this material reports changes; it stays put while nothing
    // is set, and setting a value a parameter already has leaves it unchanged. Compare it with the
    // value last seen (it is not a count of anything). An instance also follows its parent's
    // revision, so a parent change may move it even when an override hides that change.
    virtual uint32 GetRevision() const = 0;
};
