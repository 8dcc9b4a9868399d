/*
 * Ties an actor to the controller that possesses it: control rotation, view rotation and look
 * input all go through the Controller pointer, which PossessedBy sets and UnPossessed clears.
 * Movement input piles up in ControlInputVector until ConsumeMovementInputVector hands it over and
 * resets it. A pawn may spawn its own AI controller while it initializes, and on destruction it
 * has its controller let go first.
 */
#include "Framework/Pawn.h"

#include "Object/Reflect.h"
#include "Framework/Controller.h"
#include "Framework/PlayerController.h"
#include "Framework/World.h"

GF_IMPLEMENT_CLASS(APawn, "/Script/Engine")

APawn::APawn()
{
    PrimaryActorTick.bCanEverTick = true;
}

GF_ENUM_NAMES(EAutoReceiveInput::Type, "Disabled", "Player0", "Player1", "Player2", "Player3")

void APawn::StaticReflect(UClass& C)
{
    C.AddProperty("AutoPossessPlayer", &APawn::AutoPossessPlayer, CPF_Edit);
    C.AddProperty("AIControllerClass", &APawn::AIControllerClass, CPF_Edit);
    C.AddProperty("bUseControllerRotationPitch", &APawn::bUseControllerRotationPitch, CPF_Edit);
    C.AddProperty("bUseControllerRotationYaw", &APawn::bUseControllerRotationYaw, CPF_Edit);
    C.AddProperty("bUseControllerRotationRoll", &APawn::bUseControllerRotationRoll, CPF_Edit);
    C.AddProperty("BaseEyeHeight", &APawn::BaseEyeHeight, CPF_Edit);
}

bool APawn::IsPlayerControlled() const { return Controller && Controller->IsPlayerController(); }

bool APawn::IsLocallyControlled() const { return Controller && Controller->IsLocalController(); }

FRotator APawn::GetControlRotation() const { return Controller ? Controller->GetControlRotation() : FRotator::ZeroRotator; }

// Without a controller this falls back to the actor's own facing, where GetControlRotation gives
// zero, so the eyes of an unpossessed pawn still look the way it faces.
FRotator APawn::GetViewRotation() const { return Controller ? Controller->GetControlRotation() : GetActorRotation(); }

void APawn::PostInitializeComponents()
{
    Super::PostInitializeComponents();
    UWorld* World = GetWorld();
    // An AutoPossessPlayer other than Disabled rules out an AI controller here, whatever
    // AutoPossessAI says.
    if (!World || IsActorBeingDestroyed() || AutoPossessPlayer != EAutoReceiveInput::Disabled)
        return;
    const bool bPlaced = !World->HasBegunPlay();
    const bool bWanted = AutoPossessAI == EAutoPossessAI::PlacedInWorldOrSpawned || (bPlaced && AutoPossessAI == EAutoPossessAI::PlacedInWorld) ||
                         (!bPlaced && AutoPossessAI == EAutoPossessAI::Spawned);
    if (bWanted)
        SpawnDefaultController();
}

void APawn::SpawnDefaultController()
{
    UWorld* World = GetWorld();
    if (Controller || !AIControllerClass || !World)
        return;
    FActorSpawnParameters Params;
    Params.Instigator = this;
    // Spawning does not link the two; Possess does. If the spawn fails, the pawn stays without a
    // controller.
    if (AController* NewController = World->SpawnActor<AController>(AIControllerClass.Get(), GetActorLocation(), GetActorRotation(), Params))
        NewController->Possess(this);
}

void APawn::PossessedBy(AController* NewController)
{
    Controller = NewController;
}

void APawn::UnPossessed()
{
    Controller = nullptr;
}

void APawn::FaceRotation(FRotator NewControlRotation, float DeltaTime)
{
    if (!bUseControllerRotationPitch && !bUseControllerRotationYaw && !bUseControllerRotationRoll)
        return;
    const FRotator Current = GetActorRotation();
    FRotator Target = NewControlRotation;
    // Axes that are not flagged keep the actor's current angle. With the default flags (yaw only),
    // a control rotation of pitch 30, yaw 90 turns a pawn at pitch 0, yaw 10 to pitch 0, yaw 90.
    if (!bUseControllerRotationPitch)
        Target.Pitch = Current.Pitch;
    if (!bUseControllerRotationYaw)
        Target.Yaw = Current.Yaw;
    if (!bUseControllerRotationRoll)
        Target.Roll = Current.Roll;
    SetActorRotation(Target);
}

void APawn::AddMovementInput(FVector WorldDirection, float ScaleValue, bool bForce)
{
    if (ScaleValue == 0.f || WorldDirection.IsZero())
        return;
    // Calls add up and the sum is not clamped: (1,0,0) and (0,1,0), both at scale 1, leave
    // (1,1,0), about 1.41 long.
    ControlInputVector += WorldDirection * double(ScaleValue);
}

FVector APawn::ConsumeMovementInputVector()
{
    // The copy has to come before the reset. A second call with no new input in between returns
    // zero and also overwrites the last input with zero.
    LastControlInputVector = ControlInputVector;
    ControlInputVector = FVector::ZeroVector;
    return LastControlInputVector;
}

void APawn::AddControllerYawInput(float Value)
{
    // The cast gives null for no controller or one that is not a player controller, and the input
    // is then dropped.
    if (auto* PC = Cast<APlayerController>(Controller); PC && Value != 0.f)
        PC->AddYawInput(Value);
}

void APawn::AddControllerPitchInput(float Value)
{
    if (auto* PC = Cast<APlayerController>(Controller); PC && Value != 0.f)
        PC->AddPitchInput(Value);
}

void APawn::AddControllerRollInput(float Value)
{
    if (auto* PC = Cast<APlayerController>(Controller); PC && Value != 0.f)
        PC->AddRollInput(Value);
}

float APawn::TakeDamage(float DamageAmount, const FDamageEvent& DamageEvent, AController* EventInstigator, AActor* DamageCauser)
{
    // Returning before the base call keeps the base damage handling from running at all.
    if (!CanBeDamaged())
        return 0.f;
    return Super::TakeDamage(DamageAmount, DamageEvent, EventInstigator, DamageCauser);
}

void APawn::EndPlay(EEndPlayReason::Type Reason)
{
    Super::EndPlay(Reason);
}

void APawn::Destroyed()
{
    // Unpossessing comes before the base class teardown, while the pawn and its controller are
    // still linked.
    if (Controller)
        Controller->UnPossess();
    Super::Destroyed();
}

void APawn::GetActorEyesViewPoint(FVector& OutLocation, FRotator& OutRotation) const
{
    OutLocation = GetPawnViewLocation();
    OutRotation = GetViewRotation();
}
