// Small enumerations and parameter structs shared by the world, actors and components.
#pragma once

#include "Core/CoreTypes.h"
#include "Core/Name.h"

class AActor;
class APawn;

// Tick groups, in the order they run within a frame.
enum ETickingGroup : uint8
{
    TG_PrePhysics,       // most gameplay: characters, controllers, movement components
    TG_DuringPhysics,    // work that does not depend on this frame's physics
    TG_PostPhysics,      // work that reads this frame's physics results
    TG_PostUpdateWork,   // last: cameras and things that follow other actors
    TG_NumGroups
};

enum ELevelTick : uint8
{
    LEVELTICK_TimeOnly,
    LEVELTICK_ViewportsOnly,
    LEVELTICK_All,
    LEVELTICK_PauseTick,
};

// How often and in which group an actor or component ticks.
struct FTickFunction
{
    bool bCanEverTick = false;          // false: never ticks, whatever else is set
    bool bStartWithTickEnabled = true;  // enabled when play begins
    bool bTickEvenWhenPaused = false;   // ticks (with delta 0 game time) while the game is paused
    ETickingGroup TickGroup = TG_PrePhysics;
    float TickInterval = 0.f;           // s between ticks; 0 = every frame

    void SetTickFunctionEnable(bool bEnable) { bEnabled = bEnable; }
    bool IsTickFunctionEnabled() const { return bCanEverTick && bEnabled; }

    // Run-time state, kept by the world.
    bool bEnabled = true;
    float AccumulatedTime = 0.f;
};
using FActorTickFunction = FTickFunction;
using FActorComponentTickFunction = FTickFunction;

namespace EEndPlayReason
{
enum Type : uint8
{
    Destroyed,         // explicit Destroy
    LevelTransition,   // the level is being replaced
    EndPlayInEditor,
    RemovedFromWorld,
    Quit,              // the world is torn down at exit
};
}

// What to do when a spawned actor would overlap blocking geometry.
enum class ESpawnActorCollisionHandlingMethod : uint8
{
    Undefined,                             // use the class default
    AlwaysSpawn,                           // spawn where asked
    AdjustIfPossibleButAlwaysSpawn,        // move to a free spot nearby if there is one, spawn anyway
    AdjustIfPossibleButDontSpawnIfColliding,
    DontSpawnIfColliding,
};

struct FActorSpawnParameters
{
    FName Name;                 // none: a unique name is made
    AActor* Owner = nullptr;
    APawn* Instigator = nullptr;
    ESpawnActorCollisionHandlingMethod SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::Undefined;
    bool bDeferConstruction = false;  // the caller finishes with FinishSpawning
};

namespace EComponentMobility
{
enum Type : uint8
{
    Static,
    Stationary,
    Movable,
};
}

enum class ETeleportType : uint8
{
    None,
    TeleportPhysics,
    ResetPhysics,
};

enum class EAttachmentRule : uint8
{
    KeepRelative,  // the relative value stays; the world value follows the new parent
    KeepWorld,     // the world value stays; the relative value is recomputed
    SnapToTarget,  // the relative value becomes identity (zero offset, no rotation, unit scale)
};

struct FAttachmentTransformRules
{
    EAttachmentRule LocationRule = EAttachmentRule::KeepRelative;
    EAttachmentRule RotationRule = EAttachmentRule::KeepRelative;
    EAttachmentRule ScaleRule = EAttachmentRule::KeepRelative;
    bool bWeldSimulatedBodies = false;

    FAttachmentTransformRules() = default;
    FAttachmentTransformRules(EAttachmentRule Rule, bool bWeld) : LocationRule(Rule), RotationRule(Rule), ScaleRule(Rule), bWeldSimulatedBodies(bWeld) {}
    FAttachmentTransformRules(EAttachmentRule Loc, EAttachmentRule Rot, EAttachmentRule Scale, bool bWeld)
        : LocationRule(Loc), RotationRule(Rot), ScaleRule(Scale), bWeldSimulatedBodies(bWeld) {}

    static const FAttachmentTransformRules KeepRelativeTransform;
    static const FAttachmentTransformRules KeepWorldTransform;
    static const FAttachmentTransformRules SnapToTargetNotIncludingScale;
    static const FAttachmentTransformRules SnapToTargetIncludingScale;
};

struct FDetachmentTransformRules
{
    EAttachmentRule LocationRule = EAttachmentRule::KeepWorld;
    EAttachmentRule RotationRule = EAttachmentRule::KeepWorld;
    EAttachmentRule ScaleRule = EAttachmentRule::KeepWorld;
    bool bCallModify = true;

    FDetachmentTransformRules() = default;
    FDetachmentTransformRules(EAttachmentRule Rule, bool bModify) : LocationRule(Rule), RotationRule(Rule), ScaleRule(Rule), bCallModify(bModify) {}

    static const FDetachmentTransformRules KeepRelativeTransform;
    static const FDetachmentTransformRules KeepWorldTransform;
};

// Which local player a pawn placed in a level is possessed by when play begins.
namespace EAutoReceiveInput
{
enum Type : uint8
{
    Disabled,
    Player0,
    Player1,
    Player2,
    Player3,
};
}

enum class EAutoPossessAI : uint8
{
    Disabled,
    PlacedInWorld,
    Spawned,
    PlacedInWorldOrSpawned,
};
