/*
 * Connects primitives to the physics scene: it keeps a body for each primitive with collision on,
 * answers traces and overlaps, and raises overlap and hit events. Each table entry remembers the
 * revisions last sent to the scene, and SyncPrimitive sends only what differs. A scene body
 * carries its primitive's address as a handle, so a body must be removed before its primitive is
 * freed. Moves sweep first and then report through FinishMove and DispatchMoveHit, while
 * StepAfterActorTicks advances the simulation and works off the queued overlap updates. Event
 * handlers can destroy or change nearly anything, hence the weak pointers and copied lists around
 * each dispatch.
 */
#include "Framework/CollisionWorld.h"

#include "Framework/Actor.h"
#include "Framework/Assets/StaticMesh.h"
#include "Framework/PrimitiveComponent.h"
#include "Framework/StaticMeshComponent.h"

#include <algorithm>

namespace
{
// A plain cast, so both enums must keep the same numbering: Ignore 0, Overlap 1, Block 2.
EPhysicsResponse ToPhysics(ECollisionResponse R) { return EPhysicsResponse(uint8(R)); }

std::array<EPhysicsResponse, PhysicsMaxChannels> ToPhysics(const FCollisionResponseContainer& Responses)
{
    // The physics array is filled with Ignore first, so a slot at or beyond ECC_MAX stays ignored.
    // PhysicsMaxChannels must be at least ECC_MAX, or the loop would write past the end.
    std::array<EPhysicsResponse, PhysicsMaxChannels> Out = FPhysicsQuery::MakeAll(EPhysicsResponse::Ignore);
    for (int32 I = 0; I < ECC_MAX; ++I)
        Out[I] = ToPhysics(Responses.GetResponse(ECollisionChannel(I)));
    return Out;
}

// The handle is the bare address and does not notice a destroyed primitive. RemovePrimitive and
// OnWorldTearDown take the bodies out so that no query can return a dangling one.
UPrimitiveComponent* PrimitiveOf(uint64 Handle) { return reinterpret_cast<UPrimitiveComponent*>(Handle); }
uint64 HandleOf(const UPrimitiveComponent* Primitive) { return reinterpret_cast<uint64>(Primitive); }

// The body shape of a primitive: a mesh's simple collision scaled by the world scale, or the
// primitive's own (already scaled) collision shape. False when it has none.
bool MakeBodyShape(const UPrimitiveComponent& Primitive, FPhysicsShapeDesc& Out)
{
    if (const auto* Mesh = Cast<const UStaticMeshComponent>(&Primitive))
    {
        const UStaticMesh* Asset = Mesh->GetStaticMesh();
        // A mesh component without an asset has no shape, so BuildBody gives it no body.
        if (!Asset)
            return false;
        const FStaticMeshCollision& C = Asset->GetCollision();
        Out = FPhysicsShapeDesc();
        Out.Center = C.Center;
        // Mirroring is dropped: a scale of (-2, 1, 1) gives the same collision size as (2, 1, 1).
        Out.Scale = Primitive.GetComponentScale().GetAbs();
        switch (C.Shape)
        {
        case EMeshCollisionShape::Box: Out.Type = EPhysicsShape::Box; Out.HalfExtent = C.BoxExtent; break;
        case EMeshCollisionShape::Sphere: Out.Type = EPhysicsShape::Sphere; Out.Radius = float(C.Radius); break;
        case EMeshCollisionShape::Cylinder: Out.Type = EPhysicsShape::Cylinder; Out.Radius = float(C.Radius); Out.HalfHeight = float(C.HalfHeight); break;
        case EMeshCollisionShape::Cone: Out.Type = EPhysicsShape::Cone; Out.Radius = float(C.Radius); Out.HalfHeight = float(C.HalfHeight); break;
        case EMeshCollisionShape::ConvexHull:
            Out.Type = EPhysicsShape::ConvexHull;
            Out.Points = C.HullPoints;
            Out.Center = FVector::ZeroVector;  // hull points are already in mesh space
            break;
        }
        return true;
    }
    // No scale is set from here on, because GetCollisionShape has already applied it. Setting
    // Out.Scale as for meshes would scale the shape twice.
    const FCollisionShape Shape = Primitive.GetCollisionShape();
    switch (Shape.ShapeType)
    {
    case FCollisionShape::EShape::Box: Out = FPhysicsShapeDesc::MakeBox(Shape.HalfExtent); return true;
    case FCollisionShape::EShape::Sphere: Out = FPhysicsShapeDesc::MakeSphere(Shape.Radius); return true;
    case FCollisionShape::EShape::Capsule: Out = FPhysicsShapeDesc::MakeCapsule(Shape.Radius, Shape.HalfHeight); return true;
    case FCollisionShape::EShape::Line: return false;
    }
    return false;
}

// Converts a shape for sweeps and overlaps. False means there is no volume to test: Trace then
// casts a ray, Overlap finds nothing, and FindFreeSpot accepts the spot as it is.
bool ToQueryShape(const FCollisionShape& Shape, FPhysicsQueryShape& Out)
{
    if (Shape.IsLine() || Shape.IsNearlyZero())
        return false;
    switch (Shape.ShapeType)
    {
    case FCollisionShape::EShape::Box: Out.Type = FPhysicsQueryShape::EType::Box; Out.HalfExtent = Shape.HalfExtent; return true;
    case FCollisionShape::EShape::Sphere: Out.Type = FPhysicsQueryShape::EType::Sphere; Out.Radius = Shape.Radius; return true;
    case FCollisionShape::EShape::Capsule:
        Out.Type = FPhysicsQueryShape::EType::Capsule;
        Out.Radius = Shape.Radius;
        Out.HalfHeight = Shape.HalfHeight;
        return true;
    case FCollisionShape::EShape::Line: return false;
    }
    return false;
}

constexpr double MovePullBack = 0.1;  // cm a blocked move stops short of the contact
// The physics query of a world trace, sweep or overlap: by object types when they are given, else by
// channel with the query's own responses; the query's ignored actors and components are skipped.
FPhysicsQuery MakeWorldQuery(ECollisionChannel Channel, const FCollisionObjectQueryParams* ObjectParams, const FCollisionQueryParams& Params,
                             const FCollisionResponseParams& ResponseParams)
{
    FPhysicsQuery Query;
    // Object types win when given: Channel and ResponseParams are then not read at all.
    if (ObjectParams)
    {
        Query.Mode = FPhysicsQuery::EMode::ObjectTypes;
        Query.ObjectTypeMask = ObjectParams->ObjectTypesToQuery;
    }
    else
    {
        Query.Mode = ResponseParams.bByObjectType ? FPhysicsQuery::EMode::ChannelByType : FPhysicsQuery::EMode::Channel;
        Query.Channel = uint8(Channel);
        Query.QueryResponses = ToPhysics(ResponseParams.CollisionResponse);
    }
    // Params is captured by reference, so the query must not outlive the caller's parameters.
    // Trace and Overlap both use it up before they return.
    Query.IgnoreBody = [&Params](uint64 Handle) { return Params.IsIgnored(PrimitiveOf(Handle)); };
    return Query;
}
}  // namespace

