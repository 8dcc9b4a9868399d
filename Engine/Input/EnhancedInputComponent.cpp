/*
 * Keeps action bindings in one list, in the order they were bound, and removes them by handle; the
 * bound functions are stored here, not called.
 */
#include "Input/EnhancedInputComponent.h"

#include <algorithm>

GF_IMPLEMENT_CLASS(UEnhancedInputComponent, "/Script/EnhancedInput")

FEnhancedInputActionEventBinding& UEnhancedInputComponent::AddBinding(const UInputAction* Action, ETriggerEvent TriggerEvent, UObject* Object,
                                                                      std::function<void(const FInputActionValue&)> Fn)
{
    FEnhancedInputActionEventBinding B;
    B.Action = Action;
    B.TriggerEvent = TriggerEvent;
    B.Execute = std::move(Fn);
    B.Target = Object;
    B.Handle = NextHandle++;
    ActionBindings.push_back(std::move(B));
    // The reference points into the vector, so a later bind or removal can leave it dangling; keep
    // the Handle for longer use.
    return ActionBindings.back();
}

bool UEnhancedInputComponent::RemoveBindingByHandle(uint32 Handle)
{
    const auto Before = ActionBindings.size();
    ActionBindings.erase(std::remove_if(ActionBindings.begin(), ActionBindings.end(), [Handle](const auto& B) { return B.Handle == Handle; }), ActionBindings.end());
    return ActionBindings.size() != Before;
}
