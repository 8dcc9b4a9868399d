// UWorld: the actors of one level, their time and their frame.
//
// The world owns its actors (they are its objects) and keeps them in spawn order; actor iterators
// walk that order and skip actors being destroyed. Each frame (Tick) runs, in this order:
//   1. player input: every player controller's PlayerTick (also while paused);
//   2. actor ticks by group (pre-physics, during-physics, post-physics, post-update-work); within a
//      group each actor ticks, then its components of that group — a component after its owner;
//   3. the kill-height check (FellOutOfWorld) for actors that ask for it;
//   4. timers;
//   5. the collision module's hook: the physics step, then overlap updates;
//   6. end-of-frame destruction: destroyed actors and components are freed;
//   7. cameras: every player camera manager updates.
// An actor spawned during a frame first ticks in the next frame. Game time advances by the real
// delta times the global time dilation and stops while paused; real time always advances. Every
// tick gets the dilated delta (times the actor's own CustomTimeDilation).
#pragma once

#include "Framework/Actor.h"
#include "Framework/CollisionTypes.h"
#include "Framework/TimerManager.h"
#include "Object/SubclassOf.h"

#include <functional>
#include <memory>
#include <vector>

class AGameModeBase;
class AWorldSettings;
class APlayerController;
class UGameInstance;
class AController;

// Hooks that servers above or beside the framework plug into a world (collision, rendering, audio).
class IWorldExtension
{
public:
    virtual ~IWorldExtension() = default;
    // Once a frame, after the actor ticks, the kill-height check and the timers, in the order the
    // extensions were added: the collision world steps physics and updates overlaps, the audio
    // device updates its listener and voices, navigation rebuilds what changed.
    virtual void StepAfterActorTicks(UWorld& World) {}
    // The world is being torn down: release everything that belongs to it.
    virtual void OnWorldTearDown(UWorld& World) {}
};

class UWorld : public UObject
{
    GF_CLASS(UWorld, UObject)
public:
    UWorld();
    ~UWorld() override;

    UWorld* GetWorld() const override { return const_cast<UWorld*>(this); }

    // ----- spawning -----
    // Spawns an actor of Class (a subclass of T). Null when the class cannot be spawned or is not a T.
    // Spawn collision handling (the override, else the actor's class default) tests the root
    // primitive where asked against what blocks it: AlwaysSpawn spawns there, AdjustIfPossible*
    // moves it to a free spot nearby when there is one, DontSpawnIfColliding (and Adjust...Dont...
    // without a free spot) refuses with null. A deferred spawn is checked when it finishes: a refused
    // one is destroyed there.
    template <class T = AActor>
    T* SpawnActor(UClass* Class, const FVector& Location, const FRotator& Rotation, const FActorSpawnParameters& Params = {})
    {
        return Cast<T>(SpawnActorInternal(Class ? Class : T::StaticClass(), FTransform(Rotation, Location, FVector::OneVector), Params, T::StaticClass()));
    }
    template <class T = AActor>
    T* SpawnActor(UClass* Class, const FTransform& Transform, const FActorSpawnParameters& Params = {})
    {
        return Cast<T>(SpawnActorInternal(Class ? Class : T::StaticClass(), Transform, Params, T::StaticClass()));
    }
    template <class T>
    T* SpawnActor(const FVector& Location = FVector::ZeroVector, const FRotator& Rotation = FRotator::ZeroRotator, const FActorSpawnParameters& Params = {})
    {
        return SpawnActor<T>(T::StaticClass(), Location, Rotation, Params);
    }
    // Spawns without finishing: the caller sets properties, then calls FinishSpawning on the actor.
    // OnConstruction and BeginPlay see the values set in between.
    template <class T>
    T* SpawnActorDeferred(UClass* Class, const FTransform& Transform, AActor* Owner = nullptr, APawn* Instigator = nullptr,
                          ESpawnActorCollisionHandlingMethod Handling = ESpawnActorCollisionHandlingMethod::Undefined)
    {
        FActorSpawnParameters Params;
        Params.Owner = Owner;
        Params.Instigator = Instigator;
        Params.SpawnCollisionHandlingOverride = Handling;
        Params.bDeferConstruction = true;
        return Cast<T>(SpawnActorInternal(Class ? Class : T::StaticClass(), Transform, Params, T::StaticClass()));
    }
    // Deferred destruction (see the banner). The world settings actor is refused (false, with a
    // Warning): the world reads it every tick, so it lives exactly as long as the world.
    bool DestroyActor(AActor* Actor);

    // Every actor in spawn order, including those being destroyed this frame.
    const std::vector<AActor*>& GetActorList() const { return Actors; }
    template <class T>
    void GetAllActorsOfClass(std::vector<T*>& Out) const
    {
        Out.clear();
        for (AActor* A : Actors)
            if (T* Typed = Cast<T>(A); Typed && IsValid(A))
                Out.push_back(Typed);
    }

