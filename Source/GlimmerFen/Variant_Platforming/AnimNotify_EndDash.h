// "End Dash": the dash montage's notify that gives the platforming character its gravity back.
#pragma once

#include "Animation/AnimNotify.h"

class UAnimNotify_EndDash : public UAnimNotify
{
    GF_CLASS(UAnimNotify_EndDash, UAnimNotify)
public:
    FString GetNotifyName() const override { return "End Dash"; }
    void Notify(USkeletalMeshComponent* MeshComp, UAnimMontage* Animation) override;
};
