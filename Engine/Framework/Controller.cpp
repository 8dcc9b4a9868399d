/*
 * Links one controller to one pawn and keeps both ends in step. Possess first frees the pawn from
 * its previous controller, then drops the pawn held here, and only then lets OnPossess store the
 * new link and notify the pawn. The pawn is held weakly, so it can vanish without UnPossess.
 */
#include "Framework/Controller.h"

#include "Framework/Character.h"
#include "Framework/Pawn.h"
#include "Framework/World.h"

GF_IMPLEMENT_CLASS(AController, "/Script/Engine")

AController::AController()
{
    PrimaryActorTick.bCanEverTick = true;
    RootComponent = CreateDefaultSubobject<USceneComponent>("TransformComponent");
}

ACharacter* AController::GetCharacter() const { return Cast<ACharacter>(Pawn.Get()); }

APawn* AController::GetPawn() const { return Cast<APawn>(Pawn.Get()); }

void AController::Possess(APawn* InPawn)
{
    if (!IsValid(InPawn) || InPawn == Pawn.Get())
        return;
    if (AController* Previous = InPawn->GetController(); Previous && Previous != this)
        Previous->UnPossess();
    if (Pawn.IsValid())
        UnPossess();
    OnPossess(InPawn);
}

void AController::OnPossess(APawn* InPawn)
{
    Pawn = InPawn;
    InPawn->PossessedBy(this);
    // A new pawn starts looking the way it faces.
    SetControlRotation(FRotator(0, InPawn->GetActorRotation().Yaw, 0));
}

void AController::UnPossess()
{
    // A pawn that died leaves a stale reference: it is cleared without running OnUnPossess.
    if (!Pawn.IsValid())
    {
        Pawn = nullptr;
        return;
    }
    OnUnPossess();
}

void AController::OnUnPossess()
{
    // The link is cleared before the pawn is told, so its callback already sees a controller
    // without a pawn.
    APawn* Old = GetPawn();
    Pawn = nullptr;
    if (Old)
        Old->UnPossessed();
}

void AController::SetControlRotation(const FRotator& NewRotation) { ControlRotation = NewRotation; }

void AController::Destroyed()
{
    UnPossess();
    if (UWorld* World = GetWorld())
        World->RemoveController(this);
    Super::Destroyed();
}
