/*
 * Connects a scene component to its world's collision scene. Most setters skip equal values, store
 * the new one, bump a revision, notify the change observer and, once registered, have the
 * collision world sync the body; those that can alter overlaps then recompute them. Moves go
 * through MoveComponentTo, which sweeps, sets the transform and only then raises hits. In return
 * the collision world calls the Dispatch methods, which pass each event to the component's
 * delegate first and its owner after. Event handlers may destroy the component or its actor, so
 * code that runs after a broadcast has to check again.
 */
#include "Framework/PrimitiveComponent.h"

#include "Object/Reflect.h"
#include "Core/Log.h"
#include "Framework/Actor.h"
#include "Framework/Assets/MaterialInstanceDynamic.h"
#include "Framework/CollisionWorld.h"

#include <algorithm>

GF_IMPLEMENT_CLASS(UPrimitiveComponent, "/Script/Engine")
DEFINE_LOG_CATEGORY_STATIC(LogPrimitiveComponent, Log, All);

UPrimitiveComponent::UPrimitiveComponent()
{
    // Replaces the header's defaults for mode, object type and responses; if the profile is not
    // found, those defaults stay.
    SetCollisionProfileName(FName("BlockAllDynamic"), false);
}

void UPrimitiveComponent::StaticReflect(UClass& C)
{
    C.AddProperty("bGenerateOverlapEvents", &UPrimitiveComponent::bGenerateOverlapEvents, CPF_Edit);
    // Read when the body is made, so content sets them before the component registers.
    C.AddProperty("ObjectType", &UPrimitiveComponent::ObjectType, CPF_Edit);
    C.AddProperty("CollisionEnabled", &UPrimitiveComponent::CollisionEnabled, CPF_Edit);
    C.AddProperty("bSimulatePhysics", &UPrimitiveComponent::bSimulatePhysics, CPF_Edit);
    C.AddProperty("bNotifyRigidBodyCollision", &UPrimitiveComponent::bNotifyRigidBodyCollision, CPF_Edit);
    C.AddProperty("CastShadow", &UPrimitiveComponent::CastShadow, CPF_Edit);
    C.AddProperty("TranslucencySortPriority", &UPrimitiveComponent::TranslucencySortPriority, CPF_Edit);
}

void UPrimitiveComponent::SetCollisionProfileName(FName InProfileName, bool bUpdateOverlaps)
{
    const FCollisionProfile* Profile = FCollisionProfile::Find(InProfileName);
    if (!Profile)
    {
        GF_LOG(LogPrimitiveComponent, Warning, "%s: unknown collision profile '%s'", *GetName(), *InProfileName.ToString());
        return;
    }
    // There is no equality check: applying the current profile again undoes any single setting
    // changed since, because the other setters leave CollisionProfileName as it was.
    CollisionProfileName = Profile->Name;
    CollisionEnabled = Profile->CollisionEnabled;
    ObjectType = Profile->ObjectType;
    Responses = Profile->Responses;
    MarkCollisionSettingsDirty();
    if (bUpdateOverlaps && IsRegistered())
        UpdateOverlaps();
}

void UPrimitiveComponent::SetCollisionEnabled(ECollisionEnabled::Type NewType)
{
    // Compares the stored mode, not GetCollisionEnabled(), so a change made while the owner has
    // collision switched off is still kept for later.
    if (CollisionEnabled == NewType)
        return;
    CollisionEnabled = NewType;
    OnCollisionSettingsChanged();
}

void UPrimitiveComponent::OnCollisionSettingsChanged()
{
    // The body is synced before the overlaps are recomputed; the other way round they would be
    // worked out from the old settings.
    MarkCollisionSettingsDirty();
    if (IsRegistered())
        UpdateOverlaps();
}

