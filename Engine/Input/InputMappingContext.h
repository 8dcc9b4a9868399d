// UInputMappingContext: a set of key-to-action mappings that a player's input subsystem applies
// with a priority.
#pragma once

#include "Object/Class.h"

class UInputMappingContext : public UObject
{
    GF_CLASS(UInputMappingContext, UObject)
public:
    static void StaticReflect(UClass& C);
    FText ContextDescription;
};
