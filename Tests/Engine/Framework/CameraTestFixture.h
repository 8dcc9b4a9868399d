// A character with a camera on a spring arm, and a fixture whose player controller views it.
#pragma once

#include "CharacterMovementFixture.h"

#include "Framework/CameraComponent.h"
#include "Framework/PlayerCameraManager.h"
#include "Framework/PlayerController.h"
#include "Framework/SpringArmComponent.h"

class ACameraTestCharacter : public ACharacter
{
    GF_CLASS(ACameraTestCharacter, ACharacter)
public:
    ACameraTestCharacter()
    {
        // Keeps the body's yaw apart from the control rotation, so tests can turn one without the
        // other.
        bUseControllerRotationYaw = false;
        Boom = CreateDefaultSubobject<USpringArmComponent>("CameraBoom");
        Boom->SetupAttachment(GetCapsuleComponent());
        Boom->TargetArmLength = 400.f;
        Boom->bUsePawnControlRotation = true;
        Camera = CreateDefaultSubobject<UCameraComponent>("FollowCamera");
        // Attached to the arm's socket, not its origin, so the camera moves with the arm's far
        // end.
        Camera->SetupAttachment(Boom, USpringArmComponent::SocketName);
    }
    USpringArmComponent* Boom = nullptr;
    UCameraComponent* Camera = nullptr;
};

class CameraTest : public FMovementFixture
{
protected:
    // Spawns the character and has the first player controller possess it, which makes it the
    // viewed pawn. Calling it again moves the view to the new character.
    ACameraTestCharacter* SpawnViewed(const FVector& Location)
    {
        auto* C = World()->SpawnActor<ACameraTestCharacter>(Location, FRotator::ZeroRotator);
        C->GetCharacterMovement()->SetMovementMode(MOVE_Flying);  // hold still without a floor
        PC = World()->GetFirstPlayerController();
        PC->Possess(C);
        return C;
    }
    // Null until SpawnViewed or the test itself assigns it.
    APlayerController* PC = nullptr;
};
