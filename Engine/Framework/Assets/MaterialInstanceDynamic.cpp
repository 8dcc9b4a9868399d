/*
 * Layers named overrides on top of a parent material. A lookup tries this instance's overrides
 * first and then asks the parent, which may be another instance, so a request climbs the chain
 * until a value is found or the chain ends. Setters and ClearParameterValues compare old and new
 * visible values to decide whether Revision moves, and GetRevision adds the parent's count to it.
 */
#include "Framework/Assets/MaterialInstanceDynamic.h"

#include "Object/Reflect.h"
#include "Framework/Assets/Material.h"

GF_IMPLEMENT_CLASS(UMaterialInstanceDynamic, "/Script/Engine")

void UMaterialInstanceDynamic::StaticReflect(UClass& C)
{
    C.AddFunction("SetVectorParameterValue", &UMaterialInstanceDynamic::SetVectorParameterValue);
    C.AddFunction("SetScalarParameterValue", &UMaterialInstanceDynamic::SetScalarParameterValue);
    C.AddFunction("ClearParameterValues", &UMaterialInstanceDynamic::ClearParameterValues);
}

UMaterialInstanceDynamic* UMaterialInstanceDynamic::Create(UMaterialInterface* InParent, UObject* InOuter, FName Name)
{
    if (!InParent)
        return nullptr;
    // The parent is assigned only after construction, so code run while the object is being
    // constructed cannot see it yet.
    UMaterialInstanceDynamic* Instance = NewObject<UMaterialInstanceDynamic>(InOuter, nullptr, Name, RF_Transient);
    if (Instance)
        Instance->Parent = InParent;
    return Instance;
}

void UMaterialInstanceDynamic::SetVectorParameterValue(FName ParameterName, const FLinearColor& Value)
{
    // An existing override is what this instance reports: one lookup decides.
    if (FVectorParameterValue* P = VectorOverrides.Find(ParameterName))
    {
        if (!IsSameParameterValue(P->ParameterValue, Value))
            ++Revision;
        P->ParameterValue = Value;
        return;
    }
    FLinearColor Inherited;
    const UMaterialInterface* ParentMaterial = Parent.Get();
    const bool bHadValue = ParentMaterial && ParentMaterial->GetVectorParameterValue(ParameterName, Inherited);
    // The override is stored even when it equals the inherited value, which pins it against later
    // changes in the parent. Setting white over an inherited white leaves the revision alone, but
    // the instance stays white if the parent turns black.
    VectorOverrides.Add({ParameterName, Value});
    if (!bHadValue || !IsSameParameterValue(Inherited, Value))
        ++Revision;
}

void UMaterialInstanceDynamic::SetScalarParameterValue(FName ParameterName, float Value)
{
    if (FScalarParameterValue* P = ScalarOverrides.Find(ParameterName))
    {
        if (!IsSameParameterValue(P->ParameterValue, Value))
            ++Revision;
        P->ParameterValue = Value;
        return;
    }
    float Inherited = 0.f;
    const UMaterialInterface* ParentMaterial = Parent.Get();
    const bool bHadValue = ParentMaterial && ParentMaterial->GetScalarParameterValue(ParameterName, Inherited);
    ScalarOverrides.Add({ParameterName, Value});
    if (!bHadValue || !IsSameParameterValue(Inherited, Value))
        ++Revision;
}

void UMaterialInstanceDynamic::ClearParameterValues()
{
    // The revision moves only when some override differed from what the parent reports.
    const UMaterialInterface* ParentMaterial = Parent.Get();
    bool bChanged = false;
    VectorOverrides.ForEach([&](const FVectorParameterValue& P) {
        FLinearColor Inherited;
        // A missing parent, or one that lacks the name, counts as a change, because the parameter
        // stops having a value once its override goes. After the first difference the remaining
        // lookups are skipped.
        bChanged = bChanged || !ParentMaterial || !ParentMaterial->GetVectorParameterValue(P.ParameterName, Inherited) ||
                   !IsSameParameterValue(Inherited, P.ParameterValue);
    });
    ScalarOverrides.ForEach([&](const FScalarParameterValue& P) {
        float Inherited = 0.f;
        bChanged = bChanged || !ParentMaterial || !ParentMaterial->GetScalarParameterValue(P.ParameterName, Inherited) ||
                   !IsSameParameterValue(Inherited, P.ParameterValue);
    });
    // Cleared only after both comparisons, which need the override values; however many of them
    // differed, the revision moves by one.
    VectorOverrides.Clear();
    ScalarOverrides.Clear();
    if (bChanged)
        ++Revision;
}

bool UMaterialInstanceDynamic::GetVectorParameterValue(FName ParameterName, FLinearColor& OutValue) const
{
    if (const FVectorParameterValue* P = VectorOverrides.Find(ParameterName))
    {
        OutValue = P->ParameterValue;
        return true;
    }
    const UMaterialInterface* ParentMaterial = Parent.Get();
    // With no parent the result is false and OutValue is left untouched.
    return ParentMaterial && ParentMaterial->GetVectorParameterValue(ParameterName, OutValue);
}

bool UMaterialInstanceDynamic::GetScalarParameterValue(FName ParameterName, float& OutValue) const
{
    if (const FScalarParameterValue* P = ScalarOverrides.Find(ParameterName))
    {
        OutValue = P->ParameterValue;
        return true;
    }
    const UMaterialInterface* ParentMaterial = Parent.Get();
    return ParentMaterial && ParentMaterial->GetScalarParameterValue(ParameterName, OutValue);
}

// Climbs parent by parent until a UMaterial returns itself; null when an instance on the way has
// no parent.
UMaterial* UMaterialInstanceDynamic::GetBaseMaterial() const
{
    const UMaterialInterface* ParentMaterial = Parent.Get();
    return ParentMaterial ? ParentMaterial->GetBaseMaterial() : nullptr;
}

EBlendMode UMaterialInstanceDynamic::GetBlendMode() const
{
    // Instances hold no blend mode of their own, so the base material decides, with opaque as the
    // fallback when the chain has no base.
    const UMaterial* Base = GetBaseMaterial();
    return Base ? Base->GetBlendMode() : EBlendMode::BLEND_Opaque;
}

uint32 UMaterialInstanceDynamic::GetRevision() const
{
    const UMaterialInterface* ParentMaterial = Parent.Get();
    // The sum moves when this instance or anything above it changes: own count 2 and parent count
    // 3 give 5, and a change in either gives 6. A parent change hidden by an override here still
    // moves it.
    return Revision + (ParentMaterial ? ParentMaterial->GetRevision() : 0u);
}
