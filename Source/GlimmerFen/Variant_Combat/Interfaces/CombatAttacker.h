// Something that attacks with montages in the combat sample (the player's character, the enemy).
// The attack montages' notifies reach it: "Do Attack Trace" sweeps for hits from a bone, "Check
// Combo String" decides whether the combo goes on, "Check Charged Attack" whether the charge loops.
// Callers ask ImplementsInterface(Actor, UCombatAttacker::StaticClass()) (or use From) and skip an
// actor that does not implement it; content calls the operations by name.
#pragma once

#include "Core/Name.h"
#include "Object/Class.h"

class UCombatAttacker : public UInterface
{
    GF_CLASS(UCombatAttacker, UInterface)
};

class ICombatAttacker
{
public:
    virtual ~ICombatAttacker() = default;

    // Sweeps the attack from the socket or bone DamageSourceBone along the attacker's facing.
    virtual void DoAttackTrace(FName DamageSourceBone) = 0;
    // At the end of a combo section: jump to the next section or let the combo end.
    virtual void CheckCombo() = 0;
    // At the end of the charge loop: loop again or deliver the blow.
    virtual void CheckChargedAttack() = 0;

    // The object as an attacker; null when its class does not implement the interface.
    static ICombatAttacker* From(UObject* Object);

    // Registers the operations as reflected functions of T; call from T's StaticReflect (whose .cpp
    // includes Object/Reflect.h), together with AddInterface(UCombatAttacker::StaticClass()).
    template <class T>
    static void ReflectOperations(UClass& C)
    {
        C.AddInterface(UCombatAttacker::StaticClass());
        C.AddFunction("DoAttackTrace", static_cast<void (T::*)(FName)>(&T::DoAttackTrace));
        C.AddFunction("CheckCombo", static_cast<void (T::*)()>(&T::CheckCombo));
        C.AddFunction("CheckChargedAttack", static_cast<void (T::*)()>(&T::CheckChargedAttack));
    }
};
