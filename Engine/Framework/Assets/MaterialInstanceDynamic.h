// UMaterialInstanceDynamic: a material made at run time from a parent material (a UMaterial or
// another instance) that overrides some parameter values. Reads return the instance's own value
// when it has one, else the parent's. The parent is not owned: the instance only observes it, and
// reads fall back to nothing once it is gone.
#pragma once

#include "Framework/Assets/MaterialInterface.h"
#include "Framework/Assets/MaterialParameters.h"
#include "Object/WeakObjectPtr.h"

#include <vector>

class UMaterialInstanceDynamic : public UMaterialInterface
{
    GF_CLASS(UMaterialInstanceDynamic, UMaterialInterface)
public:
    static void StaticReflect(UClass& C);

    // Makes an instance of Parent owned by InOuter (the transient package when null), flagged
    // transient; the name is made unique when none is given. Null when Parent is null.
    static UMaterialInstanceDynamic* Create(UMaterialInterface* Parent, UObject* InOuter, FName Name = FName());

    // Sets this instance's own value. A name the parent does not have is stored all the same and
    // read back from this instance (drawing ignores it). The revision moves only when the value
    // this instance reports for the name changes, so setting the same value again costs nothing.
    void SetVectorParameterValue(FName ParameterName, const FLinearColor& Value);
    void SetScalarParameterValue(FName ParameterName, float Value);
    // Drops every override, so all reads go to the parent again.
    void ClearParameterValues();

    // This instance's value when it has one, else the parent's.
    bool GetVectorParameterValue(FName ParameterName, FLinearColor& OutValue) const override;
    bool GetScalarParameterValue(FName ParameterName, float& OutValue) const override;
    // Null once the parent is gone (or for an instance made without one).
    UMaterialInterface* GetParent() const { return Parent.Get(); }
    UMaterial* GetBaseMaterial() const override;
    EBlendMode GetBlendMode() const override;
    // Changes when an override changes what this instance reports, or when the parent's revision
    // changes.
    uint32 GetRevision() const override;

private:
    // An instance overrides few values (a part's colour, perhaps a glow), and some are set every
    // frame: the first NumInline of each kind are stored in the instance itself, so such a write
    // reads no memory beyond the instance; any more spill into a heap list.
    template <class TParameter>
    struct TOverrideList
    {
        static constexpr int32 NumInline = 2;
        TParameter Inline[NumInline];
        int32 NumUsedInline = 0;
        std::vector<TParameter> Spilled;

        // The override of that name, or null.
        TParameter* Find(FName Name)
        {
            for (int32 I = 0; I < NumUsedInline; ++I)
                if (Inline[I].ParameterName == Name)
                    return &Inline[I];
            return Spilled.empty() ? nullptr : FindParameter(Spilled, Name);
        }
        const TParameter* Find(FName Name) const { return const_cast<TOverrideList*>(this)->Find(Name); }
        void Add(const TParameter& Parameter)
        {
            if (NumUsedInline < NumInline)
                Inline[NumUsedInline++] = Parameter;
            else
                Spilled.push_back(Parameter);
        }
        template <class TFunction>
        void ForEach(TFunction&& Function) const
        {
            for (int32 I = 0; I < NumUsedInline; ++I)
                Function(Inline[I]);
            for (const TParameter& P : Spilled)
                Function(P);
        }
        void Clear()
        {
            NumUsedInline = 0;
            Spilled.clear();
        }
    };

    uint32 Revision = 0;  // own changes only; the parent's revision is added on read
    TOverrideList<FVectorParameterValue> VectorOverrides;
    TWeakObjectPtr<UMaterialInterface> Parent;
    TOverrideList<FScalarParameterValue> ScalarOverrides;
};
