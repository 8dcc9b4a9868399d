/*
 * Registers the component class; its key binding code is in the header.
 */
#include "Input/InputComponent.h"

GF_IMPLEMENT_CLASS(UInputComponent, "/Script/Engine")

void UInputComponent::ClearBindingValues() {}
