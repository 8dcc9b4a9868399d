// USpringArmComponent: holds its children (the camera, at the "SpringEndpoint" socket) at
// TargetArmLength behind its own location along its rotation. With bUsePawnControlRotation the arm
// takes the pawn's control rotation (world space). With bDoCollisionTest a sphere of ProbeSize is
// swept on ProbeChannel from the arm's origin to the camera, and the arm shortens to the first
// blocking hit (the camera sits at the probe's centre there, so it stays ProbeSize clear of the
// wall). With lag the arm's origin follows the component exponentially at CameraLagSpeed (the gap
// shrinks by e^(-speed × dt) per step, whatever the frame rate); the probe starts at the real origin.
// It ticks post-physics, after the character has moved; children at the socket are updated only
// when the arm's end moved.
#pragma once

#include "Framework/CollisionTypes.h"
#include "Framework/SceneComponent.h"

class USpringArmComponent : public USceneComponent
{
    GF_CLASS(USpringArmComponent, USceneComponent)
public:
    USpringArmComponent();
    static void StaticReflect(UClass& C);
    static const FName SocketName;  // "SpringEndpoint"

    float TargetArmLength = 300.f;  // cm
    FVector SocketOffset = FVector::ZeroVector;  // cm, at the end of the arm, in arm space
    FVector TargetOffset = FVector::ZeroVector;  // cm, at the origin, in world space
    float ProbeSize = 12.f;  // cm
    ECollisionChannel ProbeChannel = ECC_Camera;
    bool bDoCollisionTest = true;
    bool bUsePawnControlRotation = false;
    bool bInheritPitch = true;
    bool bInheritYaw = true;
    bool bInheritRoll = true;
    bool bEnableCameraLag = false;
    bool bEnableCameraRotationLag = false;
    float CameraLagSpeed = 10.f;           // 1/s
    float CameraRotationLagSpeed = 10.f;   // 1/s
    float CameraLagMaxDistance = 0.f;      // cm; 0 = unlimited

    FTransform GetSocketTransform(FName InSocketName) const override;
    // Where the arm's end is this frame, after the collision test and lag.
    FVector GetUnfixedCameraPosition() const { return UnfixedCameraPosition; }
    bool IsCollisionFixApplied() const { return bIsCameraFixed; }
    // The rotation the arm points along: the pawn's view rotation with bUsePawnControlRotation, else
    // the component's; axes not inherited take the relative rotation's angle.
    FRotator GetTargetRotation() const;
    // Recomputes the arm now (it also runs every tick).
    void UpdateDesiredArmLocation(bool bDoTrace, bool bDoLocationLag, bool bDoRotationLag, float DeltaTime);

    void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;
    void OnRegister() override;

private:
    FVector PreviousDesiredLoc = FVector::ZeroVector;
    FVector PreviousArmOrigin = FVector::ZeroVector;
    FRotator PreviousDesiredRot = FRotator::ZeroRotator;
    FVector UnfixedCameraPosition = FVector::ZeroVector;
    FTransform RelativeSocket = FTransform::Identity;  // socket relative to this component
    bool bIsCameraFixed = false;
    bool bHasPrevious = false;
};
