/*
 * Runs the life of the world's actors from spawning through play and ticking to destruction and
 * teardown. Tick advances the clocks, then runs player controllers, tick groups, the kill height
 * check, timers and extensions, frees destroyed objects and updates the cameras last. DestroyActor
 * only marks and queues an actor; it stays in Actors until FlushPendingFrees, so loops must skip
 * garbage. Actor code can spawn more actors at any of these steps, so the loops that call it go by
 * index. Once bTearingDown is set, spawning and ticking stop.
 */
#include "Framework/World.h"

#include "Core/Log.h"
#include "Framework/CollisionWorld.h"
#include "Framework/Controller.h"
#include "Framework/DamageType.h"
#include "Framework/GameModeBase.h"
#include "Framework/Pawn.h"
#include "Framework/PlayerCameraManager.h"
#include "Framework/PlayerController.h"
#include "Framework/PrimitiveComponent.h"
#include "Framework/WorldSettings.h"

#include <algorithm>
#include <unordered_set>

DEFINE_LOG_CATEGORY_STATIC(LogWorld, Log, All);

GF_IMPLEMENT_CLASS(UWorld, "/Script/Engine")

// Every world has a collision scene.
UWorld::UWorld() { AddExtension(std::make_unique<FCollisionWorld>()); }

UWorld::~UWorld()
{
    // Covers a world that is deleted without an explicit TearDown; after one, there is nothing
    // left to do.
    if (!bTearingDown)
        TearDown(EEndPlayReason::Quit);
}

UWorld* UWorld::FromContext(const UObject* WorldContextObject)
{
    return WorldContextObject ? WorldContextObject->GetWorld() : nullptr;
}

AActor* UWorld::SpawnActorInternal(UClass* Class, const FTransform& Transform, const FActorSpawnParameters& Params, UClass* Required)
{
    if (bTearingDown)
        return nullptr;
    // The class checks come before construction, so a refusal here leaves nothing to clean up.
    if (!Class || !Class->IsChildOf(AActor::StaticClass()) || !Class->CanInstantiate())
    {
        GF_LOG(LogWorld, Warning, "SpawnActor failed: %s is not a spawnable actor class.", Class ? *Class->GetName() : "(null)");
        return nullptr;
    }
    if (Required && !Class->IsChildOf(Required))
    {
        GF_LOG(LogWorld, Warning, "SpawnActor failed: %s is not a %s.", *Class->GetName(), *Required->GetName());
        return nullptr;
    }
    auto* Actor = static_cast<AActor*>(StaticConstructObject({Class, this, Params.Name, RF_Transient}));
    if (!Actor)
        return nullptr;
    Actor->CreationTime = TimeSeconds;
    Actor->SpawnFrame = FrameCounter;
    Actors.push_back(Actor);
    Actor->Owner = Params.Owner;
    Actor->Instigator = Params.Instigator;
    if (Params.SpawnCollisionHandlingOverride != ESpawnActorCollisionHandlingMethod::Undefined)
        Actor->SpawnCollisionHandlingMethod = Params.SpawnCollisionHandlingOverride;
    // The root has to be in place before the collision check, which reads its location and
    // rotation.
    if (USceneComponent* Root = Actor->GetRootComponent())
        Root->SetWorldTransform(Transform);
    FTransform SpawnTransform = Transform;
    // With deferred construction neither this check nor FinishSpawning runs here, and the actor is
    // returned unfinished.
    if (!Params.bDeferConstruction && !ResolveSpawnCollision(*Actor, SpawnTransform))
    {
        // A refused actor has not been through FinishSpawning, so it is marked and queued
        // directly. DestroyActor would send it Destroyed and end-play calls.
        Actor->bActorIsBeingDestroyed = true;
        Actor->MarkAsGarbage();
        FreeAtEndOfFrame(Actor);
        return nullptr;
    }
    // Listed before FinishSpawning, so code running there can already find the controller through
    // the world.
    if (auto* Controller = Cast<AController>(Actor))
        AddController(Controller);
    if (!Params.bDeferConstruction)
        Actor->FinishSpawning(SpawnTransform);
    return Actor;
}

