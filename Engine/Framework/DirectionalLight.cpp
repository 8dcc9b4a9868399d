/*
 * Builds the light actor with its light component as root, so the actor's transform aims the
 * light.
 */
#include "Framework/DirectionalLight.h"

#include "Framework/DirectionalLightComponent.h"

GF_IMPLEMENT_CLASS(ADirectionalLight, "/Script/Engine")

ADirectionalLight::ADirectionalLight()
{
    LightComponent = CreateDefaultSubobject<UDirectionalLightComponent>("LightComponent");
    SetRootComponent(LightComponent);
}
