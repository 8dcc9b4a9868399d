// Collision vocabulary shared by components, queries and movement: channels and object types,
// responses, the enabled modes, query parameters, shapes and hit results.
//
// Every primitive has an object type (one of the channels) and a response to each channel. A
// channel query asks each primitive for its response to the query's channel; an object-type query
// takes every query-enabled primitive whose object type is in the set, whatever its responses.
// Between two moving objects the response is the weaker of the two (Ignore < Overlap < Block).
#pragma once

#include "Core/CoreTypes.h"
#include "Core/Math/Quat.h"
#include "Core/Math/Vector.h"
#include "Core/Name.h"
#include "Object/Property.h"
#include "Object/WeakObjectPtr.h"

#include <array>
#include <vector>

class AActor;
class UPrimitiveComponent;

enum ECollisionChannel : uint8
{
    ECC_WorldStatic,
    ECC_WorldDynamic,
    ECC_Pawn,
    ECC_Visibility,
    ECC_Camera,
    ECC_PhysicsBody,
    ECC_Vehicle,
    ECC_Destructible,
    ECC_GameTraceChannel1,
    ECC_GameTraceChannel2,
    ECC_GameTraceChannel3,
    ECC_GameTraceChannel4,
    ECC_GameTraceChannel5,
    ECC_GameTraceChannel6,
    ECC_GameTraceChannel7,
    ECC_GameTraceChannel8,
    ECC_MAX
};
// Content names channels by these names; the game's channels are named where they are used (the
// side-scrolling sample's soft platforms are ECC_GameTraceChannel1).
GF_ENUM_NAMES(ECollisionChannel, "ECC_WorldStatic", "ECC_WorldDynamic", "ECC_Pawn", "ECC_Visibility", "ECC_Camera", "ECC_PhysicsBody", "ECC_Vehicle",
              "ECC_Destructible", "ECC_GameTraceChannel1", "ECC_GameTraceChannel2", "ECC_GameTraceChannel3", "ECC_GameTraceChannel4",
              "ECC_GameTraceChannel5", "ECC_GameTraceChannel6", "ECC_GameTraceChannel7", "ECC_GameTraceChannel8")

enum ECollisionResponse : uint8
{
    ECR_Ignore,
    ECR_Overlap,
    ECR_Block,
    ECR_MAX
};

namespace ECollisionEnabled
{
enum Type : uint8
{
    NoCollision,      // in no query and no physics
    QueryOnly,        // traces, sweeps, overlaps
    PhysicsOnly,      // rigid bodies only: invisible to queries
    QueryAndPhysics,
};
}
GF_ENUM_NAMES(ECollisionEnabled::Type, "NoCollision", "QueryOnly", "PhysicsOnly", "QueryAndPhysics")
namespace ECollisionEnabled
{
// Whether a mode takes part in queries (traces, sweeps, overlaps).
inline bool IsQueryEnabled(Type Mode) { return Mode == QueryOnly || Mode == QueryAndPhysics; }
}

// Object types as used by object-type queries (the same numbering as the channels).
enum EObjectTypeQuery : uint8
{
    ObjectTypeQuery1 = ECC_WorldStatic,
    ObjectTypeQuery2 = ECC_WorldDynamic,
    ObjectTypeQuery3 = ECC_Pawn,
    ObjectTypeQuery4 = ECC_Visibility,
    ObjectTypeQuery5 = ECC_Camera,
    ObjectTypeQuery6 = ECC_PhysicsBody,
};

// A response to every channel.
struct FCollisionResponseContainer
{
    std::array<ECollisionResponse, ECC_MAX> EnumArray{};

    FCollisionResponseContainer() { SetAllChannels(ECR_Block); }
    explicit FCollisionResponseContainer(ECollisionResponse Default) { SetAllChannels(Default); }
    void SetAllChannels(ECollisionResponse Response) { EnumArray.fill(Response); }
    void SetResponse(ECollisionChannel Channel, ECollisionResponse Response) { EnumArray[Channel] = Response; }
    ECollisionResponse GetResponse(ECollisionChannel Channel) const { return EnumArray[Channel]; }
    bool operator==(const FCollisionResponseContainer&) const = default;
};

// A named collision set-up: enabled mode, object type and responses. Built-in profiles:
// "NoCollision", "BlockAll", "BlockAllDynamic", "OverlapAll", "OverlapAllDynamic", "Pawn" (blocks
// everything but Visibility, which it ignores), "CharacterMesh", "PhysicsActor", "Trigger",
// "IgnoreOnlyPawn", "OverlapOnlyPawn", "Spectator", "UI".
struct FCollisionProfile
{
    FName Name;
    ECollisionEnabled::Type CollisionEnabled = ECollisionEnabled::QueryAndPhysics;
    ECollisionChannel ObjectType = ECC_WorldStatic;
    FCollisionResponseContainer Responses;

    // The profile of that name (case-insensitive); null when there is none.
    static const FCollisionProfile* Find(FName ProfileName);
    static FName NoCollision_ProfileName() { return FName("NoCollision"); }
    static FName BlockAll_ProfileName() { return FName("BlockAll"); }
    static FName Pawn_ProfileName() { return FName("Pawn"); }
};

// A shape for sweeps and overlaps. Sizes in cm; a capsule stands along Z.
struct FCollisionShape
{
    enum class EShape : uint8 { Line, Box, Sphere, Capsule };
    EShape ShapeType = EShape::Line;
    FVector HalfExtent = FVector::ZeroVector;  // box
    float Radius = 0.f;                        // sphere, capsule
    float HalfHeight = 0.f;                    // capsule: centre to the tip of a cap (>= Radius)