bool UWorld::ResolveSpawnCollision(AActor& Actor, FTransform& InOutTransform)
{
    using EMethod = ESpawnActorCollisionHandlingMethod;
    const EMethod Method = Actor.SpawnCollisionHandlingMethod;
    auto* Root = Cast<UPrimitiveComponent>(Actor.GetRootComponent());
    const FCollisionWorld* Collision = FCollisionWorld::Get(this);
    // Nothing is tested, and the spawn goes ahead, if the method asks for no check, the root is
    // not a primitive or there is no collision scene.
    if (Method == EMethod::AlwaysSpawn || Method == EMethod::Undefined || !Root || !Collision)
        return true;
    FVector Location = Root->GetComponentLocation();
    const bool bAdjust = Method == EMethod::AdjustIfPossibleButAlwaysSpawn || Method == EMethod::AdjustIfPossibleButDontSpawnIfColliding;
    const bool bFree = Collision->FindFreeSpot(*Root, Location, Root->GetComponentQuat(), bAdjust);
    // Location may have come back adjusted. The shift goes into the transform as well as the root,
    // because FinishSpawning is given the transform: a root moved from X 100 to 130 adds 30 to it.
    if (bFree && !(Location == Root->GetComponentLocation()))
    {
        InOutTransform.SetLocation(InOutTransform.GetLocation() + (Location - Root->GetComponentLocation()));
        Root->SetWorldLocation(Location);
    }
    // When no free spot was found, only AdjustIfPossibleButAlwaysSpawn still accepts; the other
    // methods that get this far refuse the spawn.
    if (bFree || Method == EMethod::AdjustIfPossibleButAlwaysSpawn)
        return true;
    GF_LOG(LogWorld, Log, "Spawn of %s refused: it would collide at (%.1f, %.1f, %.1f).", *Actor.GetClass()->GetName(), Location.X, Location.Y, Location.Z);
    return false;
}

bool UWorld::DestroyActor(AActor* Actor)
{
    if (!Actor || Actor->GetWorld() != this)
        return false;
    // The flag is set before Destroyed and RouteEndPlay are called, so a nested DestroyActor from
    // either of them ends here and neither runs twice.
    if (Actor->bActorIsBeingDestroyed)
        return true;
    // The world reads its settings every tick; they go only with the world itself.
    if (Actor == WorldSettings && !bTearingDown)
    {
        GF_LOG(LogWorld, Warning, "The world settings actor %s cannot be destroyed; ignored.", *Actor->GetName());
        return false;
    }
    Actor->bActorIsBeingDestroyed = true;
    Actor->Destroyed();
    Actor->RouteEndPlay(EEndPlayReason::Destroyed);
    // Unregistered only after the end-play call, so that code still finds the components as they
    // were.
    for (UActorComponent* C : Actor->OwnedComponents)
        C->UnregisterComponent();
    TimerManager.ClearAllTimersForObject(Actor);
    Actor->MarkAsGarbage();
    FreeAtEndOfFrame(Actor);
    return true;
}

void UWorld::FreeAtEndOfFrame(UObject* Object)
{
    PendingFree.push_back(Object);  // duplicates are dropped when the batch is freed
}

void UWorld::FlushPendingFrees()
{
    if (PendingFree.empty())
        return;
    std::vector<UObject*> Batch;
    // Swapped out first: whatever destruction code queues during this flush lands in the emptied
    // list and waits for the next one.
    Batch.swap(PendingFree);
    // Both lists drop their garbage before anything is freed, since the test on an actor reads the
    // actor itself.
    Actors.erase(std::remove_if(Actors.begin(), Actors.end(), [](AActor* A) { return A->IsGarbage(); }), Actors.end());
    Controllers.erase(std::remove_if(Controllers.begin(), Controllers.end(), [](const auto& C) { return !C.IsValid(); }), Controllers.end());
    // An object in the batch may own another one in it: freeing the owner frees the child, so only
    // objects with no owner in the batch are freed directly.
    const std::unordered_set<const UObject*> InBatch(Batch.begin(), Batch.end());
    std::vector<UObject*> Roots;
    std::unordered_set<const UObject*> Taken;
    for (UObject* Object : Batch)
    {
        // The insert reports false for an object already seen, so one queued twice is freed once.
        if (!Taken.insert(Object).second)
            continue;
        bool bOwnedByBatch = false;
        // Follows the whole outer chain, not just the first step. If an actor and a grandchild of
        // it are queued but the object between them is not, the grandchild still counts as owned
        // by the batch.
        for (const UObject* O = Object->GetOuter(); O && !bOwnedByBatch; O = O->GetOuter())
            bOwnedByBatch = InBatch.count(O) != 0;
        if (!bOwnedByBatch)
            Roots.push_back(Object);
    }
    for (UObject* Object : Roots)
        Object->ConditionalDestroy();
}

