// AGlimmerfenCourse at play time: spawning the gameplay actors, the ambient loops, the zone texts,
// the respawn campfire and the course tick.
#include "GlimmerFen/Level/GlimmerfenCourse.h"

#include "GlimmerFen/Audio/GlimmerfenAudio.h"
#include "GlimmerFen/Enemies/GlimmerfenBoss.h"
#include "GlimmerFen/Enemies/GlimmerfenMeleeEnemy.h"
#include "GlimmerFen/Enemies/GlimmerfenRangedEnemy.h"
#include "GlimmerFen/GlimmerfenCheckpoint.h"
#include "GlimmerFen/Level/GlimmerfenBreakable.h"
#include "GlimmerFen/Level/GlimmerfenRuneSwitch.h"

#include "Framework/Audio/AudioComponent.h"
#include "Framework/World.h"

#include <cmath>
#include <iterator>

namespace
{
// The zones along course-local X, highest first: a location belongs to the first zone whose MinX
// it reaches; the last row takes everything below (and X that is not a number).
struct FCourseZone
{
    // Inclusive lower bound. The rows must stay sorted from high to low, because GetZoneTexts
    // takes the first match.
    float MinX;  // cm, course-local
    const char* TitleKey;
    const char* Title;
    const char* SubtitleKey;
    const char* Subtitle;
};
constexpr FCourseZone CourseZones[] = {
    {57900.f, "Zone4", "THE SUMMIT",        "Zone4Sub", "Throne of the Grumblekin King"},
    {38600.f, "Zone3", "FROSTFIRE PEAK",    "Zone3Sub", "Final Course"},
    {14600.f, "Zone2", "MOSSWHISPER WOODS", "Zone2Sub", "Main Course"},
    {0.f,     "Zone1", "THE SUNNY SHORE",   "Zone1Sub", "Tutorial  -  learn your moves"},
};

// How each kind of record is spawned. Deferred kinds get their record's settings before their
// construction; the others take the location and rotation directly.
struct FCourseSpawnRule
{
    // When set, the course is passed as the new actor's Owner, otherwise the actor has none.
    bool bOwnedByCourse;
    bool bDeferred;
    ESpawnActorCollisionHandlingMethod Handling;  // Undefined: the class's own choice
};
FCourseSpawnRule GetSpawnRule(ECourseSpawnKind Kind)
{
    using H = ESpawnActorCollisionHandlingMethod;
    switch (Kind)
    {
    case ECourseSpawnKind::Campfire:
    case ECourseSpawnKind::CrateWall: return {true, true, H::Undefined};
    case ECourseSpawnKind::RuneSwitch: return {true, false, H::AlwaysSpawn};
    // Enemies and the boss leave the switch for the return below: they are moved out of an
    // obstacle where possible, but spawned in any case.
    case ECourseSpawnKind::MeleeEnemy:
    case ECourseSpawnKind::RangedEnemy:
    case ECourseSpawnKind::Boss: break;
    }
    return {false, false, H::AdjustIfPossibleButAlwaysSpawn};
}
}  // namespace

// SpawnGameplay casts the new actors with static_cast on the strength of this mapping, so a
// changed class here needs the matching Setup changed too. An unlisted kind gives null and nothing
// is spawned.
UClass* AGlimmerfenCourse::GetSpawnClass(ECourseSpawnKind Kind)
{
    switch (Kind)
    {
    case ECourseSpawnKind::Campfire: return AGlimmerfenCheckpoint::StaticClass();
    case ECourseSpawnKind::CrateWall: return AGlimmerfenBreakable::StaticClass();
    case ECourseSpawnKind::RuneSwitch: return AGlimmerfenRuneSwitch::StaticClass();
    case ECourseSpawnKind::MeleeEnemy: return AGlimmerfenMeleeEnemy::StaticClass();
    case ECourseSpawnKind::RangedEnemy: return AGlimmerfenRangedEnemy::StaticClass();
    case ECourseSpawnKind::Boss: return AGlimmerfenBoss::StaticClass();
    }
    return nullptr;
}