    static FCollisionShape MakeSphere(float InRadius)
    {
        FCollisionShape S;
        S.ShapeType = EShape::Sphere;
        S.Radius = InRadius;
        return S;
    }
    static FCollisionShape MakeBox(const FVector& InHalfExtent)
    {
        FCollisionShape S;
        S.ShapeType = EShape::Box;
        S.HalfExtent = InHalfExtent;
        return S;
    }
    static FCollisionShape MakeCapsule(float InRadius, float InHalfHeight)
    {
        FCollisionShape S;
        S.ShapeType = EShape::Capsule;
        S.Radius = InRadius;
        S.HalfHeight = InHalfHeight < InRadius ? InRadius : InHalfHeight;
        return S;
    }
    bool IsLine() const { return ShapeType == EShape::Line; }
    bool IsNearlyZero() const;
};

// Which actors and components a query leaves out. The tag names the query for debugging only: it
// filters nothing.
struct FCollisionQueryParams
{
    FName TraceTag;
    bool bTraceComplex = false;
    bool bReturnPhysicalMaterial = false;
    bool bFindInitialOverlaps = true;  // sweeps report a body they start inside
    std::vector<TWeakObjectPtr<AActor>> IgnoredActors;
    std::vector<const UPrimitiveComponent*> IgnoredComponents;

    FCollisionQueryParams() = default;
    explicit FCollisionQueryParams(FName InTag, bool bInTraceComplex = false, const AActor* InIgnoreActor = nullptr);

    void AddIgnoredActor(const AActor* Actor);
    void AddIgnoredActors(const std::vector<AActor*>& Actors);
    void AddIgnoredComponent(const UPrimitiveComponent* Component);
    bool IsIgnored(const UPrimitiveComponent* Component) const;

    static const FCollisionQueryParams DefaultQueryParam;
};

// Per-channel responses of the query itself; the weaker of these and the primitive's response
// decides. Defaults block every channel, so only the primitive's response counts.
struct FCollisionResponseParams
{
    FCollisionResponseContainer CollisionResponse;
    // false: the response to the trace channel counts (CollisionResponse[channel]); true: the
    // response to the hit primitive's object type does, as a moving primitive's responses do (a
    // character's own floor and overlap checks pass what its capsule ignores).
    bool bByObjectType = false;
    FCollisionResponseParams() = default;
    explicit FCollisionResponseParams(ECollisionResponse Default) : CollisionResponse(Default) {}
    static const FCollisionResponseParams DefaultResponseParam;
};

// The object types an object-type query takes.
struct FCollisionObjectQueryParams
{
    uint32 ObjectTypesToQuery = 0;  // bit per channel

    enum EInitType { AllObjects, AllStaticObjects, AllDynamicObjects };
    FCollisionObjectQueryParams() = default;
    explicit FCollisionObjectQueryParams(ECollisionChannel Channel) { AddObjectTypesToQuery(Channel); }
    explicit FCollisionObjectQueryParams(EInitType Init);
    explicit FCollisionObjectQueryParams(const std::vector<EObjectTypeQuery>& ObjectTypes);
    void AddObjectTypesToQuery(ECollisionChannel Channel) { ObjectTypesToQuery |= 1u << Channel; }
    void RemoveObjectTypesToQuery(ECollisionChannel Channel) { ObjectTypesToQuery &= ~(1u << Channel); }
    bool IsValid() const { return ObjectTypesToQuery != 0; }
    bool Contains(ECollisionChannel Channel) const { return (ObjectTypesToQuery & (1u << Channel)) != 0; }

    static const FCollisionObjectQueryParams DefaultObjectQueryParam;
};

// One hit of a trace or sweep, or the blocking hit of a move.
struct FHitResult
{
    bool bBlockingHit = false;
    bool bStartPenetrating = false;  // the shape started inside what it hit
    float Time = 1.f;                // 0..1 along the trace where the hit happened
    float Distance = 0.f;            // cm from TraceStart to Location
    FVector Location = FVector::ZeroVector;      // where the shape's centre was at the hit
    FVector ImpactPoint = FVector::ZeroVector;   // the contact point on the surface hit
    FVector Normal = FVector::ZeroVector;        // the swept shape's normal at the contact (a line's equals ImpactNormal)
    FVector ImpactNormal = FVector::ZeroVector;  // the surface normal of what was hit
    FVector TraceStart = FVector::ZeroVector;
    FVector TraceEnd = FVector::ZeroVector;
    float PenetrationDepth = 0.f;  // cm, when start-penetrating: how far to move along Normal to get out
    int32 Item = -1;
    int32 FaceIndex = -1;
    FName BoneName;
    TWeakObjectPtr<AActor> HitActor;
    TWeakObjectPtr<UPrimitiveComponent> Component;

    FHitResult() = default;
    FHitResult(const FVector& Start, const FVector& End) : TraceStart(Start), TraceEnd(End) {}
    AActor* GetActor() const;
    UPrimitiveComponent* GetComponent() const;
    bool IsValidBlockingHit() const { return bBlockingHit && !bStartPenetrating; }
    void Reset(float InTime = 1.f, bool bPreserveTraceData = true);
};

// One primitive found by an overlap query.
struct FOverlapResult
{
    TWeakObjectPtr<AActor> OverlapActor;
    TWeakObjectPtr<UPrimitiveComponent> Component;
    int32 ItemIndex = -1;
    bool bBlockingHit = false;

    AActor* GetActor() const;
    UPrimitiveComponent* GetComponent() const;
};

// A primitive this one currently overlaps.
struct FOverlapInfo
{
    bool bFromSweep = false;
    FHitResult OverlapInfo;
    UPrimitiveComponent* GetComponent() const;
};
