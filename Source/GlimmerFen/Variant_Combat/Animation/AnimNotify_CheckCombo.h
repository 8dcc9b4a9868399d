// "Check Combo String": placed near the end of each combo section; asks the mesh's owner, when it is
// a combat attacker, whether the combo goes on.
#pragma once

#include "Animation/AnimNotify.h"

class UAnimNotify_CheckCombo : public UAnimNotify
{
    GF_CLASS(UAnimNotify_CheckCombo, UAnimNotify)
public:
    FString GetNotifyName() const override { return "Check Combo String"; }
    void Notify(USkeletalMeshComponent* MeshComp, UAnimMontage* Animation) override;
};
