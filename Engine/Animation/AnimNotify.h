// UAnimNotify: an event placed at a time on a montage. It fires once each time the playhead passes
// its time, inside the mesh component's tick, with that component (whose owner it acts on).
#pragma once

#include "Object/Class.h"

class UAnimMontage;
class USkeletalMeshComponent;

class UAnimNotify : public UObject
{
    GF_CLASS(UAnimNotify, UObject)
public:
    // The name shown for this notify; by default its class name without "AnimNotify_".
    virtual FString GetNotifyName() const;
    // The playhead passed this notify. MeshComp is the component playing Animation.
    virtual void Notify(USkeletalMeshComponent* MeshComp, UAnimMontage* Animation) {}
};
