// The world's collision queries, served by its collision scene (Framework/CollisionWorld.h). A
// world without one (never the case for worlds made normally) finds nothing.
#include "Framework/CollisionWorld.h"
#include "Framework/World.h"

namespace
{
// Line traces pass this default-constructed shape with an identity rotation, which lets them share
// TraceSingle and TraceMulti with the sweeps. Being const, it can serve every world at once.
const FCollisionShape LineShape;
// Stands in for the response argument in object-type queries, whose signatures take none.
const FCollisionResponseParams DefaultResponses;

// Shared body of the four single queries. Objects selects the kind of query: null means match by
// Channel and Responses, non-null means match by the object types it points to. The pointer refers
// to the caller's argument and is needed only during the call.
bool TraceSingle(const UWorld& World, FHitResult& OutHit, const FVector& Start, const FVector& End, const FQuat& Rot, const FCollisionShape& Shape,
                 ECollisionChannel Channel, const FCollisionObjectQueryParams* Objects, const FCollisionQueryParams& Params, const FCollisionResponseParams& Responses)
{
    // Reset before anything can return, so a miss or a world without a scene leaves a fresh result
    // for this Start and End, not a hit from the caller's previous query.
    OutHit = FHitResult(Start, End);
    const FCollisionWorld* Collision = FCollisionWorld::Get(&World);
    if (!Collision)
        return false;
    std::vector<FHitResult> Hits;
    // The return value, not the size of Hits, decides success. True has to come with at least one
    // entry, because back() on an empty vector is undefined.
    if (!Collision->Trace(Hits, FCollisionWorld::EQueryKind::Single, Start, End, Rot, Shape, Channel, Objects, Params, Responses))
        return false;
    // Hits are ordered along the trace with the blocking one at the end, so the last entry is the
    // one to report.
    OutHit = Hits.back();
    return true;
}

// Shared body of the four multi queries, with the same meaning of Objects as in TraceSingle. For a
// channel query false does not mean empty: a trace through two overlapping volumes that reaches no
// blocker returns false with two entries in OutHits.
bool TraceMulti(const UWorld& World, std::vector<FHitResult>& OutHits, const FVector& Start, const FVector& End, const FQuat& Rot, const FCollisionShape& Shape,
                ECollisionChannel Channel, const FCollisionObjectQueryParams* Objects, const FCollisionQueryParams& Params, const FCollisionResponseParams& Responses)
{
    // Cleared ahead of the scene lookup, so a caller reusing its vector sees no old hits even when
    // there is no scene to ask.
    OutHits.clear();
    const FCollisionWorld* Collision = FCollisionWorld::Get(&World);
    return Collision && Collision->Trace(OutHits, FCollisionWorld::EQueryKind::Multi, Start, End, Rot, Shape, Channel, Objects, Params, Responses);
}
}  // namespace

bool UWorld::LineTraceSingleByChannel(FHitResult& OutHit, const FVector& Start, const FVector& End, ECollisionChannel TraceChannel, const FCollisionQueryParams& Params,
                                      const FCollisionResponseParams& ResponseParam) const
{
    return TraceSingle(*this, OutHit, Start, End, FQuat::Identity, LineShape, TraceChannel, nullptr, Params, ResponseParam);
}

bool UWorld::LineTraceMultiByChannel(std::vector<FHitResult>& OutHits, const FVector& Start, const FVector& End, ECollisionChannel TraceChannel,
                                     const FCollisionQueryParams& Params, const FCollisionResponseParams& ResponseParam) const
{
    return TraceMulti(*this, OutHits, Start, End, FQuat::Identity, LineShape, TraceChannel, nullptr, Params, ResponseParam);
}

bool UWorld::LineTraceSingleByObjectType(FHitResult& OutHit, const FVector& Start, const FVector& End, const FCollisionObjectQueryParams& ObjectQueryParams,
                                         const FCollisionQueryParams& Params) const
{
    // The object set does the matching here; ECC_WorldStatic just fills the channel argument and
    // does not limit the trace to static objects. The other object-type queries do the same.
    return TraceSingle(*this, OutHit, Start, End, FQuat::Identity, LineShape, ECC_WorldStatic, &ObjectQueryParams, Params, DefaultResponses);
}

