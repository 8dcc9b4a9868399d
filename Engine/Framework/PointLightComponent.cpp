/*
 * Holds a point light's settings and tells the renderer when one it draws from changes. A typical
 * setter compares the new value with the stored one, returns if they are equal, and otherwise
 * stores it and marks the render state dirty. The intensity is kept exactly as given, and
 * conversion to candelas happens on request.
 */
#include "Framework/PointLightComponent.h"

#include "Object/Reflect.h"
#include "Core/Math/MathUtility.h"

GF_IMPLEMENT_CLASS(UPointLightComponent, "/Script/Engine")
GF_ENUM_NAMES(ELightUnits, "Unitless", "Candelas", "Lumens")

void UPointLightComponent::StaticReflect(UClass& C)
{
    C.AddProperty("Intensity", &UPointLightComponent::Intensity, CPF_Edit);
    C.AddProperty("IntensityUnits", &UPointLightComponent::IntensityUnits, CPF_Edit);
    C.AddProperty("AttenuationRadius", &UPointLightComponent::AttenuationRadius, CPF_Edit);
    C.AddProperty("bCastShadows", &UPointLightComponent::bCastShadows, CPF_Edit);
}

void UPointLightComponent::SetIntensity(float NewIntensity)
{
    if (Intensity == NewIntensity)
        return;
    Intensity = NewIntensity;
    MarkRenderStateDirty();
}

void UPointLightComponent::SetIntensityUnits(ELightUnits NewUnits)
{
    if (IntensityUnits == NewUnits)
        return;
    IntensityUnits = NewUnits;
    MarkRenderStateDirty();
}

void UPointLightComponent::SetAttenuationRadius(float NewRadius)
{
    if (AttenuationRadius == NewRadius)
        return;
    AttenuationRadius = NewRadius;
    MarkRenderStateDirty();
}

void UPointLightComponent::SetLightColor(FLinearColor NewLightColor, bool bSRGB)
{
    // Compared after conversion, so two linear colours that round to the same FColor count as no
    // change.
    const FColor NewColor = NewLightColor.ToFColor(bSRGB);
    if (NewColor == LightColor)
        return;
    LightColor = NewColor;
    MarkRenderStateDirty();
}

void UPointLightComponent::SetCastShadows(bool bNewValue)
{
    if (bCastShadows == bNewValue)
        return;
    bCastShadows = bNewValue;
    MarkRenderStateDirty();
}

void UPointLightComponent::SetSourceRadius(float NewRadius) { SourceRadius = NewRadius; }

FLinearColor UPointLightComponent::GetLightColor() const { return FLinearColor(LightColor); }

float UPointLightComponent::GetIntensityInCandelas() const
{
    // The default 5000 unitless gives 5000 / 625 = 8 candelas; 1000 lumens give 1000 / 12.566,
    // about 79.6.
    switch (IntensityUnits)
    {
    case ELightUnits::Candelas: return Intensity;
    case ELightUnits::Lumens: return Intensity / (4.f * float(PI));
    case ELightUnits::Unitless: return Intensity / 625.f;
    }
    // Reached only by a value outside the enum, which is passed through unconverted.
    return Intensity;
}