    // ----- collision queries -----
    // Served by the world's collision scene (see Framework/CollisionWorld.h). Channel queries use
    // each primitive's response to the channel (combined with ResponseParam, the weaker wins);
    // object-type queries take every query-enabled primitive whose object type is in the set.
    // Single queries return the first blocking hit. Multi queries return, in order along the trace,
    // every overlapping (non-blocking) hit before the first blocking one and then that blocking
    // hit, one result per primitive; they return true when there is a blocking hit. Object-type
    // queries count every hit as blocking; their multi form returns every hit along the trace (in
    // order, one per primitive) and true when there is any. Traces and sweeps that start inside a
    // primitive report it first with bStartPenetrating, Time 0 (unless the query params turn
    // bFindInitialOverlaps off). Query tags filter nothing. Response params: see
    // FCollisionResponseParams::bByObjectType.
    bool LineTraceSingleByChannel(FHitResult& OutHit, const FVector& Start, const FVector& End, ECollisionChannel TraceChannel,
                                  const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam,
                                  const FCollisionResponseParams& ResponseParam = FCollisionResponseParams::DefaultResponseParam) const;
    bool LineTraceMultiByChannel(std::vector<FHitResult>& OutHits, const FVector& Start, const FVector& End, ECollisionChannel TraceChannel,
                                 const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam,
                                 const FCollisionResponseParams& ResponseParam = FCollisionResponseParams::DefaultResponseParam) const;
    bool LineTraceSingleByObjectType(FHitResult& OutHit, const FVector& Start, const FVector& End, const FCollisionObjectQueryParams& ObjectQueryParams,
                                     const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam) const;
    bool LineTraceMultiByObjectType(std::vector<FHitResult>& OutHits, const FVector& Start, const FVector& End, const FCollisionObjectQueryParams& ObjectQueryParams,
                                    const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam) const;
    bool SweepSingleByChannel(FHitResult& OutHit, const FVector& Start, const FVector& End, const FQuat& Rot, ECollisionChannel TraceChannel,
                              const FCollisionShape& CollisionShape, const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam,
                              const FCollisionResponseParams& ResponseParam = FCollisionResponseParams::DefaultResponseParam) const;
    bool SweepMultiByChannel(std::vector<FHitResult>& OutHits, const FVector& Start, const FVector& End, const FQuat& Rot, ECollisionChannel TraceChannel,
                             const FCollisionShape& CollisionShape, const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam,
                             const FCollisionResponseParams& ResponseParam = FCollisionResponseParams::DefaultResponseParam) const;
    bool SweepSingleByObjectType(FHitResult& OutHit, const FVector& Start, const FVector& End, const FQuat& Rot, const FCollisionObjectQueryParams& ObjectQueryParams,
                                 const FCollisionShape& CollisionShape, const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam) const;
    bool SweepMultiByObjectType(std::vector<FHitResult>& OutHits, const FVector& Start, const FVector& End, const FQuat& Rot, const FCollisionObjectQueryParams& ObjectQueryParams,
                                const FCollisionShape& CollisionShape, const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam) const;
    // Every primitive the shape overlaps (Overlap or Block response), one result per primitive;
    // true when any of them blocks.
    bool OverlapMultiByChannel(std::vector<FOverlapResult>& OutOverlaps, const FVector& Pos, const FQuat& Rot, ECollisionChannel TraceChannel,
                               const FCollisionShape& CollisionShape, const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam,
                               const FCollisionResponseParams& ResponseParam = FCollisionResponseParams::DefaultResponseParam) const;
    bool OverlapMultiByObjectType(std::vector<FOverlapResult>& OutOverlaps, const FVector& Pos, const FQuat& Rot, const FCollisionObjectQueryParams& ObjectQueryParams,
                                  const FCollisionShape& CollisionShape, const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam) const;
    // Whether anything blocks the shape there.
    bool OverlapBlockingTestByChannel(const FVector& Pos, const FQuat& Rot, ECollisionChannel TraceChannel, const FCollisionShape& CollisionShape,
                                      const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam,
                                      const FCollisionResponseParams& ResponseParam = FCollisionResponseParams::DefaultResponseParam) const;

    // ----- time -----
    double GetTimeSeconds() const { return TimeSeconds; }              // game time: dilated, stops when paused
    double GetRealTimeSeconds() const { return RealTimeSeconds; }      // real time since the world began
    double GetUnpausedTimeSeconds() const { return UnpausedTimeSeconds; } // dilated, runs while paused
    float GetDeltaSeconds() const { return DeltaSeconds; }             // this frame's dilated delta (0 when paused)
    float GetRealDeltaSeconds() const { return RealDeltaSeconds; }
    double TimeSince(double Time) const { return TimeSeconds - Time; }
    uint64 GetFrameCounter() const { return FrameCounter; }
    bool IsPaused() const { return bPaused; }
    void SetPaused(bool bNewPaused) { bPaused = bNewPaused; }
    // The global time dilation, clamped to [0.0001, 20].
    float GetGlobalTimeDilation() const;
    void SetGlobalTimeDilation(float Dilation);
    FTimerManager& GetTimerManager() { return TimerManager; }

