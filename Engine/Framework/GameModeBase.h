// AGameModeBase: the rules of a level. It names the classes of the player's pawn, controller and
// HUD (set in content), logs the local player in, and spawns the player's pawn at a player start.
//
// Start of play: InitGame -> Login (spawns the controller, gives it the local player) -> PostLogin
// (HUD, then HandleStartingNewPlayer: a pawn placed in the level with AutoPossessPlayer Player0 is
// possessed, otherwise RestartPlayer spawns the default pawn at a player start) -> the world's
// BeginPlay -> StartPlay.
#pragma once

#include "Framework/Actor.h"
#include "Object/SubclassOf.h"

class AController;
class AHUD;
class APawn;
class APlayerController;
class ULocalPlayer;

class AGameModeBase : public AActor
{
    GF_CLASS(AGameModeBase, AActor)
public:
    AGameModeBase();
    static void StaticReflect(UClass& C);

    TSubclassOf<APawn> DefaultPawnClass;
    TSubclassOf<APlayerController> PlayerControllerClass;
    TSubclassOf<AHUD> HUDClass;

    virtual void InitGame(const FString& MapName, const FString& Options) {}
    virtual APlayerController* Login(ULocalPlayer* NewPlayer);
    virtual void PostLogin(APlayerController* NewPlayer);
    virtual void HandleStartingNewPlayer(APlayerController* NewPlayer);
    // Gives a controller without a pawn a new one at a player start.
    virtual void RestartPlayer(AController* NewPlayer);
    // The player start whose tag equals IncomingName when one is given, else ChoosePlayerStart's.
    virtual AActor* FindPlayerStart(AController* Player, const FString& IncomingName = FString());
    // The first player start in spawn order; null when the level has none.
    virtual AActor* ChoosePlayerStart(AController* Player);
    virtual APawn* SpawnDefaultPawnFor(AController* NewPlayer, AActor* StartSpot);
    virtual UClass* GetDefaultPawnClassForController(AController* InController) { return DefaultPawnClass.Get(); }
    virtual void StartPlay() {}
};
