#include "Input/InputAction.h"
#include "Input/InputMappingContext.h"

GF_IMPLEMENT_CLASS(UInputAction, "/Script/EnhancedInput")
GF_IMPLEMENT_CLASS(UInputMappingContext, "/Script/EnhancedInput")

GF_ENUM_NAMES(EInputActionValueType, "Boolean", "Axis1D", "Axis2D", "Axis3D")

void UInputAction::StaticReflect(UClass& C)
{
    C.AddProperty("ValueType", &UInputAction::ValueType, CPF_Edit);
}

void UInputMappingContext::StaticReflect(UClass& C)
{
    C.AddProperty("ContextDescription", &UInputMappingContext::ContextDescription, CPF_Edit);
}