    // ----- frame -----
    void Tick(float RealDeltaSeconds);
    // Starts play: BeginPlay for every actor in spawn order.
    void BeginPlay();
    bool HasBegunPlay() const { return bBegunPlay; }
    bool IsTickingActors() const { return bTicking; }
    // Ends play for every actor (no OnDestroyed) and frees them. Reason is LevelTransition or Quit.
    void TearDown(EEndPlayReason::Type Reason);
    bool IsTearingDown() const { return bTearingDown; }
    // An editor world shows a level for editing and never plays it: actors that build themselves at
    // construction time do so there, and only at BeginPlay in a game world. False by default.
    bool IsEditorWorld() const { return bIsEditorWorld; }
    void SetIsEditorWorld(bool bEditor) { bIsEditorWorld = bEditor; }
    // Frees an object at the end of the current (or, between frames, the next) frame, so its memory
    // stays valid for whoever still holds a raw pointer this frame.
    void FreeAtEndOfFrame(UObject* Object);

    // ----- level -----
    const FString& GetMapName() const { return MapName; }
    void SetMapName(const FString& Name) { MapName = Name; }
    // Prefix a streamed or duplicated world's name carries; removed by GetCurrentLevelName.
    const FString& GetStreamingLevelsPrefix() const { return StreamingLevelsPrefix; }
    void SetStreamingLevelsPrefix(const FString& Prefix) { StreamingLevelsPrefix = Prefix; }
    AWorldSettings* GetWorldSettings() const { return WorldSettings; }
    void SetWorldSettings(AWorldSettings* Settings) { WorldSettings = Settings; }
    AGameModeBase* GetAuthGameMode() const;
    template <class T>
    T* GetAuthGameMode() const { return Cast<T>(GameMode.Get()); }
    void SetGameMode(AGameModeBase* Mode);
    UGameInstance* GetGameInstance() const { return GameInstance; }
    void SetGameInstance(UGameInstance* Instance) { GameInstance = Instance; }

    // Player controllers in the order they were added.
    std::vector<APlayerController*> GetPlayerControllers() const;
    APlayerController* GetFirstPlayerController() const;
    void AddController(AController* Controller);
    void RemoveController(AController* Controller);

    void AddExtension(std::unique_ptr<IWorldExtension> Extension) { Extensions.push_back(std::move(Extension)); }
    template <class T>
    T* GetExtension() const
    {
        for (const auto& E : Extensions)
            if (T* Typed = dynamic_cast<T*>(E.get()))
                return Typed;
        return nullptr;
    }

    // Applies the actor's spawn collision handling to its root primitive, moving it and
    // InOutTransform to a free spot when the method adjusts; false when the spawn is refused.
    // SpawnActor calls it before finishing, FinishSpawning again (a deferred spawn's only check).
    bool ResolveSpawnCollision(AActor& Actor, FTransform& InOutTransform);

    // The world a context object lives in; null for null or world-less objects.
    static UWorld* FromContext(const UObject* WorldContextObject);

private:
    AActor* SpawnActorInternal(UClass* Class, const FTransform& Transform, const FActorSpawnParameters& Params, UClass* Required);
    void TickGroup(ETickingGroup Group, size_t ActorCount, float Delta, bool bGamePaused);
    void CheckKillZ(size_t ActorCount);
    void FlushPendingFrees();

    std::vector<AActor*> Actors;
    std::vector<TWeakObjectPtr<AController>> Controllers;
    std::vector<UObject*> PendingFree;
    std::vector<std::unique_ptr<IWorldExtension>> Extensions;
    FTimerManager TimerManager;
    AWorldSettings* WorldSettings = nullptr;
    TWeakObjectPtr<AActor> GameMode;  // an AGameModeBase
    UGameInstance* GameInstance = nullptr;  // not owned; outlives the world
    FString MapName;
    FString StreamingLevelsPrefix;
    double TimeSeconds = 0;
    double RealTimeSeconds = 0;
    double UnpausedTimeSeconds = 0;
    float DeltaSeconds = 0;
    float RealDeltaSeconds = 0;
    uint64 FrameCounter = 0;
    bool bPaused = false;
    bool bBegunPlay = false;
    bool bTicking = false;
    bool bTearingDown = false;
    bool bIsEditorWorld = false;
};

// Walks a world's actors of class T in spawn order, skipping those being destroyed. Actors spawned
// while iterating are visited too.
template <class T>
class TActorIterator
{
public:
    explicit TActorIterator(const UWorld* World) : World(World) { Advance(); }
    explicit operator bool() const { return Current != nullptr; }
    T* operator*() const { return Current; }
    T* operator->() const { return Current; }
    TActorIterator& operator++()
    {
        ++Index;
        Advance();
        return *this;
    }

private:
    void Advance()
    {
        Current = nullptr;
        if (!World)
            return;
        const auto& List = World->GetActorList();
        for (; Index < List.size(); ++Index)
            if (T* Typed = Cast<T>(List[Index]); Typed && IsValid(List[Index]) && !List[Index]->IsActorBeingDestroyed())
            {
                Current = Typed;
                return;
            }
    }

    const UWorld* World;
    size_t Index = 0;
    T* Current = nullptr;
};
