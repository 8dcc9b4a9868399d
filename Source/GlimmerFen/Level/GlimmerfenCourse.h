// AGlimmerfenCourse: the play level's one course actor. It builds the whole mountain from basic
// shapes at run time — sea and background, four zones along +X, and seeded random decoration — and
// keeps the gameplay records the build produces. Every generated component hangs under CourseRoot
// and is transient; records are course-local, so moving or turning the actor carries everything.
// The build is deterministic: every random choice comes from streams seeded with constants.
//
// At play time the course spawns the gameplay actors of its records (campfires, crate walls, rune
// switches, enemies, the boss) and keeps them weakly in SpawnedActors, starts the ambient loops,
// and every frame animates its movers, tests the hero against its hazards and either respawns a
// hero who fell into the sea or far below safe ground or runs the boss encounter.
#pragma once

#include "Framework/Actor.h"
#include "Framework/TimerManager.h"
#include "GlimmerFen/Level/GlimmerfenCourseTypes.h"

#include <functional>
#include <unordered_map>
#include <vector>

class AGlimmerFenCharacter;
class AGlimmerfenBoss;
class AGlimmerfenCheckpoint;
class UAudioComponent;
class UMaterialInstanceDynamic;
class UMaterialInterface;
class UStaticMesh;
class UStaticMeshComponent;

class AGlimmerfenCourse : public AActor
{
    GF_CLASS(AGlimmerfenCourse, AActor)
public:
    AGlimmerfenCourse();
    static void StaticReflect(UClass& C);

    void BeginPlay() override;
    void Tick(float DeltaSeconds) override;
    // Builds the course in an editor world only; a game world builds at BeginPlay. Nothing without a world.
    void OnConstruction(const FTransform& Transform) override;

    // ----- tuning -----
    bool bSpawnGameplay = true;     // at BeginPlay, spawn the gameplay actors
    bool bBuildScenery = true;      // build the sea, the background and all decoration
    float WaterHeight = -260.f;     // cm, course-local Z of the sea surface
    float FallRespawnDepth = 1100.f;  // cm below safe ground where a fall ends in a respawn

    // Runs BuildCourse.
    void Rebuild();
    // Clears the last build (components and records; colour materials are kept), then builds the
    // scenery, the four zones and the decoration, in that order.
    void BuildCourse();
    // Destroys every generated component (last first) and empties the records. Colour materials,
    // spawned actors and play-time state are kept.
    void Clear();

    // A course-local point in world space (through CourseRoot); unchanged without a root component.
    FVector LocalToWorld(const FVector& Local) const;
    // The shared material for a colour (see GetCourseColorKey); null when there is no base material.
    // The first colour requested for a key sets that material's "Color".
    UMaterialInstanceDynamic* GetColorMaterial(const FLinearColor& Color);

    // ----- records of the last build (course-local) -----
    std::vector<FCourseMover> Movers;
    std::vector<FCourseThornPatch> ThornPatches;
    std::vector<FCourseMushroom> Mushrooms;
    std::vector<FCourseFireVent> FireVents;
    std::vector<FCourseEnemySpawn> EnemySpawns;
    std::vector<FCourseCampfire> Campfires;
    std::vector<FCourseBreakable> Breakables;
    std::vector<FCourseRuneSwitch> RuneSwitches;
    std::vector<FCourseScatterArea> ScatterAreas;  // emptied again at the end of each build
    std::vector<FCourseArea> GroundAreas;
    std::vector<FVector> FireSoundSpots;
    FVector BossSpawnPoint = FVector::ZeroVector;
    FVector ArenaCenter = FVector::ZeroVector;
    float ArenaRadius = 1800.f;  // cm; the summit build sets 1900
    // Where a player who has lit no campfire respawns. A player start in the level sets it in world
    // space at the first course tick; the default below is course-local and goes through
    // LocalToWorld when used.
    FTransform StartTransform = FTransform(FRotator::ZeroRotator, FVector(-350.0, 0.0, 100.0), FVector::OneVector);
    bool bStartTransformIsWorld = false;  // StartTransform was set from a player start (world space)
    bool bBegunPlay = false;  // set by BeginPlay once the first build has finished

