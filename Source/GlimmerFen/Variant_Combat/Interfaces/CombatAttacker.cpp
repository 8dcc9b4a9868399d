/*
 * Finds an object's attacker side; ICombatAttacker is no UObject, so reaching it from one takes a
 * dynamic_cast.
 */
#include "GlimmerFen/Variant_Combat/Interfaces/CombatAttacker.h"

GF_IMPLEMENT_CLASS_FLAGS(UCombatAttacker, "/Script/GlimmerFen", CLASS_Interface | CLASS_Abstract)

ICombatAttacker* ICombatAttacker::From(UObject* Object)
{
    if (!IsValid(Object) || !ImplementsInterface(Object, UCombatAttacker::StaticClass()))
        return nullptr;
    return dynamic_cast<ICombatAttacker*>(Object);
}
