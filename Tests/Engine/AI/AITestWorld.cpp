/*
 * Registers the test classes declared in the header and defines the static tree pointer, null
 * until set.
 */
#include "AITestWorld.h"

GF_IMPLEMENT_CLASS(ANavTestBlock, "/Script/Tests")
GF_IMPLEMENT_CLASS(UNavTestMovement, "/Script/Tests")
GF_IMPLEMENT_CLASS(ANavTestPawn, "/Script/Tests")
GF_IMPLEMENT_CLASS(AStateTreeTestController, "/Script/Tests")
GF_IMPLEMENT_CLASS(AStateTreeTestPawn, "/Script/Tests")

UStateTree* AStateTreeTestController::NextTree = nullptr;
