// AWorldSettings: per-level settings read from the map file: game mode override, kill height,
// global time dilation.
#pragma once

#include "Framework/Actor.h"
#include "Object/SubclassOf.h"

class AGameModeBase;

class AWorldSettings : public AActor
{
    GF_CLASS(AWorldSettings, AActor)
public:
    AWorldSettings();
    static void StaticReflect(UClass& C);

    // The game mode class of this level; none uses the project's default.
    TSubclassOf<AGameModeBase> DefaultGameMode;
    // cm; an actor that checks the kill height and falls below it gets FellOutOfWorld.
    float KillZ = -1048575.f;
    // Global time dilation: scales the game delta of every tick, timer and movement.
    float TimeDilation = 1.f;
    float MinGlobalTimeDilation = 0.0001f;
    float MaxGlobalTimeDilation = 20.f;
};
