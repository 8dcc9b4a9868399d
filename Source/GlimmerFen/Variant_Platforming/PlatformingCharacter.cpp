/*
 * Turns input into running, wall jumps, air jumps and a dash without gravity. The input handlers
 * unpack their axes and call the Do functions, which content can call as well. Flags decide what
 * is allowed: bIsDashing blocks jumps, bHasDashed blocks another dash, and bHasWallJumped blocks
 * steering and air jumps until its timer runs out. DoDash takes gravity away and EndDash gives it
 * back, so each dash has to reach EndDash, by the montage's notify, its end delegate or directly.
 */
#include "GlimmerFen/Variant_Platforming/PlatformingCharacter.h"
#include "Object/Reflect.h"

#include "Framework/Controller.h"

#include "Animation/AnimMontage.h"
#include "Core/Math/RotationMatrix.h"
#include "Framework/CameraComponent.h"
#include "Framework/CapsuleComponent.h"
#include "Framework/CharacterMovementComponent.h"
#include "Framework/SkeletalMeshComponent.h"
#include "Framework/SpringArmComponent.h"
#include "Framework/World.h"
#include "GlimmerFen/VariantGameplay.h"
#include "Input/EnhancedInputComponent.h"
#include "Input/InputAction.h"
#include "Input/InputActionValue.h"

GF_IMPLEMENT_CLASS(APlatformingCharacter, "/Script/GlimmerFen")

namespace
{
// EndDash writes this value back, so a different gravity scale set elsewhere lasts only until the
// next dash ends.
constexpr float DefaultGravityScale = 2.5f;
}

APlatformingCharacter::APlatformingCharacter()
{
    PrimaryActorTick.bCanEverTick = true;
    GetCapsuleComponent()->InitCapsuleSize(35.f, 90.f);
    // The camera's yaw does not turn the body; bOrientRotationToMovement below does, at up to 500
    // degrees per second. The wall sweep in MultiJump follows the actor's facing, and so the
    // direction of movement rather than the view.
    bUseControllerRotationYaw = false;
    // Holding jump prolongs the rise for up to 0.4 s; StopJumping in DoJumpEnd ends it sooner.
    JumpMaxHoldTime = 0.4f;
    JumpMaxCount = 3;

    UCharacterMovementComponent* Move = GetCharacterMovement();
    Move->GravityScale = DefaultGravityScale;
    Move->MaxAcceleration = 1500.f;
    Move->BrakingFrictionFactor = 1.f;
    Move->bUseSeparateBrakingFriction = true;
    Move->GroundFriction = 4.f;
    Move->MaxWalkSpeed = 750.f;
    Move->MinAnalogWalkSpeed = 20.f;
    Move->BrakingDecelerationWalking = 2500.f;
    Move->PerchRadiusThreshold = 15.f;
    Move->JumpZVelocity = 350.f;
    Move->BrakingDecelerationFalling = 750.f;
    Move->AirControl = 1.f;
    Move->RotationRate = FRotator(0, 500, 0);
    Move->bOrientRotationToMovement = true;
    Move->NavAgentProps.AgentRadius = 42.f;
    Move->NavAgentProps.AgentHeight = 192.f;

    CameraBoom = CreateDefaultSubobject<USpringArmComponent>("CameraBoom");
    CameraBoom->SetupAttachment(GetRootComponent());
    CameraBoom->TargetArmLength = 400.f;
    CameraBoom->bUsePawnControlRotation = true;
    CameraBoom->bEnableCameraLag = true;
    CameraBoom->CameraLagSpeed = 8.f;
    CameraBoom->bEnableCameraRotationLag = true;
    CameraBoom->CameraRotationLagSpeed = 8.f;

    FollowCamera = CreateDefaultSubobject<UCameraComponent>("FollowCamera");
    FollowCamera->SetupAttachment(CameraBoom, USpringArmComponent::SocketName);
    // The boom already turns with the control rotation and carries the camera at its end.
    FollowCamera->bUsePawnControlRotation = false;

    DashMontageEndedDelegate.BindUObject(this, &APlatformingCharacter::DashMontageEnded);
}

