// FPhysicsScene: a collision scene of convex bodies on a dynamic AABB tree, with ray casts, convex
// sweeps, overlap tests and rigid-body simulation for the bodies that ask for it. It knows nothing
// of actors: a body is a shape, a world pose, an opaque user handle and filter data (object type, a
// response per channel, query- and physics-enabled), and every query answers with plain
// FPhysicsHit / FPhysicsOverlap records sorted along the query.
//
// Units are cm. A body's scale is part of its shape (FPhysicsShapeDesc::Scale): moving or turning a
// body is cheap (one tree update), changing its scale or shape rebuilds the shape. A pose that did
// not change costs nothing, not even a tree update.
#pragma once

#include "Core/CoreTypes.h"
#include "Core/Math/Quat.h"
#include "Core/Math/Vector.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

// Number of channels a body keeps a response for (enough for every collision channel).
inline constexpr int32 PhysicsMaxChannels = 32;

// Responses, ordered: the weaker of two is the smaller.
enum class EPhysicsResponse : uint8
{
    Ignore = 0,
    Overlap = 1,
    Block = 2,
};

enum class EPhysicsShape : uint8
{
    Box,         // HalfExtent
    Sphere,      // Radius; a non-uniform Scale makes it an ellipsoid
    Capsule,     // Radius, HalfHeight (centre to the tip of a cap), standing along local Z
    Cylinder,    // Radius, HalfHeight, along local Z
    Cone,        // base of Radius at -HalfHeight, apex at +HalfHeight, along local Z
    ConvexHull,  // the hull of Points
};

// A body's shape in its local frame. Sizes in cm before Scale; Center offsets the shape from the
// body's origin (also scaled).
struct FPhysicsShapeDesc
{
    EPhysicsShape Type = EPhysicsShape::Box;
    FVector HalfExtent = FVector(50.0);   // cm, Box
    float Radius = 50.f;                  // cm, Sphere, Capsule, Cylinder, Cone
    float HalfHeight = 50.f;              // cm, Capsule (>= Radius), Cylinder, Cone
    std::vector<FVector> Points;          // cm, ConvexHull
    FVector Center = FVector::ZeroVector; // cm, local offset of the shape
    FVector Scale = FVector(1.0);         // per local axis; the absolute value is used

    static FPhysicsShapeDesc MakeBox(const FVector& InHalfExtent);
    static FPhysicsShapeDesc MakeSphere(float InRadius);
    static FPhysicsShapeDesc MakeCapsule(float InRadius, float InHalfHeight);
};

// What a body answers to queries.
struct FPhysicsFilter
{
    uint8 ObjectType = 0;  // channel index 0..PhysicsMaxChannels-1
    std::array<EPhysicsResponse, PhysicsMaxChannels> Responses{};  // per channel; Ignore by default
    bool bQueryEnabled = true;     // false: invisible to every query
    bool bPhysicsEnabled = false;  // takes part in the simulation (simulated bodies collide with it)
};

// A body handle: slot index and generation; zero is null, a removed body's handle goes stale.
struct FPhysicsBodyId
{
    uint32 Index = 0;
    uint32 Generation = 0;
    bool IsValid() const { return Generation != 0; }
    bool operator==(const FPhysicsBodyId&) const = default;
};

// How a query decides its response to a body.
struct FPhysicsQuery
{
    enum class EMode : uint8
    {
        Channel,      // min(body's response to Channel, QueryResponses[Channel])
        ObjectTypes,  // Block when the body's object type is in ObjectTypeMask, else Ignore
        Object,       // a moving object: min(body's response to ObjectType, QueryResponses[body's type])
        ChannelByType,  // min(body's response to Channel, QueryResponses[body's type]): a trace that
                        // answers each object type as a moving object's responses do
    };
    EMode Mode = EMode::Channel;
    uint8 Channel = 0;
    uint8 ObjectType = 0;
    uint32 ObjectTypeMask = 0;
    std::array<EPhysicsResponse, PhysicsMaxChannels> QueryResponses = MakeAll(EPhysicsResponse::Block);
    // Bodies to leave out, by user handle; may be empty.
    std::function<bool(uint64 UserHandle)> IgnoreBody;
    // Leaves out this body (the one being swept or tested); may be null.
    FPhysicsBodyId SelfBody;

