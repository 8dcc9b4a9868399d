// FCollisionWorld: a world's collision scene. Every registered primitive with a collision shape
// and collision enabled has one body in an FPhysicsScene, created on register (or when collision is
// turned on) and removed on unregister, destruction, world teardown or NoCollision; its pose follows the primitive's transform revision, its shape the shape revision (and
// the world scale), its filter the settings revision, so a primitive that did not change costs
// nothing. It serves the world's queries and the overlap and hit bookkeeping of moving primitives.
#pragma once

#include "Framework/CollisionTypes.h"
#include "Framework/World.h"
#include "Physics/PhysicsScene.h"

#include <unordered_map>
#include <vector>

class UPrimitiveComponent;
class USceneComponent;

class FCollisionWorld : public IWorldExtension
{
public:
    FCollisionWorld();
    ~FCollisionWorld() override;

    // The collision scene of a world; null for null.
    static FCollisionWorld* Get(const UWorld* World);

    // ----- bodies -----
    // Called by primitives on register and unregister; removing ends the primitive's overlaps.
    void AddPrimitive(UPrimitiveComponent& Primitive);
    void RemovePrimitive(UPrimitiveComponent& Primitive);
    // Brings the primitive's body up to its revisions; nothing happens when none changed.
    void SyncPrimitive(UPrimitiveComponent& Primitive);
    // The primitive's transform changed: sync it and recompute its overlaps at the next overlap
    // update unless a move does it first.
    void OnPrimitiveTransformChanged(UPrimitiveComponent& Primitive);
    bool HasBody(const UPrimitiveComponent& Primitive) const;
    int32 GetNumBodies() const { return Scene.GetNumBodies(); }
    // Body pose updates that reached the scene (unchanged transforms add nothing).
    uint64 GetBodyTransformUpdateCount() const { return Scene.GetTransformUpdateCount(); }
    uint64 GetBodyShapeRebuildCount() const { return Scene.GetShapeRebuildCount(); }

    // ----- encroachment -----
    // The physics scene's encroachment stamp now (see FPhysicsScene::GetEncroachStamp).
    uint64 GetEncroachStamp() const { return Scene.GetEncroachStamp(); }
    // Whether anything may have moved into the primitive's body since Stamp (the primitive itself
    // changed or moved other than by a clear sweep, or a body within 1 cm of it did); true for a
    // primitive without a body.
    bool HasEncroachmentSince(const UPrimitiveComponent& Primitive, uint64 Stamp) const;
    // Stricter: whether anything about the space around the primitive's body may have changed since
    // Stamp (anything near it moved or changed, a body went away, or it moved other than by a clear
    // sweep); true for a primitive without a body.
    bool HasAnyChangeNearSince(const UPrimitiveComponent& Primitive, uint64 Stamp) const;
    // The same for the space of a world box (what a query around the primitive probes).
    bool HasAnyChangeInBoxSince(const UPrimitiveComponent& Primitive, const FVector& Min, const FVector& Max, uint64 Stamp) const;
    // A swept move of the primitive that no move-ignore list let pass through anything: its body's
    // new pose fills no space that blocks it. Set by the mover around applying the move.
    void SetClearSweptMover(const UPrimitiveComponent* Primitive) { ClearSweptMover = Primitive; }

    // ----- simulation -----
    // Makes the primitive's body simulate when it asks to and its collision includes physics.
    void SyncSimulation(UPrimitiveComponent& Primitive);
    void AddImpulse(UPrimitiveComponent& Primitive, const FVector& Impulse, bool bVelChange);
    void AddImpulseAtLocation(UPrimitiveComponent& Primitive, const FVector& Impulse, const FVector& Location);
    void SetLinearVelocity(UPrimitiveComponent& Primitive, const FVector& Velocity);
    float GetMass(const UPrimitiveComponent& Primitive) const;
    static constexpr double GravityZ = -980.0;  // cm/s2

    // ----- part bodies and joints -----
    // Bodies a primitive owns besides its own (a ragdoll's bone bodies, one per bone name): queries
    // report them as that primitive with the bone's name in the hit's BoneName; when a step moves
    // them the primitive's OnPhysicsStepped runs. They go when the primitive is removed.
    FPhysicsBodyId AddPartBody(UPrimitiveComponent& Owner, FName BoneName, const FPhysicsShapeDesc& Shape, const FVector& Location, const FQuat& Rotation,
                               const FPhysicsFilter& Filter);
    void RemovePartBody(FPhysicsBodyId Body);
    // The body of a primitive: its own for None, else its part body of that bone name; with None
    // and no body of its own, its first part body. Null when there is none.
    FPhysicsBodyId FindBody(const UPrimitiveComponent& Primitive, FName BoneName = FName()) const;
    // The filter a primitive's own body gets: its object type, responses and enabled mode, its
    // actor as the collision group (an actor's bodies never collide with each other in the
    // simulation) and its rigid-body notify flag.
    static FPhysicsFilter MakeFilter(const UPrimitiveComponent& Primitive);
    // The scene itself, for the part bodies and joints a primitive manages.
    FPhysicsScene& GetScene() { return Scene; }
    const FPhysicsScene& GetScene() const { return Scene; }