// Translates a primitive's settings into what the scene filters by. It is a snapshot: after a
// settings change the body keeps its old filter until SyncPrimitive sends a new one.
FPhysicsFilter FCollisionWorld::MakeFilter(const UPrimitiveComponent& Primitive)
{
    FPhysicsFilter F;
    F.ObjectType = uint8(Primitive.GetCollisionObjectType());
    F.Responses = ToPhysics(Primitive.GetCollisionResponseToChannels());
    F.bQueryEnabled = Primitive.IsQueryCollisionEnabled();
    const ECollisionEnabled::Type Mode = Primitive.GetCollisionEnabled();
    F.bPhysicsEnabled = Mode == ECollisionEnabled::PhysicsOnly || Mode == ECollisionEnabled::QueryAndPhysics;
    // The owner's address serves as the group, so all primitives of one actor share a group
    // number.
    F.Group = reinterpret_cast<uint64>(Primitive.GetOwner());
    F.bNotifyContacts = Primitive.bNotifyRigidBodyCollision;
    return F;
}

FCollisionWorld::FCollisionWorld() = default;
FCollisionWorld::~FCollisionWorld() = default;

// Null for a null world, so callers can pass an actor's world without testing it first.
FCollisionWorld* FCollisionWorld::Get(const UWorld* World) { return World ? World->GetExtension<FCollisionWorld>() : nullptr; }

// ----- bodies -----

void FCollisionWorld::BuildBody(UPrimitiveComponent& Primitive, FEntry& Entry)
{
    // Only primitives whose collision is on have a body; one with NoCollision costs nothing.
    FPhysicsShapeDesc Shape;
    // IsCollisionEnabled is tested first, so a primitive that is switched off does not pay for
    // building a shape such as a copied convex hull.
    const bool bHasShape = Primitive.IsCollisionEnabled() && MakeBodyShape(Primitive, Shape);
    if (!bHasShape)
    {
        // Losing the shape or the collision drops the body but leaves the table entry, so a later
        // SyncPrimitive can bring the body back.
        if (Entry.Body.IsValid())
            Scene.RemoveBody(Entry.Body);
        Entry.Body = FPhysicsBodyId();
        Primitive.bHasCollisionBody = false;
        return;
    }
    // An existing body keeps its id and only swaps its shape, so ids held elsewhere stay good.
    // Pose and filter are not touched here; SyncPrimitive compares those separately.
    if (Entry.Body.IsValid())
        Scene.SetBodyShape(Entry.Body, Shape);
    else
    {
        Entry.Body = Scene.AddBody(Shape, Primitive.GetComponentLocation(), Primitive.GetComponentQuat(), HandleOf(&Primitive), MakeFilter(Primitive));
        Primitive.bHasCollisionBody = Entry.Body.IsValid();
        // AddBody is not told about simulation, so that follows here. SyncSimulation looks the
        // body up in Entries, so Entry must be the table's own element and its Body must be set
        // before this call.
        SyncSimulation(Primitive);
    }
}

// Makes the body simulated or not to match the primitive. The primitive must ask for simulation
// and its mode must include physics: one that asks while set to QueryOnly stays unsimulated.
// Without a body nothing happens, and BuildBody calls this again when one is made.
void FCollisionWorld::SyncSimulation(UPrimitiveComponent& Primitive)
{
    auto It = Entries.find(&Primitive);
    if (It == Entries.end() || !It->second.Body.IsValid())
        return;
    const ECollisionEnabled::Type Mode = Primitive.GetCollisionEnabled();
    const bool bPhysics = Mode == ECollisionEnabled::PhysicsOnly || Mode == ECollisionEnabled::QueryAndPhysics;
    Scene.SetBodySimulated(It->second.Body, Primitive.IsSimulatingPhysics() && bPhysics);
}

void FCollisionWorld::AddImpulse(UPrimitiveComponent& Primitive, const FVector& Impulse, bool bVelChange)
{
    auto It = Entries.find(&Primitive);
    // An impulse on a body that is not simulated is dropped, not stored for later.
    if (It == Entries.end() || !Scene.IsBodySimulated(It->second.Body))
        return;
    Scene.AddImpulse(It->second.Body, Impulse, bVelChange);
    // The new velocity is copied back at once, so code that reads the component before the next
    // step sees the effect of the impulse.
    Primitive.PhysicsLinearVelocity = Scene.GetLinearVelocity(It->second.Body);
}

void FCollisionWorld::AddImpulseAtLocation(UPrimitiveComponent& Primitive, const FVector& Impulse, const FVector& Location)
{
    auto It = Entries.find(&Primitive);
    if (It == Entries.end() || !Scene.IsBodySimulated(It->second.Body))
        return;
    Scene.AddImpulseAtLocation(It->second.Body, Impulse, Location);
    Primitive.PhysicsLinearVelocity = Scene.GetLinearVelocity(It->second.Body);
}

// Adds an extra body to a primitive, named by a bone, beside or instead of its main one. It
// carries the owner's handle, so queries report the owner, and ToHitResult adds the bone name. The
// caller gets an invalid id after teardown or when the scene refuses the body, and nothing is
// recorded then.
FPhysicsBodyId FCollisionWorld::AddPartBody(UPrimitiveComponent& Owner, FName BoneName, const FPhysicsShapeDesc& Shape, const FVector& Location,
                                            const FQuat& Rotation, const FPhysicsFilter& Filter)
{
    if (bTornDown)
        return FPhysicsBodyId();
    const FPhysicsBodyId Body = Scene.AddBody(Shape, Location, Rotation, HandleOf(&Owner), Filter);
    // Keyed by index, but the full id is stored too, so that lookups can tell this body from
    // another with the same index. The rising sequence number records the order of creation for
    // FindBody.
    if (Body.IsValid())
        PartBodies[Body.Index] = FPartBody{&Owner, BoneName, Body, ++PartSequence};
    return Body;
}

