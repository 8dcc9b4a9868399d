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
    // Bodies of one nonzero group never collide with each other in the simulation (an actor's own
    // bodies: a ragdoll's bones and its capsule). Queries ignore it.
    uint64 Group = 0;
    bool bNotifyContacts = false;  // contacts of this body are reported when they begin (see Step)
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

// A contact between two bodies that began during a step (see FPhysicsScene::Step).
struct FPhysicsContact
{
    FPhysicsBodyId Body1;
    FPhysicsBodyId Body2;
    FVector Point = FVector::ZeroVector;          // cm, world, on Body2's surface
    FVector Normal = FVector::ZeroVector;         // world, Body2's surface normal: points from Body2 toward Body1
    FVector NormalImpulse = FVector::ZeroVector;  // kg cm/s the contact applied to Body1 in the sub-step it began
};

// How a joint's rotation about one of its axes may move.
enum class EPhysicsAngularMotion : uint8
{
    Free,
    Limited,  // within +-the limit angle
    Locked,
};

// A joint between two bodies on a six-degree-of-freedom spring constraint: the anchor points stay
// together (no linear freedom) and the relative rotation is free, limited or locked per axis, with an
// optional angular spring back to the rotation the bodies had when the joint was made. The joint frame
// is given in each body's own frame (origin, not the shape's centre); its X axis is the twist axis
// (a limit of at most 89 degrees), Z the first swing axis and Y the second. A null body is the
// world: its frame is then in world space.
struct FPhysicsConstraintDesc
{
    FPhysicsBodyId Body1;
    FPhysicsBodyId Body2;
    FVector Frame1Location = FVector::ZeroVector;  // cm, in Body1's frame
    FQuat Frame1Rotation = FQuat::Identity;
    FVector Frame2Location = FVector::ZeroVector;  // cm, in Body2's frame
    FQuat Frame2Rotation = FQuat::Identity;
    EPhysicsAngularMotion Swing1Motion = EPhysicsAngularMotion::Free;
    EPhysicsAngularMotion Swing2Motion = EPhysicsAngularMotion::Free;
    EPhysicsAngularMotion TwistMotion = EPhysicsAngularMotion::Free;
    float Swing1LimitDegrees = 45.f;  // degrees either way, when Limited
    float Swing2LimitDegrees = 45.f;  // degrees either way, when Limited
    float TwistLimitDegrees = 45.f;   // degrees either way, when Limited (at most 89)
    // The angular spring, as an acceleration: 1/s2 of angular acceleration per radian away from the
    // rest rotation, and 1/s per rad/s of relative spin; it does not depend on the bodies' mass.
    // 0 stiffness: no spring.
    float AngularStiffness = 0.f;
    float AngularDamping = 0.f;
};

// A constraint handle: slot index and generation, as for bodies.
struct FPhysicsConstraintId
{
    uint32 Index = 0;
    uint32 Generation = 0;
    bool IsValid() const { return Generation != 0; }
    bool operator==(const FPhysicsConstraintId&) const = default;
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
    // The mass the body has when it simulates (kg), simulating or not; 0 for an unknown body.
    float GetBodySimulatedMass(FPhysicsBodyId Body) const;
    // How a simulated body settles; the defaults are those of every body.
    struct FSettling
    {
        float LinearDamping = 0.f;    // fraction of the velocity lost per second (0..1)
        float AngularDamping = 0.f;   // fraction of the spin lost per second (0..1)
        float RollingFriction = 0.f;  // so that round bodies do not roll for ever
        float SleepLinear = 0.8f;     // cm/s: below this (and SleepAngular) for 2 s, a body and
        float SleepAngular = 1.f;     // rad/s   everything it touches or is joined to stop
    };
    void SetBodySettling(FPhysicsBodyId Body, const FSettling& Settling);
    // Impulse in kg cm/s, or a velocity change in cm/s with bVelChange; ignored for bodies that do
    // not simulate.
    void AddImpulse(FPhysicsBodyId Body, const FVector& Impulse, bool bVelChange);
    // An impulse in kg cm/s at a world point: the linear part moves the centre of mass, the lever
    // arm from the centre of mass spins the body. Ignored for bodies that do not simulate.
    void AddImpulseAtLocation(FPhysicsBodyId Body, const FVector& Impulse, const FVector& Location);
    FVector GetLinearVelocity(FPhysicsBodyId Body) const;  // cm/s
    void SetLinearVelocity(FPhysicsBodyId Body, const FVector& Velocity);
    FVector GetAngularVelocity(FPhysicsBodyId Body) const;  // rad/s, world axes
    // The centre of mass in world space (the shape's centre); the origin for an unknown body.
    FVector GetCenterOfMass(FPhysicsBodyId Body) const;
    // Advances the simulation by DeltaSeconds (fixed 1/60 s sub-steps, at most 4) under Gravity
    // (cm/s2) and lists the simulated bodies that moved. With OutBegun, also lists the contacts
    // that began during the step between two bodies one of which has bNotifyContacts: once per
    // pair when it starts touching (a pair that stays in touch is not listed again; one that parts
    // and touches again is).
    void Step(float DeltaSeconds, const FVector& Gravity, std::vector<FPhysicsBodyId>& OutMoved, std::vector<FPhysicsContact>* OutBegun = nullptr);

    // ----- constraints -----
    // Joins two bodies (see FPhysicsConstraintDesc); the two never collide with each other while
    // joined. A non-simulated body takes part as an immovable (kinematic) anchor that follows its
    // pose. Removing either body removes the constraint; a stale or null handle is ignored.
    FPhysicsConstraintId AddConstraint(const FPhysicsConstraintDesc& Desc);
    void RemoveConstraint(FPhysicsConstraintId Constraint);
    bool IsValid(FPhysicsConstraintId Constraint) const;
    int32 GetNumConstraints() const;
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
