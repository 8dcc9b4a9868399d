/*
 * Keeps the list of local players and resolves the chain of outers: a subsystem's outer is the
 * game instance, whose outer is the engine, which supplies the current world. Each link is a cast,
 * so an outer of another class gives null.
 */
#include "Framework/GameInstance.h"

#include "Framework/GameEngine.h"
#include "Framework/LocalPlayer.h"
#include "Framework/PlayerController.h"
#include "Framework/World.h"

GF_IMPLEMENT_CLASS_FLAGS(UGameInstanceSubsystem, "/Script/Engine", CLASS_Abstract)
GF_IMPLEMENT_CLASS(UGameInstance, "/Script/Engine")

UGameInstance* UGameInstanceSubsystem::GetGameInstance() const { return Cast<UGameInstance>(GetOuter()); }

UWorld* UGameInstanceSubsystem::GetWorld() const
{
    const UGameInstance* GI = GetGameInstance();
    return GI ? GI->GetWorld() : nullptr;
}

APlayerController* UGameInstance::GetFirstLocalPlayerController(const UWorld* World) const
{
    // A null World accepts a controller in any world.
    for (ULocalPlayer* Player : LocalPlayers)
        if (APlayerController* PC = Player->PlayerController; IsValid(PC) && (!World || PC->GetWorld() == World))
            return PC;
    return nullptr;
}

ULocalPlayer* UGameInstance::CreateLocalPlayer(int32 ControllerId)
{
    // The id is set and the player listed before its subsystems start, so they can already read
    // both. Duplicate ids are not checked here; UGameplayStatics::CreatePlayer does that before
    // calling.
    auto* Player = NewObject<ULocalPlayer>(this, FName(FString::Printf("LocalPlayer_%d", ControllerId)));
    Player->ControllerId = ControllerId;
    LocalPlayers.push_back(Player);
    Player->InitializeSubsystems();
    return Player;
}

UGameEngine* UGameInstance::GetEngine() const { return Cast<UGameEngine>(GetOuter()); }

UWorld* UGameInstance::GetWorld() const
{
    const UGameEngine* Engine = GetEngine();
    return Engine ? Engine->GetCurrentWorld() : nullptr;
}

void UGameInstance::DeinitializeSubsystems()
{
    // Player subsystems go first, while those of the game instance are still there to be used.
    for (ULocalPlayer* Player : LocalPlayers)
        Player->DeinitializeSubsystems();
    Subsystems.Deinitialize();
}
