// UInputAction: a named game action (jump, move, look) that mapping contexts bind keys to. Its value
// type decides what its bindings receive: a bool, or a 1D, 2D or 3D axis.
//
// Content format (Content/Input/IA_*.json, loaded by path as "/Game/Input/IA_Move"):
//   {"Class": "InputAction", "Properties": {"ValueType": "Axis2D"}}
// ValueType is one of "Boolean" (the default), "Axis1D", "Axis2D", "Axis3D".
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
