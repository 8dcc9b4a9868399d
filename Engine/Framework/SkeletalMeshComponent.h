// USkeletalMeshComponent: draws a USkeletalMesh posed by its animator.
//
// The component keeps one local transform per bone (the reference pose when there is no animator)
// and the bones' component-space transforms made from them. Each bone's part is drawn by a static
// mesh component of the owner (a basic shape with its own colour, no collision) attached to this
// component; the parts are made when the component begins play with a mesh, or when the mesh is set
// later, and follow the pose at every tick. Tick: the animator's UpdateAnimation (notifies fire
// here), its EvaluatePose, then the parts move. The component ticks after the character movement,
// so root motion gathered in a tick moves the character at the next frame's movement update.
#pragma once

#include "Framework/MeshComponent.h"
#include "Object/SubclassOf.h"

#include <vector>

class USkeletalMesh;
class UStaticMeshComponent;
class UMeshAnimator;

enum class EVisibilityBasedAnimTickOption : uint8
{
    AlwaysTickPoseAndRefreshBones,
    AlwaysTickPose,
    OnlyTickMontagesWhenNotRendered,
    OnlyTickPoseWhenRendered,
};

class USkeletalMeshComponent : public UMeshComponent
{
    GF_CLASS(USkeletalMeshComponent, UMeshComponent)
public:
    USkeletalMeshComponent();
    static void StaticReflect(UClass& C);

    EVisibilityBasedAnimTickOption VisibilityBasedAnimTickOption = EVisibilityBasedAnimTickOption::AlwaysTickPose;
    // The animator class made for this component at begin play (or by SetAnimInstanceClass).
    TSubclassOf<UMeshAnimator> AnimClass;

    // Sets the mesh: the pose resets to its reference pose and, once playing, the parts are rebuilt.
    void SetSkeletalMesh(USkeletalMesh* NewMesh);
    USkeletalMesh* GetSkeletalMesh() const { return SkeletalMesh; }
    // Makes a new animator of the class (none for null), replacing the current one.
    void SetAnimInstanceClass(UClass* NewClass);
    UMeshAnimator* GetAnimInstance() const { return AnimInstance; }

    int32 GetNumBones() const { return int32(LocalPose.size()); }
    int32 GetBoneIndex(FName BoneName) const;
    // The bone's transform relative to this component; identity for an unknown bone.
    FTransform GetBoneComponentTransform(int32 BoneIndex) const;
    // A socket is a bone: its world transform as of the last pose; the component's own transform
    // for None or an unknown name.
    FTransform GetSocketTransform(FName InSocketName) const override;
    FVector GetSocketLocation(FName InSocketName) const { return GetSocketTransform(InSocketName).GetLocation(); }
    bool DoesSocketExist(FName InSocketName) const { return GetBoneIndex(InSocketName) != INDEX_NONE; }
    // The static mesh component drawing a bone's part; null when the bone has none or parts are not built.
    UStaticMeshComponent* GetPartComponent(int32 BoneIndex) const;

    // Poses the mesh now: animator update and evaluation, then the parts (what the tick does).
    void TickPose(float DeltaTime);
    // Takes the root motion the animator gathered (see UMeshAnimator::ConsumeRootMotion).
    bool ConsumeRootMotion(FVector& OutLocalDelta);

    void BeginPlay() override;
    void EndPlay(EEndPlayReason::Type Reason) override;
    void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;

private:
    void ResetPose();
    void RefreshComponentSpace();
    void BuildParts();
    void DestroyParts();
    void UpdateParts();

    USkeletalMesh* SkeletalMesh = nullptr;     // an asset; never owned
    UMeshAnimator* AnimInstance = nullptr;     // owned by this component
    std::vector<FTransform> LocalPose;         // per bone, relative to its parent
    std::vector<FTransform> ComponentPose;     // per bone, relative to this component
    std::vector<UStaticMeshComponent*> Parts;  // per bone (null for none); owned by the actor
};
