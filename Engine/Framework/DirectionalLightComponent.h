// UDirectionalLightComponent: the sun. It shines along its component's forward (+X) axis from
// infinitely far away, with LightColor (linear) times Intensity, and casts shadows unless told not to.
// The renderer draws one sun: the first visible directional light of the world.
#pragma once

#include "Core/Math/LinearColor.h"
#include "Framework/SceneComponent.h"

class UDirectionalLightComponent : public USceneComponent
{
    GF_CLASS(UDirectionalLightComponent, USceneComponent)
public:
    static void StaticReflect(UClass& C);

    float GetIntensity() const { return Intensity; }
    const FLinearColor& GetLightColor() const { return LightColor; }
    bool GetCastShadows() const { return bCastShadows; }

    float Intensity = 1.1f;  // brightness of a surface facing the light, times the colour (1 = the colour itself)
    FLinearColor LightColor = FLinearColor(1.f, 0.93f, 0.82f);  // linear: a warm white
    bool bCastShadows = true;
};
