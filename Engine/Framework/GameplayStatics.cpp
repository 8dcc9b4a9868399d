/*
 * Implements static gameplay helpers that turn a context object into its world, game instance or
 * game mode and pass the request on. Nothing is stored here: functions that need a world look it
 * up again on each call, and the getters answer null, zero, false or another neutral value when
 * there is none. The player getters build on one another, from controller to pawn to character.
 * Four functions are also registered by name for content; for the timed move and the trail, the
 * context object is itself the actor acted on.
 */
#include "Framework/GameplayStatics.h"

#include "Object/Reflect.h"
#include "Framework/SaveGame.h"
#include "Framework/SaveGameSystem.h"

#include "Core/Log.h"
#include "Framework/Character.h"
#include "Framework/PointDamageEvent.h"
#include "Framework/GameEngine.h"
#include "Framework/GameInstance.h"
#include "Framework/GameModeBase.h"
#include "Framework/LocalPlayer.h"
#include "Framework/PlayerCameraManager.h"
#include "Framework/PlayerController.h"
#include "Framework/TimedMoveComponent.h"
#include "Framework/TrailComponent.h"
#include "Framework/World.h"

GF_IMPLEMENT_CLASS(UGameplayStatics, "/Script/Engine")

namespace
{
// OpenLevel as content calls it: by name, from a button or a level's begin-play list.
void OpenLevelByName(UObject* WorldContextObject, FName LevelName)
{
    // Leaves bAbsolute and Options at their defaults. A function pointer does not carry default
    // arguments, so registering OpenLevel directly would expose all four parameters.
    UGameplayStatics::OpenLevel(WorldContextObject, LevelName);
}
}

void UGameplayStatics::StaticReflect(UClass& C)
{
    C.AddStaticFunction("OpenLevel", &OpenLevelByName);
    C.AddStaticFunction("MoveActorTo", &UGameplayStatics::MoveActorTo);
    C.AddStaticFunction("SetActorTrail", &UGameplayStatics::SetActorTrail);
    C.AddStaticFunction("QuitGame", &UGameplayStatics::QuitGame);
}

int32 UGameplayStatics::GetNumLocalPlayerControllers(const UObject* WorldContextObject)
{
    const UWorld* World = UWorld::FromContext(WorldContextObject);
    if (!World)
        return 0;
    int32 Count = 0;
    // Controllers without a local player are in the world's list too, so the list's size alone
    // would count too many.
    for (APlayerController* PC : World->GetPlayerControllers())
        Count += IsValid(PC) && PC->GetLocalPlayer() ? 1 : 0;
    return Count;
}

APlayerController* UGameplayStatics::CreatePlayer(const UObject* WorldContextObject, int32 ControllerId, bool bSpawnPlayerController)
{
    UGameInstance* GI = GetGameInstance(WorldContextObject);
    if (!GI)
        return nullptr;
    // Ids are compared across the whole game instance, not just this world, because local players
    // outlive levels.
    const auto Taken = [GI](int32 Id) {
        for (const ULocalPlayer* Player : GI->GetLocalPlayers())
            if (Player->ControllerId == Id)
                return true;
        return false;
    };
    // Any negative id asks for the lowest free one: with 0, 1 and 3 taken, the loop stops at 2. An
    // explicit id is never replaced by another; a taken one is refused.
    if (ControllerId < 0)
        for (ControllerId = 0; Taken(ControllerId); ++ControllerId)
        {
        }
    else if (Taken(ControllerId))
    {
        GF_LOG(LogTemp, Error, "CreatePlayer: a local player with controller id %d already exists.", ControllerId);
        return nullptr;
    }
    ULocalPlayer* Player = GI->CreateLocalPlayer(ControllerId);
    AGameModeBase* Mode = GetGameMode(WorldContextObject);
    // Null here does not mean that nothing happened: the local player has been created and stays
    // in the game instance's list, only without a controller from this call.
    if (!bSpawnPlayerController || !Mode)
        return nullptr;
    // Login returns null when the spawn fails. AGameModeBase::PostLogin ignores null, so there is
    // no check in between; an override of PostLogin has to accept null as well.
    APlayerController* PC = Mode->Login(Player);
    Mode->PostLogin(PC);
    return PC;
}