    // ----- queries (see UWorld) -----
    enum class EQueryKind : uint8 { Single, Multi };
    // A line trace when Shape is a line or nearly zero, else a sweep. Channel queries when
    // ObjectParams is null.
    bool Trace(std::vector<FHitResult>& OutHits, EQueryKind Kind, const FVector& Start, const FVector& End, const FQuat& Rot, const FCollisionShape& Shape,
               ECollisionChannel Channel, const FCollisionObjectQueryParams* ObjectParams, const FCollisionQueryParams& Params,
               const FCollisionResponseParams& ResponseParams) const;
    bool Overlap(std::vector<FOverlapResult>& OutOverlaps, const FVector& Pos, const FQuat& Rot, const FCollisionShape& Shape, ECollisionChannel Channel,
                 const FCollisionObjectQueryParams* ObjectParams, const FCollisionQueryParams& Params, const FCollisionResponseParams& ResponseParams) const;

    // ----- moves, overlaps and hits -----
    // Sweeps the primitive's own body from Start to End at its current rotation and finds where a
    // move stops: OutBlock is the first blocking hit (false when none), OutPassed the overlapping
    // hits before it. Ignores the primitive's own actor and its move-ignore lists; a hit it starts
    // inside and moves out of (dot(End - Start, Normal) > 0) does not block.
    void SweepMove(const UPrimitiveComponent& Primitive, const FVector& Start, const FVector& End, FHitResult& OutBlock, bool& bOutBlocked,
                   std::vector<FHitResult>& OutPassed) const;
    // After a move: begin overlaps with what the sweep passed through, then recompute the overlaps
    // of the primitive and of every primitive attached below it (ending those it left).
    // Inside a scoped movement update on the primitive only its own overlaps are recomputed.
    void FinishMove(UPrimitiveComponent& Primitive, const std::vector<FHitResult>& Passed);
    // Recomputes the overlaps of every primitive attached below Root (not Root's own): the end of a
    // scoped movement update that brought them up to date.
    void UpdateAttachedOverlaps(USceneComponent& Root);
    // Recomputes one primitive's overlaps now and raises begin/end events for the changes.
    void UpdatePrimitiveOverlaps(UPrimitiveComponent& Primitive);
    // Ends every overlap of the primitive (both sides get end events).
    void EndAllOverlaps(UPrimitiveComponent& Primitive);
    // Raises a blocking hit on the mover (self moved) and on what it hit (mirrored hit).
    void DispatchMoveHit(UPrimitiveComponent& Mover, const FHitResult& Hit);

    // Whether a primitive of this actor-less shape would be blocked at Location (its own actor left
    // out). With bAdjust, tries a few nearby spots (out along the penetration, then up and
    // sideways) and moves Location to the first free one; false when none is free.
    bool FindFreeSpot(const UPrimitiveComponent& Primitive, FVector& InOutLocation, const FQuat& Rotation, bool bAdjust) const;

    // IWorldExtension: steps the simulation, moves simulated primitives, lets owners of part bodies
    // that moved follow them, raises the hit events of contacts that began (see
    // UPrimitiveComponent::bNotifyRigidBodyCollision), then recomputes the overlaps of primitives
    // whose transforms changed without a move.
    void StepAfterActorTicks(UWorld& World) override;
    void OnWorldTearDown(UWorld& World) override;

private:
    struct FEntry
    {
        FPhysicsBodyId Body;
        uint64 TransformRevision = 0;
        uint64 ShapeRevision = 0;
        uint64 SettingsRevision = 0;
        FVector Scale = FVector(1.0);
        bool bQueryEnabled = false;
        bool bCollisionEnabled = false;
        bool bOverlapsDirty = false;
    };

    struct FPartBody
    {
        UPrimitiveComponent* Owner = nullptr;
        FName BoneName;
        FPhysicsBodyId Body;
        uint64 Sequence = 0;  // order of making
    };

    void BuildBody(UPrimitiveComponent& Primitive, FEntry& Entry);
    void DispatchContact(const FPhysicsContact& Contact);
    void UpdateOverlapsAtAndBelow(USceneComponent& Root, bool bWithChildren);
    FPhysicsQuery MoverQuery(const UPrimitiveComponent& Primitive, bool bUseMoveIgnores) const;
    FHitResult ToHitResult(const FPhysicsHit& Hit, const FVector& Start, const FVector& End) const;
    void BeginPair(UPrimitiveComponent& A, UPrimitiveComponent& B, bool bFromSweep, const FHitResult& Hit);
    void EndPair(UPrimitiveComponent& A, UPrimitiveComponent* B);
    static bool CanOverlap(const UPrimitiveComponent* Primitive);

    FPhysicsScene Scene;
    std::unordered_map<const UPrimitiveComponent*, FEntry> Entries;
    std::unordered_map<uint32, FPartBody> PartBodies;  // by body slot (only live bodies are kept)
    std::vector<FPhysicsContact> BegunContacts;
    uint64 PartSequence = 0;
    std::vector<TWeakObjectPtr<UPrimitiveComponent>> PendingOverlapUpdates;
    const UPrimitiveComponent* ApplyingSimulation = nullptr;  // its pose comes from the body: not pushed back
    const UPrimitiveComponent* ClearSweptMover = nullptr;     // its pose comes from a clear sweep
    bool bTornDown = false;
};
