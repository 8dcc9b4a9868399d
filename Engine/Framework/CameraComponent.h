// UCameraComponent: a view point. An actor whose camera component is active gives the player camera
// manager that component's location, rotation and field of view. With bUsePawnControlRotation the
// camera takes the owning pawn's control rotation.
#pragma once

#include "Framework/Actor.h"
#include "Framework/SceneComponent.h"

class UCameraComponent : public USceneComponent
{
    GF_CLASS(UCameraComponent, USceneComponent)
public:
    UCameraComponent();
    static void StaticReflect(UClass& C);

    float FieldOfView = 90.f;  // degrees, horizontal
    bool bUsePawnControlRotation = false;
    void SetFieldOfView(float InFieldOfView) { FieldOfView = InFieldOfView; }

    // The view this camera gives now.
    virtual void GetCameraView(float DeltaTime, FMinimalViewInfo& DesiredView);
};
