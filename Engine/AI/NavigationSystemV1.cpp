/*
 * Turns a world's collision into triangles for one navigation mesh and answers path, projection
 * and random point queries from it. Discovery fills Tracked, one entry per primitive, indexed by
 * address through TrackedIndex. Change reports reach Queue, and the next GatherGeometry works
 * through the queue, adding, replacing or removing each entry's geometry in the mesh. Queries
 * build the mesh if none exists but do not look for later changes; those arrive through
 * OnEndOfFrame or UpdateNow, which gather before they rebuild dirty tiles.
 */
#include "AI/NavigationSystemV1.h"

#include "Framework/Assets/StaticMesh.h"
#include "Framework/BoxComponent.h"
#include "Framework/CapsuleComponent.h"
#include "Framework/Pawn.h"
#include "Framework/SphereComponent.h"
#include "Framework/StaticMeshComponent.h"
#include "Framework/World.h"
#include "Navigation/NavShapeTriangulator.h"

GF_IMPLEMENT_CLASS(UNavigationSystemV1, "/Script/NavigationSystem")

namespace
{
// Ties a navigation system to its world's end of frame.
class FNavigationWorldHook : public IWorldExtension
{
public:
    explicit FNavigationWorldHook(UNavigationSystemV1* InSystem) : System(InSystem) {}
    void StepAfterActorTicks(UWorld& World) override
    {
        // The system is held weakly, so a step after it has gone does nothing.
        if (UNavigationSystemV1* S = System.Get())
            S->OnEndOfFrame(World);
    }
    // Dropping the reference here turns further steps into no-ops and makes Get return null.
    void OnWorldTearDown(UWorld& World) override { System = nullptr; }
    UNavigationSystemV1* Get() const { return System.Get(); }

private:
    TWeakObjectPtr<UNavigationSystemV1> System;
};

// The component's world transform without its scale (shape components carry scaled sizes).
FTransform Unscaled(const FTransform& T) { return FTransform(T.GetRotation(), T.GetLocation(), FVector::OneVector); }
}  // namespace

// The listener uses System without a null check, so it is set here, before discovery can hand the
// listener to a primitive.
UNavigationSystemV1::UNavigationSystemV1() : NavMesh(std::make_unique<FNavMeshServer>()) { Listener.System = this; }

// Clears only observers that are still this system's own listener, so one installed by something
// else stays. Primitives already gone come back null from the weak pointer and are skipped.
UNavigationSystemV1::~UNavigationSystemV1()
{
    // The primitives outlive this system on a world that keeps running: they must stop calling it.
    for (const FTracked& Entry : Tracked)
        if (UPrimitiveComponent* Primitive = Entry.Component.Get(); Primitive && Primitive->GetChangeObserver() == &Listener)
            Primitive->SetChangeObserver(nullptr);
}

// Only queues: the primitive is read at the next gather, so ten changes in one frame cost one
// look.
void UNavigationSystemV1::FChangeListener::OnPrimitiveChanged(UPrimitiveComponent& Primitive) { System->Queue(&Primitive); }

void UNavigationSystemV1::Queue(const UPrimitiveComponent* Primitive)
{
    // An untracked primitive is ignored, and bQueued keeps a key from entering Queued twice.
    auto It = TrackedIndex.find(Primitive);
    if (It == TrackedIndex.end() || Tracked[It->second].bQueued)
        return;
    Tracked[It->second].bQueued = true;
    Queued.push_back(Primitive);
}

UNavigationSystemV1* UNavigationSystemV1::GetNavigationSystem(const UObject* WorldContextObject)
{
    UWorld* World = UWorld::FromContext(WorldContextObject);
    if (!IsValid(World) || World->IsTearingDown())
        return nullptr;
    // Once a hook exists its answer is final, even when null, so a world does not get a second
    // system after the first has gone.
    if (auto* Hook = World->GetExtension<FNavigationWorldHook>())
        return Hook->Get();
    auto* System = NewObject<UNavigationSystemV1>(World, FName("NavigationSystem"));
    World->AddExtension(std::make_unique<FNavigationWorldHook>(System));
    return System;
}

bool UNavigationSystemV1::K2_GetRandomReachablePointInRadius(const UObject* WorldContextObject, const FVector& Origin, FVector& RandomLocation, float Radius,
                                                             ANavigationData*, TSubclassOf<UNavigationQueryFilter>)
{
    // Written first so that the caller has a defined point even when there is no system.
    RandomLocation = Origin;
    UNavigationSystemV1* System = GetCurrent(WorldContextObject);
    return System && System->GetRandomReachablePointInRadius(Origin, Radius, RandomLocation);
}

