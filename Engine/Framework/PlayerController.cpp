/*
 * Runs a local player's part of the frame: PlayerTick lets the registered input processor work
 * first, then UpdateRotation applies the look input gathered in RotationInput to the control
 * rotation and the pawn. Input components come from the same processor, for the controller in
 * SetPlayer and for a pawn on possession. The camera manager, spawned during component
 * initialization, follows the pawn while one is possessed and the controller afterwards; it also
 * limits the view pitch and supplies the view point.
 */
#include "Framework/PlayerController.h"

#include "Object/Reflect.h"
#include "Framework/HUD.h"
#include "Framework/LocalPlayer.h"
#include "Framework/Pawn.h"
#include "Framework/PlayerCameraManager.h"
#include "Framework/World.h"

GF_IMPLEMENT_CLASS(APlayerController, "/Script/Engine")

namespace
{
// A plain pointer shared by all controllers and not owned here: whoever registers a processor must
// keep it alive until another, or null, is set.
IPlayerInputProcessor* GInputProcessor = nullptr;
}

IPlayerInputProcessor* IPlayerInputProcessor::Get() { return GInputProcessor; }
void IPlayerInputProcessor::Set(IPlayerInputProcessor* Processor) { GInputProcessor = Processor; }

APlayerController::APlayerController()
{
    PrimaryActorTick.bTickEvenWhenPaused = true;
    PlayerCameraManagerClass = APlayerCameraManager::StaticClass();
}

void APlayerController::StaticReflect(UClass& C)
{
    C.AddProperty("PlayerCameraManagerClass", &APlayerController::PlayerCameraManagerClass, CPF_Edit);
    C.AddProperty("bShowMouseCursor", &APlayerController::bShowMouseCursor, CPF_Edit);
}

void APlayerController::SetPlayer(ULocalPlayer* InPlayer)
{
    LocalPlayer = InPlayer;
    if (InPlayer)
        InPlayer->PlayerController = this;
    // The flag lets this run on the first call only, so a later SetPlayer with a different player
    // keeps the bindings already made.
    if (!bInputSetUp)
    {
        bInputSetUp = true;
        if (!InputComponent)
            if (IPlayerInputProcessor* Input = IPlayerInputProcessor::Get())
                InputComponent = Input->CreateInputComponent(this, "PC_InputComponent0");
        // Called even when no processor is registered, so an override has to allow for a null
        // InputComponent.
        SetupInputComponent();
    }
}

void APlayerController::SetupInputComponent() {}

void APlayerController::PostInitializeComponents()
{
    Super::PostInitializeComponents();
    SpawnPlayerCameraManager();
}

void APlayerController::SpawnPlayerCameraManager()
{
    UWorld* World = GetWorld();
    if (!World || PlayerCameraManager)
        return;
    FActorSpawnParameters Params;
    Params.Owner = this;
    PlayerCameraManager = World->SpawnActor<APlayerCameraManager>(PlayerCameraManagerClass.Get(), FVector::ZeroVector, FRotator::ZeroRotator, Params);
    // Falls back to the stock camera manager when the configured class yields none.
    if (!PlayerCameraManager)
        PlayerCameraManager = World->SpawnActor<APlayerCameraManager>(APlayerCameraManager::StaticClass(), FVector::ZeroVector, FRotator::ZeroRotator, Params);
    if (PlayerCameraManager)
        PlayerCameraManager->InitializeFor(this);
}

void APlayerController::BeginPlay() { Super::BeginPlay(); }

void APlayerController::EndPlay(EEndPlayReason::Type Reason)
{
    // The player may already have been given another controller through SetPlayer, and that newer
    // link must survive this one's end.
    if (LocalPlayer && LocalPlayer->PlayerController == this)
        LocalPlayer->PlayerController = nullptr;
    Super::EndPlay(Reason);
}

void APlayerController::PlayerTick(float DeltaTime)
{
    // Input goes first so that look input from this frame turns the view in the same frame.
    ProcessPlayerInput(DeltaTime, GetWorld() && GetWorld()->IsPaused());
    UpdateRotation(DeltaTime);
}

