/*
 * Computes the side view each time the view target is updated. The first update with a pawn places
 * the camera directly; later ones build a target point and ease toward it. CurrentZ carries the
 * target height between updates and is separate from the camera's real height.
 */
#include "GlimmerFen/Variant_SideScrolling/SideScrollingCameraManager.h"
#include "Object/Reflect.h"

#include "Core/Math/MathUtility.h"
#include "Framework/Pawn.h"
#include "Framework/PlayerController.h"
#include "Framework/World.h"

GF_IMPLEMENT_CLASS(ASideScrollingCameraManager, "/Script/GlimmerFen")

void ASideScrollingCameraManager::StaticReflect(UClass& C)
{
    C.AddProperty("CurrentZoom", &ThisClass::CurrentZoom, CPF_Edit);
    C.AddProperty("CameraZOffset", &ThisClass::CameraZOffset, CPF_Edit);
    C.AddProperty("CameraXMinBounds", &ThisClass::CameraXMinBounds, CPF_Edit);
    C.AddProperty("CameraXMaxBounds", &ThisClass::CameraXMaxBounds, CPF_Edit);
}

void ASideScrollingCameraManager::UpdateViewTarget(FMinimalViewInfo& OutView, float DeltaTime)
{
    const auto* Pawn = Cast<APawn>(GetViewTarget());
    if (!IsValid(Pawn))
        return;
    OutView.Rotation = FRotator(0, -90, 0);
    OutView.FOV = 65.f;
    const FVector P = Pawn->GetActorLocation();
    const FVector C = GetCameraLocation();
    const double CameraY = double(float(P.Y + double(CurrentZoom)));
    if (bSetup)
    {
        bSetup = false;
        OutView.Location = FVector(P.X, CameraY, P.Z + double(CameraZOffset));
        CurrentZ = float(OutView.Location.Z);
        return;
    }
    bool bSnap = false;
    // Vertical movement snaps only when the trace finds nothing within 1000 cm below the pawn.
    if (std::abs(Pawn->GetVelocity().Z) > 1e-8)
    {
        FCollisionQueryParams Params;
        Params.AddIgnoredActor(Pawn);
        FHitResult Hit;
        bSnap = !GetWorld()->LineTraceSingleByChannel(Hit, P, P - FVector(0, 0, 1000), ECC_Visibility, Params);
    }
    else
        bSnap = std::abs(double(CurrentZ) - C.Z) <= 25.0;
    float NewZ = float(P.Z);
    // Differences up to 100 cm are taken at once. Beyond that, with CurrentZ 0, the pawn at 200
    // and a 0.1 s step, the new height is 0 + 200 × 0.2 = 40.
    if (!bSnap && std::abs(double(CurrentZ) - P.Z) > 100.0)
        NewZ = FMath::FInterpTo(CurrentZ, float(P.Z), DeltaTime, 2.f);
    CurrentZ = NewZ;
    const FVector Target(FMath::Clamp(P.X, double(CameraXMinBounds), double(CameraXMaxBounds)), CameraY, double(NewZ));
    // Even a snapped height only moves the target; the camera itself still eases toward it.
    OutView.Location = FMath::VInterpTo(C, Target, DeltaTime, 2.f);
}
