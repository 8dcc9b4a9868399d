/*
 * Finds an object's damageable side; a class that declares the interface without the C++ base
 * still yields null.
 */
#include "GlimmerFen/Variant_Combat/Interfaces/CombatDamageable.h"

GF_IMPLEMENT_CLASS_FLAGS(UCombatDamageable, "/Script/GlimmerFen", CLASS_Interface | CLASS_Abstract)

ICombatDamageable* ICombatDamageable::From(UObject* Object)
{
    if (!IsValid(Object) || !ImplementsInterface(Object, UCombatDamageable::StaticClass()))
        return nullptr;
    return dynamic_cast<ICombatDamageable*>(Object);
}