void APlayerController::ProcessPlayerInput(float DeltaTime, bool bGamePaused)
{
    if (IPlayerInputProcessor* Input = IPlayerInputProcessor::Get(); Input && IsLocalController())
        Input->ProcessPlayerInput(*this, DeltaTime, bGamePaused);
}

void APlayerController::UpdateRotation(float DeltaTime)
{
    FRotator DeltaRot = RotationInput;
    // Cleared as it is taken, so input counts once. A yaw input of 2 at the default scale of 2.5
    // arrives here as 5 degrees.
    RotationInput = FRotator::ZeroRotator;
    FRotator View = GetControlRotation();
    const FRotator Before = View;
    View = View + DeltaRot;
    // The view passed in already includes the delta, which the manager subtracts to find the
    // previous pitch: 80 plus 30 arrives as 110, is traced back to 80 and stops at the default
    // limit of 89.9.
    if (PlayerCameraManager)
        PlayerCameraManager->ProcessViewRotation(DeltaTime, View, DeltaRot);
    if (!(View == Before))
        SetControlRotation(View);
    // Runs even when the view did not change, so a pawn turned by something else is brought back
    // on its flagged axes.
    if (APawn* P = GetPawn())
        P->FaceRotation(View, DeltaTime);
}

void APlayerController::OnPossess(APawn* InPawn)
{
    Super::OnPossess(InPawn);
    SetViewTarget(InPawn);
    // The local player has to be set before possession; otherwise the pawn's bindings are not made
    // here.
    if (IsLocalController())
    {
        if (!InPawn->InputComponent)
            if (IPlayerInputProcessor* Input = IPlayerInputProcessor::Get())
                InPawn->InputComponent = Input->CreateInputComponent(InPawn, "PawnInputComponent0");
        InPawn->SetupPlayerInputComponent(InPawn->InputComponent);
    }
}

void APlayerController::OnUnPossess()
{
    // Read before the base call, which may clear the controller's pawn.
    APawn* Old = GetPawn();
    Super::OnUnPossess();
    // The pawn's bindings belonged to this player: a later possession binds afresh.
    if (Old && Old->InputComponent && IsLocalController())
        if (IPlayerInputProcessor* Input = IPlayerInputProcessor::Get())
        {
            Input->DestroyInputComponent(Old->InputComponent);
            // The null pointer is what makes OnPossess build a new component next time.
            Old->InputComponent = nullptr;
        }
    SetViewTarget(this);
}

void APlayerController::SetViewTarget(AActor* NewViewTarget)
{
    if (PlayerCameraManager)
        PlayerCameraManager->SetViewTarget(NewViewTarget);
}

AActor* APlayerController::GetViewTarget() const
{
    return PlayerCameraManager ? PlayerCameraManager->GetViewTarget() : nullptr;
}

AHUD* APlayerController::GetHUD() const { return Cast<AHUD>(HUD.Get()); }

void APlayerController::ClientSetHUD(UClass* HUDClass)
{
    // The old HUD goes before the class is checked, so a null class simply removes it.
    if (AHUD* Old = GetHUD())
        Old->Destroy();
    HUD = nullptr;
    UWorld* World = GetWorld();
    if (!World || !HUDClass)
        return;
    FActorSpawnParameters Params;
    Params.Owner = this;
    HUD = World->SpawnActor<AHUD>(HUDClass, FVector::ZeroVector, FRotator::ZeroRotator, Params);
}

void APlayerController::GetPlayerViewPoint(FVector& OutLocation, FRotator& OutRotation) const
{
    if (PlayerCameraManager)
    {
        // This is the cached view from the last camera update, not one computed now.
        OutLocation = PlayerCameraManager->GetCameraLocation();
        OutRotation = PlayerCameraManager->GetCameraRotation();
        return;
    }
    GetActorEyesViewPoint(OutLocation, OutRotation);
}