void UPrimitiveComponent::MarkCollisionShapeDirty()
{
    // The revision goes up even while unregistered, and before the sync, since it is how the
    // collision scene learns that the shape it built is out of date. Overlaps are not recomputed
    // here.
    ++CollisionShapeRevision;
    NotifyChangeObserver();
    if (FCollisionWorld* Collision = IsRegistered() ? FCollisionWorld::Get(GetWorld()) : nullptr)
        Collision->SyncPrimitive(*this);
}

void UPrimitiveComponent::MarkCollisionSettingsDirty()
{
    ++CollisionSettingsRevision;
    NotifyChangeObserver();
    if (FCollisionWorld* Collision = IsRegistered() ? FCollisionWorld::Get(GetWorld()) : nullptr)
        Collision->SyncPrimitive(*this);
}

void UPrimitiveComponent::RefreshCollisionState()
{
    // No revision is bumped, as nothing stored in this component changed; the sync picks up the
    // owner's switch through GetCollisionEnabled().
    NotifyChangeObserver();
    if (FCollisionWorld* Collision = IsRegistered() ? FCollisionWorld::Get(GetWorld()) : nullptr)
    {
        Collision->SyncPrimitive(*this);
        Collision->UpdatePrimitiveOverlaps(*this);
    }
}

ECollisionEnabled::Type UPrimitiveComponent::GetCollisionEnabled() const
{
    const AActor* Actor = GetOwner();
    // The owner's switch hides the stored mode without overwriting it, so the mode returns when
    // the actor enables collision again.
    if (Actor && !Actor->GetActorEnableCollision())
        return ECollisionEnabled::NoCollision;
    return CollisionEnabled;
}

void UPrimitiveComponent::SetCollisionObjectType(ECollisionChannel Channel)
{
    if (ObjectType == Channel)
        return;
    ObjectType = Channel;
    OnCollisionSettingsChanged();
}

void UPrimitiveComponent::SetCollisionResponseToChannel(ECollisionChannel Channel, ECollisionResponse NewResponse)
{
    if (Responses.GetResponse(Channel) == NewResponse)
        return;
    Responses.SetResponse(Channel, NewResponse);
    OnCollisionSettingsChanged();
}

void UPrimitiveComponent::SetCollisionResponseToAllChannels(ECollisionResponse NewResponse)
{
    // Goes through the container version so that all channels change with one comparison, one sync
    // and one overlap update.
    SetCollisionResponseToChannels(FCollisionResponseContainer(NewResponse));
}

void UPrimitiveComponent::SetCollisionResponseToChannels(const FCollisionResponseContainer& NewResponses)
{
    if (Responses == NewResponses)
        return;
    Responses = NewResponses;
    OnCollisionSettingsChanged();
}

void UPrimitiveComponent::SetGenerateOverlapEvents(bool bInGenerateOverlapEvents)
{
    if (bGenerateOverlapEvents == bInGenerateOverlapEvents)
        return;
    bGenerateOverlapEvents = bInGenerateOverlapEvents;
    OnCollisionSettingsChanged();
}

void UPrimitiveComponent::SetNotifyRigidBodyCollision(bool bNewNotify)
{
    if (bNotifyRigidBodyCollision == bNewNotify)
        return;
    bNotifyRigidBodyCollision = bNewNotify;
    // Only the body's settings are synced: this flag decides hit events and has no bearing on
    // overlaps.
    MarkCollisionSettingsDirty();
}

void UPrimitiveComponent::SetCanEverAffectNavigation(bool bRelevant)
{
    // The collision world is not involved; only the observer hears of it, even when the value is
    // the same as before.
    bCanEverAffectNavigation = bRelevant;
    NotifyChangeObserver();
}

void UPrimitiveComponent::IgnoreActorWhenMoving(AActor* Actor, bool bShouldIgnore)
{
    // A null Actor must not reach the search: an entry whose actor is gone also gives null from
    // its weak pointer and would match.
    if (!Actor)
        return;
    auto It = std::find_if(MoveIgnoreActors.begin(), MoveIgnoreActors.end(), [Actor](const TWeakObjectPtr<AActor>& A) { return A.Get() == Actor; });
    // Adding an actor twice leaves one entry, so a single call with false is enough to undo it.
    if (bShouldIgnore && It == MoveIgnoreActors.end())
        MoveIgnoreActors.emplace_back(Actor);
    else if (!bShouldIgnore && It != MoveIgnoreActors.end())
        MoveIgnoreActors.erase(It);
}

