// UGameEngine: runs the game: it makes the game instance (its class from the Engine config), the
// local player, and the world of the current map, and steps that world once per frame.
//
// Level travel is deferred: OpenLevel records the request and the level changes at the start of the
// next engine Tick, after the calling code has returned. A new level is built completely before the
// old one is torn down; when the requested map is unknown or broken the engine logs an Error naming
// it and opens the default map instead, and when that fails too the current world stays.
#pragma once

#include "Object/Class.h"

class UGameInstance;
class UWorld;

class UGameEngine : public UObject
{
    GF_CLASS(UGameEngine, UObject)
public:
    ~UGameEngine() override;

    // Loads the config, makes the game instance, its subsystems and local player 0, and opens
    // MapName (empty: the default map). False, with an Error logged, when no map could be opened.
    bool Start(const FString& MapName = FString());
    // Travels if asked, then ticks the world by RealDeltaSeconds.
    void Tick(float RealDeltaSeconds);
    // Tears down the world (EndPlay with Quit), shuts the game instance down.
    void Shutdown();

    UWorld* GetCurrentWorld() const { return World; }
    // Asks the process to quit after the current frame (the main loop reads it).
    void RequestExit() { bExitRequested = true; }
    bool IsExitRequested() const { return bExitRequested; }
    UGameInstance* GetGameInstance() const { return GameInstance; }

    // Requests a level change at the start of the next Tick.
    void SetClientTravel(const FString& LevelName);
    bool HasPendingTravel() const { return !PendingTravel.IsEmpty(); }
    // The map opened when none is named and when a requested one cannot be opened.
    FString GetDefaultMap() const;
    // Opens a map now (engine and tests); false with a reason when the map is unknown or broken.
    bool LoadMap(const FString& MapName, FString& OutError);
    // Opens a map, falling back to the default map as described above.
    bool Browse(const FString& MapName);

private:
    UGameInstance* GameInstance = nullptr;  // owned by this object
    UWorld* World = nullptr;                // owned by this object
    FString PendingTravel;
    bool bStarted = false;
    bool bExitRequested = false;
};

// The running engine (the one most recently started), or null.
extern UGameEngine* GEngine;
