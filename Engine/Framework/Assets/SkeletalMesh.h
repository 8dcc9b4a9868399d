// USkeletalMesh: a figure made of bones, each carrying one basic-shape part.
//
// The bones form a tree: every bone names its parent (none for the root, which must come first) and
// holds its reference pose relative to that parent. A bone's part is a basic shape ("Cube", "Sphere",
// "Cylinder", "Cone", 100 cm across) placed by an offset, rotation and scale in the bone's frame and
// drawn in one colour. Loaded from content as {"Class": "SkeletalMesh", "Properties": {"Bones": [...]}};
// a bone whose parent is unknown or comes later is attached to the root with a Warning.
//
// A bone may also carry a ragdoll body and the joint that holds it to the nearest parent bone with a
// body ("Body" in content, see FSkeletalBoneBody). Without one, the body follows the part: a box for a
// cube, a capsule for a cylinder or cone, a sphere for a sphere, none for a bone without a part.
#pragma once

#include "Core/Math/LinearColor.h"
#include "Core/Math/Rotator.h"
#include "Core/Math/Transform.h"
#include "Core/Math/Vector.h"
#include "Object/Class.h"

#include <vector>

// A bone's ragdoll body, in the bone's frame, and its joint to the parent body. The joint sits at the
// bone's origin; it twists about the bone's Z axis (the axis the figure's limbs run along) and swings
// about its X and Y axes, each within +-its limit.
struct FSkeletalBoneBody
{
    FName Shape;                                // "Box", "Capsule", "Sphere"; "None": the bone has no body and follows its parent
    FVector Offset = FVector::ZeroVector;       // cm, body centre in the bone's frame
    FRotator Rotation = FRotator::ZeroRotator;  // degrees, body frame in the bone's frame; a capsule stands along its Z
    FVector HalfExtent = FVector(10.0);         // cm, Box
    float Radius = 10.f;                        // cm, Capsule and Sphere
    float HalfHeight = 20.f;                    // cm, Capsule: centre to the tip of a cap
    float Swing1LimitDegrees = 40.f;            // degrees either way about the bone's X axis
    float Swing2LimitDegrees = 40.f;            // degrees either way about the bone's Y axis
    float TwistLimitDegrees = 20.f;             // degrees either way about the bone's Z axis (at most 89)
};

template <>
struct TPropertyTraits<FSkeletalBoneBody>
{
    static bool Import(FSkeletalBoneBody& Out, const nlohmann::json& V, const FPropertyContext& Context, FString& OutError);
    static nlohmann::json Export(const FSkeletalBoneBody& V);
};

struct FSkeletalBone
{
    FName Name;
    FName Parent;                                    // None for the root bone
    FVector Location = FVector::ZeroVector;          // cm, reference pose in the parent's frame
    FRotator Rotation = FRotator::ZeroRotator;       // degrees, reference pose in the parent's frame
    FName Shape;                                     // basic shape of the part; None for no part
    FVector PartOffset = FVector::ZeroVector;        // cm, part centre in the bone's frame
    FRotator PartRotation = FRotator::ZeroRotator;   // degrees
    FVector PartScale = FVector(0.1, 0.1, 0.1);      // × the 100 cm basic shape
    FLinearColor Color = FLinearColor::White;
    bool bHasBody = false;                           // Body was given in content
    FSkeletalBoneBody Body;
};

template <>
struct TPropertyTraits<FSkeletalBone>
{
    static bool Import(FSkeletalBone& Out, const nlohmann::json& V, const FPropertyContext& Context, FString& OutError);
    static nlohmann::json Export(const FSkeletalBone& V);
};

class USkeletalMesh : public UObject
{
    GF_CLASS(USkeletalMesh, UObject)
public:
    static void StaticReflect(UClass& C);

    // Bones in tree order (a parent before its children); set through SetBones or content.
    std::vector<FSkeletalBone> Bones;

    // Replaces the bones and rebuilds the parent table.
    void SetBones(std::vector<FSkeletalBone> InBones);
    int32 GetNumBones() const { return int32(Bones.size()); }
    // INDEX_NONE when there is no bone of that name.
    int32 FindBoneIndex(FName BoneName) const;
    // The parent's index; INDEX_NONE for the root.
    int32 GetParentIndex(int32 BoneIndex) const;
    // The reference pose of a bone relative to its parent.
    FTransform GetRefLocalTransform(int32 BoneIndex) const;
    // The ragdoll body of a bone: its own "Body", else one made from its part. False when the bone
    // has none (no part, or Shape "None"). Sizes come out at least 0.5 cm.
    bool GetBoneBody(int32 BoneIndex, FSkeletalBoneBody& OutBody) const;

private:
    // The parent table follows the bones: rebuilt on first use after they changed size.
    void EnsureParents() const;
    mutable std::vector<int32> ParentIndices;
};