bool UNavigationSystemV1::K2_ProjectPointToNavigation(const UObject* WorldContextObject, const FVector& Point, FVector& ProjectedLocation, ANavigationData*,
                                                      TSubclassOf<UNavigationQueryFilter>, const FVector& QueryExtent)
{
    ProjectedLocation = Point;
    UNavigationSystemV1* System = GetCurrent(WorldContextObject);
    return System && System->ProjectPointToNavigation(Point, ProjectedLocation, QueryExtent);
}

bool UNavigationSystemV1::FindPathSync(const FVector& Start, const FVector& End, FNavPathResult& OutPath, bool bAllowPartial)
{
    EnsureBuilt();
    return NavMesh->FindPath(Start, End, OutPath, bAllowPartial);
}

bool UNavigationSystemV1::ProjectPointToNavigation(const FVector& Point, FVector& OutLocation, const FVector& Extent)
{
    EnsureBuilt();
    return NavMesh->ProjectPoint(Point, OutLocation, Extent);
}

bool UNavigationSystemV1::GetRandomReachablePointInRadius(const FVector& Origin, float Radius, FVector& OutLocation)
{
    EnsureBuilt();
    // The search starts from the projected point, since Origin itself may lie off the mesh.
    FVector OnMesh;
    if (!NavMesh->ProjectPoint(Origin, OnMesh))
        return false;
    return NavMesh->GetRandomReachablePoint(OnMesh, Radius, OutLocation);
}

// Does the first build only. With a mesh in place it returns at once, so a query sees the state of
// the last rebuild. Geometry must be gathered first, as Build works from what the mesh has been
// given.
void UNavigationSystemV1::EnsureBuilt()
{
    if (NavMesh->IsBuilt())
        return;
    GatherGeometry();
    TileBuilds += uint64(NavMesh->Build());
    if (UWorld* World = GetWorld())
        LastRebuildTime = World->GetTimeSeconds();
}

// Skips the RebuildInterval wait but not the rest time: a primitive that has just moved is taken
// out and stays out until a later gather finds it rested.
void UNavigationSystemV1::UpdateNow()
{
    if (!NavMesh->IsBuilt())
    {
        EnsureBuilt();
        return;
    }
    GatherGeometry();
    // The rebuild time is stored below even if no tile was dirty, so the next end-of-frame rebuild
    // is at least a full interval away.
    TileBuilds += uint64(NavMesh->RebuildDirtyTiles());
    if (UWorld* World = GetWorld())
        LastRebuildTime = World->GetTimeSeconds();
}

void UNavigationSystemV1::OnEndOfFrame(UWorld& World)
{
    if (!World.HasBegunPlay())
        return;
    if (!NavMesh->IsBuilt())
    {
        EnsureBuilt();
        return;
    }
    // Gathering runs every frame although rebuilding is throttled, so changes collect as dirty
    // tiles. With the last rebuild at 10.0 s and an interval of 0.2, changes at 10.05 and 10.15
    // share one rebuild in the first frame at or after 10.2.
    GatherGeometry();
    if (NavMesh->HasDirtyTiles() && World.GetTimeSeconds() - LastRebuildTime >= double(RebuildInterval))
    {
        TileBuilds += uint64(NavMesh->RebuildDirtyTiles());
        LastRebuildTime = World.GetTimeSeconds();
    }
}

bool UNavigationSystemV1::AffectsNavigation(const UPrimitiveComponent& Component)
{
    // Solid geometry only: query-only primitives are triggers, hit boxes and projectiles.
    const ECollisionEnabled::Type Mode = Component.GetCollisionEnabled();
    if (!IsValid(&Component) || !Component.IsRegistered() || !Component.CanEverAffectNavigation() ||
        (Mode != ECollisionEnabled::QueryAndPhysics && Mode != ECollisionEnabled::PhysicsOnly) || Component.IsSimulatingPhysics() ||
        Component.GetCollisionResponseToChannel(ECC_Pawn) != ECR_Block)
        return false;
    // Pawns' primitives are never discovered, so the owner is not checked for being one here.
    const AActor* Owner = Component.GetOwner();
    // An owner on its way out makes the primitive irrelevant, so its geometry leaves the mesh
    // without waiting for the object to be freed.
    return Owner && !Owner->IsActorBeingDestroyed();
}

