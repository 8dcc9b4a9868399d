// UEnhancedInputComponent: binds input actions, rather than keys, to functions. The player's applied
// mapping contexts decide which keys drive an action; each frame an action's triggers give it a
// trigger event. With the default trigger an action is Started on the frame its value becomes
// non-zero, Triggered on every frame it stays non-zero (that first frame included, after Started),
// and Completed on the frame it returns to zero.
#pragma once

#include "Input/InputActionValue.h"
#include "Input/InputComponent.h"

enum class ETriggerEvent : uint8
{
    None = 0,
    Triggered = 1 << 0,
    Started = 1 << 1,
    Ongoing = 1 << 2,
    Canceled = 1 << 3,
    Completed = 1 << 4,
};

struct FEnhancedInputActionEventBinding
{
    const UInputAction* Action = nullptr;
    ETriggerEvent TriggerEvent = ETriggerEvent::None;
    std::function<void(const FInputActionValue&)> Execute;
    TWeakObjectPtr<UObject> Target;  // the bound object; the binding does nothing once it is gone
    uint32 Handle = 0;
};

class UEnhancedInputComponent : public UInputComponent
{
    GF_CLASS(UEnhancedInputComponent, UInputComponent)
public:
    template <class UserClass>
    FEnhancedInputActionEventBinding& BindAction(const UInputAction* Action, ETriggerEvent TriggerEvent, UserClass* Object, void (UserClass::*Func)(const FInputActionValue&))
    {
        return AddBinding(Action, TriggerEvent, Object, [Object, Func](const FInputActionValue& V) { (Object->*Func)(V); });
    }
    template <class UserClass>
    FEnhancedInputActionEventBinding& BindAction(const UInputAction* Action, ETriggerEvent TriggerEvent, UserClass* Object, void (UserClass::*Func)())
    {
        return AddBinding(Action, TriggerEvent, Object, [Object, Func](const FInputActionValue&) { (Object->*Func)(); });
    }
    const std::vector<FEnhancedInputActionEventBinding>& GetActionEventBindings() const { return ActionBindings; }
    bool RemoveBindingByHandle(uint32 Handle);
    void ClearActionEventBindings() { ActionBindings.clear(); }

private:
    FEnhancedInputActionEventBinding& AddBinding(const UInputAction* Action, ETriggerEvent TriggerEvent, UObject* Object, std::function<void(const FInputActionValue&)> Fn);
    std::vector<FEnhancedInputActionEventBinding> ActionBindings;
    uint32 NextHandle = 1;
};