float UWorld::GetGlobalTimeDilation() const { return WorldSettings ? WorldSettings->TimeDilation : 1.f; }

void UWorld::SetGlobalTimeDilation(float Dilation)
{
    if (!WorldSettings)
        return;
    // Held within the settings' own limits: if they were 0.1 and 10, a request for 50 would store
    // 10.
    WorldSettings->TimeDilation = std::clamp(Dilation, WorldSettings->MinGlobalTimeDilation, WorldSettings->MaxGlobalTimeDilation);
}

void UWorld::SetGameMode(AGameModeBase* Mode) { GameMode = Mode; }

AGameModeBase* UWorld::GetAuthGameMode() const { return Cast<AGameModeBase>(GameMode.Get()); }

// Returns a new vector, so a caller such as Tick can loop over it while controllers are added or
// removed.
std::vector<APlayerController*> UWorld::GetPlayerControllers() const
{
    std::vector<APlayerController*> Out;
    for (const auto& C : Controllers)
        if (auto* PC = Cast<APlayerController>(C.Get()))
            Out.push_back(PC);
    return Out;
}

APlayerController* UWorld::GetFirstPlayerController() const
{
    for (const auto& C : Controllers)
        if (auto* PC = Cast<APlayerController>(C.Get()))
            return PC;
    return nullptr;
}

void UWorld::AddController(AController* Controller)
{
    // Keeps entries unique; a controller listed twice would get PlayerTick twice per frame.
    for (const auto& C : Controllers)
        if (C.Get() == Controller)
            return;
    Controllers.emplace_back(Controller);
}

void UWorld::RemoveController(AController* Controller)
{
    Controllers.erase(std::remove_if(Controllers.begin(), Controllers.end(), [&](const auto& C) { return C.Get() == Controller; }), Controllers.end());
}

void UWorld::BeginPlay()
{
    if (bBegunPlay)
        return;
    // Set before any play code runs, so a nested BeginPlay returns at once.
    bBegunPlay = true;
    if (AGameModeBase* Mode = GetAuthGameMode())
        Mode->StartPlay();
    // The size is read again at each step because beginning play can spawn actors; those appended
    // are reached by this same loop.
    for (size_t I = 0; I < Actors.size(); ++I)
        if (AActor* A = Actors[I]; A->IsActorInitialized() && !A->IsActorBeingDestroyed())
            A->DispatchBeginPlay();
}

// Ticks one group: each actor, then its components that belong to the group. ActorCount is the
// list length taken earlier in the frame, so actors appended since are left out.
void UWorld::TickGroup(ETickingGroup Group, size_t ActorCount, float Delta, bool bGamePaused)
{
    for (size_t I = 0; I < ActorCount && I < Actors.size(); ++I)
    {
        AActor* A = Actors[I];
        if (A->IsGarbage() || !A->HasActorBegunPlay())
            continue;
        const float ActorDelta = Delta * A->CustomTimeDilation;
        FActorTickFunction& Tick = A->PrimaryActorTick;
        if (Tick.TickGroup == Group && Tick.IsTickFunctionEnabled() && (!bGamePaused || Tick.bTickEvenWhenPaused))
        {
            // With an interval of 0.1 and deltas of 0.04, the actor ticks on the third frame with
            // a step of 0.12. The sum then restarts at 0, so the extra 0.02 is not carried over.
            Tick.AccumulatedTime += ActorDelta;
            if (Tick.TickInterval <= 0.f || Tick.AccumulatedTime >= Tick.TickInterval)
            {
                const float Step = Tick.TickInterval <= 0.f ? ActorDelta : Tick.AccumulatedTime;
                Tick.AccumulatedTime = 0.f;
                A->TickActor(Step, bGamePaused ? LEVELTICK_PauseTick : LEVELTICK_All, Tick);
            }
        }
        // Components tick after their owner. Only the registered ones that can tick are walked
        // (most never do: meshes, shapes, lights); the list is read again at every step, since a
        // tick may add, register or destroy components.
        for (size_t J = 0; J < A->GetTickableComponents().size(); ++J)
        {
            UActorComponent* C = A->GetTickableComponents()[J];
            FActorComponentTickFunction& CTick = C->PrimaryComponentTick;
            // The actor is tested for garbage again, since its own tick or that of an earlier
            // component may have destroyed it.
            if (CTick.TickGroup != Group || !CTick.IsTickFunctionEnabled() || !C->IsRegistered() || C->IsGarbage() || A->IsGarbage())
                continue;
            if (bGamePaused && !CTick.bTickEvenWhenPaused)
                continue;
            CTick.AccumulatedTime += ActorDelta;
            if (CTick.TickInterval > 0.f && CTick.AccumulatedTime < CTick.TickInterval)
                continue;
            const float Step = CTick.TickInterval <= 0.f ? ActorDelta : CTick.AccumulatedTime;
            CTick.AccumulatedTime = 0.f;
            C->TickComponent(Step, bGamePaused ? LEVELTICK_PauseTick : LEVELTICK_All, &CTick);
        }
    }
}

