/*
 * Starts the state tree by hand from OnPossess, after the constructor has switched off both
 * automatic starts.
 */
#include "GlimmerFen/Variant_Combat/AI/CombatAIController.h"
#include "Object/Reflect.h"

#include "AI/StateTreeAIComponent.h"

#include <cassert>

GF_IMPLEMENT_CLASS(ACombatAIController, "/Script/GlimmerFen")

ACombatAIController::ACombatAIController()
{
    StateTreeAI = CreateDefaultSubobject<UStateTreeAIComponent>("StateTreeAI");
    assert(StateTreeAI && "StateTreeAI");
    // The tree starts at possession only (OnPossess), not at the component's begin play.
    StateTreeAI->bStartLogicAutomatically = false;
    // Left on, this would be a second route to starting the logic, beside the explicit call in
    // OnPossess.
    bStartAILogicOnPossess = false;
    bAttachToPawn = true;
}

void ACombatAIController::StaticReflect(UClass& C) { C.AddProperty("StateTreeAI", &ThisClass::StateTreeAI, CPF_VisibleAnywhere | CPF_BlueprintReadOnly | CPF_Instanced); }

void ACombatAIController::OnPossess(APawn* InPawn)
{
    // The base class completes possession first, so the tree has its pawn from the start.
    Super::OnPossess(InPawn);
    StateTreeAI->StartLogic();
}
