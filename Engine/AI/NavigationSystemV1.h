// UNavigationSystemV1: a world's navigation mesh, kept in step with the world's collision.
//
// One per world, made on the first lookup (GetCurrent). It gathers every registered primitive with
// physical collision (query-only triggers, hit boxes and projectiles are left out) that blocks the
// Pawn channel and can affect navigation — boxes, spheres, capsules and static meshes' simple
// collision under their world transforms; pawns and simulated bodies are agents, not ground — and
// builds the mesh on the first query, or at the end of the first frame of play after it was made,
// whichever comes first (content builds itself in BeginPlay, so nothing is baked). At the end of
// every frame it compares each primitive's transform, shape and settings revisions with what it
// built from; the tiles under geometry that changed become dirty and are rebuilt at most every
// RebuildInterval seconds of game time (a tracked primitive tells the system when it changes, so
// only those are looked at, plus moved ones until they rest). Geometry that goes away or changes shape leaves or changes
// the mesh at once; geometry that moves leaves it at once and comes back where it stopped once it
// has stayed still for MovingGeometryRestTime (geometry that appears after the first build waits
// the same), so a platform that never stops is never in the mesh and costs one rebuild, not one
// per interval. A primitive that did not change costs nothing.
#pragma once

#include "Core/Math/Vector.h"
#include "Framework/PrimitiveChangeObserver.h"
#include "Navigation/NavMeshServer.h"
#include "Object/Class.h"
#include "Object/SubclassOf.h"
#include "Object/WeakObjectPtr.h"

#include <memory>
#include <unordered_map>
#include <vector>

class AActor;
class ANavigationData;  // not used: a world has one mesh, for one agent size
class UNavigationQueryFilter;
class UPrimitiveComponent;
class UWorld;

class UNavigationSystemV1 : public UObject
{
    GF_CLASS(UNavigationSystemV1, UObject)
public:
    UNavigationSystemV1();
    ~UNavigationSystemV1() override;

    // The navigation system of the context object's world, made on the first call; null without
    // a world or while the world is being torn down.
    static UNavigationSystemV1* GetNavigationSystem(const UObject* WorldContextObject);
    template <class T = UNavigationSystemV1>
    static T* GetCurrent(const UObject* WorldContextObject)
    {
        return Cast<T>(GetNavigationSystem(WorldContextObject));
    }

    // A random point on the mesh within Radius (horizontally) of Origin that can be reached from
    // Origin; Origin is first projected onto the mesh. False (RandomLocation = Origin) when Origin
    // has no mesh nearby. NavData and FilterClass are accepted and ignored.
    static bool K2_GetRandomReachablePointInRadius(const UObject* WorldContextObject, const FVector& Origin, FVector& RandomLocation, float Radius,
                                                   ANavigationData* NavData = nullptr, TSubclassOf<UNavigationQueryFilter> FilterClass = nullptr);
    // Projects Point onto the mesh within QueryExtent (cm half size; zero: the default extent).
    static bool K2_ProjectPointToNavigation(const UObject* WorldContextObject, const FVector& Point, FVector& ProjectedLocation,
                                            ANavigationData* NavData = nullptr, TSubclassOf<UNavigationQueryFilter> FilterClass = nullptr,
                                            const FVector& QueryExtent = FVector::ZeroVector);

    // A path between two points (see FNavMeshServer::FindPath: both ends projected, partial paths
    // lead to the reachable point nearest the goal).
    bool FindPathSync(const FVector& Start, const FVector& End, FNavPathResult& OutPath, bool bAllowPartial = true);
    bool ProjectPointToNavigation(const FVector& Point, FVector& OutLocation, const FVector& Extent = FVector::ZeroVector);
    bool GetRandomReachablePointInRadius(const FVector& Origin, float Radius, FVector& OutLocation);

    // Gathers the world's geometry and builds the mesh now when it was not built yet.
    void EnsureBuilt();
    // Compares the world's geometry with the mesh and rebuilds what changed, now (tests, tools).
    void UpdateNow();
    // Called at the end of every frame by the world.
    void OnEndOfFrame(UWorld& World);

    float RebuildInterval = 0.2f;         // s of game time between two rebuilds of dirty tiles
    float MovingGeometryRestTime = 0.5f;  // s of game time a moved primitive stays still before it shapes the mesh again

    const FNavMeshServer& GetNavMesh() const { return *NavMesh; }
    // Primitives currently shaping the mesh.
    int32 GetNavigationPrimitiveCount() const { return ActiveCount; }
    // How many times a primitive's collision was turned into triangles (growth means work).
    uint64 GetGeometryUpdateCount() const { return GeometryUpdates; }
    // How many tiles were built or rebuilt in all.
    uint64 GetTileBuildCount() const { return TileBuilds; }

private:
    // A primitive found on an actor; polled every frame for changes.
    struct FTracked
    {
        const UPrimitiveComponent* Key = nullptr;  // the address it is indexed under
        TWeakObjectPtr<UPrimitiveComponent> Component;
        uint64 Id = 0;  // its geometry item in the mesh
        uint64 TransformRevision = 0;
        uint64 ShapeRevision = 0;
        uint64 SettingsRevision = 0;
        double RestSince = -1e30;  // game time of its last move (s)
        bool bActive = false;      // its geometry is in the mesh
        bool bSeen = false;        // it has shaped the mesh before (a first sighting is not a move)
        bool bQueued = false;      // in Queued, to be looked at by the next gather
    };
    // Hears the tracked primitives' changes and queues them.
    struct FChangeListener : IPrimitiveChangeObserver
    {
        UNavigationSystemV1* System = nullptr;
        void OnPrimitiveChanged(UPrimitiveComponent& Primitive) override;
    };
    // An entry of the world's actor list as last scanned.
    struct FKnownActor
    {
        const AActor* Actor = nullptr;
        uint32 Serial = 0;
        size_t ComponentCount = 0;
    };

    // Finds new primitives (on new actors, or actors whose components changed), then polls every
    // known primitive's revisions and hands changed geometry to the mesh; true when anything changed.
    bool GatherGeometry();
    void DiscoverPrimitives(const AActor& Actor);
    static bool AffectsNavigation(const UPrimitiveComponent& Component);
    static void Triangulate(const UPrimitiveComponent& Component, std::vector<FVector>& OutTriangles);
    // Has a tracked primitive looked at by the next gather (once, however often it is queued).
    void Queue(const UPrimitiveComponent* Primitive);

    std::unique_ptr<FNavMeshServer> NavMesh;
    std::vector<FTracked> Tracked;
    std::unordered_map<const UPrimitiveComponent*, size_t> TrackedIndex;
    std::vector<FKnownActor> KnownActors;
    std::vector<const UPrimitiveComponent*> Queued;  // keys of the entries to look at next
    FChangeListener Listener;
    int32 ActiveCount = 0;
    uint64 NextId = 1;
    uint64 GeometryUpdates = 0;
    uint64 TileBuilds = 0;
    double LastRebuildTime = -1e30;
};