void FCollisionWorld::RemovePartBody(FPhysicsBodyId Body)
{
    // A stale id stops here. Going on would erase the record at that index, which may by now
    // belong to another body.
    if (!Scene.IsValid(Body))
        return;
    PartBodies.erase(Body.Index);
    Scene.RemoveBody(Body);
}

FPhysicsBodyId FCollisionWorld::FindBody(const UPrimitiveComponent& Primitive, FName BoneName) const
{
    // Without a bone name the primitive's own body comes first, and its parts are searched only
    // when it has none.
    if (BoneName.IsNone())
        if (auto It = Entries.find(&Primitive); It != Entries.end() && It->second.Body.IsValid())
            return It->second.Body;
    const FPartBody* Found = nullptr;
    // With a bone name the part must match it. Without one the earliest part wins, whatever order
    // the table is walked in: sequences 7, 4 and 9 give the part with 4.
    for (const auto& [Index, Part] : PartBodies)
        if (Part.Owner == &Primitive && (BoneName.IsNone() ? !Found || Part.Sequence < Found->Sequence : Part.BoneName == BoneName))
            Found = &Part;
    return Found ? Found->Body : FPhysicsBodyId();
}

// Sets the velocity of a simulated body and ignores the call for others. PhysicsLinearVelocity is
// not written here; StepAfterActorTicks refreshes it after a step that moves the body.
void FCollisionWorld::SetLinearVelocity(UPrimitiveComponent& Primitive, const FVector& Velocity)
{
    auto It = Entries.find(&Primitive);
    if (It != Entries.end() && Scene.IsBodySimulated(It->second.Body))
        Scene.SetLinearVelocity(It->second.Body, Velocity);
}

// The mass of the primitive's own body, 0 when it is not in the table. Part bodies are not added
// in.
float FCollisionWorld::GetMass(const UPrimitiveComponent& Primitive) const
{
    auto It = Entries.find(&Primitive);
    return It != Entries.end() ? Scene.GetBodyMass(It->second.Body) : 0.f;
}

void FCollisionWorld::AddPrimitive(UPrimitiveComponent& Primitive)
{
    // A second registration is ignored, and so is any after teardown, when nothing would remove
    // the body again.
    if (bTornDown || Entries.count(&Primitive))
        return;
    FEntry& Entry = Entries[&Primitive];
    // The current revisions are recorded along with the build, so the next SyncPrimitive finds no
    // difference and does not repeat the work. The entry stays even when no body results, because
    // SyncPrimitive acts only on primitives in the table.
    Entry.TransformRevision = Primitive.GetTransformRevision();
    Entry.ShapeRevision = Primitive.GetCollisionShapeRevision();
    Entry.SettingsRevision = Primitive.GetCollisionSettingsRevision();
    Entry.Scale = Primitive.GetComponentScale();
    Entry.bQueryEnabled = Primitive.IsQueryCollisionEnabled();
    Entry.bCollisionEnabled = Primitive.IsCollisionEnabled();
    BuildBody(Primitive, Entry);
    if (Entry.Body.IsValid())
    {
        // Overlaps present at registration are not reported from here. They wait for the end of
        // StepAfterActorTicks, so no handler runs in the middle of registering.
        Entry.bOverlapsDirty = true;
        PendingOverlapUpdates.emplace_back(&Primitive);
    }
}

void FCollisionWorld::RemovePrimitive(UPrimitiveComponent& Primitive)
{
    auto It = Entries.find(&Primitive);
    if (It == Entries.end())
        return;
    // The overlaps end while the entry and body still exist, so handlers on both sides see a
    // primitive that is still in the world.
    EndAllOverlaps(Primitive);
    It = Entries.find(&Primitive);  // an end-overlap handler may have changed the table
    if (It == Entries.end())
        return;
    Scene.RemoveBody(It->second.Body);
    Entries.erase(It);
    Primitive.bHasCollisionBody = false;
    // Part bodies carry the same handle, so they have to go too, or later queries would return the
    // address of a removed primitive. The erase call returns the next iterator, which keeps the
    // walk valid.
    for (auto Part = PartBodies.begin(); Part != PartBodies.end();)
        if (Part->second.Owner == &Primitive)
        {
            Scene.RemoveBody(Part->second.Body);
            Part = PartBodies.erase(Part);
        }
        else
            ++Part;
}

// Tells of the primitive's own body only: one made up solely of part bodies gives false.
bool FCollisionWorld::HasBody(const UPrimitiveComponent& Primitive) const
{
    auto It = Entries.find(&Primitive);
    return It != Entries.end() && It->second.Body.IsValid();
}

// Brings the scene's body up to date with the primitive by comparing stored revisions, so a call
// with nothing changed costs a few comparisons. Shape, pose and settings are checked separately,
// as one call may have to send all three. It raises no events: overlap work is queued at most
// once, guarded by bOverlapsDirty.
void FCollisionWorld::SyncPrimitive(UPrimitiveComponent& Primitive)
{
    auto It = Entries.find(&Primitive);
    if (It == Entries.end())
        return;
    FEntry& Entry = It->second;
    const FVector Scale = Primitive.GetComponentScale();
    // Scale is compared as well because it is part of the body's shape: a mesh that is only
    // rescaled still needs a rebuild.
    if (Entry.ShapeRevision != Primitive.GetCollisionShapeRevision() || !(Entry.Scale == Scale))
    {
        Entry.ShapeRevision = Primitive.GetCollisionShapeRevision();
        Entry.Scale = Scale;
        BuildBody(Primitive, Entry);
        if (!Entry.bOverlapsDirty)
        {
            Entry.bOverlapsDirty = true;
            PendingOverlapUpdates.emplace_back(&Primitive);
        }
    }
    if (Entry.TransformRevision != Primitive.GetTransformRevision())
    {
        Entry.TransformRevision = Primitive.GetTransformRevision();
        // While StepAfterActorTicks applies a simulated pose, the scene already holds it, so it is
        // not written back. The revision above is still recorded, or the next sync would send the
        // pose after all.
        if (Entry.Body.IsValid() && &Primitive != ApplyingSimulation)
            Scene.SetBodyTransform(Entry.Body, Primitive.GetComponentLocation(), Primitive.GetComponentQuat(), &Primitive == ClearSweptMover);
    }
    const bool bQueryEnabled = Primitive.IsQueryCollisionEnabled();
    const bool bCollisionEnabled = Primitive.IsCollisionEnabled();
    // The two flags are compared as well as the revision, so a change in the effective state is
    // caught even when the settings revision stayed the same.
    if (Entry.SettingsRevision != Primitive.GetCollisionSettingsRevision() || Entry.bQueryEnabled != bQueryEnabled ||
        Entry.bCollisionEnabled != bCollisionEnabled)
    {
        Entry.SettingsRevision = Primitive.GetCollisionSettingsRevision();
        Entry.bQueryEnabled = bQueryEnabled;
        // Only a switch between collision on and off adds or removes the body. A change from
        // QueryOnly to QueryAndPhysics keeps it and just gets the new filter and simulation state
        // below.
        if (Entry.bCollisionEnabled != bCollisionEnabled)
        {
            Entry.bCollisionEnabled = bCollisionEnabled;
            BuildBody(Primitive, Entry);  // adds or removes the body
            // A body added just now already stands at the current pose, so that transform counts
            // as sent.
            Entry.TransformRevision = Primitive.GetTransformRevision();
        }
        if (Entry.Body.IsValid())
        {
            Scene.SetBodyFilter(Entry.Body, MakeFilter(Primitive));
            SyncSimulation(Primitive);
        }
        if (!Entry.bOverlapsDirty)
        {
            Entry.bOverlapsDirty = true;
            PendingOverlapUpdates.emplace_back(&Primitive);
        }
    }
}