void UGameplayStatics::MoveActorTo(UObject* WorldContextObject, FVector Target, float Duration, FName OnArrived)
{
    auto* Actor = Cast<AActor>(WorldContextObject);
    if (!IsValid(Actor))
        return;
    // Reusing the actor's existing component is what makes a new move replace the running one. A
    // second component would leave two moves setting the same actor's position.
    UTimedMoveComponent* Move = Actor->FindComponentByClass<UTimedMoveComponent>();
    if (!Move)
    {
        Move = NewObject<UTimedMoveComponent>(Actor);
        Move->RegisterComponent();
    }
    Move->Start(Target, Duration, OnArrived);
}

void UGameplayStatics::SetActorTrail(UObject* WorldContextObject, bool bActive, FLinearColor Color)
{
    auto* Actor = Cast<AActor>(WorldContextObject);
    // An actor on its way out is refused, so no new component is added to it during destruction.
    if (!IsValid(Actor) || Actor->IsActorBeingDestroyed())
        return;
    UTrailComponent* Trail = Actor->FindComponentByClass<UTrailComponent>();
    if (!Trail)
    {
        // Switching off a trail that was never made needs no component, so none is created.
        if (!bActive)
            return;
        Trail = NewObject<UTrailComponent>(Actor);
        // An actor without a root still gets a trail component, registered but unattached.
        if (USceneComponent* Root = Actor->GetRootComponent())
            Trail->AttachToComponent(Root, FAttachmentTransformRules::KeepRelativeTransform);
        Trail->RegisterComponent();
    }
    // The colour is stored before the switch, so a trail being turned on starts with the new
    // colour. It is also stored when turning off.
    Trail->Color = Color;
    Trail->SetTrailActive(bActive);
}

void UGameplayStatics::QuitGame(UObject* WorldContextObject)
{
    // The context object is not used, so quitting works even from an object without a world.
    if (GEngine)
        GEngine->RequestExit();
}

UGameInstance* UGameplayStatics::GetGameInstance(const UObject* WorldContextObject)
{
    UWorld* World = UWorld::FromContext(WorldContextObject);
    return World ? World->GetGameInstance() : nullptr;
}

AGameModeBase* UGameplayStatics::GetGameMode(const UObject* WorldContextObject)
{
    UWorld* World = UWorld::FromContext(WorldContextObject);
    return World ? World->GetAuthGameMode() : nullptr;
}

// PlayerIndex is a position in the world's controller list, not a ControllerId: if the only player
// has id 3, its controller is found at index 0.
APlayerController* UGameplayStatics::GetPlayerController(const UObject* WorldContextObject, int32 PlayerIndex)
{
    UWorld* World = UWorld::FromContext(WorldContextObject);
    if (!World || PlayerIndex < 0)
        return nullptr;
    const std::vector<APlayerController*> Controllers = World->GetPlayerControllers();
    // The negative check above has to come first, since a cast of -1 to size_t would wrap to a
    // huge number.
    return size_t(PlayerIndex) < Controllers.size() ? Controllers[size_t(PlayerIndex)] : nullptr;
}

APawn* UGameplayStatics::GetPlayerPawn(const UObject* WorldContextObject, int32 PlayerIndex)
{
    APlayerController* PC = GetPlayerController(WorldContextObject, PlayerIndex);
    return PC ? PC->GetPawn() : nullptr;
}

// Null also when the player has a pawn that is not an ACharacter.
ACharacter* UGameplayStatics::GetPlayerCharacter(const UObject* WorldContextObject, int32 PlayerIndex)
{
    return Cast<ACharacter>(GetPlayerPawn(WorldContextObject, PlayerIndex));
}

APlayerCameraManager* UGameplayStatics::GetPlayerCameraManager(const UObject* WorldContextObject, int32 PlayerIndex)
{
    APlayerController* PC = GetPlayerController(WorldContextObject, PlayerIndex);
    return PC ? PC->PlayerCameraManager : nullptr;
}

