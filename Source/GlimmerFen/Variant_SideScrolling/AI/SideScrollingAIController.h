// The side-scrolling NPC's AI controller: runs its state tree from possession, attached to its pawn.
#pragma once

#include "AI/AIController.h"

class UStateTreeAIComponent;

class ASideScrollingAIController : public AAIController
{
    GF_CLASS(ASideScrollingAIController, AAIController)
public:
    ASideScrollingAIController();
    UStateTreeAIComponent* GetStateTreeAI() const { return StateTreeAI; }

private:
    UStateTreeAIComponent* StateTreeAI = nullptr;
};