void APlatformingCharacter::StaticReflect(UClass& C)
{
    C.AddProperty("JumpAction", &ThisClass::JumpAction, CPF_Edit);
    C.AddProperty("MoveAction", &ThisClass::MoveAction, CPF_Edit);
    C.AddProperty("LookAction", &ThisClass::LookAction, CPF_Edit);
    C.AddProperty("MouseLookAction", &ThisClass::MouseLookAction, CPF_Edit);
    C.AddProperty("DashAction", &ThisClass::DashAction, CPF_Edit);
    C.AddProperty("WallJumpTraceDistance", &ThisClass::WallJumpTraceDistance, CPF_Edit);
    C.AddProperty("WallJumpTraceRadius", &ThisClass::WallJumpTraceRadius, CPF_Edit);
    C.AddProperty("WallJumpBounceImpulse", &ThisClass::WallJumpBounceImpulse, CPF_Edit);
    C.AddProperty("WallJumpVerticalImpulse", &ThisClass::WallJumpVerticalImpulse, CPF_Edit);
    C.AddProperty("DelayBetweenWallJumps", &ThisClass::DelayBetweenWallJumps, CPF_Edit);
    C.AddProperty("DashMontage", &ThisClass::DashMontage, CPF_Edit);
    C.AddProperty("MaxCoyoteTime", &ThisClass::MaxCoyoteTime, CPF_Edit);
    C.AddFunction("DoMove", &ThisClass::DoMove);
    C.AddFunction("DoLook", &ThisClass::DoLook);
    C.AddFunction("DoDash", &ThisClass::DoDash);
    C.AddFunction("DoJumpStart", &ThisClass::DoJumpStart);
    C.AddFunction("DoJumpEnd", &ThisClass::DoJumpEnd);
    C.AddFunction("HasDoubleJumped", &ThisClass::HasDoubleJumped);
    C.AddFunction("HasWallJumped", &ThisClass::HasWallJumped);
}

void APlatformingCharacter::EndPlay(EEndPlayReason::Type Reason)
{
    Super::EndPlay(Reason);
    // Keeps ResetWallJump from being called on a character that has left play.
    GetWorldTimerManager().ClearTimer(WallJumpTimer);
}

void APlatformingCharacter::SetupPlayerInputComponent(UInputComponent* PlayerInputComponent)
{
    auto* Enhanced = Cast<UEnhancedInputComponent>(PlayerInputComponent);
    if (!Enhanced)
        return;
    Enhanced->BindAction(JumpAction, ETriggerEvent::Started, this, &ThisClass::DoJumpStart);
    Enhanced->BindAction(JumpAction, ETriggerEvent::Completed, this, &ThisClass::DoJumpEnd);
    Enhanced->BindAction(MoveAction, ETriggerEvent::Triggered, this, &ThisClass::HandleMove);
    Enhanced->BindAction(MouseLookAction, ETriggerEvent::Triggered, this, &ThisClass::HandleLook);
    Enhanced->BindAction(LookAction, ETriggerEvent::Triggered, this, &ThisClass::HandleLook);
    // Triggered can fire again while the key is held; bHasDashed turns the repeats away until it
    // is cleared.
    Enhanced->BindAction(DashAction, ETriggerEvent::Triggered, this, &ThisClass::DoDash);
}

void APlatformingCharacter::HandleMove(const FInputActionValue& Value)
{
    const FVector2D Axis = Value.Get<FVector2D>();
    DoMove(float(Axis.X), float(Axis.Y));
}

void APlatformingCharacter::HandleLook(const FInputActionValue& Value)
{
    const FVector2D Axis = Value.Get<FVector2D>();
    DoLook(float(Axis.X), float(Axis.Y));
}

void APlatformingCharacter::DoMove(float Right, float Forward)
{
    // No steering during a wall jump's delay.
    if (!GetController() || bHasWallJumped)
        return;
    // Pitch is left out, so looking up or down does not tilt the forward direction or weaken the
    // input. At yaw 90, forward is (0, 1, 0) and right is (-1, 0, 0).
    const FRotationMatrix Yaw(FRotator(0, GetController()->GetControlRotation().Yaw, 0));
    AddMovementInput(Yaw.GetUnitAxis(EAxis::X), Forward);
    AddMovementInput(Yaw.GetUnitAxis(EAxis::Y), Right);
}

void APlatformingCharacter::DoLook(float Yaw, float Pitch)
{
    if (!GetController())
        return;
    AddControllerYawInput(Yaw);
    AddControllerPitchInput(Pitch);
}

void APlatformingCharacter::DoJumpStart() { MultiJump(); }

void APlatformingCharacter::DoJumpEnd() { StopJumping(); }

void APlatformingCharacter::SetJumpTrailState(bool bEnabled) { ProcessContentEvent(this, FName("SetJumpTrailState"), nlohmann::json::array({bEnabled})); }

