/*
 * Finds an object's activatable side: a reflected interface check comes first, then a dynamic_cast
 * across to the separate C++ base.
 */
#include "GlimmerFen/Variant_Combat/Interfaces/CombatActivatable.h"

GF_IMPLEMENT_CLASS_FLAGS(UCombatActivatable, "/Script/GlimmerFen", CLASS_Interface | CLASS_Abstract)

ICombatActivatable* ICombatActivatable::From(UObject* Object)
{
    if (!IsValid(Object) || !ImplementsInterface(Object, UCombatActivatable::StaticClass()))
        return nullptr;
    return dynamic_cast<ICombatActivatable*>(Object);
}
