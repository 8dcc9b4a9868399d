// The side-scrolling sample's camera: looks along -Y from CurrentZoom in front of the pawn, follows
// its X within [CameraXMinBounds, CameraXMaxBounds] and its height smoothly (snapping where the pawn
// moves vertically with no ground below, or once the camera has caught up), and keeps its last view
// when the view target is not a pawn.
#pragma once

#include "Framework/PlayerCameraManager.h"

class ASideScrollingCameraManager : public APlayerCameraManager
{
    GF_CLASS(ASideScrollingCameraManager, APlayerCameraManager)
public:
    static void StaticReflect(UClass& C);

    float CurrentZoom = 1000.f;         // cm along +Y from the pawn
    float CameraZOffset = 100.f;        // cm above the pawn, at the first placement only
    float CameraXMinBounds = -400.f;    // cm
    float CameraXMaxBounds = 10000.f;   // cm

    void UpdateViewTarget(FMinimalViewInfo& OutView, float DeltaTime) override;

private:
    float CurrentZ = 0.f;
    bool bSetup = true;
};