// Spawns one actor by the rule for its kind and enters it in SpawnedActors, which SpawnGameplay
// uses to clear an earlier set. Setup may be empty. Null means that nothing usable was spawned and
// nothing was entered.
AActor* AGlimmerfenCourse::SpawnGameplayActor(ECourseSpawnKind Kind, const FVector& Location, const FRotator& Rotation,
                                              const std::function<void(AActor&)>& Setup)
{
    UWorld* World = GetWorld();
    UClass* Class = GetSpawnClass(Kind);
    if (!World || !Class)
        return nullptr;
    const FCourseSpawnRule Rule = GetSpawnRule(Kind);
    AActor* Owner = Rule.bOwnedByCourse ? this : nullptr;
    AActor* Spawned = nullptr;
    if (Rule.bDeferred)
    {
        const FTransform Transform(Rotation.Quaternion(), Location, FVector::OneVector);
        Spawned = World->SpawnActorDeferred<AActor>(Class, Transform, Owner, nullptr, Rule.Handling);
        if (Spawned)
        {
            // Setup has to run before FinishSpawning, or the actor would be constructed with its
            // class defaults instead of the record's values.
            if (Setup)
                Setup(*Spawned);
            Spawned->FinishSpawning(Transform);
        }
    }
    else
    {
        FActorSpawnParameters Params;
        Params.Owner = Owner;
        Params.SpawnCollisionHandlingOverride = Rule.Handling;
        Spawned = World->SpawnActor<AActor>(Class, Location, Rotation, Params);
        // Here the actor is already spawned when Setup runs, so this path suits settings that are
        // needed only later, such as the rune switch's delegate.
        if (Spawned && Setup)
            Setup(*Spawned);
    }
    // An actor can be destroyed during its own spawning. It is then reported as not spawned.
    if (!Spawned || Spawned->IsActorBeingDestroyed())
        return nullptr;
    SpawnedActors.emplace_back(Spawned);
    return Spawned;
}

// Can be called again: the previous set is destroyed first, so actors are not doubled. Record
// positions are course-local and are converted here, so the actors follow the course's placement.
void AGlimmerfenCourse::SpawnGameplay()
{
    if (!GetWorld())
        return;
    for (const TWeakObjectPtr<AActor>& Entry : SpawnedActors)
        if (AActor* Actor = Entry.Get(); Actor && !Actor->IsActorBeingDestroyed())
            Actor->Destroy();
    SpawnedActors.clear();
    // An explicit null is not stale. Without this reset the boss destroyed above would look like a
    // removed one, and UpdateBossEncounter could count that as a victory.
    SpawnedBoss = nullptr;

    const FRotator R = GetActorRotation();
    // Adds a record's yaw to the course's own and keeps the course's pitch and roll.
    auto Turned = [&R](float Yaw) { return FRotator(R.Pitch, R.Yaw + Yaw, R.Roll); };

    for (const FCourseCampfire& Record : Campfires)
        SpawnGameplayActor(ECourseSpawnKind::Campfire, LocalToWorld(Record.Location + FVector(0, 0, 160)), Turned(Record.Yaw), [&](AActor& Actor) {
            auto& Campfire = static_cast<AGlimmerfenCheckpoint&>(Actor);
            Campfire.CheckpointName = Record.Name;
            // Object-bound, so held weakly: a campfire touched after the course is gone calls nothing.
            Campfire.OnPlayerReached.AddUObject(this, &AGlimmerfenCourse::HandleCheckpointReached);
        });
    // The settings capture Record by reference, which holds because Setup runs before
    // SpawnGameplayActor returns. The values must be in place before the wall is constructed, so
    // this kind is a deferred one.
    for (const FCourseBreakable& Record : Breakables)
        SpawnGameplayActor(ECourseSpawnKind::CrateWall, LocalToWorld(Record.Location), R, [&](AActor& Actor) {
            auto& Wall = static_cast<AGlimmerfenBreakable&>(Actor);
            Wall.CratesWide = Record.CratesWide;
            Wall.CratesHigh = Record.CratesHigh;
            Wall.Health = Record.Health;
            Wall.MinimumDamage = Record.MinimumDamage;
            Wall.bReinforced = Record.bReinforced;
        });
    for (const FCourseRuneSwitch& Record : RuneSwitches)
        SpawnGameplayActor(ECourseSpawnKind::RuneSwitch, LocalToWorld(Record.Location), R, [&](AActor& Actor) {
            // Weak: a switch shot after the course is gone changes nothing.
            const int32 GateId = Record.GateId;
            // GateId is captured by value because the delegate outlives this loop. SetMoverActive
            // opens every gate that carries the id.
            static_cast<AGlimmerfenRuneSwitch&>(Actor).OnActivated.AddWeakLambda(this, [this, GateId] { SetMoverActive(GateId, true); });
        });
    for (const FCourseEnemySpawn& Record : EnemySpawns)
        SpawnGameplayActor(Record.bRanged ? ECourseSpawnKind::RangedEnemy : ECourseSpawnKind::MeleeEnemy, LocalToWorld(Record.Location + FVector(0, 0, 140)),
                           Turned(Record.Yaw), nullptr);
    // A yaw of 180 turns the boss towards course-local -X, the side of the lower zones. A failed
    // spawn leaves SpawnedBoss null, and then the encounter never starts.
    SpawnedBoss = Cast<AGlimmerfenBoss>(SpawnGameplayActor(ECourseSpawnKind::Boss, LocalToWorld(BossSpawnPoint + FVector(0, 0, 270)), Turned(180.f), nullptr));
}

