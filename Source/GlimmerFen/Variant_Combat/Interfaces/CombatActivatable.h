// Something a level switches on in the combat sample (an enemy spawner): activation volumes and
// depleted spawners call ActivateInteraction. Callers ask ImplementsInterface(Actor,
// UCombatActivatable::StaticClass()) (or use From) and skip an actor that does not implement it;
// content calls the operations by name. The receiver decides whether to react.
#pragma once

#include "Object/Class.h"

class AActor;

class UCombatActivatable : public UInterface
{
    GF_CLASS(UCombatActivatable, UInterface)
};

class ICombatActivatable
{
public:
    virtual ~ICombatActivatable() = default;

    // ActivationInstigator is the actor that caused the call (a player's character, a spawner).
    virtual void ToggleInteraction(AActor* ActivationInstigator) = 0;
    virtual void ActivateInteraction(AActor* ActivationInstigator) = 0;
    virtual void DeactivateInteraction(AActor* ActivationInstigator) = 0;

    // The object as an activatable; null when its class does not implement the interface.
    static ICombatActivatable* From(UObject* Object);

    // Registers the operations as reflected functions of T; call from T's StaticReflect (whose .cpp
    // includes Object/Reflect.h). Also declares the interface.
    template <class T>
    static void ReflectOperations(UClass& C)
    {
        C.AddInterface(UCombatActivatable::StaticClass());
        C.AddFunction("ToggleInteraction", static_cast<void (T::*)(AActor*)>(&T::ToggleInteraction));
        C.AddFunction("ActivateInteraction", static_cast<void (T::*)(AActor*)>(&T::ActivateInteraction));
        C.AddFunction("DeactivateInteraction", static_cast<void (T::*)(AActor*)>(&T::DeactivateInteraction));
    }
};
