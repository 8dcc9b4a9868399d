// APlayerCameraManager: decides what a player sees each frame. After every actor has ticked and
// destroyed actors are gone (the world's last step), it asks the view target for its camera
// (CalcCamera: the target's first active camera component, else its eyes), clamps the view pitch
// to [ViewPitchMin, ViewPitchMax] and caches the result as the camera location and rotation.
#pragma once

#include "Framework/Actor.h"

class APlayerController;

class APlayerCameraManager : public AActor
{
    GF_CLASS(APlayerCameraManager, AActor)
public:
    APlayerCameraManager();

    float ViewPitchMin = -89.9f;  // degrees
    float ViewPitchMax = 89.9f;   // degrees
    float DefaultFOV = 90.f;      // degrees, horizontal

    void InitializeFor(APlayerController* Controller);
    APlayerController* GetOwningPlayerController() const { return PCOwner.Get(); }
    void SetViewTarget(AActor* NewTarget);
    AActor* GetViewTarget() const;
    // Recomputes the camera from the view target (override to change the whole update). The view
    // handed to UpdateViewTarget holds the last one, so an override that leaves it keeps it.
    virtual void UpdateCamera(float DeltaTime);
    // The view target's view (at DefaultFOV unless its camera says otherwise); a destroyed target
    // falls back to the owning controller.
    virtual void UpdateViewTarget(FMinimalViewInfo& OutView, float DeltaTime);
    // Clamps a view rotation (the previous one plus OutDeltaRot) to the pitch limits and normalises
    // it; the pitch change is applied before wrapping, so any input size stops at a limit.
    virtual void ProcessViewRotation(float DeltaTime, FRotator& OutViewRotation, FRotator& OutDeltaRot);

    FVector GetCameraLocation() const { return CameraCache.Location; }
    FRotator GetCameraRotation() const { return CameraCache.Rotation; }
    float GetFOVAngle() const { return CameraCache.FOV; }
    const FMinimalViewInfo& GetCameraCacheView() const { return CameraCache; }

private:
    TWeakObjectPtr<APlayerController> PCOwner;
    TWeakObjectPtr<AActor> ViewTarget;
    FMinimalViewInfo CameraCache;
};