// Asks the scene whether anything came within the margin of this body after Stamp. A primitive
// without a valid body gives true, the cautious answer: a caller that reuses an earlier result has
// to work it out again.
bool FCollisionWorld::HasEncroachmentSince(const UPrimitiveComponent& Primitive, uint64 Stamp) const
{
    constexpr float Margin = 1.f;  // cm around the body's box
    auto It = Entries.find(&Primitive);
    return It == Entries.end() || !It->second.Body.IsValid() || Scene.HasEncroachmentSince(It->second.Body, Stamp, Margin);
}

bool FCollisionWorld::HasAnyChangeNearSince(const UPrimitiveComponent& Primitive, uint64 Stamp) const
{
    constexpr float Margin = 1.f;  // cm around the body's box
    auto It = Entries.find(&Primitive);
    return It == Entries.end() || !It->second.Body.IsValid() || Scene.HasAnyChangeNearSince(It->second.Body, Stamp, Margin);
}

// Like HasAnyChangeNearSince, but over a box the caller gives, with no margin added here. A
// missing body gives true as well.
bool FCollisionWorld::HasAnyChangeInBoxSince(const UPrimitiveComponent& Primitive, const FVector& Min, const FVector& Max, uint64 Stamp) const
{
    auto It = Entries.find(&Primitive);
    return It == Entries.end() || !It->second.Body.IsValid() || Scene.HasAnyChangeInBoxSince(It->second.Body, Min, Max, Stamp);
}

// Sends the new pose to the scene at once, so queries later in the same frame see it, but leaves
// the overlaps for later. The dirty flag keeps ten moves in one frame down to one queued update.
void FCollisionWorld::OnPrimitiveTransformChanged(UPrimitiveComponent& Primitive)
{
    auto It = Entries.find(&Primitive);
    if (It == Entries.end())
        return;
    SyncPrimitive(Primitive);
    // A primitive without a body and without overlaps has nothing to recompute.
    if (!It->second.bOverlapsDirty && (It->second.Body.IsValid() || !Primitive.OverlappingComponents.empty()))
    {
        It->second.bOverlapsDirty = true;
        PendingOverlapUpdates.emplace_back(&Primitive);
    }
}

// ----- queries -----

FHitResult FCollisionWorld::ToHitResult(const FPhysicsHit& Hit, const FVector& Start, const FVector& End) const
{
    // Start and End are the ends of the whole trace, so Distance is measured from Start: a hit
    // located at (30, 40, 0) from a start at the origin has distance 50.
    FHitResult R(Start, End);
    R.bBlockingHit = Hit.Response == EPhysicsResponse::Block;
    R.bStartPenetrating = Hit.bStartPenetrating;
    R.Time = Hit.Time;
    R.Location = Hit.Location;
    R.Distance = float(FVector::Dist(Start, Hit.Location));
    R.ImpactPoint = Hit.ImpactPoint;
    R.Normal = Hit.Normal;
    R.ImpactNormal = Hit.ImpactNormal;
    R.PenetrationDepth = Hit.PenetrationDepth;
    UPrimitiveComponent* Primitive = PrimitiveOf(Hit.UserHandle);
    R.Component = Primitive;
    // The owner is read straight from the handle, which is valid because a primitive's bodies are
    // removed before it is.
    R.HitActor = Primitive->GetOwner();
    // The index alone could belong to a body that replaced the recorded one, so the full id must
    // match too. A hit on a primitive's main body keeps the empty bone name.
    if (auto Part = PartBodies.find(Hit.Body.Index); Part != PartBodies.end() && Part->second.Body == Hit.Body)
        R.BoneName = Part->second.BoneName;
    return R;
}

// Runs a ray or sweep and turns the scene's hits into results, returning whether any of them
// blocks. Single yields at most one hit, the first that blocks. Multi by channel also keeps the
// overlaps before it: overlap, block, overlap gives two results. The loop takes hits in the order
// the scene lists them, so that order decides which block comes first.
bool FCollisionWorld::Trace(std::vector<FHitResult>& OutHits, EQueryKind Kind, const FVector& Start, const FVector& End, const FQuat& Rot,
                            const FCollisionShape& Shape, ECollisionChannel Channel, const FCollisionObjectQueryParams* ObjectParams,
                            const FCollisionQueryParams& Params, const FCollisionResponseParams& ResponseParams) const
{
    OutHits.clear();
    const FPhysicsQuery Query = MakeWorldQuery(Channel, ObjectParams, Params, ResponseParams);

    std::vector<FPhysicsHit> Hits;
    FPhysicsQueryShape QueryShape;
    // A shape with no volume, such as a sphere of radius 0, is cast as a ray, and Rot then plays
    // no part.
    if (ToQueryShape(Shape, QueryShape))
        Scene.Sweep(QueryShape, Rot, Start, End, Query, Hits);
    else
        Scene.RayCast(Start, End, Query, Hits);

    // Object-type multi queries want everything along the way (a blade sweep strikes every enemy
    // it passes), so they do not stop at the first hit although each counts as blocking.
    const bool bStopAtBlock = !(ObjectParams && Kind == EQueryKind::Multi);
    bool bAnyBlock = false;
    for (const FPhysicsHit& Hit : Hits)
    {
        // Skipped before the blocking test, so a body the sweep starts inside neither ends the
        // trace nor appears in the results.
        if (Hit.bStartPenetrating && !Params.bFindInitialOverlaps)
            continue;
        const bool bBlock = Hit.Response == EPhysicsResponse::Block;
        if (Kind == EQueryKind::Single && !bBlock)
            continue;
        OutHits.push_back(ToHitResult(Hit, Start, End));
        bAnyBlock |= bBlock;
        if (bBlock && bStopAtBlock)
            return true;
    }
    return bAnyBlock;
}

