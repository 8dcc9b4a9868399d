// UMeshAnimator: what a skeletal mesh component asks of the object that animates it. The animation
// module implements it (UAnimInstance); the framework only drives it.
//
// Each tick of the mesh component: UpdateAnimation(dt) advances the animation (notifies fire here),
// then EvaluatePose fills the bones' local transforms, starting from the reference pose it is given.
// Root motion collected by UpdateAnimation is taken by the owner's character movement at its next
// update through ConsumeRootMotion.
#pragma once

#include "Core/Math/Transform.h"
#include "Object/Class.h"

#include <vector>

class USkeletalMeshComponent;

class UMeshAnimator : public UObject
{
    GF_CLASS(UMeshAnimator, UObject)
public:
    // The component this animator belongs to (its outer).
    USkeletalMeshComponent* GetOwningComponent() const;

    // Called once when the component creates this animator.
    virtual void NativeInitializeAnimation() {}
    // Advances the animation by DeltaSeconds of game time.
    virtual void UpdateAnimation(float DeltaSeconds) {}
    // Overwrites the bones' local transforms (one per bone, holding the reference pose on entry).
    virtual void EvaluatePose(std::vector<FTransform>& InOutLocalPose) const {}
    // The root motion gathered since the last call, in the owner's local frame (cm); false when there
    // is none (no montage with root motion is playing).
    virtual bool ConsumeRootMotion(FVector& OutLocalDelta) { return false; }
};
