/*
 * Converts a particle's two object references from and to JSON; Import works on a copy and writes
 * the caller's record only when each reference present has been read.
 */
#include "GlimmerFen/GlimmerfenFXParticle.h"
#include "Object/Reflect.h"

#include "Framework/Assets/MaterialInstanceDynamic.h"
#include "Framework/StaticMeshComponent.h"

bool TPropertyTraits<FGlimmerfenFXParticle>::Import(FGlimmerfenFXParticle& Out, const nlohmann::json& V, const FPropertyContext& Context,
                                                     FString& OutError)
{
    if (!V.is_object())
    {
        OutError = "expected an object with Mesh and Material";
        return false;
    }
    // Starts from Out, so a missing key keeps its current value and the simulation state survives;
    // an early return leaves Out unchanged.
    FGlimmerfenFXParticle Parsed = Out;
    if (const auto It = V.find("Mesh"); It != V.end())
    {
        // The reference is read into a raw pointer first, since the field itself is a weak one.
        UStaticMeshComponent* Mesh = nullptr;
        if (!TPropertyTraits<UStaticMeshComponent*>::Import(Mesh, *It, Context, OutError))
        {
            OutError = FString::Printf("Mesh: %s", *OutError);
            return false;
        }
        Parsed.Mesh = Mesh;
    }
    if (const auto It = V.find("Material"); It != V.end())
        if (!TPropertyTraits<UMaterialInstanceDynamic*>::Import(Parsed.Material, *It, Context, OutError))
        {
            OutError = FString::Printf("Material: %s", *OutError);
            return false;
        }
    Out = Parsed;
    return true;
}

nlohmann::json TPropertyTraits<FGlimmerfenFXParticle>::Export(const FGlimmerfenFXParticle& V)
{
    return {{"Mesh", ReflectionPrivate::ExportObjectRef(V.Mesh.Get())}, {"Material", ReflectionPrivate::ExportObjectRef(V.Material)}};
}
