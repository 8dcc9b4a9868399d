/*
 * Registers the light component and exposes its intensity, colour and shadow switch by name as
 * editable properties.
 */
#include "Framework/DirectionalLightComponent.h"

#include "Object/Reflect.h"

GF_IMPLEMENT_CLASS(UDirectionalLightComponent, "/Script/Engine")

void UDirectionalLightComponent::StaticReflect(UClass& C)
{
    C.AddProperty("Intensity", &UDirectionalLightComponent::Intensity, CPF_Edit);
    C.AddProperty("LightColor", &UDirectionalLightComponent::LightColor, CPF_Edit);
    C.AddProperty("bCastShadows", &UDirectionalLightComponent::bCastShadows, CPF_Edit);
}
