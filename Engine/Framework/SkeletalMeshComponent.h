// USkeletalMeshComponent: the slot for a skinned mesh. The game builds its figures from static
// meshes, so this component holds no mesh of its own: it keeps its settings and draws nothing.
#pragma once

#include "Framework/MeshComponent.h"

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
    EVisibilityBasedAnimTickOption VisibilityBasedAnimTickOption = EVisibilityBasedAnimTickOption::AlwaysTickPose;
};