// Works in two passes: the actor scan adds new primitives to the queue, then the queue is drained.
// The order lets a primitive found now be handled in the same call.
bool UNavigationSystemV1::GatherGeometry()
{
    UWorld* World = GetWorld();
    if (!World)
        return false;
    // New primitives: the actor list is kept in spawn order, so the part that matches the last
    // scan (same actors, same component counts) has nothing new.
    const std::vector<AActor*>& Actors = World->GetActorList();
    size_t I = 0;
    for (; I < Actors.size() && I < KnownActors.size(); ++I)
    {
        FKnownActor& Known = KnownActors[I];
        const AActor* Actor = Actors[I];
        // The serial number tells a new actor from an old one at the same address; the stored
        // pointer is only compared, never followed.
        if (Known.Actor != Actor || Known.Serial != Actor->GetSerialNumber())
            break;
        if (const size_t Count = Actor->GetComponents().size(); Count != Known.ComponentCount)
        {
            Known.ComponentCount = Count;
            DiscoverPrimitives(*Actor);
        }
    }
    // Everything from the first mismatch is scanned again. If B leaves A, B, C, the scan stops at
    // index 1 and C is recorded anew; its primitives are already tracked, so they are not added
    // twice.
    KnownActors.resize(I);
    for (; I < Actors.size(); ++I)
    {
        KnownActors.push_back(FKnownActor{Actors[I], Actors[I]->GetSerialNumber(), Actors[I]->GetComponents().size()});
        DiscoverPrimitives(*Actors[I]);
    }

    // Changes: geometry that went away, stopped or started shaping the mesh, moved or changed. Only
    // the primitives that told of a change since the last look, and those still waiting to rest,
    // are looked at.
    const double Now = World->GetTimeSeconds();
    bool bChanged = false;
    std::vector<FVector> Triangles;
    std::vector<const UPrimitiveComponent*> Batch;
    // Taking the queue into a local batch lets Queue be called inside the loop: those keys wait
    // for the next gather instead of extending this one.
    Batch.swap(Queued);
    for (const UPrimitiveComponent* Key : Batch)
    {
        auto Found = TrackedIndex.find(Key);
        if (Found == TrackedIndex.end())
            continue;
        const size_t E = Found->second;
        FTracked& Entry = Tracked[E];
        // Must be cleared before any Queue(Key) below, which would otherwise take the key as
        // already queued and lose it.
        Entry.bQueued = false;
        const UPrimitiveComponent* Primitive = Entry.Component.Get();
        const bool bRelevant = Primitive && AffectsNavigation(*Primitive);
        // A living primitive that is irrelevant stays tracked but is not queued again here; it is
        // reconsidered when its next change report queues it.
        if (!bRelevant)
        {
            if (Entry.bActive)
            {
                NavMesh->RemoveGeometry(Entry.Id);
                Entry.bActive = false;
                --ActiveCount;
                bChanged = true;
            }
            if (!Primitive)
            {
                // Gone for good: forget it (the last entry takes its slot).
                TrackedIndex.erase(Found);
                // The moved entry needs its index updated. The check matters when the entry is
                // itself the last: the assignment would then put the key just erased back into the
                // index.
                if (E + 1 != Tracked.size())
                {
                    Tracked[E] = Tracked.back();
                    TrackedIndex[Tracked[E].Key] = E;
                }
                Tracked.pop_back();
            }
            continue;
        }
        // bSeen keeps a first sighting, whose stored revision is still 0, from counting as a move.
        // Every further move restarts the rest time: last seen moving at 5.2 s with a rest time of
        // 0.5, the primitive returns at the first gather from 5.7 s.
        if (Entry.bSeen && Entry.TransformRevision != Primitive->GetTransformRevision())
        {
            // In motion: out of the mesh until it rests.
            Entry.TransformRevision = Primitive->GetTransformRevision();
            Entry.RestSince = Now;
            if (Entry.bActive)
            {
                NavMesh->RemoveGeometry(Entry.Id);
                Entry.bActive = false;
                --ActiveCount;
                bChanged = true;
            }
            Queue(Key);  // looked at again every frame until it has rested
            continue;
        }
        // Applies only to geometry outside the mesh, so a shape change on resting geometry goes
        // through at once. Entries found before the first build have RestSince at -1e30 and pass
        // immediately.
        if (!Entry.bActive && Now - Entry.RestSince < double(MovingGeometryRestTime))
        {
            Queue(Key);
            continue;
        }
        // The report concerned nothing the mesh was built from, so the triangles are kept.
        if (Entry.bActive && Entry.ShapeRevision == Primitive->GetCollisionShapeRevision() && Entry.SettingsRevision == Primitive->GetCollisionSettingsRevision())
            continue;
        Entry.TransformRevision = Primitive->GetTransformRevision();
        Entry.ShapeRevision = Primitive->GetCollisionShapeRevision();
        Entry.SettingsRevision = Primitive->GetCollisionSettingsRevision();
        Triangles.clear();
        Triangulate(*Primitive, Triangles);
        // The same Id is used for the entry's whole life, so new triangles replace the old ones. A
        // static mesh component without an asset hands over an empty list and still counts as
        // active.
        NavMesh->SetGeometry(Entry.Id, Triangles);
        if (!Entry.bActive)
            ++ActiveCount;
        Entry.bActive = true;
        Entry.bSeen = true;
        ++GeometryUpdates;
        bChanged = true;
    }
    return bChanged;
}