void APlatformingCharacter::MultiJump()
{
    if (bIsDashing)
        return;
    UCharacterMovementComponent* Move = GetCharacterMovement();
    // The order of the tests sets the priority: ground jump, then wall jump, then coyote or double
    // jump. The ground jump comes before the bHasWallJumped test, so it works even while a wall
    // jump's delay is still running.
    if (!Move->IsFalling())
    {
        Jump();
        SetJumpTrailState(true);
        return;
    }
    if (bHasWallJumped)
        return;

    const FVector Start = GetActorLocation();
    const FVector End = Start + GetActorForwardVector() * double(WallJumpTraceDistance);
    FCollisionQueryParams Params;
    Params.AddIgnoredActor(this);
    FHitResult Hit;
    // The sphere travels from the actor's centre along its facing, so a wall beside or behind it
    // is not found. The launch adds a push along the wall's normal to one straight up: with
    // impulses of 800 and 900, a normal of (-1, 0, 0) gives (-800, 0, 900).
    if (GetWorld()->SweepSingleByChannel(Hit, Start, End, FQuat::Identity, ECC_Visibility, FCollisionShape::MakeSphere(WallJumpTraceRadius), Params))
    {
        // Face away from the wall and bounce off it; the air jump is kept.
        VariantGameplay::LaunchOffWall(*this, Hit, Hit.ImpactNormal * double(WallJumpBounceImpulse) + FVector(0, 0, 1) * double(WallJumpVerticalImpulse));
        SetJumpTrailState(true);
        bHasWallJumped = true;
        // Only this timer clears bHasWallJumped. Landing does not, so steering stays off for the
        // whole delay even if the character touches down sooner.
        GetWorldTimerManager().SetTimer(WallJumpTimer, this, &ThisClass::ResetWallJump, DelayBetweenWallJumps, false);
        return;
    }
    // The trail goes on only if the helper reports a jump; a press that yields none changes
    // nothing here.
    if (VariantGameplay::CoyoteOrDoubleJump(*this, LastFallTime, MaxCoyoteTime, bHasDoubleJumped))
        SetJumpTrailState(true);
}

void APlatformingCharacter::DoDash()
{
    // One dash per stay in the air: the flag clears in Landed, or in EndDash when the dash ends on
    // the ground.
    if (bHasDashed)
        return;
    bHasDashed = true;
    bIsDashing = true;
    UCharacterMovementComponent* Move = GetCharacterMovement();
    // With neither gravity nor leftover velocity, the character does not fall or carry its earlier
    // speed into the dash.
    Move->GravityScale = 0.f;
    Move->Velocity = FVector::ZeroVector;
    SetJumpTrailState(true);
    auto* Anim = Cast<UAnimInstance>(GetMesh()->GetAnimInstance());
    // Montage_Play returns the montage's length, or 0 if it could not start. The end delegate is
    // set afterwards because it attaches to the instance now playing.
    if (Anim && Anim->Montage_Play(DashMontage, 1.f, EMontagePlayReturnType::MontageLength, 0.f, true) > 0.f)
    {
        Anim->Montage_SetEndDelegate(DashMontageEndedDelegate, DashMontage);
        return;
    }
    // Nothing can play the dash, so nothing would ever end it: end it now rather than leave the
    // character floating without gravity.
    EndDash();
}

// Can run twice for one dash, from the notify and again when the montage ends, so it sets fixed
// values and toggles nothing.
void APlatformingCharacter::EndDash()
{
    UCharacterMovementComponent* Move = GetCharacterMovement();
    Move->GravityScale = DefaultGravityScale;
    bIsDashing = false;
    // A dash that stays on the ground brings no Landed call, so the dash is made ready again here.
    // In the air, the flag and the trail wait for Landed.
    if (Move->IsMovingOnGround())
    {
        bHasDashed = false;
        SetJumpTrailState(false);
    }
}

void APlatformingCharacter::DashMontageEnded(UAnimMontage* Montage, bool bInterrupted)
{
    // Interrupted by a newer dash, which ends the dash itself; any other interruption (a stop, or
    // another montage) ends it here, or the character would float without gravity.
    const auto* Anim = Cast<UAnimInstance>(GetMesh()->GetAnimInstance());
    // Say the notify ends a dash on the ground and a second dash starts before the first montage
    // is over. The first one's delegate then arrives interrupted, with bIsDashing true and the
    // montage playing; going on to EndDash would bring gravity back in the middle of the second
    // dash.
    if (bInterrupted && bIsDashing && Anim && Anim->Montage_IsPlaying(DashMontage))
        return;
    // The notify has already ended this dash, so an interruption of the montage's remainder has
    // nothing to restore.
    if (bInterrupted && !bIsDashing)
        return;
    EndDash();
}

void APlatformingCharacter::ResetWallJump() { bHasWallJumped = false; }

void APlatformingCharacter::OnMovementModeChanged(EMovementMode PrevMovementMode, uint8 PreviousCustomMode)
{
    Super::OnMovementModeChanged(PrevMovementMode, PreviousCustomMode);
    // A jump's take-off also switches to falling, so coyote time follows a jump too.
    if (GetCharacterMovement()->MovementMode == MOVE_Falling)
        LastFallTime = float(GetWorld()->GetTimeSeconds());
}

void APlatformingCharacter::Landed(const FHitResult& Hit)
{
    Super::Landed(Hit);
    // Landing gives back the double jump and the dash. It leaves bIsDashing and gravity alone, so
    // a dash that touches down midway still runs until EndDash.
    bHasDoubleJumped = false;
    bHasDashed = false;
    SetJumpTrailState(false);
}