// Finds what a shape touches at one place. The result says whether any of it blocks, not whether
// anything was found: with overlaps only it is false while OutOverlaps is filled. A line or a
// shape with no size finds nothing.
bool FCollisionWorld::Overlap(std::vector<FOverlapResult>& OutOverlaps, const FVector& Pos, const FQuat& Rot, const FCollisionShape& Shape,
                              ECollisionChannel Channel, const FCollisionObjectQueryParams* ObjectParams, const FCollisionQueryParams& Params,
                              const FCollisionResponseParams& ResponseParams) const
{
    OutOverlaps.clear();
    FPhysicsQueryShape QueryShape;
    if (!ToQueryShape(Shape, QueryShape))
        return false;
    const FPhysicsQuery Query = MakeWorldQuery(Channel, ObjectParams, Params, ResponseParams);
    std::vector<FPhysicsOverlap> Found;
    Scene.Overlap(QueryShape, Pos, Rot, Query, Found);
    bool bAnyBlock = false;
    for (const FPhysicsOverlap& O : Found)
    {
        FOverlapResult R;
        UPrimitiveComponent* Primitive = PrimitiveOf(O.UserHandle);
        R.Component = Primitive;
        R.OverlapActor = Primitive->GetOwner();
        R.bBlockingHit = O.Response == EPhysicsResponse::Block;
        bAnyBlock |= R.bBlockingHit;
        OutOverlaps.push_back(R);
    }
    return bAnyBlock;
}

// ----- moves, overlaps and hits -----

FPhysicsQuery FCollisionWorld::MoverQuery(const UPrimitiveComponent& Primitive, bool bUseMoveIgnores) const
{
    FPhysicsQuery Query;
    Query.Mode = FPhysicsQuery::EMode::Object;
    Query.ObjectType = uint8(Primitive.GetCollisionObjectType());
    Query.QueryResponses = ToPhysics(Primitive.GetCollisionResponseToChannels());
    const UPrimitiveComponent* Self = &Primitive;
    // Only the pointer is captured, so the query must be used while the primitive is alive.
    Query.IgnoreBody = [Self, bUseMoveIgnores](uint64 Handle) {
        const UPrimitiveComponent* Other = PrimitiveOf(Handle);
        const AActor* OtherOwner = Other->GetOwner();
        // A primitive never collides with its own actor.
        if (Other == Self || (OtherOwner && OtherOwner == Self->GetOwner()))
            return true;
        if (!bUseMoveIgnores)
            return false;
        for (const auto& A : Self->GetMoveIgnoreActors())
            if (A.Get() == OtherOwner)
                return true;
        return Self->IsIgnoringComponentWhenMoving(Other);
    };
    return Query;
}

void FCollisionWorld::SweepMove(const UPrimitiveComponent& Primitive, const FVector& Start, const FVector& End, FHitResult& OutBlock, bool& bOutBlocked,
                                std::vector<FHitResult>& OutPassed) const
{
    bOutBlocked = false;
    OutPassed.clear();
    // A default hit has Time 1 and does not block. The early return below therefore reads as a
    // free move along the whole way.
    OutBlock = FHitResult(Start, End);
    auto It = Entries.find(&Primitive);
    if (It == Entries.end() || !It->second.Body.IsValid() || !Primitive.IsQueryCollisionEnabled())
        return;
    std::vector<FPhysicsHit> Hits;
    Scene.SweepBody(It->second.Body, Primitive.GetComponentQuat(), Start, End, MoverQuery(Primitive, true), Hits);
    const FVector Delta = End - Start;
    for (const FPhysicsHit& Hit : Hits)
    {
        if (Hit.Response == EPhysicsResponse::Block)
        {
            // Moving out of a body it starts inside: that body does not block.
            if (Hit.bStartPenetrating && FVector::DotProduct(Delta, Hit.Normal) > 0.0)
                continue;
            OutBlock = ToHitResult(Hit, Start, End);
            bOutBlocked = true;
            // Whatever lies beyond the block is not reached, so overlaps after it are not reported
            // as passed.
            return;
        }
        OutPassed.push_back(ToHitResult(Hit, Start, End));
    }
}

// Whether a primitive may take part in overlap events at all. Both sides of a pair must pass. The
// tests stop at the first failure, so the later calls are made only on a valid primitive.
bool FCollisionWorld::CanOverlap(const UPrimitiveComponent* Primitive)
{
    return IsValid(Primitive) && Primitive->IsRegistered() && Primitive->GetGenerateOverlapEvents() && Primitive->IsQueryCollisionEnabled() &&
           Primitive->GetOwner() && !Primitive->GetOwner()->IsActorBeingDestroyed();
}

void FCollisionWorld::BeginPair(UPrimitiveComponent& A, UPrimitiveComponent& B, bool bFromSweep, const FHitResult& Hit)
{
    // A pair is begun once. FinishMove can begin it from the sweep and then run the full overlap
    // update without a second event.
    if (A.IsOverlappingComponent(&B))
        return;
    FOverlapInfo ForA;
    ForA.bFromSweep = bFromSweep;
    ForA.OverlapInfo = Hit;
    ForA.OverlapInfo.Component = &B;
    ForA.OverlapInfo.HitActor = B.GetOwner();
    // Both records share the sweep data and differ only in whom they name: each side's record
    // holds the other side.
    FOverlapInfo ForB = ForA;
    ForB.OverlapInfo.Component = &A;
    ForB.OverlapInfo.HitActor = A.GetOwner();
    // Both lists are filled before either event, so a handler that asks from either side already
    // sees the pair.
    A.OverlappingComponents.push_back(ForA);
    B.OverlappingComponents.push_back(ForB);
    TWeakObjectPtr<UPrimitiveComponent> WeakA(&A), WeakB(&B);
    A.DispatchBeginOverlap(&B, bFromSweep, ForA.OverlapInfo);
    // A handler may have destroyed either side, which already ended the pair.
    if (WeakA.Get() && WeakB.Get() && B.IsOverlappingComponent(&A))
        B.DispatchBeginOverlap(&A, bFromSweep, ForB.OverlapInfo);
}

