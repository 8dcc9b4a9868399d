/*
 * Works out where the end of a camera arm lies and offers it to attached children as a socket. On
 * registering and at each tick, UpdateDesiredArmLocation takes the target rotation, applies lag to
 * rotation and origin, reaches back by the arm length and probes for a blocking hit. The result is
 * kept relative to the component in RelativeSocket, which GetSocketTransform turns back into world
 * space. Lag builds on values stored by the previous call, and bHasPrevious tells whether there
 * are any.
 */
#include "Framework/SpringArmComponent.h"

#include "Object/Reflect.h"
#include "Core/Math/MathUtility.h"
#include "Framework/Controller.h"
#include "Framework/Pawn.h"
#include "Framework/World.h"

#include <cmath>

GF_IMPLEMENT_CLASS(USpringArmComponent, "/Script/Engine")

const FName USpringArmComponent::SocketName("SpringEndpoint");

namespace
{
// Share of the way to the target covered in Dt when closing exponentially at Speed (1/s).
double LagAlpha(float Dt, float Speed) { return Speed > 0.f ? 1.0 - std::exp(-double(Speed) * double(Dt)) : 1.0; }
}  // namespace

USpringArmComponent::USpringArmComponent()
{
    PrimaryComponentTick.bCanEverTick = true;
    PrimaryComponentTick.TickGroup = TG_PostPhysics;
}

void USpringArmComponent::StaticReflect(UClass& C)
{
    C.AddProperty("TargetArmLength", &USpringArmComponent::TargetArmLength, CPF_Edit);
    C.AddProperty("bUsePawnControlRotation", &USpringArmComponent::bUsePawnControlRotation, CPF_Edit);
    C.AddProperty("bDoCollisionTest", &USpringArmComponent::bDoCollisionTest, CPF_Edit);
    C.AddProperty("bEnableCameraLag", &USpringArmComponent::bEnableCameraLag, CPF_Edit);
    C.AddProperty("CameraLagSpeed", &USpringArmComponent::CameraLagSpeed, CPF_Edit);
    C.AddProperty("ProbeSize", &USpringArmComponent::ProbeSize, CPF_Edit);
}

FTransform USpringArmComponent::GetSocketTransform(FName InSocketName) const
{
    if (InSocketName == SocketName)
    {
        // The arm's end, carried rigidly by the component (its scale does not stretch the arm).
        const FTransform& World = GetComponentTransform();
        return FTransform(World.GetRotation() * RelativeSocket.GetRotation(), World.TransformPositionNoScale(RelativeSocket.GetLocation()), World.GetScale3D());
    }
    return Super::GetSocketTransform(InSocketName);
}

FRotator USpringArmComponent::GetTargetRotation() const
{
    // The component's own rotation stands when the owner is not a pawn or has no controller.
    FRotator Desired = GetComponentRotation();
    if (bUsePawnControlRotation)
        if (const APawn* Pawn = Cast<APawn>(GetOwner()); Pawn && Pawn->GetController())
            Desired = Pawn->GetViewRotation();
    // Axes not inherited keep the arm's own relative angle.
    if (!bInheritPitch)
        Desired.Pitch = GetRelativeRotation().Pitch;
    if (!bInheritYaw)
        Desired.Yaw = GetRelativeRotation().Yaw;
    if (!bInheritRoll)
        Desired.Roll = GetRelativeRotation().Roll;
    return Desired;
}

