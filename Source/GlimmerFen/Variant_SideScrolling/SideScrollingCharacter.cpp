/*
 * Turns input into side-scrolling movement, jumps, drops and interactions. Input handlers unpack
 * action values and pass them to the Do methods, which can also be called directly. DoMove and
 * DoDrop store the inputs that MultiJump reads at a jump press, where it tries a drop, a ground
 * jump, a wall jump and then a coyote or double jump, in that order. Movement mode changes supply
 * the fall time for the coyote window, landing gives the double jump back, and a timer ends the
 * wall jump lock.
 */
#include "GlimmerFen/Variant_SideScrolling/SideScrollingCharacter.h"
#include "Object/Reflect.h"

#include "Framework/CameraComponent.h"
#include "Framework/CapsuleComponent.h"
#include "Framework/CharacterMovementComponent.h"
#include "Framework/World.h"
#include "GlimmerFen/VariantGameplay.h"
#include "GlimmerFen/Variant_SideScrolling/SideScrollingInteractable.h"
#include "GlimmerFen/Variant_SideScrolling/SideScrollingSoftPlatform.h"
#include "Input/EnhancedInputComponent.h"
#include "Input/InputAction.h"
#include "Input/InputActionValue.h"

GF_IMPLEMENT_CLASS(ASideScrollingCharacter, "/Script/GlimmerFen")

ASideScrollingCharacter::ASideScrollingCharacter()
{
    PrimaryActorTick.bCanEverTick = true;
    GetCapsuleComponent()->InitCapsuleSize(35.f, 90.f);
    bUseControllerRotationYaw = false;
    // The engine's own limit must leave room for jumps in the air; MultiJump tracks the double
    // jump separately.
    JumpMaxCount = 3;

    UCharacterMovementComponent* Move = GetCharacterMovement();
    Move->GravityScale = 1.75f;
    Move->MaxAcceleration = 1500.f;
    Move->BrakingFrictionFactor = 1.f;
    // Braking then uses BrakingFriction instead of GroundFriction, scaled by the factor of 1
    // above.
    Move->bUseSeparateBrakingFriction = true;
    Move->Mass = 500.f;
    Move->SetWalkableFloorAngle(75.f);
    Move->MaxWalkSpeed = 500.f;
    Move->MinAnalogWalkSpeed = 20.f;
    Move->BrakingDecelerationWalking = 2000.f;
    Move->bIgnoreBaseRotation = true;
    Move->PerchRadiusThreshold = 15.f;
    Move->LedgeCheckThreshold = 6.f;
    Move->JumpZVelocity = 750.f;
    Move->AirControl = 1.f;
    Move->RotationRate = FRotator(0, 750, 0);
    Move->bOrientRotationToMovement = true;
    // The plane's normal is Y, so movement along Y is removed; DoMove relies on this when it adds
    // depth to its input.
    Move->SetPlaneConstraintNormal(FVector(0, 1, 0));
    Move->bConstrainToPlane = true;

    Camera = CreateDefaultSubobject<UCameraComponent>("Camera");
    Camera->SetupAttachment(GetRootComponent());
    // Placed 300 cm out along +Y and turned to look back along -Y at the character.
    Camera->SetRelativeLocationAndRotation(FVector(0, 300, 0), FRotator(0, -90, 0));
}

void ASideScrollingCharacter::StaticReflect(UClass& C)
{
    C.AddProperty("MoveAction", &ThisClass::MoveAction, CPF_Edit);
    C.AddProperty("JumpAction", &ThisClass::JumpAction, CPF_Edit);
    C.AddProperty("DropAction", &ThisClass::DropAction, CPF_Edit);
    C.AddProperty("InteractAction", &ThisClass::InteractAction, CPF_Edit);
    C.AddProperty("JumpPushImpulse", &ThisClass::JumpPushImpulse, CPF_Edit);
    C.AddProperty("InteractionRadius", &ThisClass::InteractionRadius, CPF_Edit);
    C.AddProperty("DelayBetweenWallJumps", &ThisClass::DelayBetweenWallJumps, CPF_Edit);
    C.AddProperty("WallJumpTraceDistance", &ThisClass::WallJumpTraceDistance, CPF_Edit);
    C.AddProperty("WallJumpHorizontalImpulse", &ThisClass::WallJumpHorizontalImpulse, CPF_Edit);
    C.AddProperty("WallJumpVerticalMultiplier", &ThisClass::WallJumpVerticalMultiplier, CPF_Edit);
    C.AddProperty("SoftCollisionObjectType", &ThisClass::SoftCollisionObjectType, CPF_Edit);
    C.AddProperty("SoftCollisionTraceDistance", &ThisClass::SoftCollisionTraceDistance, CPF_Edit);
    C.AddProperty("MaxCoyoteTime", &ThisClass::MaxCoyoteTime, CPF_Edit);
    C.AddFunction("DoMove", &ThisClass::DoMove);
    C.AddFunction("DoDrop", &ThisClass::DoDrop);
    C.AddFunction("DoJumpStart", &ThisClass::DoJumpStart);
    C.AddFunction("DoJumpEnd", &ThisClass::DoJumpEnd);
    C.AddFunction("DoInteract", &ThisClass::DoInteract);
    C.AddFunction("HasDoubleJumped", &ThisClass::HasDoubleJumped);
    C.AddFunction("HasWallJumped", &ThisClass::HasWallJumped);
}

