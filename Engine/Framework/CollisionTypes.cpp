/*
 * Builds the named collision profiles and implements the filters and results that collision
 * queries pass around. Profiles come from a table built on first use and searched by name. Query
 * parameters gather ignored actors and components through null-tolerant add calls, and IsIgnored
 * later tests a primitive against both lists. Object-type parameters pack channels into a bit
 * mask, and the hit and overlap results hand out their weakly held objects, which read as null
 * once those are gone.
 */
#include "Framework/CollisionTypes.h"

#include "Framework/Actor.h"
#include "Framework/PrimitiveComponent.h"

#include <algorithm>

const FCollisionQueryParams FCollisionQueryParams::DefaultQueryParam;
const FCollisionResponseParams FCollisionResponseParams::DefaultResponseParam;
// Its mask is 0, so IsValid is false and Contains is false for every channel until types are added
// to a copy.
const FCollisionObjectQueryParams FCollisionObjectQueryParams::DefaultObjectQueryParam;

namespace
{
FCollisionProfile MakeProfile(const char* Name, ECollisionEnabled::Type Enabled, ECollisionChannel Type, ECollisionResponse Default,
                              std::initializer_list<std::pair<ECollisionChannel, ECollisionResponse>> Overrides = {})
{
    FCollisionProfile P;
    P.Name = FName(Name);
    P.CollisionEnabled = Enabled;
    P.ObjectType = Type;
    // The default fills the whole array, so the overrides have to come after it or they would be
    // wiped out.
    P.Responses.SetAllChannels(Default);
    for (const auto& [Channel, Response] : Overrides)
        P.Responses.SetResponse(Channel, Response);
    return P;
}

const std::vector<FCollisionProfile>& Profiles()
{
    using namespace ECollisionEnabled;
    // Built once, on the first call, and constant afterwards, so the pointers that Find returns
    // into this list stay good until program exit.
    static const std::vector<FCollisionProfile> List = {
        MakeProfile("NoCollision", NoCollision, ECC_WorldStatic, ECR_Ignore),
        MakeProfile("BlockAll", QueryAndPhysics, ECC_WorldStatic, ECR_Block),
        MakeProfile("OverlapAll", QueryOnly, ECC_WorldStatic, ECR_Overlap),
        MakeProfile("BlockAllDynamic", QueryAndPhysics, ECC_WorldDynamic, ECR_Block),
        MakeProfile("OverlapAllDynamic", QueryOnly, ECC_WorldDynamic, ECR_Overlap),
        MakeProfile("IgnoreOnlyPawn", QueryOnly, ECC_WorldDynamic, ECR_Block, {{ECC_Pawn, ECR_Ignore}, {ECC_Vehicle, ECR_Ignore}}),
        MakeProfile("OverlapOnlyPawn", QueryOnly, ECC_WorldDynamic, ECR_Ignore, {{ECC_Pawn, ECR_Overlap}, {ECC_Vehicle, ECR_Overlap}, {ECC_Camera, ECR_Ignore}}),
        MakeProfile("Pawn", QueryAndPhysics, ECC_Pawn, ECR_Block, {{ECC_Visibility, ECR_Ignore}}),
        MakeProfile("Spectator", QueryOnly, ECC_Pawn, ECR_Ignore, {{ECC_WorldStatic, ECR_Block}, {ECC_WorldDynamic, ECR_Block}}),
        MakeProfile("CharacterMesh", QueryOnly, ECC_Pawn, ECR_Block, {{ECC_Pawn, ECR_Ignore}, {ECC_Vehicle, ECR_Ignore}, {ECC_Visibility, ECR_Ignore}}),
        MakeProfile("PhysicsActor", QueryAndPhysics, ECC_PhysicsBody, ECR_Block),
        MakeProfile("Trigger", QueryOnly, ECC_WorldDynamic, ECR_Overlap, {{ECC_Visibility, ECR_Ignore}, {ECC_Camera, ECR_Ignore}}),
        MakeProfile("UI", QueryOnly, ECC_WorldDynamic, ECR_Overlap, {{ECC_Visibility, ECR_Block}}),
    };
    return List;
}
}  // namespace

