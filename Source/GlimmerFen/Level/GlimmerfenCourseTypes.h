// Course types: the shapes parts are made of, the fixed colour palette, and the records a course build
// fills for play time (what moves, what hurts, what gets spawned, what decoration must keep clear of).
// Every position in a record is course-local (the course actor's own frame, cm, +X towards the
// summit, +Z up); AGlimmerfenCourse::LocalToWorld turns one into a world position.
#pragma once

#include "Core/CoreTypes.h"
#include "Core/Math/LinearColor.h"
#include "Core/Math/Rotator.h"
#include "Core/Math/Vector.h"
#include "Core/Math/Vector2D.h"
#include "Core/Text.h"
#include "Object/Property.h"
#include "Object/WeakObjectPtr.h"

class UPointLightComponent;
class UPrimitiveComponent;
class USceneComponent;

// The basic shape of a course part; any other value gives a part without a mesh.
enum class ECourseShape : uint8
{
    Cube = 0,
    Rounded = 1,  // the chamfered cube
    Sphere = 2,
    Cylinder = 3,
    Cone = 4,  // point at +Z in its own frame; pitch 180 turns it point-down
};
GF_ENUM_NAMES(ECourseShape, "Cube", "Rounded", "Sphere", "Cylinder", "Cone")

// How a mover record moves at play time.
enum class ECourseMoverType : uint8
{
    Bob = 0,
    Spin = 1,
    Swing = 2,
    Floe = 3,
    Gate = 4,
    Drift = 5,
};
GF_ENUM_NAMES(ECourseMoverType, "Bob", "Spin", "Swing", "Floe", "Gate", "Drift")

// The kinds of gameplay actor the course spawns from its records, in spawn order.
enum class ECourseSpawnKind : uint8
{
    Campfire = 0,     // each Campfires record
    CrateWall = 1,    // each Breakables record
    RuneSwitch = 2,   // each RuneSwitches record
    MeleeEnemy = 3,   // each EnemySpawns record without bRanged
    RangedEnemy = 4,  // each EnemySpawns record with bRanged
    Boss = 5,         // the boss spawn point
};

// The course palette (linear colours, alpha 1).
namespace CoursePalette
{
inline constexpr FLinearColor Sand(0.95f, 0.76f, 0.45f);
inline constexpr FLinearColor DarkSand(0.8f, 0.58f, 0.33f);
inline constexpr FLinearColor Grass(0.36f, 0.75f, 0.2f);
inline constexpr FLinearColor LightGrass(0.55f, 0.85f, 0.25f);
inline constexpr FLinearColor ForestGrass(0.22f, 0.58f, 0.2f);
inline constexpr FLinearColor Moss(0.3f, 0.62f, 0.26f);
inline constexpr FLinearColor Earth(0.55f, 0.32f, 0.17f);
inline constexpr FLinearColor Stone(0.58f, 0.55f, 0.53f);
inline constexpr FLinearColor DarkStone(0.38f, 0.37f, 0.42f);
inline constexpr FLinearColor BlueGrey(0.42f, 0.45f, 0.55f);
inline constexpr FLinearColor Wood(0.66f, 0.4f, 0.19f);
inline constexpr FLinearColor DarkWood(0.42f, 0.24f, 0.11f);
inline constexpr FLinearColor Bark(0.45f, 0.27f, 0.14f);
inline constexpr FLinearColor Tan(0.86f, 0.66f, 0.4f);
inline constexpr FLinearColor Sea(0.04f, 0.45f, 0.6f);
inline constexpr FLinearColor Foam(0.9f, 0.97f, 1.f);
inline constexpr FLinearColor Leaf(0.2f, 0.6f, 0.18f);
inline constexpr FLinearColor LightLeaf(0.42f, 0.78f, 0.2f);
inline constexpr FLinearColor Pine(0.08f, 0.4f, 0.22f);
inline constexpr FLinearColor DarkPine(0.05f, 0.3f, 0.2f);
inline constexpr FLinearColor Fern(0.25f, 0.68f, 0.18f);
inline constexpr FLinearColor Snow(0.93f, 0.96f, 1.f);
inline constexpr FLinearColor Ice(0.55f, 0.85f, 0.98f);
inline constexpr FLinearColor Fire(1.f, 0.3f, 0.02f);
inline constexpr FLinearColor Flame(1.f, 0.65f, 0.1f);
inline constexpr FLinearColor Thorn(0.42f, 0.14f, 0.52f);
inline constexpr FLinearColor ThornTip(0.7f, 0.3f, 0.75f);
inline constexpr FLinearColor Red(0.92f, 0.16f, 0.12f);
inline constexpr FLinearColor Teal(0.1f, 0.65f, 0.7f);
inline constexpr FLinearColor Cream(1.f, 0.93f, 0.8f);
inline constexpr FLinearColor Gold(1.f, 0.74f, 0.15f);
inline constexpr FLinearColor Iron(0.3f, 0.32f, 0.38f);
inline constexpr FLinearColor Rune(0.65f, 0.35f, 1.f);
inline constexpr FLinearColor Cloud(0.97f, 0.98f, 1.f);
inline constexpr FLinearColor Charcoal(0.12f, 0.07f, 0.04f);

// C x k: every channel, alpha included, times K.
constexpr FLinearColor Scaled(const FLinearColor& C, float K) { return FLinearColor(C.R * K, C.G * K, C.B * K, C.A * K); }
// C toward D by k: each channel C + (D - C) * K, alpha included.
constexpr FLinearColor Toward(const FLinearColor& C, const FLinearColor& D, float K)
{
    return FLinearColor(C.R + (D.R - C.R) * K, C.G + (D.G - C.G) * K, C.B + (D.B - C.B) * K, C.A + (D.A - C.A) * K);
}
inline constexpr FLinearColor White(1.f, 1.f, 1.f, 1.f);
}  // namespace CoursePalette

