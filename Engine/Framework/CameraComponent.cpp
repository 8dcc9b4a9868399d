#include "Framework/CameraComponent.h"

GF_IMPLEMENT_CLASS(UCameraComponent, "/Script/Engine")

UCameraComponent::UCameraComponent() = default;

void UCameraComponent::StaticReflect(UClass& C) { C.AddProperty("FieldOfView", &UCameraComponent::FieldOfView, CPF_Edit); }

void UCameraComponent::GetCameraView(float DeltaTime, FMinimalViewInfo& DesiredView)
{
    DesiredView.Location = GetComponentLocation();
    DesiredView.Rotation = GetComponentRotation();
    DesiredView.FOV = FieldOfView;
}
