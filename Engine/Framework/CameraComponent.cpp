/*
 * Fills in a view from the component's world location, rotation and field of view, after turning
 * the component to its pawn's view rotation when that is switched on.
 */
#include "Framework/CameraComponent.h"

#include "Object/Reflect.h"
#include "Framework/Pawn.h"

GF_IMPLEMENT_CLASS(UCameraComponent, "/Script/Engine")

UCameraComponent::UCameraComponent() = default;

void UCameraComponent::StaticReflect(UClass& C)
{
    C.AddProperty("FieldOfView", &UCameraComponent::FieldOfView, CPF_Edit);
    C.AddProperty("bUsePawnControlRotation", &UCameraComponent::bUsePawnControlRotation, CPF_Edit);
}

void UCameraComponent::GetCameraView(float DeltaTime, FMinimalViewInfo& DesiredView)
{
    if (bUsePawnControlRotation)
        if (const APawn* Pawn = Cast<APawn>(GetOwner()); Pawn && Pawn->GetController())
        {
            const FRotator View = Pawn->GetViewRotation();
            // The rotation goes to the component itself, before it is read below; a nearly equal
            // one skips the transform update.
            if (!GetComponentRotation().Equals(View, 1e-6))
                SetWorldRotation(View);
        }
    DesiredView.Location = GetComponentLocation();
    DesiredView.Rotation = GetComponentRotation();
    DesiredView.FOV = FieldOfView;
}