void UWorld::CheckKillZ(size_t ActorCount)
{
    if (!WorldSettings)
        return;
    const double KillZ = WorldSettings->KillZ;
    for (size_t I = 0; I < ActorCount && I < Actors.size(); ++I)
    {
        AActor* A = Actors[I];
        // The comparison is strict, so an actor exactly at KillZ stays. As this runs after all
        // tick groups, it judges where their movement left the actor.
        if (!A->IsGarbage() && A->HasActorBegunPlay() && A->ShouldCheckKillZ() && A->GetActorLocation().Z < KillZ)
            A->FellOutOfWorld(*GetDefault<UDamageType>());
    }
}

void UWorld::Tick(float InRealDeltaSeconds)
{
    if (bTearingDown)
        return;
    ++FrameCounter;
    // A negative delta counts as 0, so real time does not run backwards.
    RealDeltaSeconds = std::max(0.f, InRealDeltaSeconds);
    RealTimeSeconds += RealDeltaSeconds;
    const float Dilated = RealDeltaSeconds * GetGlobalTimeDilation();
    // A real 0.02 s at dilation 0.5 gives 0.01. While paused, TimeSeconds stands still but
    // UnpausedTimeSeconds still gains that 0.01.
    DeltaSeconds = bPaused ? 0.f : Dilated;
    UnpausedTimeSeconds += Dilated;
    TimeSeconds += DeltaSeconds;

    bTicking = true;
    // Actors spawned from here on first tick next frame.
    const size_t ActorCount = Actors.size();

    // The loop runs over a copy, and an earlier controller's tick may have destroyed a later one,
    // hence the validity check on each.
    for (APlayerController* PC : GetPlayerControllers())
        if (IsValid(PC) && PC->HasActorBegunPlay())
            PC->PlayerTick(DeltaSeconds);

    for (int32 Group = 0; Group < TG_NumGroups; ++Group)
        TickGroup(ETickingGroup(Group), ActorCount, DeltaSeconds, bPaused);

    CheckKillZ(ActorCount);
    // Skipped altogether while paused: a timer update with a delta of 0 would still fire timers
    // that are already due, such as those set for the next tick.
    if (!bPaused)
        TimerManager.Tick(DeltaSeconds);
    for (const auto& E : Extensions)
        E->StepAfterActorTicks(*this);

    bTicking = false;
    // Must come after all the loops above, which may still hold pointers to actors destroyed
    // during this frame.
    FlushPendingFrees();

    // The list is fetched anew because the flush may have freed controllers from the first one.
    // Cameras come last, so they follow where the frame's movement ended.
    for (APlayerController* PC : GetPlayerControllers())
        if (APlayerCameraManager* Camera = PC->PlayerCameraManager; IsValid(Camera))
            Camera->UpdateCamera(DeltaSeconds);
}

void UWorld::TearDown(EEndPlayReason::Type Reason)
{
    if (bTearingDown)
        return;
    // Set first, so end-play code can neither spawn actors nor start the teardown a second time.
    bTearingDown = true;
    for (size_t I = 0; I < Actors.size(); ++I)
        if (!Actors[I]->IsGarbage())
            Actors[I]->RouteEndPlay(Reason);
    // Extensions are told while the actors still exist, and are released only once the actors have
    // been freed.
    for (const auto& E : Extensions)
        E->OnWorldTearDown(*this);
    TimerManager.ClearAll();
    for (AActor* A : Actors)
        A->MarkAsGarbage();
    // The actors are this world's objects: free them now, newest first.
    const std::vector<AActor*> ToFree(Actors.rbegin(), Actors.rend());
    // The lists are emptied before the actors are freed, so destruction code that searches them
    // does not meet dying ones. Actors waiting in PendingFree are still in Actors, and so in
    // ToFree; dropping the queue keeps them from being freed twice.
    Actors.clear();
    Controllers.clear();
    PendingFree.clear();
    for (AActor* A : ToFree)
        A->ConditionalDestroy();
    Extensions.clear();
    WorldSettings = nullptr;
}