// The colour-material cache key: each channel clamped to 0..1, times 255, plus 0.5, truncated to a
// byte; blue in bits 0-7, green 8-15, red 16-23, alpha 24-31. Colours with the same key share a
// material.
uint32 GetCourseColorKey(const FLinearColor& Color);

// A part or pivot that moves at play time. Base* are the relative transform when it was recorded.
struct FCourseMover
{
    TWeakObjectPtr<USceneComponent> Component;
    ECourseMoverType Type = ECourseMoverType::Bob;
    FVector BaseLocation = FVector::ZeroVector;
    FRotator BaseRotation = FRotator::ZeroRotator;
    FVector BaseScale = FVector::OneVector;
    FVector MoveOffset = FVector::ZeroVector;        // cm: amplitude (Bob, Drift) or full travel (Gate)
    FRotator RotateOffset = FRotator::ZeroRotator;   // deg: amplitude (Swing), deg/s (Spin), full turn (Gate)
    float Period = 4.f;                              // s per cycle (Bob, Swing, Drift)
    float Phase = 0.f;                               // rad added to the cycle angle
    int32 Id = -1;                                   // gate id matched by SetMoverActive
    float Progress = 0.f;                            // gate position 0..1
    float Target = 0.f;                              // gate target 0 or 1
    float Speed = 1.f;                               // gate progress per second
    bool bArrived = false;                           // the gate's arrival effect has played
    TWeakObjectPtr<UPrimitiveComponent> FloeBody;    // the floe's walkable slab
    float StandTime = -1.f;                          // s the player has stood on the floe; -1 idle
    float SinkTime = -1.f;                           // s since the floe began to sink; -1 idle
    TWeakObjectPtr<USceneComponent> HammerHead;      // the swinging hammer's head
    float HammerRadius = 0.f;                        // cm hit radius around the head
    double NextHitTime = 0.0;                        // world s before which the hammer cannot hit again
};

// A course-local box of brambles that hurts.
struct FCourseThornPatch
{
    FVector Min = FVector::ZeroVector;
    FVector Max = FVector::ZeroVector;
    float Damage = 8.f;  // per hit; the thorn builder stores 9
    double NextHitTime = 0.0;
};

// A bounce mushroom.
struct FCourseMushroom
{
    TWeakObjectPtr<USceneComponent> Cap;        // the cap pivot
    FVector Top = FVector::ZeroVector;          // the bounce point
    float Radius = 150.f;                       // cm
    FVector LaunchVelocity = FVector::ZeroVector;  // cm/s, course-local
    float Squash = 0.f;
    double NextBounceTime = 0.0;
};

// A fire jet in the ground.
struct FCourseFireVent
{
    FVector Location = FVector::ZeroVector;
    TWeakObjectPtr<USceneComponent> Flame;      // the flame pivot
    TWeakObjectPtr<UPointLightComponent> Light;
    float Period = 3.2f;  // s per cycle
    float Phase = 0.f;    // s added to the clock
    double NextHitTime = 0.0;
    uint8 State = 0;      // 0 idle, 1 warning, 2 burst
};

struct FCourseEnemySpawn
{
    FVector Location = FVector::ZeroVector;
    float Yaw = 0.f;       // deg
    bool bRanged = false;  // ranged caster instead of a melee enemy
};

struct FCourseCampfire
{
    FVector Location = FVector::ZeroVector;
    float Yaw = 0.f;  // deg; 0 as added, the course's yaw is added at spawn
    FText Name;       // becomes the campfire's CheckpointName
};

// A crate wall; the crate size is not carried.
struct FCourseBreakable
{
    FVector Location = FVector::ZeroVector;
    int32 CratesWide = 0;
    int32 CratesHigh = 0;
    float Health = 0.f;
    float MinimumDamage = 0.f;  // hits below this do nothing
    bool bReinforced = false;
};

struct FCourseRuneSwitch
{
    FVector Location = FVector::ZeroVector;
    int32 GateId = 0;  // gate opened when the crystal is shot
};

// A spot decoration keeps clear of: paths, signs, props, spawn points.
struct FCourseArea
{
    FVector Center = FVector::ZeroVector;
    float Radius = 0.f;  // cm
};

// An area the scatter pass fills with small random props.
struct FCourseScatterArea
{
    FVector Center = FVector::ZeroVector;
    FVector2D Extent = FVector2D(0.0, 0.0);  // cm, full size in X and Y
    int32 Count = 0;                          // items tried
    int32 Style = 0;                          // 0 beach, 1 meadow, 2 woods, 3 snow (others as 3)
    int32 Seed = 0;
    float PathHalfWidth = 0.f;                // cm, half-width in Y of the lane through the centre
};