// Loops that could not be started are left out. The others are remembered so that
// ShowVictoryScreen can turn them down.
void AGlimmerfenCourse::StartAmbientAudio()
{
    if (UAudioComponent* Ambience = UGlimmerfenAudioSubsystem::PlayLoop(this, EGlimmerfenLoop::CourseAmbience, nullptr, 0.35f, 3.f))
        AmbientLoops.emplace_back(Ambience);
    for (const FVector& Spot : FireSoundSpots)
        if (UAudioComponent* Fire = UGlimmerfenAudioSubsystem::PlayLoopAtLocation(this, EGlimmerfenLoop::CampfireFire, LocalToWorld(Spot), 0.7f, 1.f))
            AmbientLoops.emplace_back(Fire);
}

// Undoes the root's whole transform, including its rotation and scale. Without a root the point
// comes back unchanged.
FVector AGlimmerfenCourse::WorldToLocal(const FVector& World) const
{
    const USceneComponent* Root = GetRootComponent();
    return Root ? Root->GetComponentTransform().InverseTransformPosition(World) : World;
}

// Uses the first course found in the world. With none it returns false and leaves both texts as
// they were.
bool AGlimmerfenCourse::GetZoneTexts(const UObject* WorldContextObject, const FVector& Location, FText& OutTitle, FText& OutSubtitle)
{
    TActorIterator<AGlimmerfenCourse> It(UWorld::FromContext(WorldContextObject));
    if (!It)
        return false;
    const float X = static_cast<float>(It->WorldToLocal(Location).X);
    // Starts on the last row, so an X of -200 still gets the shore's texts.
    const FCourseZone* Zone = &CourseZones[std::size(CourseZones) - 1];
    // An X of 40000 fails 57900 and then reaches 38600, so it belongs to FROSTFIRE PEAK.
    for (const FCourseZone& Candidate : CourseZones)
        if (X >= Candidate.MinX)
        {
            Zone = &Candidate;
            break;
        }
    OutTitle = FText::Localized("Glimmerfen", Zone->TitleKey, Zone->Title);
    OutSubtitle = FText::Localized("Glimmerfen", Zone->SubtitleKey, Zone->Subtitle);
    return true;
}

// The campfire reached last wins, even if it lies further back along the course.
void AGlimmerfenCourse::HandleCheckpointReached(AGlimmerfenCheckpoint* Checkpoint) { RespawnCampfire = Checkpoint; }

AGlimmerfenCheckpoint* AGlimmerfenCourse::GetRespawnCampfire() const { return RespawnCampfire.Get(); }

// Point must be in the same frame as GroundAreas. An area counts only for heights less than 500 cm
// above or below its centre, and a positive Margin widens it: radius 800 with margin 100 accepts
// horizontal distances below 900.
bool AGlimmerfenCourse::IsInGroundArea(const FVector& Point, float Margin) const
{
    for (const FCourseArea& Area : GroundAreas)
    {
        if (std::abs(Point.Z - Area.Center.Z) >= 500.0)
            continue;
        if (FVector::Dist2D(Point, Area.Center) < double(Margin) + double(Area.Radius))
            return true;
    }
    return false;
}

// Movers go first, so the hero is tested against the hammers where they stand in this frame. Both
// steps get the same Now, which keeps the flames drawn and the burns dealt in the same part of the
// vent cycle.
void AGlimmerfenCourse::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    const UWorld* World = GetWorld();
    if (!bBegunPlay || !World)
        return;
    const double Now = World->GetTimeSeconds();
    UpdateMovers(DeltaSeconds, Now);
    UpdatePlayerInteractions(DeltaSeconds, Now);
}
