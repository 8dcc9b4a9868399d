// ADirectionalLight: a level's sun, placed in a map. Its rotation aims the light (pitch -50 shines
// down at 50 degrees, yaw picks the compass direction it travels toward); maps set its colour and
// intensity through "Components": { "LightComponent": { ... } }.
#pragma once

#include "Framework/Actor.h"

class UDirectionalLightComponent;

class ADirectionalLight : public AActor
{
    GF_CLASS(ADirectionalLight, AActor)
public:
    ADirectionalLight();
    UDirectionalLightComponent* GetLightComponent() const { return LightComponent; }

private:
    UDirectionalLightComponent* LightComponent = nullptr;
};