void UPrimitiveComponent::IgnoreComponentWhenMoving(UPrimitiveComponent* Component, bool bShouldIgnore)
{
    if (!Component)
        return;
    auto It = std::find_if(MoveIgnoreComponents.begin(), MoveIgnoreComponents.end(), [Component](const TWeakObjectPtr<UPrimitiveComponent>& C) { return C.Get() == Component; });
    if (bShouldIgnore && It == MoveIgnoreComponents.end())
        MoveIgnoreComponents.emplace_back(Component);
    else if (!bShouldIgnore && It != MoveIgnoreComponents.end())
        MoveIgnoreComponents.erase(It);
}

bool UPrimitiveComponent::IsIgnoringComponentWhenMoving(const UPrimitiveComponent* Component) const
{
    for (const auto& C : MoveIgnoreComponents)
        if (C.Get() == Component)
            return true;
    return false;
}

bool UPrimitiveComponent::IsOverlappingComponent(const UPrimitiveComponent* Other) const
{
    for (const FOverlapInfo& Info : OverlappingComponents)
        if (Info.GetComponent() == Other)
            return true;
    return false;
}

bool UPrimitiveComponent::IsOverlappingActor(const AActor* Other) const
{
    for (const FOverlapInfo& Info : OverlappingComponents)
        if (const UPrimitiveComponent* C = Info.GetComponent(); C && C->GetOwner() == Other)
            return true;
    return false;
}

void UPrimitiveComponent::GetOverlappingActors(std::vector<AActor*>& OutActors, UClass* ClassFilter) const
{
    // Whatever the caller had in the vector is dropped, also when nothing overlaps.
    OutActors.clear();
    for (const FOverlapInfo& Info : OverlappingComponents)
    {
        const UPrimitiveComponent* C = Info.GetComponent();
        AActor* Actor = C ? C->GetOwner() : nullptr;
        if (!Actor || (ClassFilter && !Actor->IsA(ClassFilter)))
            continue;
        // Overlaps are stored per component, so an actor touched through several primitives would
        // otherwise repeat: two entries from a pawn and one from a door give two actors.
        if (std::find(OutActors.begin(), OutActors.end(), Actor) == OutActors.end())
            OutActors.push_back(Actor);
    }
}

void UPrimitiveComponent::GetOverlappingComponents(std::vector<UPrimitiveComponent*>& OutComponents) const
{
    OutComponents.clear();
    for (const FOverlapInfo& Info : OverlappingComponents)
        if (UPrimitiveComponent* C = Info.GetComponent())
            OutComponents.push_back(C);
}

void UPrimitiveComponent::UpdateOverlaps()
{
    if (FCollisionWorld* Collision = IsRegistered() ? FCollisionWorld::Get(GetWorld()) : nullptr)
        Collision->UpdatePrimitiveOverlaps(*this);
}

void UPrimitiveComponent::AddImpulse(FVector Impulse, FName BoneName, bool bVelChange)
{
    // BoneName is unused in this version; it is there for overrides that have bone bodies.
    if (FCollisionWorld* Collision = IsRegistered() && bSimulatePhysics ? FCollisionWorld::Get(GetWorld()) : nullptr)
        Collision->AddImpulse(*this, Impulse, bVelChange);
}

void UPrimitiveComponent::AddImpulseAtLocation(FVector Impulse, FVector Location, FName BoneName)
{
    if (FCollisionWorld* Collision = IsRegistered() && bSimulatePhysics ? FCollisionWorld::Get(GetWorld()) : nullptr)
        Collision->AddImpulseAtLocation(*this, Impulse, Location);
}