    // ----- play time -----
    // Destroys the actors an earlier call spawned (those still alive), then spawns one actor per
    // record: campfires, crate walls, rune switches, enemies, the boss, each in record order. Each
    // spawned actor is appended to SpawnedActors; a failed spawn leaves no entry. Nothing without
    // a world.
    void SpawnGameplay();
    // The class spawned for a kind of record; null skips the kind's records (a kind whose class
    // does not exist yet).
    static UClass* GetSpawnClass(ECourseSpawnKind Kind);
    // Starts the ambience (not spatialised) and a fire crackle at each fire sound spot; the
    // components are appended to AmbientLoops.
    void StartAmbientAudio();
    // The title and subtitle of the zone of a world location, in the frame of the first course of
    // the context's world; false, leaving both untouched, when there is no course.
    static bool GetZoneTexts(const UObject* WorldContextObject, const FVector& Location, FText& OutTitle, FText& OutSubtitle);
    // Makes Checkpoint the campfire a respawn returns to; every campfire's OnPlayerReached calls it.
    void HandleCheckpointReached(AGlimmerfenCheckpoint* Checkpoint);
    // Whether a course-local point lies within Margin (cm, horizontally) of a ground area whose
    // centre is less than 500 cm above or below it.
    bool IsInGroundArea(const FVector& Point, float Margin) const;
    // Points every gate with this id at its offset position (bActive) or back at its base; a gate
    // that will move plays its start sound once play has begun.
    void SetMoverActive(int32 Id, bool bActive);
    // A world location in course-local space (through CourseRoot; an axis of scale near 0 reads 0).
    FVector WorldToLocal(const FVector& World) const;
    // Where a hero who has reached no campfire respawns, in world space.
    FTransform GetStartWorldTransform() const;

    // Every actor SpawnGameplay spawned, in spawn order; an actor destroyed since reads null.
    const std::vector<TWeakObjectPtr<AActor>>& GetSpawnedActors() const { return SpawnedActors; }
    const std::vector<TWeakObjectPtr<UAudioComponent>>& GetAmbientLoops() const { return AmbientLoops; }
    AGlimmerfenBoss* GetSpawnedBoss() const;
    AGlimmerfenCheckpoint* GetRespawnCampfire() const;
    const FVector& GetLastSafeLocation() const { return LastSafeLocation; }
    double GetRespawnBlockedUntil() const { return RespawnBlockedUntil; }

    // Every component the build made, in creation order; a component destroyed by someone else
    // since reads null.
    std::vector<USceneComponent*> GetGenerated() const;
    size_t GetColorMaterialCount() const { return ColorMaterials.size(); }
    USceneComponent* GetCourseRoot() const { return CourseRoot; }

protected:
    // ----- primitives -----
    // A basic-shape part under Parent (CourseRoot when null). Size is the extent in cm along the
    // part's axes; each axis counts as at least 1 cm. Solid parts use "BlockAll", ghost parts collide
    // with nothing, affect no navigation and raise no overlaps.
    UStaticMeshComponent* AddPart(ECourseShape Shape, const FVector& Location, const FVector& Size, const FLinearColor& Color,
                                  const FRotator& Rotation = FRotator::ZeroRotator, bool bCollide = false, USceneComponent* Parent = nullptr);
    // An invisible joint or frame under Parent (CourseRoot when null).
    USceneComponent* AddPivot(const FVector& Location, const FRotator& Rotation = FRotator::ZeroRotator, USceneComponent* Parent = nullptr);
    // Appends a mover for Component with its current relative transform as the base. The reference
    // is valid until the next mover is added.
    FCourseMover& AddMover(USceneComponent* Component, ECourseMoverType Type);
    // A campfire, plus a ground area of radius 420 at Location + (80, 0, 0).
    void AddCampfire(const FVector& Location, const FText& Name);
    // An enemy spawn, plus a ground area of radius 500 there.
    void AddEnemy(const FVector& Location, bool bRanged, float Yaw);
    void AddArea(const FVector& Center, float Radius);
    // Ignored when bBuildScenery is off.
    void AddScatterArea(const FVector& Center, const FVector2D& Extent, int32 Count, int32 Style, int32 Seed, float PathHalfWidth);

    // ----- prop builders -----
    void BuildTerrace(const FVector& Location, const FVector2D& Size, const FLinearColor& TopColor, const FLinearColor& SideColor, bool bRound, float BaseZ);
    void BuildCliffGap(const FVector& Location, float Height, float HalfGap, float HalfSpan);
    void BuildPlankBridge(const FVector& From, const FVector& To, float Width, USceneComponent* Parent);
    void BuildBrazier(const FVector& Location, bool bWithLight);
    void BuildFireVent(const FVector& Location, float Phase);
    FCourseMover& BuildLeafLift(const FVector& Location, float Rise, float Phase);
    void BuildMushroom(const FVector& Location, float Radius, float Height, const FLinearColor& CapColor, bool bBouncy, const FVector& LaunchVelocity);
    void BuildThornPatch(const FVector& Min, const FVector& Max, int32 Seed);
    void BuildSign(const FVector& Location, float Yaw, const char* Title, const char* Body);
    // Returns the highlight part.
    UStaticMeshComponent* BuildRock(const FVector& Location, const FVector& Size, const FLinearColor& Color, bool bCollide);