void FCollisionWorld::EndPair(UPrimitiveComponent& A, UPrimitiveComponent* B)
{
    auto Remove = [](UPrimitiveComponent& From, const UPrimitiveComponent* Other) {
        auto& List = From.OverlappingComponents;
        const size_t Before = List.size();
        List.erase(std::remove_if(List.begin(), List.end(), [Other](const FOverlapInfo& I) { return I.OverlapInfo.Component.Get() == Other; }), List.end());
        return List.size() != Before;
    };
    // The pair leaves both lists before any event is raised. A handler that looks finds it gone,
    // and one that ends it again finds nothing to remove, so no event is repeated.
    const bool bWasOnA = Remove(A, B);
    // With a null B the call above has removed the records on A whose component no longer exists,
    // and no event follows, as there is nobody to name.
    const bool bWasOnB = B && Remove(*B, &A);
    if (bWasOnA && B)
        A.DispatchEndOverlap(B);
    if (bWasOnB)
        B->DispatchEndOverlap(&A);
}

void FCollisionWorld::EndAllOverlaps(UPrimitiveComponent& Primitive)
{
    // Entries whose other side is gone are dropped silently; the rest end on both sides.
    std::vector<TWeakObjectPtr<UPrimitiveComponent>> Others;
    // Copied as weak pointers, because EndPair shortens the list while it works and handlers may
    // destroy components still waiting their turn.
    for (const FOverlapInfo& Info : Primitive.OverlappingComponents)
        Others.push_back(Info.OverlapInfo.Component);
    Primitive.OverlappingComponents.erase(std::remove_if(Primitive.OverlappingComponents.begin(), Primitive.OverlappingComponents.end(),
                                                         [](const FOverlapInfo& I) { return I.OverlapInfo.Component.Get() == nullptr; }),
                                          Primitive.OverlappingComponents.end());
    for (const auto& Other : Others)
        if (UPrimitiveComponent* O = Other.Get())
            EndPair(Primitive, O);
}

// Recomputes what a primitive overlaps and raises the differences: first the ends, then the
// begins. If it overlapped A and B before and now B and C, A ends, C begins and B hears nothing. A
// primitive with no entry or body, or one that fails CanOverlap, finds nothing, so all its old
// pairs end.
void FCollisionWorld::UpdatePrimitiveOverlaps(UPrimitiveComponent& Primitive)
{
    auto It = Entries.find(&Primitive);
    std::vector<UPrimitiveComponent*> Now;
    if (It != Entries.end())
    {
        // Cleared before the work, so a move made by one of the handlers below can queue a fresh
        // update.
        It->second.bOverlapsDirty = false;
        SyncPrimitive(Primitive);
        if (It->second.Body.IsValid() && CanOverlap(&Primitive))
        {
            std::vector<FPhysicsOverlap> Found;
            Scene.OverlapBody(It->second.Body, MoverQuery(Primitive, false), Found);
            for (const FPhysicsOverlap& O : Found)
                if (UPrimitiveComponent* Other = PrimitiveOf(O.UserHandle); CanOverlap(Other))
                    Now.push_back(Other);
        }
    }
    TWeakObjectPtr<UPrimitiveComponent> WeakSelf(&Primitive);
    // Ended: overlapped before, not now.
    std::vector<TWeakObjectPtr<UPrimitiveComponent>> Before;
    for (const FOverlapInfo& Info : Primitive.OverlappingComponents)
        Before.push_back(Info.OverlapInfo.Component);
    for (const auto& Weak : Before)
    {
        UPrimitiveComponent* Other = Weak.Get();
        // An earlier end event may have destroyed this primitive, so it is tested again before
        // each use.
        if (!WeakSelf.Get())
            return;
        if (!Other)
        {
            EndPair(Primitive, nullptr);
            continue;
        }
        if (std::find(Now.begin(), Now.end(), Other) == Now.end())
            EndPair(Primitive, Other);
    }
    // Begun: overlapping now, not before.
    std::vector<TWeakObjectPtr<UPrimitiveComponent>> Begun(Now.begin(), Now.end());
    for (const auto& Weak : Begun)
    {
        UPrimitiveComponent* Other = Weak.Get();
        // Tested for each pair, because a begin handler may turn off this primitive's overlap
        // events or start destroying its actor.
        if (!WeakSelf.Get() || !CanOverlap(&Primitive))
            return;
        if (Other && CanOverlap(Other))
            BeginPair(Primitive, *Other, false, FHitResult());
    }
}

// Reports the overlaps of a finished move. Those met on the way begin first, with their sweep hit,
// and then the full update at the final place ends the ones no longer touched. A trigger passed
// right through in one move thus gets both a begin and an end.
void FCollisionWorld::FinishMove(UPrimitiveComponent& Primitive, const std::vector<FHitResult>& Passed)
{
    TWeakObjectPtr<UPrimitiveComponent> WeakSelf(&Primitive);
    for (const FHitResult& Hit : Passed)
    {
        UPrimitiveComponent* Other = Hit.Component.Get();
        // This leaves the loop but not the function: a primitive that is alive and has merely
        // stopped overlapping still needs the update below to end its old pairs.
        if (!WeakSelf.Get() || !CanOverlap(&Primitive))
            break;
        if (CanOverlap(Other))
            BeginPair(Primitive, *Other, true, Hit);
    }
    if (!WeakSelf.Get())
        return;
    // Inside a scoped movement update the attached primitives have not moved yet: they are done
    // when the scope brings them up to date (UpdateAttachedOverlaps).
    UpdateOverlapsAtAndBelow(Primitive, !Primitive.IsDeferringChildUpdates());
}

void FCollisionWorld::UpdateAttachedOverlaps(USceneComponent& Root)
{
    // Walks a copy of the child list, as overlap handlers may attach or detach components. Root
    // itself is not updated.
    for (USceneComponent* Child : std::vector<USceneComponent*>(Root.GetAttachChildren()))
        if (Child)
            UpdateOverlapsAtAndBelow(*Child, true);
}

