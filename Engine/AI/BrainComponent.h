// UBrainComponent: the logic an AI controller runs (a state tree). The controller starts it when
// it possesses a pawn (bStartAILogicOnPossess).
#pragma once

#include "Framework/ActorComponent.h"

class UBrainComponent : public UActorComponent
{
    GF_CLASS(UBrainComponent, UActorComponent)
public:
    virtual void StartLogic() {}
    virtual void RestartLogic() {}
    virtual void StopLogic(const FString& Reason) {}
    virtual bool IsRunning() const { return false; }
};
