/*
 * Reads and writes bones and their ragdoll bodies as JSON, resolves parent names to indices, and
 * works out a body for a bone that was given none. ParentIndices is a table derived from Bones:
 * SetBones rebuilds it at once, while GetParentIndex fills it on demand through EnsureParents.
 * GetBoneBody is where given and derived bodies meet, and both leave it with the same minimum
 * sizes.
 */
#include "Framework/Assets/SkeletalMesh.h"
#include "Object/Reflect.h"

#include "Core/Log.h"
#include "Framework/Assets/StructFieldImport.h"

#include <algorithm>
#include <cmath>

GF_IMPLEMENT_CLASS(USkeletalMesh, "/Script/Engine")

bool TPropertyTraits<FSkeletalBoneBody>::Import(FSkeletalBoneBody& Out, const nlohmann::json& V, const FPropertyContext& Context, FString& OutError)
{
    if (!V.is_object() || !V.contains("Shape"))
        return OutError = "a bone body needs a \"Shape\"", false;
    if (!ImportOptionalField(V, "Shape", Out.Shape, Context, OutError))
        return false;
    // Checked after the import because the name is compared as an FName; Out.Shape already holds
    // the rejected name when this fails.
    if (Out.Shape != FName("Box") && Out.Shape != FName("Capsule") && Out.Shape != FName("Sphere") && Out.Shape != FName("None"))
        return OutError = FString::Printf("unknown body shape \"%s\" (Box, Capsule, Sphere or None)", *Out.Shape.ToString()), false;
    // The chain stops at the first bad field, so OutError names that one, and fields read before
    // it stay written in Out. Sizes are not range-checked here; GetBoneBody corrects them when the
    // body is asked for.
    return ImportOptionalField(V, "Offset", Out.Offset, Context, OutError) && ImportOptionalField(V, "Rotation", Out.Rotation, Context, OutError) &&
           ImportOptionalField(V, "HalfExtent", Out.HalfExtent, Context, OutError) && ImportOptionalField(V, "Radius", Out.Radius, Context, OutError) &&
           ImportOptionalField(V, "HalfHeight", Out.HalfHeight, Context, OutError) &&
           ImportOptionalField(V, "Swing1LimitDegrees", Out.Swing1LimitDegrees, Context, OutError) &&
           ImportOptionalField(V, "Swing2LimitDegrees", Out.Swing2LimitDegrees, Context, OutError) &&
           ImportOptionalField(V, "TwistLimitDegrees", Out.TwistLimitDegrees, Context, OutError);
}

nlohmann::json TPropertyTraits<FSkeletalBoneBody>::Export(const FSkeletalBoneBody& V)
{
    return {{"Shape", V.Shape.ToString().Str()},
            {"Offset", TPropertyTraits<FVector>::Export(V.Offset)},
            {"Rotation", TPropertyTraits<FRotator>::Export(V.Rotation)},
            {"HalfExtent", TPropertyTraits<FVector>::Export(V.HalfExtent)},
            {"Radius", V.Radius},
            {"HalfHeight", V.HalfHeight},
            {"Swing1LimitDegrees", V.Swing1LimitDegrees},
            {"Swing2LimitDegrees", V.Swing2LimitDegrees},
            {"TwistLimitDegrees", V.TwistLimitDegrees}};
}

namespace
{
bool ImportBody(const nlohmann::json& V, FSkeletalBone& Out, const FPropertyContext& Context, FString& OutError)
{
    // The key's presence alone sets the flag. A body of {"Shape": "None"} therefore counts as
    // given, and stops GetBoneBody from deriving one from the part.
    Out.bHasBody = V.contains("Body");
    return !Out.bHasBody || ImportOptionalField(V, "Body", Out.Body, Context, OutError);
}
}  // namespace

bool TPropertyTraits<FSkeletalBone>::Import(FSkeletalBone& Out, const nlohmann::json& V, const FPropertyContext& Context, FString& OutError)
{
    if (!V.is_object() || !V.contains("Name"))
        return OutError = "a bone needs a \"Name\"", false;
    return ImportOptionalField(V, "Name", Out.Name, Context, OutError) && ImportOptionalField(V, "Parent", Out.Parent, Context, OutError) &&
           ImportOptionalField(V, "Location", Out.Location, Context, OutError) && ImportOptionalField(V, "Rotation", Out.Rotation, Context, OutError) &&
           ImportOptionalField(V, "Shape", Out.Shape, Context, OutError) && ImportOptionalField(V, "PartOffset", Out.PartOffset, Context, OutError) &&
           ImportOptionalField(V, "PartRotation", Out.PartRotation, Context, OutError) && ImportOptionalField(V, "PartScale", Out.PartScale, Context, OutError) &&
           ImportOptionalField(V, "Color", Out.Color, Context, OutError) && ImportBody(V, Out, Context, OutError);
}