const FCollisionProfile* FCollisionProfile::Find(FName ProfileName)
{
    for (const FCollisionProfile& P : Profiles())
        if (P.Name == ProfileName)
            return &P;
    return nullptr;
}

bool FCollisionShape::IsNearlyZero() const
{
    switch (ShapeType)
    {
    // A box counts as zero only when all three half extents are tiny: (0, 0, 50) is still a box.
    case EShape::Box: return HalfExtent.X <= 1e-4 && HalfExtent.Y <= 1e-4 && HalfExtent.Z <= 1e-4;
    case EShape::Sphere: return Radius <= 1e-4f;
    // The radius alone decides: radius 0 with half height 90 is nearly zero, and a trace with it
    // becomes a ray cast.
    case EShape::Capsule: return Radius <= 1e-4f;
    case EShape::Line: return true;
    }
    return true;
}

FCollisionQueryParams::FCollisionQueryParams(FName InTag, bool bInTraceComplex, const AActor* InIgnoreActor)
    : TraceTag(InTag), bTraceComplex(bInTraceComplex)
{
    AddIgnoredActor(InIgnoreActor);
}

void FCollisionQueryParams::AddIgnoredActor(const AActor* Actor)
{
    if (Actor)
        IgnoredActors.emplace_back(Actor);
}

void FCollisionQueryParams::AddIgnoredActors(const std::vector<AActor*>& Actors)
{
    for (const AActor* A : Actors)
        AddIgnoredActor(A);
}

void FCollisionQueryParams::AddIgnoredComponent(const UPrimitiveComponent* Component)
{
    if (Component)
        IgnoredComponents.push_back(Component);
}

bool FCollisionQueryParams::IsIgnored(const UPrimitiveComponent* Component) const
{
    // A null component counts as ignored, so a caller can skip it without a test of its own.
    if (!Component)
        return true;
    if (std::find(IgnoredComponents.begin(), IgnoredComponents.end(), Component) != IgnoredComponents.end())
        return true;
    const AActor* Owner = Component->GetOwner();
    // An ignored actor that has since been destroyed reads as null. The test on Owner keeps that
    // null from matching a component that has no owner.
    for (const auto& A : IgnoredActors)
        if (A.Get() == Owner && Owner)
            return true;
    return false;
}

FCollisionObjectQueryParams::FCollisionObjectQueryParams(EInitType Init)
{
    switch (Init)
    {
    // ECC_MAX is 16, so this is 0xFFFF, one bit for each channel 0 to 15.
    case AllObjects: ObjectTypesToQuery = (1u << ECC_MAX) - 1; break;
    case AllStaticObjects: AddObjectTypesToQuery(ECC_WorldStatic); break;
    case AllDynamicObjects:
        AddObjectTypesToQuery(ECC_WorldDynamic);
        AddObjectTypesToQuery(ECC_Pawn);
        AddObjectTypesToQuery(ECC_PhysicsBody);
        AddObjectTypesToQuery(ECC_Vehicle);
        AddObjectTypesToQuery(ECC_Destructible);
        break;
    }
}

FCollisionObjectQueryParams::FCollisionObjectQueryParams(const std::vector<EObjectTypeQuery>& ObjectTypes)
{
    // The query types share the channels' numbers, so the cast is enough: ObjectTypeQuery1 and
    // ObjectTypeQuery3 set bits 0 and 2, mask 5. An empty list leaves the mask 0.
    for (EObjectTypeQuery T : ObjectTypes)
        AddObjectTypesToQuery(ECollisionChannel(T));
}

void FHitResult::Reset(float InTime, bool bPreserveTraceData)
{
    // Saved before the assignment below overwrites the whole struct, these two included.
    const FVector Start = TraceStart, End = TraceEnd;
    *this = FHitResult();
    Time = InTime;
    if (bPreserveTraceData)
    {
        TraceStart = Start;
        TraceEnd = End;
    }
}

AActor* FHitResult::GetActor() const { return HitActor.Get(); }
UPrimitiveComponent* FHitResult::GetComponent() const { return Component.Get(); }
AActor* FOverlapResult::GetActor() const { return OverlapActor.Get(); }
UPrimitiveComponent* FOverlapResult::GetComponent() const { return Component.Get(); }
UPrimitiveComponent* FOverlapInfo::GetComponent() const { return OverlapInfo.Component.Get(); }