void UNavigationSystemV1::DiscoverPrimitives(const AActor& Actor)
{
    // Pawns are the agents that walk the mesh, never its ground.
    if (!IsValid(&Actor) || Actor.IsA<APawn>())
        return;
    // Geometry that appears after the first build waits out the rest time like moved geometry,
    // so something spawned in motion (a thrown crate) costs no rebuild.
    const UWorld* World = GetWorld();
    const double RestStart = NavMesh->IsBuilt() && World ? World->GetTimeSeconds() : -1e30;
    for (UActorComponent* Base : Actor.GetComponents())
    {
        auto* Primitive = Cast<UPrimitiveComponent>(Base);
        if (!IsValid(Primitive))
            continue;
        auto It = TrackedIndex.find(Primitive);
        if (It == TrackedIndex.end())
        {
            FTracked Entry;
            Entry.RestSince = RestStart;
            Entry.Key = Primitive;
            Entry.Component = Primitive;
            Entry.Id = NextId++;
            // The current size is the slot the push_back below fills, so the two lines must keep
            // this order.
            TrackedIndex.emplace(Primitive, Tracked.size());
            Tracked.push_back(Entry);
            Primitive->SetChangeObserver(&Listener);
            // Queued by hand because a new primitive has reported no change yet; the entry has to
            // be indexed by now or Queue would ignore it.
            Queue(Primitive);
            continue;
        }
        FTracked& Entry = Tracked[It->second];
        if (Entry.Component.Get() == Primitive)
            continue;
        // A freed primitive's address was reused by a new one: start over in the same slot.
        if (Entry.bActive)
        {
            NavMesh->RemoveGeometry(Entry.Id);
            --ActiveCount;
        }
        // The address may already be in Queued from the old primitive. Keeping the flag through
        // the reset stops Queue from adding it a second time.
        const bool bWasQueued = Entry.bQueued;
        Entry = FTracked();
        Entry.RestSince = RestStart;
        Entry.Key = Primitive;
        Entry.Component = Primitive;
        Entry.Id = NextId++;
        Entry.bQueued = bWasQueued;
        Primitive->SetChangeObserver(&Listener);
        Queue(Primitive);
    }
}

void UNavigationSystemV1::Triangulate(const UPrimitiveComponent& Component, std::vector<FVector>& Out)
{
    // Static mesh collision is in the asset's own space, so it takes the full transform, scale
    // included.
    const FTransform& World = Component.GetComponentTransform();
    if (const auto* Mesh = Cast<const UStaticMeshComponent>(&Component))
    {
        const UStaticMesh* Asset = Mesh->GetStaticMesh();
        if (!Asset)
            return;
        const FStaticMeshCollision& C = Asset->GetCollision();
        switch (C.Shape)
        {
        case EMeshCollisionShape::Box: FNavShapeTriangulator::AppendBox(World, C.Center, C.BoxExtent, Out); break;
        case EMeshCollisionShape::Sphere: FNavShapeTriangulator::AppendSphere(World, C.Center, C.Radius, Out); break;
        case EMeshCollisionShape::Cylinder: FNavShapeTriangulator::AppendCylinder(World, C.Center, C.Radius, C.HalfHeight, Out); break;
        case EMeshCollisionShape::Cone: FNavShapeTriangulator::AppendCone(World, C.Center, C.Radius, C.HalfHeight, Out); break;
        case EMeshCollisionShape::ConvexHull: FNavShapeTriangulator::AppendConvexHull(World, C.HullPoints, Out); break;
        }
        return;
    }
    // Shape components (and any other primitive) report their scaled shape.
    const FCollisionShape Shape = Component.GetCollisionShape();
    // The scale is removed because these sizes already contain it: a radius of 50 at scale 2 is
    // reported as 100, and the full transform would make it 200. Lines have no surface and add
    // nothing.
    switch (Shape.ShapeType)
    {
    case FCollisionShape::EShape::Box: FNavShapeTriangulator::AppendBox(Unscaled(World), FVector::ZeroVector, Shape.HalfExtent, Out); break;
    case FCollisionShape::EShape::Sphere: FNavShapeTriangulator::AppendSphere(Unscaled(World), FVector::ZeroVector, Shape.Radius, Out); break;
    case FCollisionShape::EShape::Capsule: FNavShapeTriangulator::AppendCapsule(Unscaled(World), FVector::ZeroVector, Shape.Radius, Shape.HalfHeight, Out); break;
    case FCollisionShape::EShape::Line: break;
    }
}