void UGameplayStatics::OpenLevel(const UObject* WorldContextObject, FName LevelName, bool bAbsolute, FString Options)
{
    UWorld* World = UWorld::FromContext(WorldContextObject);
    UGameInstance* GI = World ? World->GetGameInstance() : nullptr;
    // Without a world or game instance the global engine is used, so a level can be opened from an
    // object outside any world. The call only hands over the name; the current world is still in
    // place when it returns.
    UGameEngine* Engine = GI ? GI->GetEngine() : GEngine;
    if (Engine)
        Engine->SetClientTravel(LevelName.ToString());
}

FString UGameplayStatics::GetCurrentLevelName(const UObject* WorldContextObject, bool bRemovePrefixString)
{
    UWorld* World = UWorld::FromContext(WorldContextObject);
    if (!World)
        return FString();
    FString Name = World->GetMapName();
    const FString& Prefix = World->GetStreamingLevelsPrefix();
    // With prefix "P_", "P_Arena" becomes "Arena", while "Arena" stays as it is. An empty prefix
    // leaves the name untouched.
    if (bRemovePrefixString && !Prefix.IsEmpty() && Name.StartsWith(Prefix.Str(), false))
        Name = Name.Mid(Prefix.Len());
    return Name;
}

void UGameplayStatics::SetGlobalTimeDilation(const UObject* WorldContextObject, float TimeDilation)
{
    if (UWorld* World = UWorld::FromContext(WorldContextObject))
        World->SetGlobalTimeDilation(TimeDilation);
}

float UGameplayStatics::GetGlobalTimeDilation(const UObject* WorldContextObject)
{
    UWorld* World = UWorld::FromContext(WorldContextObject);
    // 1 is normal speed, so callers that multiply by the result are unaffected when there is no
    // world.
    return World ? World->GetGlobalTimeDilation() : 1.f;
}

// The result tells whether a world was found, not whether the game is now paused: a successful
// unpause also returns true.
bool UGameplayStatics::SetGamePaused(const UObject* WorldContextObject, bool bPaused)
{
    UWorld* World = UWorld::FromContext(WorldContextObject);
    if (!World)
        return false;
    World->SetPaused(bPaused);
    return true;
}

bool UGameplayStatics::IsGamePaused(const UObject* WorldContextObject)
{
    UWorld* World = UWorld::FromContext(WorldContextObject);
    return World && World->IsPaused();
}

double UGameplayStatics::GetTimeSeconds(const UObject* WorldContextObject)
{
    UWorld* World = UWorld::FromContext(WorldContextObject);
    return World ? World->GetTimeSeconds() : 0.0;
}

double UGameplayStatics::GetRealTimeSeconds(const UObject* WorldContextObject)
{
    UWorld* World = UWorld::FromContext(WorldContextObject);
    return World ? World->GetRealTimeSeconds() : 0.0;
}

float UGameplayStatics::GetWorldDeltaSeconds(const UObject* WorldContextObject)
{
    UWorld* World = UWorld::FromContext(WorldContextObject);
    return World ? World->GetDeltaSeconds() : 0.f;
}

void UGameplayStatics::GetAllActorsOfClass(const UObject* WorldContextObject, UClass* ActorClass, std::vector<AActor*>& OutActors)
{
    // Cleared before the checks, so the caller never sees results of an earlier call, even when
    // the world or class is missing.
    OutActors.clear();
    UWorld* World = UWorld::FromContext(WorldContextObject);
    if (!World || !ActorClass)
        return;
    // IsA accepts subclasses too. The loop visits every actor the iterator yields, so the cost
    // grows with the level; keep the result instead of asking each frame.
    for (TActorIterator<AActor> It(World); It; ++It)
        if (It->IsA(ActorClass))
            OutActors.push_back(*It);
}

