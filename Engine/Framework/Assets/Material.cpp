/*
 * Keeps named vector and scalar defaults in two arrays, answers lookups from them and counts
 * changes. Setters overwrite the entry that FindParameter returns or append a new one, then raise
 * Revision, which dynamic instances add to their own count.
 */
#include "Framework/Assets/Material.h"

#include "Object/Reflect.h"
GF_IMPLEMENT_CLASS(UMaterial, "/Script/Engine")
GF_ENUM_NAMES(EBlendMode, "BLEND_Opaque", "BLEND_Translucent")

void UMaterial::StaticReflect(UClass& C)
{
    C.AddProperty("VectorParameters", &UMaterial::VectorParameters, CPF_Edit);
    C.AddProperty("ScalarParameters", &UMaterial::ScalarParameters, CPF_Edit);
    C.AddProperty("BlendMode", &UMaterial::BlendMode, CPF_Edit);
}

bool UMaterial::GetVectorParameterValue(FName ParameterName, FLinearColor& OutValue) const
{
    // On a miss OutValue keeps what the caller put there; only the false result tells that the
    // name is absent.
    const FVectorParameterValue* P = FindParameter(VectorParameters, ParameterName);
    if (!P)
        return false;
    OutValue = P->ParameterValue;
    return true;
}

bool UMaterial::GetScalarParameterValue(FName ParameterName, float& OutValue) const
{
    const FScalarParameterValue* P = FindParameter(ScalarParameters, ParameterName);
    if (!P)
        return false;
    OutValue = P->ParameterValue;
    return true;
}

void UMaterial::SetVectorParameterDefault(FName ParameterName, const FLinearColor& Value)
{
    if (FVectorParameterValue* P = FindParameter(VectorParameters, ParameterName))
    {
        // Returning here skips the increment below, so repeating a value does not look like a
        // change. A new name always raises the revision.
        if (IsSameParameterValue(P->ParameterValue, Value))
            return;
        P->ParameterValue = Value;
    }
    else
        VectorParameters.push_back({ParameterName, Value});
    ++Revision;
}

void UMaterial::SetScalarParameterDefault(FName ParameterName, float Value)
{
    if (FScalarParameterValue* P = FindParameter(ScalarParameters, ParameterName))
    {
        if (IsSameParameterValue(P->ParameterValue, Value))
            return;
        P->ParameterValue = Value;
    }
    else
        ScalarParameters.push_back({ParameterName, Value});
    ++Revision;
}
