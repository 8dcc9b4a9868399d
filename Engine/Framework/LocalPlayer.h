// ULocalPlayer: a player at this machine. It outlives levels, keeps the player controller of the
// current level and owns the local-player subsystems (such as the input mapping subsystem).
#pragma once

#include "Framework/Subsystem.h"

class APlayerController;
class UGameInstance;

class ULocalPlayerSubsystem : public USubsystem
{
    GF_CLASS(ULocalPlayerSubsystem, USubsystem)
public:
    class ULocalPlayer* GetLocalPlayer() const;
};

class ULocalPlayer : public UObject
{
    GF_CLASS(ULocalPlayer, UObject)
public:
    APlayerController* PlayerController = nullptr;  // owned by the current world
    int32 ControllerId = 0;

    template <class T>
    T* GetSubsystem() const { return Subsystems.GetSubsystem<T>(); }
    // The local player's subsystem of class T, or null when the player is null or has none.
    template <class T>
    static T* GetSubsystem(const ULocalPlayer* Player) { return Player ? Player->GetSubsystem<T>() : nullptr; }
    UGameInstance* GetGameInstance() const;
    APlayerController* GetPlayerController(const class UWorld* World = nullptr) const { return PlayerController; }

    void InitializeSubsystems() { Subsystems.Initialize(this, ULocalPlayerSubsystem::StaticClass()); }
    void DeinitializeSubsystems() { Subsystems.Deinitialize(); }
    void BeginDestroy() override;

private:
    FSubsystemCollectionBase Subsystems;
};