void FCollisionWorld::UpdateOverlapsAtAndBelow(USceneComponent& Root, bool bWithChildren)
{
    // The primitives whose overlaps a move can change: those with a body, overlaps or collision on
    // (the rest, such as a figure's collision-less parts, have nothing to recompute). Collected
    // first: overlap events may change the attachment.
    std::vector<TWeakObjectPtr<UPrimitiveComponent>> Moved;
    std::vector<USceneComponent*> Walk{&Root};
    while (!Walk.empty())
    {
        USceneComponent* Node = Walk.back();
        Walk.pop_back();
        if (auto* P = Cast<UPrimitiveComponent>(Node); P && (P->bHasCollisionBody || !P->OverlappingComponents.empty() || P->IsCollisionEnabled()))
            Moved.emplace_back(P);
        if (!bWithChildren)
            break;
        const std::vector<USceneComponent*>& Children = Node->GetAttachChildren();
        // The stack returns the last one pushed, so pushing in reverse visits children in their
        // listed order, each with its whole subtree before the next sibling.
        for (auto It = Children.rbegin(); It != Children.rend(); ++It)
            if (*It)
                Walk.push_back(*It);
    }
    // Each one is checked again at its turn, because events of an earlier primitive may have
    // destroyed or unregistered it.
    for (const auto& Weak : Moved)
        if (UPrimitiveComponent* P = Weak.Get(); P && P->IsRegistered())
            UpdatePrimitiveOverlaps(*P);
}

// Tells both sides of a blocked move, the mover first. The boolean passed on is true for the mover
// and false for the one it ran into.
void FCollisionWorld::DispatchMoveHit(UPrimitiveComponent& Mover, const FHitResult& Hit)
{
    UPrimitiveComponent* Other = Hit.Component.Get();
    AActor* OtherActor = Hit.HitActor.Get();
    TWeakObjectPtr<UPrimitiveComponent> WeakOther(Other);
    if (OtherActor)
        Mover.DispatchBlockingHit(*OtherActor, Other, true, Hit);
    // The other side hears of it even when the mover destroyed itself in its handler (it stays in
    // memory until the end of the frame); not when the other side is gone.
    Other = WeakOther.Get();
    AActor* MyActor = Mover.GetOwner();
    if (!Other || !MyActor)
        return;
    FHitResult Mirrored = Hit;
    Mirrored.Component = &Mover;
    Mirrored.HitActor = MyActor;
    // The normals are turned round for the other side: a mover landing on a floor gets (0, 0, 1)
    // and the floor hears (0, 0, -1). The rest of the hit is passed on as it is.
    Mirrored.Normal = -Hit.Normal;
    Mirrored.ImpactNormal = -Hit.ImpactNormal;
    Other->DispatchBlockingHit(*MyActor, &Mover, false, Mirrored);
}

// Tests whether a primitive fits at a place and, with bAdjust, looks for a free one nearby. True
// means InOutLocation can be used. It is changed only when an offset was needed and worked; on
// false it is left as it came. A primitive without volume or with queries off fits anywhere.
bool FCollisionWorld::FindFreeSpot(const UPrimitiveComponent& Primitive, FVector& InOutLocation, const FQuat& Rotation, bool bAdjust) const
{
    FPhysicsQueryShape Shape;
    if (!ToQueryShape(Primitive.GetCollisionShape(), Shape) || !Primitive.IsQueryCollisionEnabled())
        return true;
    const FPhysicsQuery Query = MoverQuery(Primitive, false);
    std::vector<FPhysicsOverlap> Found;
    auto Blocking = [&](const FVector& At, FVector* OutPush) {
        Scene.Overlap(Shape, At, Rotation, Query, Found);
        bool bBlocked = false;
        FVector Push = FVector::ZeroVector;
        for (const FPhysicsOverlap& O : Found)
            if (O.Response == EPhysicsResponse::Block)
            {
                bBlocked = true;
                // Adds a push out of each blocking body with half a centimetre to spare: 2 cm deep
                // along +Z adds 2.5 cm upwards. Equal pushes from opposite walls cancel out, and
                // the loop over the candidates then skips the zero offset.
                Push += O.Normal * double(O.PenetrationDepth + 0.5f);
            }
        if (OutPush)
            *OutPush = Push;
        return bBlocked;
    };
    FVector Push;
    if (!Blocking(InOutLocation, &Push))
        return true;
    if (!bAdjust)
        return false;
    const FBox Bounds = Primitive.GetCollisionShape().ShapeType == FCollisionShape::EShape::Box
                            ? FBox(-Shape.HalfExtent, Shape.HalfExtent)
                            : FBox(-FVector(Shape.Radius, Shape.Radius, std::max(Shape.Radius, Shape.HalfHeight)),
                                   FVector(Shape.Radius, Shape.Radius, std::max(Shape.Radius, Shape.HalfHeight)));
    const FVector Size = Bounds.GetExtent() * 2.0;
    // The first free offset wins, so the order is a preference: the push out, then up, sideways,
    // sideways and up, and far up last. With Size (80, 80, 180) the fixed tries are 90 and 180 up,
    // 80 to each side, the same with 90 up, and 360 up.
    const FVector Candidates[] = {
        Push,
        FVector(0, 0, Size.Z * 0.5), FVector(0, 0, Size.Z),
        FVector(Size.X, 0, 0), FVector(-Size.X, 0, 0), FVector(0, Size.Y, 0), FVector(0, -Size.Y, 0),
        FVector(Size.X, 0, Size.Z * 0.5), FVector(-Size.X, 0, Size.Z * 0.5), FVector(0, Size.Y, Size.Z * 0.5), FVector(0, -Size.Y, Size.Z * 0.5),
        FVector(0, 0, Size.Z * 2.0),
    };
    for (const FVector& Offset : Candidates)
    {
        if (Offset.IsNearlyZero())
            continue;
        // Each offset is tried from the original location, and only the place itself is tested,
        // not the way to it.
        if (!Blocking(InOutLocation + Offset, nullptr))
        {
            InOutLocation += Offset;
            return true;
        }
    }
    return false;
}