void UPrimitiveComponent::SetSimulatePhysics(bool bSimulate)
{
    if (bSimulatePhysics == bSimulate)
        return;
    // Uses its own sync, SyncSimulation, and leaves the settings revision alone. While
    // unregistered only the flag is stored and the observer told.
    bSimulatePhysics = bSimulate;
    NotifyChangeObserver();
    if (FCollisionWorld* Collision = IsRegistered() ? FCollisionWorld::Get(GetWorld()) : nullptr)
        Collision->SyncSimulation(*this);
}

void UPrimitiveComponent::SetPhysicsLinearVelocity(const FVector& NewVelocity)
{
    // Stored even when there is no simulated body to receive it, so GetPhysicsLinearVelocity()
    // returns the new value at once.
    PhysicsLinearVelocity = NewVelocity;
    if (FCollisionWorld* Collision = IsRegistered() && bSimulatePhysics ? FCollisionWorld::Get(GetWorld()) : nullptr)
        Collision->SetLinearVelocity(*this, NewVelocity);
}

float UPrimitiveComponent::GetMass() const
{
    const FCollisionWorld* Collision = IsRegistered() ? FCollisionWorld::Get(GetWorld()) : nullptr;
    return Collision ? Collision->GetMass(*this) : 0.f;
}

UMaterialInstanceDynamic* UPrimitiveComponent::CreateDynamicMaterialInstance(int32 ElementIndex, UMaterialInterface* SourceMaterial, FName OptionalName)
{
    UMaterialInterface* Current = GetMaterial(ElementIndex);
    if (SourceMaterial)
        Current = SourceMaterial;
    if (!Current)
        return nullptr;
    // Without a SourceMaterial, a dynamic instance already on the element is handed back, so
    // repeated calls do not stack instance upon instance; OptionalName is then ignored. An
    // explicit SourceMaterial always gets a new instance, which replaces what the element had.
    if (auto* Existing = Cast<UMaterialInstanceDynamic>(Current); Existing && !SourceMaterial)
        return Existing;
    UMaterialInstanceDynamic* Instance = UMaterialInstanceDynamic::Create(Current, this, OptionalName);
    SetMaterial(ElementIndex, Instance);
    return Instance;
}

void UPrimitiveComponent::SetCastShadow(bool bNewCastShadow)
{
    if (CastShadow == bNewCastShadow)
        return;
    CastShadow = bNewCastShadow;
    MarkRenderStateDirty();
}

FBox UPrimitiveComponent::GetBounds() const
{
    const FVector Location = GetComponentLocation();
    return FBox(Location, Location);
}

void UPrimitiveComponent::OnRegister()
{
    Super::OnRegister();
    NotifyChangeObserver();
    // Settings made while unregistered reach the collision world here, since the setters skip it
    // until the component is registered.
    if (FCollisionWorld* Collision = FCollisionWorld::Get(GetWorld()))
        Collision->AddPrimitive(*this);
}

void UPrimitiveComponent::OnUnregister()
{
    // Ends every overlap on both sides before the body goes.
    if (FCollisionWorld* Collision = FCollisionWorld::Get(GetWorld()))
        Collision->RemovePrimitive(*this);
    // Done whether or not there was a collision world, so no overlap entry outlives the
    // registration.
    OverlappingComponents.clear();
    Super::OnUnregister();
    NotifyChangeObserver();
}

void UPrimitiveComponent::DispatchBeginOverlap(UPrimitiveComponent* Other, bool bFromSweep, const FHitResult& SweepHit)
{
    AActor* MyActor = GetOwner();
    AActor* OtherActor = Other ? Other->GetOwner() : nullptr;
    // Raises this side's events only; the other primitive needs its own call. The body index
    // passed is always 0.
    OnComponentBeginOverlap.Broadcast(this, OtherActor, Other, 0, bFromSweep, SweepHit);
    // Validity is tested after the broadcast because a handler bound to the component may have
    // destroyed the owner. The actor events run once per component pair, not once per actor.
    if (MyActor && OtherActor && IsValid(MyActor))
    {
        MyActor->NotifyActorBeginOverlap(OtherActor);
        MyActor->OnActorBeginOverlap.Broadcast(MyActor, OtherActor);
    }
}

