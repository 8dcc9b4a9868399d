#include "Framework/PlayerCameraManager.h"

#include "Core/Math/MathUtility.h"
#include "Framework/PlayerController.h"

GF_IMPLEMENT_CLASS(APlayerCameraManager, "/Script/Engine")

APlayerCameraManager::APlayerCameraManager()
{
    RootComponent = CreateDefaultSubobject<USceneComponent>("TransformComponent");
}

void APlayerCameraManager::InitializeFor(APlayerController* Controller)
{
    PCOwner = Controller;
    SetOwner(Controller);
    SetViewTarget(Controller);
}

void APlayerCameraManager::SetViewTarget(AActor* NewTarget)
{
    ViewTarget = NewTarget ? NewTarget : static_cast<AActor*>(PCOwner.Get());
}

AActor* APlayerCameraManager::GetViewTarget() const { return ViewTarget.Get(); }

void APlayerCameraManager::UpdateCamera(float DeltaTime)
{
    // The update starts from the last view, so an override that leaves it alone keeps it.
    FMinimalViewInfo View = CameraCache;
    UpdateViewTarget(View, DeltaTime);
    View.Rotation.Pitch = FMath::Clamp(FRotator::NormalizeAxis(View.Rotation.Pitch), double(ViewPitchMin), double(ViewPitchMax));
    CameraCache = View;
    SetActorLocationAndRotation(View.Location, View.Rotation);
}

void APlayerCameraManager::UpdateViewTarget(FMinimalViewInfo& OutView, float DeltaTime)
{
    AActor* Target = ViewTarget.Get();
    if (!IsValid(Target) || Target->IsActorBeingDestroyed())
    {
        // A destroyed view target falls back to the controller.
        ViewTarget = PCOwner.Get();
        Target = ViewTarget.Get();
    }
    OutView.FOV = DefaultFOV;
    if (Target)
        Target->CalcCamera(DeltaTime, OutView);
}

void APlayerCameraManager::ProcessViewRotation(float DeltaTime, FRotator& OutViewRotation, FRotator& OutDeltaRot)
{
    // Clamp the previous pitch plus this frame's change without wrapping first, so a large look
    // input (a fast flick at a low frame rate) stops at the limit instead of wrapping past it.
    const double PreviousPitch = FRotator::NormalizeAxis(OutViewRotation.Pitch - OutDeltaRot.Pitch);
    OutViewRotation.Pitch = FMath::Clamp(PreviousPitch + OutDeltaRot.Pitch, double(ViewPitchMin), double(ViewPitchMax));
    OutViewRotation.Yaw = FRotator::NormalizeAxis(OutViewRotation.Yaw);
    OutViewRotation.Roll = FRotator::NormalizeAxis(OutViewRotation.Roll);
}
