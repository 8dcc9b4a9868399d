#include "Framework/SpringArmComponent.h"

GF_IMPLEMENT_CLASS(USpringArmComponent, "/Script/Engine")

const FName USpringArmComponent::SocketName("SpringEndpoint");

USpringArmComponent::USpringArmComponent()
{
    PrimaryComponentTick.bCanEverTick = true;
    PrimaryComponentTick.TickGroup = TG_PostPhysics;
}

void USpringArmComponent::StaticReflect(UClass& C) { C.AddProperty("TargetArmLength", &USpringArmComponent::TargetArmLength, CPF_Edit); }

FTransform USpringArmComponent::GetSocketTransform(FName InSocketName) const
{
    if (InSocketName == SocketName)
        return RelativeSocket * GetComponentTransform();
    return Super::GetSocketTransform(InSocketName);
}

void USpringArmComponent::UpdateDesiredArmLocation(bool bDoTrace, bool bDoLocationLag, bool bDoRotationLag, float DeltaTime)
{
    RelativeSocket = FTransform(FVector(-TargetArmLength, 0, 0) + SocketOffset);
}

void USpringArmComponent::TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction)
{
    UpdateDesiredArmLocation(bDoCollisionTest, bEnableCameraLag, bEnableCameraRotationLag, DeltaTime);
}

void USpringArmComponent::OnRegister()
{
    Super::OnRegister();
    UpdateDesiredArmLocation(false, false, false, 0.f);
}
