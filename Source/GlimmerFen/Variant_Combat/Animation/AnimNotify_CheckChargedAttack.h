// "Check Charged Attack": placed near the end of the charge loop; asks the mesh's owner, when it is a
// combat attacker, whether to loop again or strike.
#pragma once

#include "Animation/AnimNotify.h"

class UAnimNotify_CheckChargedAttack : public UAnimNotify
{
    GF_CLASS(UAnimNotify_CheckChargedAttack, UAnimNotify)
public:
    FString GetNotifyName() const override { return "Check Charged Attack"; }
    void Notify(USkeletalMeshComponent* MeshComp, UAnimMontage* Animation) override;
};
