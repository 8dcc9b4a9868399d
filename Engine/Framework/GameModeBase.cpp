/*
 * Brings a local player into play: Login spawns a controller and binds the player to it, then
 * PostLogin gives it a HUD and a pawn, either one already in the level or a new one at a player
 * start. The steps are virtual and call one another, so a subclass can replace one and keep the
 * rest. Login has to come first, since the later steps act on the controller it returns.
 */
#include "Framework/GameModeBase.h"

#include "Object/Reflect.h"
#include "Core/Log.h"
#include "Framework/HUD.h"
#include "Framework/LocalPlayer.h"
#include "Framework/Pawn.h"
#include "Framework/PlayerController.h"
#include "Framework/PlayerStart.h"
#include "Framework/World.h"

DEFINE_LOG_CATEGORY_STATIC(LogGameMode, Log, All);

GF_IMPLEMENT_CLASS(AGameModeBase, "/Script/Engine")

AGameModeBase::AGameModeBase()
{
    RootComponent = CreateDefaultSubobject<USceneComponent>("Root");
    DefaultPawnClass = APawn::StaticClass();
    PlayerControllerClass = APlayerController::StaticClass();
    HUDClass = AHUD::StaticClass();
}

void AGameModeBase::StaticReflect(UClass& C)
{
    C.AddProperty("DefaultPawnClass", &AGameModeBase::DefaultPawnClass, CPF_Edit);
    C.AddProperty("PlayerControllerClass", &AGameModeBase::PlayerControllerClass, CPF_Edit);
    C.AddProperty("HUDClass", &AGameModeBase::HUDClass, CPF_Edit);
}

APlayerController* AGameModeBase::Login(ULocalPlayer* NewPlayer)
{
    UWorld* World = GetWorld();
    // An emptied class property falls back to the base controller class, so the error message
    // below has a class to name.
    UClass* Class = PlayerControllerClass ? PlayerControllerClass.Get() : APlayerController::StaticClass();
    auto* PC = World ? World->SpawnActor<APlayerController>(Class, FVector::ZeroVector, FRotator::ZeroRotator) : nullptr;
    if (!PC)
    {
        GF_LOG(LogGameMode, Error, "Login failed: could not spawn a player controller of class %s.", *Class->GetName());
        return nullptr;
    }
    PC->SetPlayer(NewPlayer);
    return PC;
}

void AGameModeBase::PostLogin(APlayerController* NewPlayer)
{
    if (!NewPlayer)
        return;
    NewPlayer->ClientSetHUD(HUDClass.Get());
    HandleStartingNewPlayer(NewPlayer);
}

void AGameModeBase::HandleStartingNewPlayer(APlayerController* NewPlayer)
{
    // A pawn that already has a controller is passed over, so with one Player0 pawn in the level a
    // second player gets the default pawn instead. NewPlayer must not be null; PostLogin checks it
    // beforehand.
    if (UWorld* World = GetWorld())
        for (TActorIterator<APawn> It(World); It; ++It)
            if (It->AutoPossessPlayer == EAutoReceiveInput::Player0 && !It->GetController())
            {
                NewPlayer->Possess(*It);
                return;
            }
    RestartPlayer(NewPlayer);
}

void AGameModeBase::RestartPlayer(AController* NewPlayer)
{
    // A controller that still has a pawn keeps it, so a respawn works only once the old pawn is
    // gone.
    if (!NewPlayer || NewPlayer->GetPawn())
        return;
    AActor* Start = FindPlayerStart(NewPlayer);
    if (APawn* Pawn = SpawnDefaultPawnFor(NewPlayer, Start))
    {
        NewPlayer->Possess(Pawn);
        // Only yaw is taken: a start with pitch 20 and yaw 90 gives a level view facing 90.
        if (Start)
            NewPlayer->SetControlRotation(FRotator(0, Start->GetActorRotation().Yaw, 0));
    }
}

AActor* AGameModeBase::FindPlayerStart(AController* Player, const FString& IncomingName)
{
    if (UWorld* World = GetWorld(); World && !IncomingName.IsEmpty())
    {
        const FName Wanted(IncomingName);
        for (TActorIterator<APlayerStart> It(World); It; ++It)
            if (It->PlayerStartTag == Wanted)
                return *It;
    }
    // A name that matches no start also ends here, so a wrong name still finds a place when the
    // level has one.
    return ChoosePlayerStart(Player);
}

AActor* AGameModeBase::ChoosePlayerStart(AController* Player)
{
    UWorld* World = GetWorld();
    if (!World)
        return nullptr;
    TActorIterator<APlayerStart> It(World);
    return It ? *It : nullptr;
}

APawn* AGameModeBase::SpawnDefaultPawnFor(AController* NewPlayer, AActor* StartSpot)
{
    UWorld* World = GetWorld();
    UClass* Class = GetDefaultPawnClassForController(NewPlayer);
    // Unlike the controller class in Login, an empty pawn class has no fallback: the player gets
    // no pawn and nothing is logged.
    if (!World || !Class)
        return nullptr;
    // Without a start the pawn is placed at the world origin, unrotated.
    const FVector Location = StartSpot ? StartSpot->GetActorLocation() : FVector::ZeroVector;
    const FRotator Rotation = StartSpot ? FRotator(0, StartSpot->GetActorRotation().Yaw, 0) : FRotator::ZeroRotator;
    FActorSpawnParameters Params;
    // A blocked start shifts the pawn when there is room; otherwise it spawns overlapping, so a
    // crowded start does not leave the player without a pawn.
    Params.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AdjustIfPossibleButAlwaysSpawn;
    APawn* Pawn = World->SpawnActor<APawn>(Class, Location, Rotation, Params);
    if (!Pawn)
        GF_LOG(LogGameMode, Error, "Could not spawn the default pawn of class %s.", *Class->GetName());
    return Pawn;
}