nlohmann::json TPropertyTraits<FSkeletalBone>::Export(const FSkeletalBone& V)
{
    nlohmann::json Out = {{"Name", V.Name.ToString().Str()},
            {"Parent", V.Parent.ToString().Str()},
            {"Location", TPropertyTraits<FVector>::Export(V.Location)},
            {"Rotation", TPropertyTraits<FRotator>::Export(V.Rotation)},
            {"Shape", V.Shape.ToString().Str()},
            {"PartOffset", TPropertyTraits<FVector>::Export(V.PartOffset)},
            {"PartRotation", TPropertyTraits<FRotator>::Export(V.PartRotation)},
            {"PartScale", TPropertyTraits<FVector>::Export(V.PartScale)},
            {"Color", TPropertyTraits<FLinearColor>::Export(V.Color)}};
    // Written only when it was given. A default body in the output would set bHasBody on the next
    // import and replace the body derived from the part.
    if (V.bHasBody)
        Out["Body"] = TPropertyTraits<FSkeletalBoneBody>::Export(V.Body);
    return Out;
}

// Only Bones is reflected; the parent table is worked out from it.
void USkeletalMesh::StaticReflect(UClass& C) { C.AddProperty("Bones", &USkeletalMesh::Bones, CPF_Edit); }

void USkeletalMesh::SetBones(std::vector<FSkeletalBone> InBones)
{
    Bones = std::move(InBones);
    // EnsureParents looks at the size alone, so without this a new list of the same length would
    // keep the old parents.
    ParentIndices.clear();
    EnsureParents();
}

void USkeletalMesh::EnsureParents() const
{
    if (ParentIndices.size() == Bones.size())
        return;
    ParentIndices.assign(Bones.size(), INDEX_NONE);
    // Bone 0 is taken as the root and keeps INDEX_NONE, whatever its Parent says.
    for (size_t I = 1; I < Bones.size(); ++I)
    {
        int32 Parent = INDEX_NONE;
        // Searching only earlier bones keeps every parent index below its child's, so a walk up
        // the parents always ends at bone 0. The loop runs on after a match, so the last earlier
        // duplicate wins: with bones A, B, A, C and C's parent A, C gets index 2, while
        // FindBoneIndex gives 0 for A.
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
    // An index out of range gives INDEX_NONE as well, so that result alone does not prove the bone
    // is the root.
    return BoneIndex >= 0 && BoneIndex < int32(ParentIndices.size()) ? ParentIndices[BoneIndex] : INDEX_NONE;
}

FTransform USkeletalMesh::GetRefLocalTransform(int32 BoneIndex) const
{
    // The index is not checked: it must lie in 0 to GetNumBones() - 1.
    const FSkeletalBone& Bone = Bones[BoneIndex];
    return FTransform(Bone.Rotation, Bone.Location);
}

bool USkeletalMesh::GetBoneBody(int32 BoneIndex, FSkeletalBoneBody& OutBody) const
{
    if (BoneIndex < 0 || BoneIndex >= int32(Bones.size()))
        return false;
    const FSkeletalBone& Bone = Bones[BoneIndex];
    constexpr double MinSize = 0.5;  // cm
    if (Bone.bHasBody)
        OutBody = Bone.Body;
    else
    {
        // From the part: the basic shapes are 100 cm across, so half a unit of scale is 50 cm.
        OutBody = FSkeletalBoneBody();
        // The fresh body also supplies the joint limits, so a derived body swings 40 degrees and
        // twists 20 either way.
        OutBody.Offset = Bone.PartOffset;
        OutBody.Rotation = Bone.PartRotation;
        // The absolute value lets a mirrored part (negative scale) keep its size. The default
        // scale of 0.1 gives a half size of 5 cm.
        const FVector Half = Bone.PartScale.GetAbs() * 50.0;
        if (Bone.Shape == FName("Cube"))
        {
            OutBody.Shape = FName("Box");
            OutBody.HalfExtent = Half;
        }
        else if (Bone.Shape == FName("Cylinder") || Bone.Shape == FName("Cone"))
        {
            OutBody.Shape = FName("Capsule");
            // The smaller side keeps the capsule from being wider than the part, and the half
            // height reaches the cap's tip, so the lengths match. A scale of (0.1, 0.2, 0.5) gives
            // radius 5 and half height 25.
            OutBody.Radius = float(std::min(Half.X, Half.Y));
            OutBody.HalfHeight = float(Half.Z);
        }
        else if (Bone.Shape == FName("Sphere"))
        {
            OutBody.Shape = FName("Sphere");
            // A sphere has one radius, so a stretched part gets the mean: half sizes 5, 5 and 20
            // give 10.
            OutBody.Radius = float((Half.X + Half.Y + Half.Z) / 3.0);
        }
        else
            return false;
    }
    // A given body may say None. OutBody has been overwritten by now, so callers must go by the
    // return value.
    if (OutBody.Shape == FName("None") || OutBody.Shape.IsNone())
        return false;
    // From here given and derived bodies are treated alike, and all sizes are corrected whatever
    // the shape: signs are dropped and small values raised to MinSize.
    const FVector Extent = OutBody.HalfExtent.GetAbs();
    OutBody.HalfExtent = FVector(std::max(Extent.X, MinSize), std::max(Extent.Y, MinSize), std::max(Extent.Z, MinSize));
    OutBody.Radius = float(std::max(double(std::abs(OutBody.Radius)), MinSize));
    // Uses the radius corrected just above, so the order matters. The half height includes the cap
    // and cannot be less than the radius: radius 10 with half height 4 becomes 10 and 10, in
    // effect a sphere.
    OutBody.HalfHeight = std::max(std::abs(OutBody.HalfHeight), OutBody.Radius);
    return true;
}