    // ----- decoration props -----
    void BuildPineTree(const FVector& Location, float Height, const FLinearColor& Color, bool bSnowy);
    void BuildRoundTree(const FVector& Location, float Size, const FLinearColor& Color);
    void BuildPalm(const FVector& Location, float Height, float LeanYaw);
    void BuildPebble(const FVector& Location, float Size, const FLinearColor& Color);
    void BuildFlower(const FVector& Location, const FLinearColor& Color);
    void BuildTuft(const FVector& Location, const FLinearColor& Color, float Scale);
    void BuildCamperVan(const FVector& Location, float Yaw);
    void BuildConeMountain(const FVector& Location, float Radius, float Height, const FLinearColor& Color, bool bSnowCap);
    void BuildCloud(const FVector& Location, float Scale, int32 Seed);

    // ----- zones and scenery -----
    void BuildScenery();
    void BuildScatter(const FCourseScatterArea& Area);
    void BuildSunnyShore();
    void BuildMosswhisperWoods();
    void BuildFrostfirePeak();
    void BuildSummit();

    USceneComponent* CourseRoot = nullptr;
    UStaticMesh* CubeMesh = nullptr;
    UStaticMesh* RoundedMesh = nullptr;
    UStaticMesh* SphereMesh = nullptr;
    UStaticMesh* CylinderMesh = nullptr;
    UStaticMesh* ConeMesh = nullptr;
    UMaterialInterface* BaseMaterial = nullptr;  // parent of every colour material

    // ----- the course tick (after BeginPlay only) -----
    // Moves every mover, the mushroom caps and the fire vents for this frame. Now: world seconds.
    void UpdateMovers(float DeltaSeconds, double Now);
    // Tests the living hero against the hazards, samples safe ground, then either respawns the
    // hero (water or a deep fall) or runs the boss encounter.
    void UpdatePlayerInteractions(float DeltaSeconds, double Now);
    // Puts the hero back at the respawn campfire or the start, with a splash when bWater.
    void RespawnPlayer(AGlimmerFenCharacter* Hero, bool bWater);
    // The summit's boss encounter, run every frame in which no respawn happens. LocalLocation is
    // the hero's location in course-local space (the capsule centre). Waiting: a hero within
    // ArenaRadius − 350 of the arena centre (horizontally) and above 100 below it, with the boss
    // alive, starts the intro once (the ring rises, the boss wakes to its music and banner).
    // Fighting: the boss dead or gone starts the victory once (the ring sinks, the chest opens, the
    // hero is healed, fireworks, the end screen four seconds later). A boss spawned and then dead or
    // gone before the intro (shot from afar, say) starts the victory without the intro; a boss that
    // never spawned never ends the run.
    void UpdateBossEncounter(AGlimmerFenCharacter* Hero, const FVector& LocalLocation);

    // Opens the end screen (through FGlimmerfenEndScreenHook) with the world's time and the campfires
    // lit, and turns the ambience down; the callback of VictoryTimer.
    void ShowVictoryScreen();

    // ----- play-time state -----
    TWeakObjectPtr<AGlimmerfenBoss> SpawnedBoss;            // the boss of this run; stale once it is gone
    bool bBossIntroStarted = false;                         // the intro has run (or the boss fell before it)
    bool bVictory = false;                                  // the victory has run
    FTimerHandle VictoryTimer;                              // the four seconds before the end screen
    TWeakObjectPtr<UAudioComponent> BossMusic;              // the boss music from the intro to the victory
    TWeakObjectPtr<AGlimmerfenCheckpoint> RespawnCampfire;  // null until a campfire is reached
    FVector LastSafeLocation = FVector::ZeroVector;         // world; where the hero last stood on the ground
    bool bStartRecorded = false;                            // the first-frame start set-up has run
    float SafeGroundTimer = 0.f;                            // s until the next safe-ground sample
    double RespawnBlockedUntil = 0.0;                       // world s before which no respawn is triggered

private:
    UStaticMesh* GetShapeMesh(ECourseShape Shape) const;
    // Spawns one gameplay actor (deferred when Setup is given: Setup runs before construction) and
    // appends it to SpawnedActors; null when the kind has no class or the spawn fails.
    AActor* SpawnGameplayActor(ECourseSpawnKind Kind, const FVector& Local, const FRotator& Rotation, const std::function<void(AActor&)>& Setup);
    // Common set-up of every generated component: attach, place, register, remember.
    void FinishGenerated(USceneComponent* Component, const FVector& Location, const FRotator& Rotation, USceneComponent* Parent);

    // Weak, so that a component destroyed behind the course's back (and freed at the end of that
    // frame) is skipped by the next Clear instead of being touched.
    std::vector<TWeakObjectPtr<USceneComponent>> Generated;
    std::unordered_map<uint32, TWeakObjectPtr<UMaterialInstanceDynamic>> ColorMaterials;  // owned by the course (their outer)
    // Weak: a spawned actor lives in the level on its own and may be destroyed (a smashed wall, a
    // dead enemy) and freed at the end of that frame; its entry then reads null.
    std::vector<TWeakObjectPtr<AActor>> SpawnedActors;
    std::vector<TWeakObjectPtr<UAudioComponent>> AmbientLoops;
};