void UPrimitiveComponent::DispatchEndOverlap(UPrimitiveComponent* Other)
{
    AActor* MyActor = GetOwner();
    AActor* OtherActor = Other ? Other->GetOwner() : nullptr;
    OnComponentEndOverlap.Broadcast(this, OtherActor, Other, 0);
    // Unlike the begin case there is no IsValid test, so an owner on its way out still hears its
    // overlaps end.
    if (MyActor && OtherActor)
    {
        MyActor->NotifyActorEndOverlap(OtherActor);
        MyActor->OnActorEndOverlap.Broadcast(MyActor, OtherActor);
    }
}

void UPrimitiveComponent::DispatchBlockingHit(AActor& OtherActor, UPrimitiveComponent* OtherComp, const FHitResult& Hit)
{
    // The true marks this primitive as the one that moved; the normal impulse stays at its zero
    // default.
    DispatchBlockingHit(OtherActor, OtherComp, true, Hit);
}

void UPrimitiveComponent::DispatchBlockingHit(AActor& OtherActor, UPrimitiveComponent* OtherComp, bool bSelfMoved, const FHitResult& Hit,
                                              const FVector& NormalImpulse)
{
    AActor* MyActor = GetOwner();
    OnComponentHit.Broadcast(this, &OtherActor, OtherComp, NormalImpulse, Hit);
    if (MyActor && IsValid(MyActor))
    {
        MyActor->NotifyHit(this, &OtherActor, OtherComp, bSelfMoved, Hit.ImpactPoint, Hit.ImpactNormal, NormalImpulse, Hit);
        MyActor->OnActorHit.Broadcast(MyActor, &OtherActor, NormalImpulse, Hit);
    }
}

