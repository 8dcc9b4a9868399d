#include "Framework/Assets/SkeletalMesh.h"
#include "Object/Reflect.h"

#include "Core/Log.h"
#include "Framework/Assets/StructFieldImport.h"

GF_IMPLEMENT_CLASS(USkeletalMesh, "/Script/Engine")

bool TPropertyTraits<FSkeletalBone>::Import(FSkeletalBone& Out, const nlohmann::json& V, const FPropertyContext& Context, FString& OutError)
{
    if (!V.is_object() || !V.contains("Name"))
        return OutError = "a bone needs a \"Name\"", false;
    return ImportOptionalField(V, "Name", Out.Name, Context, OutError) && ImportOptionalField(V, "Parent", Out.Parent, Context, OutError) &&
           ImportOptionalField(V, "Location", Out.Location, Context, OutError) && ImportOptionalField(V, "Rotation", Out.Rotation, Context, OutError) &&
           ImportOptionalField(V, "Shape", Out.Shape, Context, OutError) && ImportOptionalField(V, "PartOffset", Out.PartOffset, Context, OutError) &&
           ImportOptionalField(V, "PartRotation", Out.PartRotation, Context, OutError) && ImportOptionalField(V, "PartScale", Out.PartScale, Context, OutError) &&
           ImportOptionalField(V, "Color", Out.Color, Context, OutError);
}

nlohmann::json TPropertyTraits<FSkeletalBone>::Export(const FSkeletalBone& V)
{
    return {{"Name", V.Name.ToString().Str()},
            {"Parent", V.Parent.ToString().Str()},
            {"Location", TPropertyTraits<FVector>::Export(V.Location)},
            {"Rotation", TPropertyTraits<FRotator>::Export(V.Rotation)},
            {"Shape", V.Shape.ToString().Str()},
            {"PartOffset", TPropertyTraits<FVector>::Export(V.PartOffset)},
            {"PartRotation", TPropertyTraits<FRotator>::Export(V.PartRotation)},
            {"PartScale", TPropertyTraits<FVector>::Export(V.PartScale)},
            {"Color", TPropertyTraits<FLinearColor>::Export(V.Color)}};
}

void USkeletalMesh::StaticReflect(UClass& C) { C.AddProperty("Bones", &USkeletalMesh::Bones, CPF_Edit); }

void USkeletalMesh::SetBones(std::vector<FSkeletalBone> InBones)
{
    Bones = std::move(InBones);
    ParentIndices.clear();
    EnsureParents();
}

void USkeletalMesh::EnsureParents() const
{
    if (ParentIndices.size() == Bones.size())
        return;
    ParentIndices.assign(Bones.size(), INDEX_NONE);
    for (size_t I = 1; I < Bones.size(); ++I)
    {
        int32 Parent = INDEX_NONE;
        for (size_t J = 0; J < I; ++J)
            if (Bones[J].Name == Bones[I].Parent)
                Parent = int32(J);
        if (Parent == INDEX_NONE)
        {
            GF_LOG(LogTemp, Warning, "Skeletal mesh '%s': bone '%s' has no earlier parent '%s'; attached to the root.", *GetName(),
                   *Bones[I].Name.ToString(), *Bones[I].Parent.ToString());
            Parent = 0;
        }
        ParentIndices[I] = Parent;
    }
}

int32 USkeletalMesh::FindBoneIndex(FName BoneName) const
{
    for (size_t I = 0; I < Bones.size(); ++I)
        if (Bones[I].Name == BoneName)
            return int32(I);
    return INDEX_NONE;
}

int32 USkeletalMesh::GetParentIndex(int32 BoneIndex) const
{
    EnsureParents();
    return BoneIndex >= 0 && BoneIndex < int32(ParentIndices.size()) ? ParentIndices[BoneIndex] : INDEX_NONE;
}

FTransform USkeletalMesh::GetRefLocalTransform(int32 BoneIndex) const
{
    const FSkeletalBone& Bone = Bones[BoneIndex];
    return FTransform(Bone.Rotation, Bone.Location);
}