bool UWorld::LineTraceMultiByObjectType(std::vector<FHitResult>& OutHits, const FVector& Start, const FVector& End, const FCollisionObjectQueryParams& ObjectQueryParams,
                                        const FCollisionQueryParams& Params) const
{
    // Every hit counts as blocking in an object-type query, so unlike the channel form this
    // returns true whenever OutHits has an entry.
    return TraceMulti(*this, OutHits, Start, End, FQuat::Identity, LineShape, ECC_WorldStatic, &ObjectQueryParams, Params, DefaultResponses);
}

bool UWorld::SweepSingleByChannel(FHitResult& OutHit, const FVector& Start, const FVector& End, const FQuat& Rot, ECollisionChannel TraceChannel,
                                  const FCollisionShape& CollisionShape, const FCollisionQueryParams& Params, const FCollisionResponseParams& ResponseParam) const
{
    // Differs from the line trace only in passing on the caller's shape and rotation.
    return TraceSingle(*this, OutHit, Start, End, Rot, CollisionShape, TraceChannel, nullptr, Params, ResponseParam);
}

bool UWorld::SweepMultiByChannel(std::vector<FHitResult>& OutHits, const FVector& Start, const FVector& End, const FQuat& Rot, ECollisionChannel TraceChannel,
                                 const FCollisionShape& CollisionShape, const FCollisionQueryParams& Params, const FCollisionResponseParams& ResponseParam) const
{
    return TraceMulti(*this, OutHits, Start, End, Rot, CollisionShape, TraceChannel, nullptr, Params, ResponseParam);
}

bool UWorld::SweepSingleByObjectType(FHitResult& OutHit, const FVector& Start, const FVector& End, const FQuat& Rot, const FCollisionObjectQueryParams& ObjectQueryParams,
                                     const FCollisionShape& CollisionShape, const FCollisionQueryParams& Params) const
{
    return TraceSingle(*this, OutHit, Start, End, Rot, CollisionShape, ECC_WorldStatic, &ObjectQueryParams, Params, DefaultResponses);
}

bool UWorld::SweepMultiByObjectType(std::vector<FHitResult>& OutHits, const FVector& Start, const FVector& End, const FQuat& Rot,
                                    const FCollisionObjectQueryParams& ObjectQueryParams, const FCollisionShape& CollisionShape, const FCollisionQueryParams& Params) const
{
    return TraceMulti(*this, OutHits, Start, End, Rot, CollisionShape, ECC_WorldStatic, &ObjectQueryParams, Params, DefaultResponses);
}

bool UWorld::OverlapMultiByChannel(std::vector<FOverlapResult>& OutOverlaps, const FVector& Pos, const FQuat& Rot, ECollisionChannel TraceChannel,
                                   const FCollisionShape& CollisionShape, const FCollisionQueryParams& Params, const FCollisionResponseParams& ResponseParam) const
{
    OutOverlaps.clear();
    const FCollisionWorld* Collision = FCollisionWorld::Get(this);
    // True means something blocks the shape. Primitives that merely overlap are listed too, so
    // callers interested in those must read OutOverlaps even when the result is false.
    return Collision && Collision->Overlap(OutOverlaps, Pos, Rot, CollisionShape, TraceChannel, nullptr, Params, ResponseParam);
}

bool UWorld::OverlapMultiByObjectType(std::vector<FOverlapResult>& OutOverlaps, const FVector& Pos, const FQuat& Rot, const FCollisionObjectQueryParams& ObjectQueryParams,
                                      const FCollisionShape& CollisionShape, const FCollisionQueryParams& Params) const
{
    OutOverlaps.clear();
    const FCollisionWorld* Collision = FCollisionWorld::Get(this);
    return Collision && Collision->Overlap(OutOverlaps, Pos, Rot, CollisionShape, ECC_WorldStatic, &ObjectQueryParams, Params, DefaultResponses);
}

bool UWorld::OverlapBlockingTestByChannel(const FVector& Pos, const FQuat& Rot, ECollisionChannel TraceChannel, const FCollisionShape& CollisionShape,
                                          const FCollisionQueryParams& Params, const FCollisionResponseParams& ResponseParam) const
{
    std::vector<FOverlapResult> Overlaps;
    // The list is gathered and dropped; only the blocking result counts. A shape touching three
    // primitives that all respond with Overlap fills three entries, yet the answer is false.
    return OverlapMultiByChannel(Overlaps, Pos, Rot, TraceChannel, CollisionShape, Params, ResponseParam);
}
