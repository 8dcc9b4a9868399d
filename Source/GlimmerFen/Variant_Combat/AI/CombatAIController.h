// The combat enemy's AI controller: owns the state tree component (its tree is content) and starts
// the tree when it possesses a pawn, never before. It rides along attached to its pawn.
#pragma once

#include "AI/AIController.h"

class UStateTreeAIComponent;

class ACombatAIController : public AAIController
{
    GF_CLASS(ACombatAIController, AAIController)
public:
    ACombatAIController();
    static void StaticReflect(UClass& C);

    UStateTreeAIComponent* GetStateTreeAI() const { return StateTreeAI; }

protected:
    void OnPossess(APawn* InPawn) override;

private:
    UStateTreeAIComponent* StateTreeAI = nullptr;
};