void ASideScrollingCharacter::EndPlay(EEndPlayReason::Type Reason)
{
    Super::EndPlay(Reason);
    // A pending timer would otherwise still be due to call ResetWallJump after play has ended for
    // this character.
    GetWorldTimerManager().ClearTimer(WallJumpTimer);
}

void ASideScrollingCharacter::SetupPlayerInputComponent(UInputComponent* PlayerInputComponent)
{
    Super::SetupPlayerInputComponent(PlayerInputComponent);
    auto* Enhanced = Cast<UEnhancedInputComponent>(PlayerInputComponent);
    if (!Enhanced)
        return;
    // Started fires once per press, so holding the key does not repeat MultiJump.
    Enhanced->BindAction(JumpAction, ETriggerEvent::Started, this, &ThisClass::DoJumpStart);
    Enhanced->BindAction(JumpAction, ETriggerEvent::Completed, this, &ThisClass::DoJumpEnd);
    Enhanced->BindAction(InteractAction, ETriggerEvent::Triggered, this, &ThisClass::DoInteract);
    Enhanced->BindAction(MoveAction, ETriggerEvent::Triggered, this, &ThisClass::HandleMove);
    Enhanced->BindAction(DropAction, ETriggerEvent::Triggered, this, &ThisClass::HandleDrop);
    // Release writes zero, so a drop input not yet used cannot turn a later jump press into a
    // drop.
    Enhanced->BindAction(DropAction, ETriggerEvent::Completed, this, &ThisClass::HandleDropEnd);
}

void ASideScrollingCharacter::HandleMove(const FInputActionValue& Value) { DoMove(float(Value.Get<FVector2D>().Y)); }
void ASideScrollingCharacter::HandleDrop(const FInputActionValue& Value) { DoDrop(float(Value.Get<FVector2D>().X)); }
void ASideScrollingCharacter::HandleDropEnd() { DoDrop(0.f); }

void ASideScrollingCharacter::DoMove(float Forward)
{
    // During the wall jump lock, run input is dropped so that it cannot steer against the launch;
    // HorizontalInput keeps its earlier value.
    if (bHasWallJumped)
        return;
    // The sign of this value later picks the wall probe's side and the push direction. The input
    // below is scaled by Forward, so at -1 the vector (1, -0.1, 0) becomes (-1, 0.1, 0): the depth
    // points to +Y in both running directions.
    HorizontalInput = Forward;
    // A touch of depth makes the character face the way it runs; the plane keeps it at its Y.
    AddMovementInput(Forward > 0.f ? FVector(1, 0.1, 0) : FVector(1, -0.1, 0), Forward);
}

void ASideScrollingCharacter::DoDrop(float Value) { DropInput = Value; }

void ASideScrollingCharacter::DoJumpStart() { MultiJump(); }

void ASideScrollingCharacter::DoJumpEnd() { StopJumping(); }

bool ASideScrollingCharacter::CheckSoftCollisionDrop()
{
    DropInput = 0.f;
    const FVector Start = GetActorLocation();
    // The trace starts at the capsule's centre, 90 cm above its bottom, so the default 1000 cm
    // reaches 910 cm below the feet.
    const FVector End = Start - FVector(0, 0, double(SoftCollisionTraceDistance));
    FCollisionQueryParams Params;
    Params.AddIgnoredActor(this);
    FHitResult Hit;
    // Only a soft platform is dropped through: with the channel shared by ordinary ground, ignoring
    // it would let the character fall through every floor.
    if (!GetWorld()->LineTraceSingleByObjectType(Hit, Start, End, FCollisionObjectQueryParams(SoftCollisionObjectType), Params) ||
        !Cast<ASideScrollingSoftPlatform>(Hit.GetActor()))
        return false;
    // This class does not restore the block itself; the capsule ignores the channel until
    // SetSoftCollision(false) is called.
    SetSoftCollision(true);
    return true;
}