// Works out the world-space path, sweeps along it, shortens the move if blocked, then sets the
// transform, settles overlaps and raises the hit, in that order. Only the location is swept; the
// rotation is applied with the transform.
bool UPrimitiveComponent::MoveComponentTo(const FVector& NewRelativeLocation, const FRotator& NewRelativeRotation, bool bSweep, FHitResult* OutHit, ETeleportType Teleport)
{
    FCollisionWorld* Collision = IsRegistered() ? FCollisionWorld::Get(GetWorld()) : nullptr;
    const FVector Start = GetComponentLocation();
    USceneComponent* Parent = GetAttachParent();
    const bool bRelativeToParent = Parent && !IsUsingAbsoluteLocation();
    const FTransform ParentTransform = bRelativeToParent ? Parent->GetSocketTransform(GetAttachSocketName()) : FTransform::Identity;
    // The sweep needs world space while the caller speaks relative to the parent's socket: with an
    // unrotated, unscaled socket at (100, 0, 0), a relative (50, 0, 0) ends at (150, 0, 0).
    const FVector End = bRelativeToParent ? ParentTransform.TransformPosition(NewRelativeLocation) : NewRelativeLocation;
    // Filled with an unblocked result first, so the caller never reads stale data; it is
    // overwritten below only when something blocks.
    if (OutHit)
        *OutHit = FHitResult(Start, End);
    if (!Collision)
        return Super::MoveComponentTo(NewRelativeLocation, NewRelativeRotation, bSweep, OutHit, Teleport);

    FHitResult Block(Start, End);
    bool bBlocked = false;
    std::vector<FHitResult> Passed;
    FVector FinalRelative = NewRelativeLocation;
    const FVector Delta = End - Start;
    bool bSwept = false;
    // A move that only rotates is not swept. The test also keeps Length above zero for the
    // division below.
    if (bSweep && !Delta.IsNearlyZero(1e-6))
    {
        bSwept = IsQueryCollisionEnabled();
        Collision->SweepMove(*this, Start, End, Block, bBlocked, Passed);
        if (bBlocked)
        {
            // Stop a hair before the contact so the shape is left neither touching nor inside.
            const double Length = Delta.Size();
            // Time is a fraction of the path, so 0.1 cm becomes 0.1 / Length. On a 200 cm move
            // blocked at 0.5, Time is 0.5 - 0.0005 = 0.4995 and the shape stops after 99.9 cm. A
            // contact nearer than 0.1 cm would give a negative value, hence the clamp to 0, which
            // keeps the shape from being pushed backwards.
            const double Time = FMath::Max(0.0, double(Block.Time) - 0.1 / Length);
            const FVector Stop = Start + Delta * Time;
            // The reported hit describes where the shape really stops, not where it would have
            // touched; the impact point and normal stay as the sweep found them.
            Block.Location = Stop;
            Block.Time = float(Time);
            Block.Distance = float(Length * Time);
            FinalRelative = bRelativeToParent ? ParentTransform.InverseTransformPosition(Stop) : Stop;
            // With no room to move, the present relative location is reused as it is, because a
            // round trip through the parent's transform could shift it by a rounding error.
            if (Time <= 0.0)
                FinalRelative = GetRelativeLocation();
        }
    }
    // Setting the transform and finishing the move can run event handlers that destroy this
    // component, so each later step that touches it asks this pointer first.
    TWeakObjectPtr<UPrimitiveComponent> WeakThis(this);
    // A sweep that nothing was let through stops short of whatever blocks this primitive.
    const bool bClearSweep = bSwept && MoveIgnoreActors.empty() && MoveIgnoreComponents.empty();
    // Set just around the transform update and cleared straight after, so the collision world does
    // not take a later move for a clear sweep. Any entry in the ignore lists rules it out, as the
    // sweep may then have gone through something.
    if (bClearSweep)
        Collision->SetClearSweptMover(this);
    const bool bMoved = SetRelativeTransformInternal(FinalRelative, NewRelativeRotation, GetRelativeScale3D(), Teleport);
    if (bClearSweep)
        Collision->SetClearSweptMover(nullptr);
    // Still needed when the transform did not change but the sweep passed through primitives,
    // whose overlaps have to be dealt with.
    if (WeakThis.Get() && IsRegistered() && (bMoved || !Passed.empty()))
        Collision->FinishMove(*this, Passed);
    if (bBlocked && WeakThis.Get())
    {
        // Written before the hit is dispatched, so the caller has its result whatever the handlers
        // do.
        if (OutHit)
            *OutHit = Block;
        Collision->DispatchMoveHit(*this, Block);
    }
    // True even when the move was blocked at its start; a caller learns of the block from OutHit.
    return true;
}

void UPrimitiveComponent::OnUpdateTransform(ETeleportType Teleport)
{
    Super::OnUpdateTransform(Teleport);
    // Comes before the early return because an observer may depend on the transform of a primitive
    // that has no body.
    NotifyChangeObserver();
    // All three must hold to skip: a body has to follow, existing overlaps may have to end, and
    // enabled collision may begin new ones.
    if (!bHasCollisionBody && OverlappingComponents.empty() && !IsCollisionEnabled())
        return;
    if (FCollisionWorld* Collision = IsRegistered() ? FCollisionWorld::Get(GetWorld()) : nullptr)
        Collision->OnPrimitiveTransformChanged(*this);
}

void UPrimitiveComponent::OnDeferredChildrenUpdated()
{
    Super::OnDeferredChildrenUpdated();
    // Asks for an overlap update only; neither shape nor settings changed, so no revision is
    // bumped.
    if (FCollisionWorld* Collision = IsRegistered() ? FCollisionWorld::Get(GetWorld()) : nullptr)
        Collision->UpdateAttachedOverlaps(*this);
}
