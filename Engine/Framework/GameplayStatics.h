// UGameplayStatics: static helpers that take a world-context object (any object in a world).
#pragma once

#include "Core/Math/LinearColor.h"
#include "Framework/DamageType.h"
#include "Framework/EngineTypes.h"
#include "Object/Class.h"
#include "Object/SubclassOf.h"

#include <vector>

class AActor;
class ACharacter;
class AController;
class AGameModeBase;
class APawn;
class APlayerCameraManager;
class APlayerController;
class UGameInstance;
class USaveGame;
struct FHitResult;

class UGameplayStatics : public UObject
{
    GF_CLASS(UGameplayStatics, UObject)
public:
    static void StaticReflect(UClass& C);

    static UGameInstance* GetGameInstance(const UObject* WorldContextObject);
    static AGameModeBase* GetGameMode(const UObject* WorldContextObject);
    // The player controller of local player PlayerIndex in this world.
    static APlayerController* GetPlayerController(const UObject* WorldContextObject, int32 PlayerIndex);
    static APawn* GetPlayerPawn(const UObject* WorldContextObject, int32 PlayerIndex);
    static ACharacter* GetPlayerCharacter(const UObject* WorldContextObject, int32 PlayerIndex);
    static APlayerCameraManager* GetPlayerCameraManager(const UObject* WorldContextObject, int32 PlayerIndex);
    // The number of player controllers of local players in this world.
    static int32 GetNumLocalPlayerControllers(const UObject* WorldContextObject);
    // Adds a local player with ControllerId (the lowest id no player has, for -1) and, with
    // bSpawnPlayerController, logs it into the current game mode, which spawns its controller (and
    // its pawn). Gamepad n drives the player with id n; keyboard and mouse drive id 0. Returns the
    // new controller; null when the id is taken (an Error) or no controller was spawned. Local
    // players outlive levels: each level logs every existing one in again.
    static APlayerController* CreatePlayer(const UObject* WorldContextObject, int32 ControllerId = -1, bool bSpawnPlayerController = true);
    // Moves the actor (the calling object) in a straight line to Target (cm, world) over Duration
    // seconds of game time, then calls its reflected function OnArrived (none: no call). A new move
    // replaces one still under way. For content: "a timed move that reports its end".
    static void MoveActorTo(UObject* WorldContextObject, FVector Target, float Duration, FName OnArrived);
    // Switches the trail of fading puffs of Color behind the actor (the calling object) on or off
    // (see UTrailComponent): the actor's first UTrailComponent, made and attached to its root on the
    // first call that turns one on. For content: "a trail that content switches on and off".
    static void SetActorTrail(UObject* WorldContextObject, bool bActive, FLinearColor Color);

    // Opens a level after the calling code returns (at the start of the next engine frame). An
    // unknown level logs an Error and opens the default map instead.
    static void OpenLevel(const UObject* WorldContextObject, FName LevelName, bool bAbsolute = true, FString Options = FString());
    // Asks the process to quit after the current frame.
    static void QuitGame(UObject* WorldContextObject);
    // The current level's name; with bRemovePrefixString the streaming prefix is removed.
    static FString GetCurrentLevelName(const UObject* WorldContextObject, bool bRemovePrefixString = true);

    static void SetGlobalTimeDilation(const UObject* WorldContextObject, float TimeDilation);
    static float GetGlobalTimeDilation(const UObject* WorldContextObject);
    static bool SetGamePaused(const UObject* WorldContextObject, bool bPaused);
    static bool IsGamePaused(const UObject* WorldContextObject);
    static double GetTimeSeconds(const UObject* WorldContextObject);
    static double GetRealTimeSeconds(const UObject* WorldContextObject);
    static float GetWorldDeltaSeconds(const UObject* WorldContextObject);

    static void GetAllActorsOfClass(const UObject* WorldContextObject, UClass* ActorClass, std::vector<AActor*>& OutActors);
    static AActor* GetActorOfClass(const UObject* WorldContextObject, UClass* ActorClass);
    static void GetAllActorsWithTag(const UObject* WorldContextObject, FName Tag, std::vector<AActor*>& OutActors);

    // ----- save games (see Framework/SaveGameSystem.h for the slot files) -----
    // A new record of the class (a USaveGame subclass), or null for another class.
    static USaveGame* CreateSaveGameObject(UClass* SaveGameClass);
    // Writes the record to the slot; false for a null record, an unsafe slot name or a failed write.
    static bool SaveGameToSlot(USaveGame* SaveGameObject, const FString& SlotName, int32 UserIndex);
    // The record in the slot, or null (missing, damaged or foreign file, unsafe slot name).
    static USaveGame* LoadGameFromSlot(const FString& SlotName, int32 UserIndex);
    static bool DoesSaveGameExist(const FString& SlotName, int32 UserIndex);
    static bool DeleteGameInSlot(const FString& SlotName, int32 UserIndex);
    // Damage: calls DamagedActor's TakeDamage with a plain (ApplyDamage) or point (ApplyPointDamage)
    // event and returns what it returns. A null or destroyed receiver, or zero damage, does nothing
    // and returns 0. An empty damage type means UDamageType. The receiver may destroy itself inside.
    static float ApplyDamage(AActor* DamagedActor, float BaseDamage, AController* EventInstigator, AActor* DamageCauser,
                             TSubclassOf<UDamageType> DamageTypeClass);
    static float ApplyPointDamage(AActor* DamagedActor, float BaseDamage, const FVector& HitFromDirection, const FHitResult& HitInfo,
                                  AController* EventInstigator, AActor* DamageCauser, TSubclassOf<UDamageType> DamageTypeClass);

    // Finishes a deferred spawn.
    static AActor* FinishSpawningActor(AActor* Actor, const FTransform& SpawnTransform);
};