    static std::array<EPhysicsResponse, PhysicsMaxChannels> MakeAll(EPhysicsResponse Response)
    {
        std::array<EPhysicsResponse, PhysicsMaxChannels> A;
        A.fill(Response);
        return A;
    }
    // The response of this query to a body with that filter (Ignore for query-disabled bodies).
    EPhysicsResponse ResponseTo(const FPhysicsFilter& Filter) const;
};

// One body hit by a ray or sweep.
struct FPhysicsHit
{
    uint64 UserHandle = 0;
    FPhysicsBodyId Body;
    EPhysicsResponse Response = EPhysicsResponse::Block;
    float Time = 1.f;                           // 0..1 along the query
    FVector Location = FVector::ZeroVector;     // the swept shape's centre (the ray's point) at the hit
    FVector ImpactPoint = FVector::ZeroVector;  // contact point on the body hit
    FVector Normal = FVector::ZeroVector;       // the swept shape's normal at the contact, pointing away from the body
    FVector ImpactNormal = FVector::ZeroVector; // the body's surface normal at the contact
    bool bStartPenetrating = false;             // the shape started inside the body (Time 0)
    float PenetrationDepth = 0.f;               // cm to move along Normal to get out, when start-penetrating
};

// One body found by an overlap test.
struct FPhysicsOverlap
{
    uint64 UserHandle = 0;
    FPhysicsBodyId Body;
    EPhysicsResponse Response = EPhysicsResponse::Block;
    float PenetrationDepth = 0.f;         // cm
    FVector Normal = FVector::ZeroVector; // direction that pushes the tested shape out of the body
};

// A shape to sweep or test with (queries only; no body needed).
struct FPhysicsQueryShape
{
    enum class EType : uint8 { Sphere, Capsule, Box };
    EType Type = EType::Sphere;
    FVector HalfExtent = FVector::ZeroVector;  // cm, Box
    float Radius = 0.f;                        // cm, Sphere and Capsule
    float HalfHeight = 0.f;                    // cm, Capsule: centre to the tip of a cap
};

class FPhysicsScene
{
public:
    FPhysicsScene();
    ~FPhysicsScene();
    FPhysicsScene(const FPhysicsScene&) = delete;
    FPhysicsScene& operator=(const FPhysicsScene&) = delete;

    // ----- bodies -----
    // Adds a body; a shape that cannot be built (no hull points, zero size) still gives a body, as
    // a tiny sphere, and logs a warning.
    FPhysicsBodyId AddBody(const FPhysicsShapeDesc& Shape, const FVector& Location, const FQuat& Rotation, uint64 UserHandle, const FPhysicsFilter& Filter);
    // Removes a body; a stale or null handle is ignored.
    void RemoveBody(FPhysicsBodyId Body);
    bool IsValid(FPhysicsBodyId Body) const;
    // Moves a body; an unchanged pose does nothing (no tree update, no counter change). A
    // non-finite pose is refused with a warning (the body keeps its pose); queries with non-finite
    // input find nothing. bSweptClear says the move was a sweep that stopped before whatever blocks
    // the body (see the encroachment stamps below).
    void SetBodyTransform(FPhysicsBodyId Body, const FVector& Location, const FQuat& Rotation, bool bSweptClear = false);
    void SetBodyShape(FPhysicsBodyId Body, const FPhysicsShapeDesc& Shape);
    void SetBodyFilter(FPhysicsBodyId Body, const FPhysicsFilter& Filter);
    const FPhysicsFilter* GetBodyFilter(FPhysicsBodyId Body) const;
    uint64 GetBodyUserHandle(FPhysicsBodyId Body) const;
    int32 GetNumBodies() const { return NumBodies; }
    // Pose updates that reached the tree since the scene was made (for tests of skipped work).
    uint64 GetTransformUpdateCount() const { return TransformUpdates; }
    uint64 GetShapeRebuildCount() const { return ShapeRebuilds; }

