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
    void UpdateOverlaps(UWorld& World) override
    {
        if (UNavigationSystemV1* S = System.Get())
            S->OnEndOfFrame(World);
    }
    void OnWorldTearDown(UWorld& World) override { System = nullptr; }
    UNavigationSystemV1* Get() const { return System.Get(); }

private:
    TWeakObjectPtr<UNavigationSystemV1> System;
};

// The component's world transform without its scale (shape components carry scaled sizes).
FTransform Unscaled(const FTransform& T) { return FTransform(T.GetRotation(), T.GetLocation(), FVector::OneVector); }
}  // namespace

UNavigationSystemV1::UNavigationSystemV1() : NavMesh(std::make_unique<FNavMeshServer>()) {}

UNavigationSystemV1::~UNavigationSystemV1() = default;

UNavigationSystemV1* UNavigationSystemV1::GetNavigationSystem(const UObject* WorldContextObject)
{
    UWorld* World = UWorld::FromContext(WorldContextObject);
    if (!IsValid(World) || World->IsTearingDown())
        return nullptr;
    if (auto* Hook = World->GetExtension<FNavigationWorldHook>())
        return Hook->Get();
    auto* System = NewObject<UNavigationSystemV1>(World, FName("NavigationSystem"));
    World->AddExtension(std::make_unique<FNavigationWorldHook>(System));
    return System;
}

bool UNavigationSystemV1::K2_GetRandomReachablePointInRadius(const UObject* WorldContextObject, const FVector& Origin, FVector& RandomLocation, float Radius,
                                                             ANavigationData*, TSubclassOf<UNavigationQueryFilter>)
{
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
    FVector OnMesh;
    if (!NavMesh->ProjectPoint(Origin, OnMesh))
        return false;
    return NavMesh->GetRandomReachablePoint(OnMesh, Radius, OutLocation);
}

void UNavigationSystemV1::EnsureBuilt()
{
    if (NavMesh->IsBuilt())
        return;
    GatherGeometry();
    TileBuilds += uint64(NavMesh->Build());
    if (UWorld* World = GetWorld())
        LastRebuildTime = World->GetTimeSeconds();
}

void UNavigationSystemV1::UpdateNow()
{
    if (!NavMesh->IsBuilt())
    {
        EnsureBuilt();
        return;
    }
    GatherGeometry();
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
    GatherGeometry();
    if (NavMesh->HasDirtyTiles() && World.GetTimeSeconds() - LastRebuildTime >= double(RebuildInterval))
    {
        TileBuilds += uint64(NavMesh->RebuildDirtyTiles());
        LastRebuildTime = World.GetTimeSeconds();
    }
}

bool UNavigationSystemV1::AffectsNavigation(const UPrimitiveComponent& Component)
{
    if (!IsValid(&Component) || !Component.IsRegistered() || !Component.CanEverAffectNavigation() || !Component.IsCollisionEnabled() ||
        Component.IsSimulatingPhysics() || Component.GetCollisionResponseToChannel(ECC_Pawn) != ECR_Block)
        return false;
    const AActor* Owner = Component.GetOwner();
    return Owner && !Owner->IsActorBeingDestroyed() && !Owner->IsA<APawn>();
}

bool UNavigationSystemV1::GatherGeometry()
{
    UWorld* World = GetWorld();
    if (!World)
        return false;
    ++Stamp;
    bool bChanged = false;
    std::vector<FVector> Triangles;
    for (AActor* Actor : World->GetActorList())
    {
        if (!IsValid(Actor) || Actor->IsActorBeingDestroyed() || Actor->IsA<APawn>())
            continue;
        for (UActorComponent* Base : Actor->GetComponents())
        {
            auto* Primitive = Cast<UPrimitiveComponent>(Base);
            if (!Primitive || !AffectsNavigation(*Primitive))
                continue;
            auto It = Tracked.find(Primitive);
            if (It != Tracked.end() && It->second.Component.Get() != Primitive)
            {
                // A freed primitive's address was reused by a new one.
                NavMesh->RemoveGeometry(It->second.Id);
                Tracked.erase(It);
                It = Tracked.end();
            }
            if (It == Tracked.end())
            {
                FTracked Entry;
                Entry.Component = Primitive;
                Entry.Id = NextId++;
                It = Tracked.emplace(Primitive, Entry).first;
            }
            FTracked& Entry = It->second;
            Entry.SeenStamp = Stamp;
            if (Entry.bHasGeometry && Entry.TransformRevision == Primitive->GetTransformRevision() && Entry.ShapeRevision == Primitive->GetCollisionShapeRevision() &&
                Entry.SettingsRevision == Primitive->GetCollisionSettingsRevision())
                continue;
            Entry.TransformRevision = Primitive->GetTransformRevision();
            Entry.ShapeRevision = Primitive->GetCollisionShapeRevision();
            Entry.SettingsRevision = Primitive->GetCollisionSettingsRevision();
            Triangles.clear();
            Triangulate(*Primitive, Triangles);
            NavMesh->SetGeometry(Entry.Id, Triangles);
            Entry.bHasGeometry = true;
            ++GeometryUpdates;
            bChanged = true;
        }
    }
    // Whatever was not seen this time went away (destroyed, unregistered, collision turned off).
    for (auto It = Tracked.begin(); It != Tracked.end();)
    {
        if (It->second.SeenStamp == Stamp)
        {
            ++It;
            continue;
        }
        NavMesh->RemoveGeometry(It->second.Id);
        It = Tracked.erase(It);
        bChanged = true;
    }
    return bChanged;
}

void UNavigationSystemV1::Triangulate(const UPrimitiveComponent& Component, std::vector<FVector>& Out)
{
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
    switch (Shape.ShapeType)
    {
    case FCollisionShape::EShape::Box: FNavShapeTriangulator::AppendBox(Unscaled(World), FVector::ZeroVector, Shape.HalfExtent, Out); break;
    case FCollisionShape::EShape::Sphere: FNavShapeTriangulator::AppendSphere(Unscaled(World), FVector::ZeroVector, Shape.Radius, Out); break;
    case FCollisionShape::EShape::Capsule: FNavShapeTriangulator::AppendCapsule(Unscaled(World), FVector::ZeroVector, Shape.Radius, Shape.HalfHeight, Out); break;
    case FCollisionShape::EShape::Line: break;
    }
}