void USpringArmComponent::UpdateDesiredArmLocation(bool bDoTrace, bool bDoLocationLag, bool bDoRotationLag, float DeltaTime)
{
    FRotator DesiredRot = GetTargetRotation();
    // Without a previous rotation, or with no time passed, the target is taken at once.
    if (bDoRotationLag && bHasPrevious && DeltaTime > 0.f)
    {
        const FQuat From(PreviousDesiredRot);
        const FQuat To(DesiredRot);
        // At speed 10 and a step of 0.1 s the share is 1 - e^-1, about 0.63 of the remaining turn.
        // A speed of 0 or less gives 1, which means no lag.
        DesiredRot = FQuat::Slerp(From, To, LagAlpha(DeltaTime, CameraRotationLagSpeed)).Rotator();
    }
    PreviousDesiredRot = DesiredRot;

    const FVector ArmOrigin = GetComponentLocation() + TargetOffset;
    FVector DesiredLoc = ArmOrigin;
    if (bDoLocationLag && bHasPrevious && DeltaTime > 0.f)
    {
        DesiredLoc = PreviousDesiredLoc + (ArmOrigin - PreviousDesiredLoc) * LagAlpha(DeltaTime, CameraLagSpeed);
        // The lagged origin may trail by at most this distance: with a limit of 50, a gap of 80 is
        // cut to 50 along the same direction.
        if (CameraLagMaxDistance > 0.f)
        {
            const FVector FromOrigin = DesiredLoc - ArmOrigin;
            if (FromOrigin.SizeSquared() > double(CameraLagMaxDistance) * double(CameraLagMaxDistance))
                DesiredLoc = ArmOrigin + FromOrigin.GetClampedToMaxSize(double(CameraLagMaxDistance));
        }
    }
    PreviousArmOrigin = ArmOrigin;
    // Stored before the arm length and socket offset are applied, so location lag smooths the
    // origin alone and a change of TargetArmLength shows at once.
    PreviousDesiredLoc = DesiredLoc;
    bHasPrevious = true;

    // Out along the arm, then the socket offset in the arm's frame.
    DesiredLoc -= DesiredRot.Vector() * double(TargetArmLength);
    // With no rotation, an origin of (0, 0, 100), a length of 300 and a SocketOffset of (0, 50,
    // 0), the end is (-300, 50, 100).
    DesiredLoc += DesiredRot.RotateVector(SocketOffset);
    UnfixedCameraPosition = DesiredLoc;

    FVector ResultLoc = DesiredLoc;
    bIsCameraFixed = false;
    const UWorld* World = GetWorld();
    if (bDoTrace && TargetArmLength != 0.f && World)
    {
        static const FName Tag("SpringArm");
        // The owner is ignored, or the arm would shorten against its own actor.
        FCollisionQueryParams Params(Tag, false, GetOwner());
        FHitResult Hit;
        // A probe that already overlaps something at the start has no free stretch to use, so the
        // end falls back to the arm's origin.
        if (World->SweepSingleByChannel(Hit, ArmOrigin, DesiredLoc, FQuat::Identity, ProbeChannel, FCollisionShape::MakeSphere(ProbeSize), Params))
        {
            // The probe's centre where it first touched: the camera stays clear of the wall.
            ResultLoc = Hit.bStartPenetrating ? ArmOrigin : Hit.Location;
            bIsCameraFixed = true;
        }
    }

    const FTransform& ComponentWorld = GetComponentTransform();
    const FQuat RelativeRotation = ComponentWorld.GetRotation().Inverse() * FQuat(DesiredRot);
    // Scale is left out here just as in GetSocketTransform; the two must match, or the socket
    // would not come back to ResultLoc.
    const FVector RelativeLocation = ComponentWorld.InverseTransformPositionNoScale(ResultLoc);
    const FTransform NewSocket(RelativeRotation, RelativeLocation);
    // The comparison is in component space, so a component that turns under a fixed control
    // rotation still updates its children.
    if (NewSocket.GetLocation() == RelativeSocket.GetLocation() && NewSocket.GetRotation() == RelativeSocket.GetRotation())
        return;  // nothing moved: children keep their transforms
    RelativeSocket = NewSocket;
    for (USceneComponent* Child : GetAttachChildren())
        if (Child)
            Child->UpdateComponentToWorld();
}

void USpringArmComponent::TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction)
{
    UpdateDesiredArmLocation(bDoCollisionTest, bEnableCameraLag, bEnableCameraRotationLag, DeltaTime);
}

void USpringArmComponent::OnRegister()
{
    Super::OnRegister();
    // Place the end without lag or probe until the first tick.
    bHasPrevious = false;
    // This call also stores the current origin and rotation as the previous ones, so the first
    // lagged tick starts from here and not from zero.
    UpdateDesiredArmLocation(false, false, false, 0.f);
}