    // ----- encroachment stamps -----
    // Every change that may put a body into space it did not fill before takes a new stamp from one
    // scene-wide counter: adding it, changing its shape or filter, starting or stopping its
    // simulation, a simulation step that moved it, and moving it other than by a clear sweep.
    // Turning a body whose shape is round about its local Z axis (sphere, Z capsule, round Z
    // cylinder) about that axis does not count, nor does a clear sweep at such a turn.
    uint64 GetEncroachStamp() const { return EncroachStamp; }
    // Whether the body itself, or any other body whose box comes within Margin cm of its box, took
    // a stamp after Stamp: false means nothing can have moved into it since then.
    bool HasEncroachmentSince(FPhysicsBodyId Body, uint64 Stamp, float Margin) const;
    // Stricter: whether the body took an encroachment stamp, or any body near it changed at all
    // (moved, turned, reshaped, refiltered) or any body anywhere was removed, after Stamp (the same
    // counter): false means every query about the space around it still answers as it did then.
    bool HasAnyChangeNearSince(FPhysicsBodyId Body, uint64 Stamp, float Margin) const;
    // The same for the space of a world box (cm): whether Body took an encroachment stamp, or any
    // other body whose box touches this one changed at all, or any body was removed, after Stamp.
    bool HasAnyChangeInBoxSince(FPhysicsBodyId Body, const FVector& Min, const FVector& Max, uint64 Stamp) const;

    // ----- simulation -----
    // Simulated bodies are rigid bodies that fall under gravity and collide with every
    // physics-enabled body whose response to them is Block both ways; the others stay where they
    // are put. The mass follows the shape's volume at 1 g/cm3, raised to the power 0.75 so that big
    // bodies stay movable (a 100 cm cube weighs about 178 kg). Stepping costs nothing while no body
    // simulates.
    void SetBodySimulated(FPhysicsBodyId Body, bool bSimulate);
    bool IsBodySimulated(FPhysicsBodyId Body) const;
    float GetBodyMass(FPhysicsBodyId Body) const;  // kg; 0 for bodies that do not simulate
    // Impulse in kg cm/s, or a velocity change in cm/s with bVelChange; ignored for bodies that do
    // not simulate.
    void AddImpulse(FPhysicsBodyId Body, const FVector& Impulse, bool bVelChange);
    FVector GetLinearVelocity(FPhysicsBodyId Body) const;  // cm/s
    void SetLinearVelocity(FPhysicsBodyId Body, const FVector& Velocity);
    // Advances the simulation by DeltaSeconds (fixed 1/60 s sub-steps, at most 4) under Gravity
    // (cm/s2) and lists the simulated bodies that moved.
    void Step(float DeltaSeconds, const FVector& Gravity, std::vector<FPhysicsBodyId>& OutMoved);
    // A body's pose (its origin, without the shape's centre offset).
    bool GetBodyPose(FPhysicsBodyId Body, FVector& OutLocation, FQuat& OutRotation) const;

    // ----- queries -----
    // Every body the segment hits whose response is not Ignore, sorted by Time; one hit per body.
    // Bodies the segment starts inside come first with bStartPenetrating, Time 0 and a Normal out
    // of the body.
    void RayCast(const FVector& Start, const FVector& End, const FPhysicsQuery& Query, std::vector<FPhysicsHit>& OutHits) const;
    // Every body the shape, turned by Rotation, hits moving from Start to End, sorted by Time, one
    // hit per body. Bodies the shape starts inside come first with bStartPenetrating, Time 0, their
    // penetration depth and a Normal out of the body.
    void Sweep(const FPhysicsQueryShape& Shape, const FQuat& Rotation, const FVector& Start, const FVector& End, const FPhysicsQuery& Query,
               std::vector<FPhysicsHit>& OutHits) const;
    // The same, sweeping an existing body's own shape (its scale included) from Start to End with
    // Rotation; the body itself is left out.
    void SweepBody(FPhysicsBodyId Body, const FQuat& Rotation, const FVector& Start, const FVector& End, const FPhysicsQuery& Query,
                   std::vector<FPhysicsHit>& OutHits) const;
    // Every body the shape penetrates at that pose (touching is not overlapping), one per body.
    void Overlap(const FPhysicsQueryShape& Shape, const FVector& Location, const FQuat& Rotation, const FPhysicsQuery& Query,
                 std::vector<FPhysicsOverlap>& OutOverlaps) const;
    // The same for an existing body at its current pose; the body itself is left out.
    void OverlapBody(FPhysicsBodyId Body, const FPhysicsQuery& Query, std::vector<FPhysicsOverlap>& OutOverlaps) const;

    // Bullet-side state; defined in the .cpp file only.
    struct FImpl;

private:
    std::unique_ptr<FImpl> Impl;
    int32 NumBodies = 0;
    uint64 TransformUpdates = 0;
    uint64 ShapeRebuilds = 0;
    uint64 EncroachStamp = 0;
    uint64 LastRemovalStamp = 0;  // the counter when a body was last removed
    int32 NumSimulated = 0;
};
