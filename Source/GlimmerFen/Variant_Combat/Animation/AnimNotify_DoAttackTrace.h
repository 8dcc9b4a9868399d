// "Do Attack Trace": an attack montage's notify that has the mesh's owner, when it is a combat
// attacker, sweep for hits from the bone AttackBoneName (the mesh's own location for None).
#pragma once

#include "Animation/AnimNotify.h"

class UAnimNotify_DoAttackTrace : public UAnimNotify
{
    GF_CLASS(UAnimNotify_DoAttackTrace, UAnimNotify)
public:
    static void StaticReflect(UClass& C);

    FName AttackBoneName;  // the bone the sweep starts from

    FString GetNotifyName() const override { return "Do Attack Trace"; }
    void Notify(USkeletalMeshComponent* MeshComp, UAnimMontage* Animation) override;
};
