// UDamageType: describes a kind of damage; the base class is the engine's plain damage.
#pragma once

#include "Object/Class.h"

class UDamageType : public UObject
{
    GF_CLASS(UDamageType, UObject)
public:
    bool bCausedByWorld = false;  // e.g. falling out of the world
};