// Advances the simulation and then spreads its results in a fixed order: poses to the components,
// part owners, contact events, and last the queued overlap updates. Contact handlers thus see the
// stepped poses, and the overlaps take in whatever those handlers moved.
void FCollisionWorld::StepAfterActorTicks(UWorld& World)
{
    std::vector<FPhysicsBodyId> Moved;
    Scene.Step(World.GetDeltaSeconds(), FVector(0, 0, GravityZ), Moved, &BegunContacts);
    std::vector<TWeakObjectPtr<UPrimitiveComponent>> PartOwners;
    for (FPhysicsBodyId Body : Moved)
    {
        // A part body does not move its component from here. Its owner is noted once, however many
        // parts moved, and told through OnPhysicsStepped below.
        if (auto Part = PartBodies.find(Body.Index); Part != PartBodies.end())
        {
            if (std::find(PartOwners.begin(), PartOwners.end(), Part->second.Owner) == PartOwners.end())
                PartOwners.emplace_back(Part->second.Owner);
            continue;
        }
        UPrimitiveComponent* P = PrimitiveOf(Scene.GetBodyUserHandle(Body));
        FVector Location;
        FQuat Rotation;
        if (!P || !IsValid(P) || !Scene.GetBodyPose(Body, Location, Rotation))
            continue;
        TWeakObjectPtr<UPrimitiveComponent> Weak(P);
        // Marks the primitive so that SyncPrimitive, if this transform change leads to it, does
        // not send the pose back to the scene. It must be cleared right afterwards, or later real
        // moves of this primitive would be missed.
        ApplyingSimulation = P;
        // The body's pose has no scale, so the component's own is kept. The move is not swept, as
        // the simulation has already dealt with collisions.
        P->SetWorldTransform(FTransform(Rotation, Location, P->GetComponentScale()), false, nullptr, ETeleportType::TeleportPhysics);
        ApplyingSimulation = nullptr;
        if (Weak.Get())
            P->PhysicsLinearVelocity = Scene.GetLinearVelocity(Body);
    }
    for (const auto& Weak : PartOwners)
        if (UPrimitiveComponent* P = Weak.Get(); P && P->IsRegistered())
            P->OnPhysicsStepped();
    // Handlers may add, remove or step bodies: the contacts are copied out first.
    if (!BegunContacts.empty())
    {
        const std::vector<FPhysicsContact> Begun = BegunContacts;
        for (const FPhysicsContact& Contact : Begun)
            DispatchContact(Contact);
    }

    std::vector<TWeakObjectPtr<UPrimitiveComponent>> Pending;
    // Taken out by swapping, so updates that handlers queue during the loop go into the emptied
    // member list and wait for the next step. The loop therefore has a fixed length.
    Pending.swap(PendingOverlapUpdates);
    for (const auto& Weak : Pending)
    {
        UPrimitiveComponent* P = Weak.Get();
        if (!P || !P->IsRegistered())
            continue;
        auto It = Entries.find(P);
        // A move may have recomputed this primitive since it was queued, which cleared the flag,
        // so it is not done twice.
        if (It != Entries.end() && It->second.bOverlapsDirty)
            UpdatePrimitiveOverlaps(*P);
    }
}

void FCollisionWorld::DispatchContact(const FPhysicsContact& Contact)
{
    // Both bodies must still be there: an earlier handler may have removed one.
    if (!Scene.IsValid(Contact.Body1) || !Scene.IsValid(Contact.Body2))
        return;
    // Resolved to weak pointers before any event, because the handler of the first side may
    // destroy the second.
    TWeakObjectPtr<UPrimitiveComponent> Weak1(PrimitiveOf(Scene.GetBodyUserHandle(Contact.Body1)));
    TWeakObjectPtr<UPrimitiveComponent> Weak2(PrimitiveOf(Scene.GetBodyUserHandle(Contact.Body2)));
    auto BoneOf = [this](FPhysicsBodyId Body) {
        auto Part = PartBodies.find(Body.Index);
        return Part != PartBodies.end() && Part->second.Body == Body ? Part->second.BoneName : FName();
    };
    const FName Bone1 = BoneOf(Contact.Body1), Bone2 = BoneOf(Contact.Body2);
    // Each side hears of the other with the other's surface normal and the impulse it took.
    auto Raise = [&](const TWeakObjectPtr<UPrimitiveComponent>& Self, FPhysicsBodyId SelfBody, const TWeakObjectPtr<UPrimitiveComponent>& Other,
                     FName OtherBone, const FVector& Normal, const FVector& Impulse) {
        // Looked up afresh for each side. The second call stops here when the first one's handler
        // destroyed or unregistered what it needs.
        UPrimitiveComponent* S = Self.Get();
        UPrimitiveComponent* O = Other.Get();
        AActor* OtherActor = O ? O->GetOwner() : nullptr;
        if (!S || !O || !OtherActor || !S->IsRegistered())
            return;
        // A contact is a point and not a sweep, so start, end and location are the same and Time
        // is 0.
        FHitResult Hit(Contact.Point, Contact.Point);
        Hit.bBlockingHit = true;
        Hit.Time = 0.f;
        Hit.Location = Contact.Point;
        Hit.ImpactPoint = Contact.Point;
        Hit.Normal = Normal;
        Hit.ImpactNormal = Normal;
        Hit.BoneName = OtherBone;
        Hit.Component = O;
        Hit.HitActor = OtherActor;
        S->DispatchBlockingHit(*OtherActor, O, Scene.IsBodySimulated(SelfBody), Hit, Impulse);
    };
    Raise(Weak1, Contact.Body1, Weak2, Bone2, Contact.Normal, Contact.NormalImpulse);
    // The second side gets the opposite normal and impulse: where the first took (0, 0, 500), this
    // one took (0, 0, -500).
    Raise(Weak2, Contact.Body2, Weak1, Bone1, -Contact.Normal, -Contact.NormalImpulse);
}

void FCollisionWorld::OnWorldTearDown(UWorld& World)
{
    // The world frees its actors without unregistering them: forget every body and overlap now.
    bTornDown = true;
    for (auto& [Primitive, Entry] : Entries)
    {
        Scene.RemoveBody(Entry.Body);
        // The lists are cleared directly, without EndPair, so no end event reaches actors while
        // the world is being taken down. The table's keys are const pointers, hence the casts.
        const_cast<UPrimitiveComponent*>(Primitive)->OverlappingComponents.clear();
        const_cast<UPrimitiveComponent*>(Primitive)->bHasCollisionBody = false;
    }
    Entries.clear();
    for (auto& [Index, Part] : PartBodies)
        Scene.RemoveBody(Part.Body);
    PartBodies.clear();
    // Updates still queued are dropped, as the entries and bodies they refer to are gone.
    PendingOverlapUpdates.clear();
}