AActor* UGameplayStatics::GetActorOfClass(const UObject* WorldContextObject, UClass* ActorClass)
{
    UWorld* World = UWorld::FromContext(WorldContextObject);
    if (!World || !ActorClass)
        return nullptr;
    // Stops at the first match in iteration order; with several matching actors, which one comes
    // back depends on that order.
    for (TActorIterator<AActor> It(World); It; ++It)
        if (It->IsA(ActorClass))
            return *It;
    return nullptr;
}

void UGameplayStatics::GetAllActorsWithTag(const UObject* WorldContextObject, FName Tag, std::vector<AActor*>& OutActors)
{
    OutActors.clear();
    UWorld* World = UWorld::FromContext(WorldContextObject);
    if (!World)
        return;
    for (TActorIterator<AActor> It(World); It; ++It)
        if (It->ActorHasTag(Tag))
            OutActors.push_back(*It);
}

// Hands the same pointer back, null included, so the call can be chained.
AActor* UGameplayStatics::FinishSpawningActor(AActor* Actor, const FTransform& SpawnTransform)
{
    if (Actor)
        Actor->FinishSpawning(SpawnTransform);
    return Actor;
}

USaveGame* UGameplayStatics::CreateSaveGameObject(UClass* SaveGameClass)
{
    // The checks run before NewObject because the class comes from the caller: it may be null,
    // unrelated to USaveGame or not instantiable, and each case gives null.
    if (!SaveGameClass || !SaveGameClass->IsChildOf(USaveGame::StaticClass()) || !SaveGameClass->CanInstantiate())
        return nullptr;
    return NewObject<USaveGame>(nullptr, SaveGameClass);
}

bool UGameplayStatics::SaveGameToSlot(USaveGame* SaveGameObject, const FString& SlotName, int32 UserIndex)
{
    // The null test short-circuits, so the record is dereferenced only when there is one.
    return SaveGameObject && FSaveGameSystem::SaveGame(*SaveGameObject, SlotName, UserIndex);
}

USaveGame* UGameplayStatics::LoadGameFromSlot(const FString& SlotName, int32 UserIndex) { return FSaveGameSystem::LoadGame(SlotName, UserIndex); }

bool UGameplayStatics::DoesSaveGameExist(const FString& SlotName, int32 UserIndex) { return FSaveGameSystem::DoesSaveGameExist(SlotName, UserIndex); }

bool UGameplayStatics::DeleteGameInSlot(const FString& SlotName, int32 UserIndex) { return FSaveGameSystem::DeleteGame(SlotName, UserIndex); }

float UGameplayStatics::ApplyDamage(AActor* DamagedActor, float BaseDamage, AController* EventInstigator, AActor* DamageCauser,
                                    TSubclassOf<UDamageType> DamageTypeClass)
{
    // Only exactly zero is filtered out; a negative amount goes on to TakeDamage.
    if (!IsValid(DamagedActor) || BaseDamage == 0.f)
        return 0.f;
    // The event gets a concrete damage type even if the caller gave none, so receivers can read
    // its class without a null case.
    const FDamageEvent Event(DamageTypeClass ? DamageTypeClass : TSubclassOf<UDamageType>(UDamageType::StaticClass()));
    return DamagedActor->TakeDamage(BaseDamage, Event, EventInstigator, DamageCauser);
}

float UGameplayStatics::ApplyPointDamage(AActor* DamagedActor, float BaseDamage, const FVector& HitFromDirection, const FHitResult& HitInfo,
                                         AController* EventInstigator, AActor* DamageCauser, TSubclassOf<UDamageType> DamageTypeClass)
{
    if (!IsValid(DamagedActor) || BaseDamage == 0.f)
        return 0.f;
    // BaseDamage goes both into the event and to TakeDamage, so a receiver reads the same amount
    // from either.
    const FPointDamageEvent Event(BaseDamage, HitInfo, HitFromDirection,
                                  DamageTypeClass ? DamageTypeClass : TSubclassOf<UDamageType>(UDamageType::StaticClass()));
    return DamagedActor->TakeDamage(BaseDamage, Event, EventInstigator, DamageCauser);
}