void ASideScrollingCharacter::MultiJump()
{
    // Copied, then cleared, so one press uses up the drop; a held drop key sets it again when it
    // next triggers.
    const float Drop = DropInput;
    DropInput = 0.f;
    if (Drop > 0.f)
    {
        // The result is ignored on purpose of the order here: a press with drop held never becomes
        // a jump, even with no soft platform below.
        CheckSoftCollisionDrop();
        return;
    }
    if (!GetCharacterMovement()->IsFalling())
    {
        Jump();
        return;
    }
    // The lock refuses every kind of air jump, not just another wall jump.
    if (bHasWallJumped)
        return;
    // The wall is tried before the double jump, and its branch returns without touching
    // bHasDoubleJumped, so a wall jump does not use the double jump up.
    if (std::abs(HorizontalInput) > 1e-8f)
    {
        const FVector Start = GetActorLocation();
        // Measured from the centre: with a capsule radius of 35, the default 50 cm reaches 15 cm
        // past the character's side.
        const FVector End = Start + FVector(double(WallJumpTraceDistance) * (HorizontalInput > 0.f ? 1.0 : -1.0), 0, 0);
        FCollisionQueryParams Params;
        Params.AddIgnoredActor(this);
        FHitResult Hit;
        if (GetWorld()->LineTraceSingleByChannel(Hit, Start, End, ECC_Visibility, Params))
        {
            const double Horizontal = double(WallJumpHorizontalImpulse);
            // With the defaults, a wall on the right with normal (-1, 0, 0) gives (-500, 0, 1050),
            // since 750 × 1.4 = 1050.
            VariantGameplay::LaunchOffWall(*this, Hit, FVector(Hit.ImpactNormal.X * Horizontal, Hit.ImpactNormal.Y * Horizontal,
                                                                double(GetCharacterMovement()->JumpZVelocity) * double(WallJumpVerticalMultiplier)));
            bHasWallJumped = true;
            // The delay must be above zero: a zero rate sets no timer, and the flag would then
            // keep blocking DoMove and air jumps.
            GetWorldTimerManager().SetTimer(WallJumpTimer, this, &ThisClass::ResetWallJump, DelayBetweenWallJumps, false);
            return;
        }
    }
    // The time of the fall decides between the two: with a fall begun at 10.0 s and a window of
    // 0.16 s, a press at 10.1 s is a coyote jump and one at 10.3 s is too late.
    VariantGameplay::CoyoteOrDoubleJump(*this, LastFallTime, MaxCoyoteTime, bHasDoubleJumped);
}

void ASideScrollingCharacter::ResetWallJump() { bHasWallJumped = false; }

void ASideScrollingCharacter::SetSoftCollision(bool bEnabled)
{
    // The response applies to the whole channel, so it covers every object of that type, not just
    // the platform the trace found.
    GetCapsuleComponent()->SetCollisionResponseToChannel(SoftCollisionObjectType, bEnabled ? ECR_Ignore : ECR_Block);
}

// Sweeps a sphere and interacts with the first hit only. With the default radius of 200, moving it
// 100 cm covers from 200 cm behind the centre to 300 cm ahead along X.
void ASideScrollingCharacter::DoInteract()
{
    const FVector Start = GetActorLocation();
    FCollisionObjectQueryParams Objects;
    // Only these two object types are searched, so static geometry in between does not stop the
    // sweep.
    Objects.AddObjectTypesToQuery(ECC_WorldDynamic);
    Objects.AddObjectTypesToQuery(ECC_Pawn);
    FCollisionQueryParams Params;
    Params.AddIgnoredActor(this);
    FHitResult Hit;
    // Always toward +X, whichever way the character faces.
    if (!GetWorld()->SweepSingleByObjectType(Hit, Start, Start + FVector(100, 0, 0), FQuat::Identity, Objects, FCollisionShape::MakeSphere(InteractionRadius), Params))
        return;
    AActor* Other = Hit.GetActor();
    // Both checks are needed: a content class can implement the reflected interface without the
    // C++ one, and the cast then gives null and skips the call.
    if (ImplementsInterface(Other, USideScrollingInteractable::StaticClass()))
        if (auto* Interactable = dynamic_cast<ISideScrollingInteractable*>(Other))
            Interactable->Interaction(this);
}

void ASideScrollingCharacter::NotifyHit(UPrimitiveComponent* MyComp, AActor* Other, UPrimitiveComponent* OtherComp, bool bSelfMoved, FVector HitLocation,
                                        FVector HitNormal, FVector NormalImpulse, const FHitResult& Hit)
{
    Super::NotifyHit(MyComp, Other, OtherComp, bSelfMoved, HitLocation, HitNormal, NormalImpulse, Hit);
    // The final true makes the impulse a velocity change, so light and heavy objects gain the same
    // speed. A HorizontalInput of zero counts as -X.
    if (GetCharacterMovement()->IsFalling() && OtherComp && OtherComp->Mobility == EComponentMobility::Movable && OtherComp->IsSimulatingPhysics())
        OtherComp->AddImpulse(FVector(double(JumpPushImpulse) * (HorizontalInput > 0.f ? 1.0 : -1.0), 0, 0), FName(), true);
}

void ASideScrollingCharacter::OnMovementModeChanged(EMovementMode PrevMovementMode, uint8 PreviousCustomMode)
{
    Super::OnMovementModeChanged(PrevMovementMode, PreviousCustomMode);
    // Recorded on each entry into falling, whether by a jump or by leaving a ledge.
    if (GetCharacterMovement()->MovementMode == MOVE_Falling)
        LastFallTime = float(GetWorld()->GetTimeSeconds());
}

// Only the double jump is restored here; the wall jump flag is left to its timer.
void ASideScrollingCharacter::Landed(const FHitResult& Hit)
{
    // The engine's landing event is not raised here, by design of this sample.
    bHasDoubleJumped = false;
}
