/*
 * Creates the state tree component and sets the base controller's flags that start its logic on
 * possession and attach it to the pawn.
 */
#include "GlimmerFen/Variant_SideScrolling/AI/SideScrollingAIController.h"

#include "AI/StateTreeAIComponent.h"

#include <cassert>

GF_IMPLEMENT_CLASS(ASideScrollingAIController, "/Script/GlimmerFen")

ASideScrollingAIController::ASideScrollingAIController()
{
    StateTreeAI = CreateDefaultSubobject<UStateTreeAIComponent>("StateTreeAI");
    assert(StateTreeAI && "StateTreeAI");
    bStartAILogicOnPossess = true;
    bAttachToPawn = true;
}
