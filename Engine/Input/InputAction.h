// UInputAction: a named game action (jump, move, look) that mapping contexts bind keys to.
#pragma once

#include "Object/Class.h"

enum class EInputActionValueType : uint8
{
    Boolean,
    Axis1D,
    Axis2D,
    Axis3D,
};

class UInputAction : public UObject
{
    GF_CLASS(UInputAction, UObject)
public:
    static void StaticReflect(UClass& C);
    EInputActionValueType ValueType = EInputActionValueType::Boolean;
};
