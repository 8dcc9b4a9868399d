// UGameInstance: lives for the whole run, across level changes. It owns the local players and the
// game-instance subsystems, which it creates before Init runs and before the first level loads.
#pragma once

#include "Framework/Subsystem.h"

#include <vector>

class UGameEngine;
class ULocalPlayer;
class APlayerController;
class UWorld;

class UGameInstanceSubsystem : public USubsystem
{
    GF_CLASS(UGameInstanceSubsystem, USubsystem)
public:
    class UGameInstance* GetGameInstance() const;
    UWorld* GetWorld() const override;
};

class UGameInstance : public UObject
{
    GF_CLASS(UGameInstance, UObject)
public:
    // Called once the subsystems exist; override and call Super.
    virtual void Init() {}
    // Called before the subsystems are deinitialised at exit.
    virtual void Shutdown() {}
    // Called after a level has loaded and begun play.
    virtual void OnWorldBegunPlay(UWorld* World) {}

    template <class T>
    T* GetSubsystem() const { return Subsystems.GetSubsystem<T>(); }
    USubsystem* GetSubsystem(const UClass* Class) const { return Subsystems.GetSubsystem(Class); }

    const std::vector<ULocalPlayer*>& GetLocalPlayers() const { return LocalPlayers; }
    ULocalPlayer* GetFirstGamePlayer() const { return LocalPlayers.empty() ? nullptr : LocalPlayers.front(); }
    APlayerController* GetFirstLocalPlayerController(const UWorld* World = nullptr) const;
    ULocalPlayer* CreateLocalPlayer(int32 ControllerId);

    UWorld* GetWorld() const override;
    UGameEngine* GetEngine() const;

    // Engine side: subsystem creation and teardown around Init and Shutdown.
    void InitializeSubsystems() { Subsystems.Initialize(this, UGameInstanceSubsystem::StaticClass()); }
    void DeinitializeSubsystems();

private:
    FSubsystemCollectionBase Subsystems;
    std::vector<ULocalPlayer*> LocalPlayers;  // owned by this object
};
