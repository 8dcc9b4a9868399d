// UPointLightComponent: a light shining from a point in all directions. Intensity is in the units
// IntensityUnits names (candelas by default); the light fades to nothing at AttenuationRadius. The
// colour is stored as an sRGB FColor; SetLightColor converts a linear colour to it.
#pragma once

#include "Core/Math/Color.h"
#include "Core/Math/LinearColor.h"
#include "Framework/SceneComponent.h"

enum class ELightUnits : uint8
{
    Unitless,
    Candelas,
    Lumens,
};

class UPointLightComponent : public USceneComponent
{
    GF_CLASS(UPointLightComponent, USceneComponent)
public:
    static void StaticReflect(UClass& C);

    void SetIntensity(float NewIntensity);
    void SetIntensityUnits(ELightUnits NewUnits);
    void SetAttenuationRadius(float NewRadius);
    // Linear colour in; with bSRGB (the default) it is stored converted to sRGB.
    void SetLightColor(FLinearColor NewLightColor, bool bSRGB = true);
    void SetCastShadows(bool bNewValue);
    void SetSourceRadius(float NewRadius);

    float GetIntensity() const { return Intensity; }
    ELightUnits GetIntensityUnits() const { return IntensityUnits; }
    float GetAttenuationRadius() const { return AttenuationRadius; }
    FColor GetLightColorSRGB() const { return LightColor; }
    // The light's colour as linear RGB (from the stored sRGB value).
    FLinearColor GetLightColor() const;
    bool GetCastShadows() const { return bCastShadows; }
    // Candelas whatever the units: lumens / 4π; a unitless value is 625 times its candela value.
    float GetIntensityInCandelas() const;

private:
    float Intensity = 5000.f;  // in IntensityUnits
    ELightUnits IntensityUnits = ELightUnits::Unitless;
    float AttenuationRadius = 1000.f;  // cm
    float SourceRadius = 0.f;          // cm
    FColor LightColor = FColor(255, 255, 255, 255);
    bool bCastShadows = true;
};
