/*
 * Runs an actor's life from the end of spawning to destruction, and forwards its placement to the
 * root component. FinishSpawning places the actor, resolves collision, registers and initialises
 * the components, and starts play if the world is already playing. DispatchBeginPlay and
 * RouteEndPlay guard the virtual BeginPlay and EndPlay with state flags, so that an actor is not
 * started twice or ended without having begun. OwnedComponents is the shared list behind the
 * lifecycle loops, the component searches and the tick cache. Without a root component, getters
 * return neutral values and movement calls do nothing.
 */
#include "Framework/Actor.h"

#include "Object/Reflect.h"
#include "Core/Log.h"
#include "Framework/ActorComponent.h"
#include "Framework/CameraComponent.h"
#include "Framework/Controller.h"
#include "Framework/DamageType.h"
#include "Framework/Pawn.h"
#include "Framework/PrimitiveComponent.h"
#include "Framework/World.h"

#include <algorithm>

GF_IMPLEMENT_CLASS(AActor, "/Script/Engine")

AActor::AActor()
{
    // Ticking is off by default; a subclass that needs Tick has to turn this on.
    PrimaryActorTick.bCanEverTick = false;
}

void AActor::StaticReflect(UClass& C)
{
    C.AddProperty("Tags", &AActor::Tags, CPF_Edit);
    C.AddProperty("InitialLifeSpan", &AActor::InitialLifeSpan, CPF_Edit);
    C.AddProperty("CustomTimeDilation", &AActor::CustomTimeDilation, CPF_Edit);
    C.AddProperty("bCanBeDamaged", &AActor::bCanBeDamaged, CPF_Edit);
    C.AddProperty("bHidden", &AActor::bHidden, CPF_Edit);
    C.AddFunction("Destroy", &AActor::Destroy);
    C.AddFunction("SetActorHiddenInGame", &AActor::SetActorHiddenInGame);
    C.AddFunction("SetLifeSpan", &AActor::SetLifeSpan);
}

// The world is found through the chain of outer objects, so the result is null for an actor that
// is not inside one, and callers here check for that.
UWorld* AActor::GetWorld() const { return GetTypedOuter<UWorld>(); }

FTimerManager& AActor::GetWorldTimerManager() const
{
    if (UWorld* World = GetWorld())
        return World->GetTimerManager();
    static FTimerManager Orphan;  // actors outside a world (class defaults) get a manager that never ticks
    return Orphan;
}

void AActor::BeginPlay()
{
    // The loop uses an index and reads the size on each pass, so a component added by another
    // component's BeginPlay does not invalidate the loop and gets its turn as well.
    for (size_t I = 0; I < OwnedComponents.size(); ++I)
    {
        UActorComponent* C = OwnedComponents[I];
        if (C->IsRegistered() && !C->HasBegunPlay() && !C->IsGarbage())
            C->BeginPlay();
    }
}

void AActor::EndPlay(EEndPlayReason::Type Reason)
{
    // Listeners are told first, while the components are still in play.
    OnEndPlay.Broadcast(this, Reason);
    for (size_t I = 0; I < OwnedComponents.size(); ++I)
        if (OwnedComponents[I]->HasBegunPlay())
            OwnedComponents[I]->EndPlay(Reason);
    // Timers go last, so that any timer set on this actor by a listener or by a component's
    // EndPlay is cleared too.
    if (UWorld* World = GetWorld())
        World->GetTimerManager().ClearAllTimersForObject(this);
}

void AActor::TickActor(float DeltaTime, ELevelTick TickType, FActorTickFunction& ThisTickFunction)
{
    // An actor can be marked for destruction earlier in the same frame; its Tick is then skipped.
    if (!IsActorBeingDestroyed())
        Tick(DeltaTime);
}

void AActor::Destroyed() { OnDestroyed.Broadcast(this); }

void AActor::FellOutOfWorld(const UDamageType& DamageType)
{
    SetActorHiddenInGame(true);
    SetActorEnableCollision(false);
    Destroy();
}

void AActor::LifeSpanExpired() { Destroy(); }

float AActor::TakeDamage(float DamageAmount, const FDamageEvent& DamageEvent, AController* EventInstigator, AActor* DamageCauser)
{
    // The base class only reports how much damage is accepted and keeps no health. Subclasses that
    // track health can use the returned amount, which is 0 when damage is switched off.
    return CanBeDamaged() ? DamageAmount : 0.f;
}

bool AActor::Destroy()
{
    // A repeated call counts as success, so code reached during destruction may call this again.
    // An actor without a world returns false.
    if (bActorIsBeingDestroyed)
        return true;
    UWorld* World = GetWorld();
    return World ? World->DestroyActor(this) : false;
}

void AActor::DispatchBeginPlay()
{
    if (bActorHasBegunPlay || bActorBeginningPlay || bActorIsBeingDestroyed)
        return;
    bActorBeginningPlay = true;
    // Set before BeginPlay runs, so that a SetLifeSpan call inside BeginPlay has the last word.
    if (InitialLifeSpan > 0.f)
        SetLifeSpan(InitialLifeSpan);
    // Marked as begun before the call, because BeginPlay may destroy the actor: RouteEndPlay would
    // otherwise return early and EndPlay would be missed.
    bActorHasBegunPlay = true;
    BeginPlay();
    bActorBeginningPlay = false;
}

void AActor::RouteEndPlay(EEndPlayReason::Type Reason)
{
    if (!bActorHasBegunPlay)
        return;
    // The flag is cleared only after EndPlay returns, so code run by it still sees the actor as
    // having begun play. A later call does nothing.
    EndPlay(Reason);
    bActorHasBegunPlay = false;
}

void AActor::FinishSpawning(const FTransform& Transform, bool bIsDefaultTransform)
{
    // Finishing happens once. A second call, or one on an actor already being destroyed, has no
    // effect.
    if (bActorInitialized || bActorIsBeingDestroyed)
        return;
    UWorld* World = GetWorld();
    FTransform SpawnTransform = Transform;
    // The root must be in place before the collision test below. A default transform is not
    // applied, so the root keeps the one it has.
    if (RootComponent && !bIsDefaultTransform)
        RootComponent->SetWorldTransform(SpawnTransform);
    // A refused spawn is destroyed here, before this function registers a component or calls
    // OnConstruction, and bActorInitialized stays false.
    if (World && !World->ResolveSpawnCollision(*this, SpawnTransform))
    {
        Destroy();
        return;
    }
    // Registered before OnConstruction so that it can work with live components. The second pass
    // below covers the same list again, so RegisterComponent has to accept a repeated call.
    for (size_t I = 0; I < OwnedComponents.size(); ++I)
        OwnedComponents[I]->RegisterComponent();
    OnConstruction(GetActorTransform());
    // OnConstruction may add components.
    for (size_t I = 0; I < OwnedComponents.size(); ++I)
        OwnedComponents[I]->RegisterComponent();
    // Runs after both registration passes, so a component being initialised can rely on the
    // others, including those added by OnConstruction, having been through RegisterComponent.
    for (size_t I = 0; I < OwnedComponents.size(); ++I)
        if (OwnedComponents[I]->bWantsInitializeComponent)
            OwnedComponents[I]->InitializeComponent();
    bActorInitialized = true;
    // The tick gets its starting state before PostInitializeComponents, which may therefore still
    // change it.
    PrimaryActorTick.bEnabled = PrimaryActorTick.bStartWithTickEnabled;
    PostInitializeComponents();
    // In a world that has not begun play, BeginPlay is left for later. The destruction flag is
    // tested again because PostInitializeComponents may have destroyed the actor, and the overlap
    // loop tests it on each pass for the same reason.
    if (World && World->HasBegunPlay() && !bActorIsBeingDestroyed)
    {
        DispatchBeginPlay();
        // Spawned into a playing world: overlaps it spawned into begin now (else at the first frame).
        for (size_t I = 0; I < OwnedComponents.size() && !bActorIsBeingDestroyed; ++I)
            if (auto* Primitive = Cast<UPrimitiveComponent>(OwnedComponents[I]); Primitive && Primitive->IsRegistered())
                Primitive->UpdateOverlaps();
    }
}

void AActor::SetLifeSpan(float InLifeSpan)
{
    UWorld* World = GetWorld();
    if (!World)
        return;
    // A positive value starts the countdown to LifeSpanExpired. Zero or a negative value clears
    // it, so the actor no longer expires by itself.
    if (InLifeSpan > 0.f)
        World->GetTimerManager().SetTimer(LifeSpanTimer, this, &AActor::LifeSpanExpired, InLifeSpan);
    else
        World->GetTimerManager().ClearTimer(LifeSpanTimer);
}

float AActor::GetLifeSpan() const
{
    const UWorld* World = GetWorld();
    // A negative remainder means that no timer is running. It is reported as 0, so 0 stands for
    // "no life span" and not for "about to expire".
    const float Remaining = World ? const_cast<UWorld*>(World)->GetTimerManager().GetTimerRemaining(LifeSpanTimer) : -1.f;
    return Remaining < 0.f ? 0.f : Remaining;
}

float AActor::GetGameTimeSinceCreation() const
{
    const UWorld* World = GetWorld();
    return World ? float(World->GetTimeSeconds() - CreationTime) : 0.f;
}

bool AActor::SetRootComponent(USceneComponent* NewRoot)
{
    // A component of another actor is refused and the current root stays. Null is accepted and
    // leaves the actor without a root.
    if (NewRoot && NewRoot->GetOwner() != this)
        return false;
    RootComponent = NewRoot;
    return true;
}

UActorComponent* AActor::FindComponentByClass(const UClass* Class) const
{
    // Components are searched in the order they were added, and subclasses of Class match too.
    // Garbage components are passed over, so a later live one can still be found.
    for (UActorComponent* C : OwnedComponents)
        if (C->IsA(Class) && !C->IsGarbage())
            return C;
    return nullptr;
}

UActorComponent* AActor::FindComponentByName(FName Name) const
{
    for (UActorComponent* C : OwnedComponents)
        if (C->GetFName() == Name && !C->IsGarbage())
            return C;
    return nullptr;
}

void AActor::AddOwnedComponent(UActorComponent* Component)
{
    // Adding the same component twice keeps a single entry, so the lifecycle loops do not visit it
    // twice.
    if (std::find(OwnedComponents.begin(), OwnedComponents.end(), Component) == OwnedComponents.end())
        OwnedComponents.push_back(Component);
    // Invalidates the cache that GetTickableComponents rebuilds on its next call.
    bTickableComponentsDirty = true;
    Component->Owner = this;
    // The first scene component made becomes the root unless one was set.
    if (!RootComponent)
        if (auto* Scene = Cast<USceneComponent>(Component))
            RootComponent = Scene;
}

void AActor::RemoveOwnedComponent(UActorComponent* Component)
{
    OwnedComponents.erase(std::remove(OwnedComponents.begin(), OwnedComponents.end(), Component), OwnedComponents.end());
    bTickableComponentsDirty = true;
    // No other component is promoted. The actor has no root until SetRootComponent is called or
    // another scene component is added.
    if (RootComponent == Component)
        RootComponent = nullptr;
}

const std::vector<UActorComponent*>& AActor::GetTickableComponents()
{
    // Registration and bCanEverTick are read only during a rebuild, so a change to either shows up
    // here only after the dirty flag is set again. The returned reference is to the cache itself,
    // whose contents the next rebuild replaces.
    if (bTickableComponentsDirty)
    {
        bTickableComponentsDirty = false;
        TickableComponents.clear();
        for (UActorComponent* C : OwnedComponents)
            if (C->IsRegistered() && C->PrimaryComponentTick.bCanEverTick)
                TickableComponents.push_back(C);
    }
    return TickableComponents;
}

// Without a root, these getters fall back to the origin, no rotation, unit scale and the standard
// axes, so callers need no null check but cannot tell such an actor from one standing at the
// origin.
FVector AActor::GetActorLocation() const { return RootComponent ? RootComponent->GetComponentLocation() : FVector::ZeroVector; }
FRotator AActor::GetActorRotation() const { return RootComponent ? RootComponent->GetComponentRotation() : FRotator::ZeroRotator; }
FQuat AActor::GetActorQuat() const { return RootComponent ? RootComponent->GetComponentQuat() : FQuat::Identity; }
FVector AActor::GetActorScale3D() const { return RootComponent ? RootComponent->GetComponentScale() : FVector::OneVector; }
FTransform AActor::GetActorTransform() const { return RootComponent ? RootComponent->GetComponentTransform() : FTransform::Identity; }
FVector AActor::GetActorForwardVector() const { return RootComponent ? RootComponent->GetForwardVector() : FVector::ForwardVector; }
FVector AActor::GetActorRightVector() const { return RootComponent ? RootComponent->GetRightVector() : FVector::RightVector; }
FVector AActor::GetActorUpVector() const { return RootComponent ? RootComponent->GetUpVector() : FVector::UpVector; }

bool AActor::SetActorLocation(const FVector& NewLocation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
    if (!RootComponent)
        return false;
    // True means only that there was a root to move. A sweep may stop short of NewLocation, so
    // callers that care should look at OutSweepHitResult.
    RootComponent->SetWorldLocation(NewLocation, bSweep, OutSweepHitResult, Teleport);
    return true;
}

bool AActor::SetActorRotation(const FRotator& NewRotation, ETeleportType Teleport)
{
    if (!RootComponent)
        return false;
    // Rotation alone is never swept: the actor turns in place even if it then overlaps something.
    RootComponent->SetWorldRotation(NewRotation, false, nullptr, Teleport);
    return true;
}

bool AActor::SetActorLocationAndRotation(const FVector& NewLocation, const FRotator& NewRotation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
    if (!RootComponent)
        return false;
    // Both values go to the root in one call, so there is no intermediate state with the new
    // location and the old rotation.
    RootComponent->SetWorldLocationAndRotation(NewLocation, NewRotation, bSweep, OutSweepHitResult, Teleport);
    return true;
}

bool AActor::SetActorTransform(const FTransform& NewTransform, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
    if (!RootComponent)
        return false;
    RootComponent->SetWorldTransform(NewTransform, bSweep, OutSweepHitResult, Teleport);
    return true;
}

void AActor::SetActorScale3D(const FVector& NewScale)
{
    if (RootComponent)
        RootComponent->SetWorldScale3D(NewScale);
}

void AActor::AddActorWorldOffset(const FVector& Delta, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
    // Delta is measured along the world's axes, whichever way the actor faces; AddActorLocalOffset
    // measures it along the root's own axes.
    if (RootComponent)
        RootComponent->AddWorldOffset(Delta, bSweep, OutSweepHitResult, Teleport);
}

void AActor::AddActorWorldRotation(const FRotator& Delta, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
    if (RootComponent)
        RootComponent->AddWorldRotation(Delta, bSweep, OutSweepHitResult, Teleport);
}

void AActor::AddActorLocalOffset(const FVector& Delta, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
    if (RootComponent)
        RootComponent->AddLocalOffset(Delta, bSweep, OutSweepHitResult, Teleport);
}

void AActor::AddActorLocalRotation(const FRotator& Delta, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
    if (RootComponent)
        RootComponent->AddLocalRotation(Delta, bSweep, OutSweepHitResult, Teleport);
}

bool AActor::TeleportTo(const FVector& DestLocation, const FRotator& DestRotation)
{
    // Without a sweep, nothing between the two places stops the move, and the destination is not
    // tested for free space. The result is false only when there is no root.
    return SetActorLocationAndRotation(DestLocation, DestRotation, false, nullptr, ETeleportType::TeleportPhysics);
}

// A null actor gives 0, the same as an actor at the same spot, so range checks should test for
// null first.
float AActor::GetDistanceTo(const AActor* Other) const { return Other ? float(FVector::Dist(GetActorLocation(), Other->GetActorLocation())) : 0.f; }
// Compare this with a squared range: for a range of 500, test against 250000.
float AActor::GetSquaredDistanceTo(const AActor* Other) const { return Other ? float(FVector::DistSquared(GetActorLocation(), Other->GetActorLocation())) : 0.f; }
FVector AActor::GetVelocity() const { return RootComponent ? RootComponent->GetComponentVelocity() : FVector::ZeroVector; }

// Height is ignored: from (0, 0, 0) to (300, 400, 1000) the result is 500.
float AActor::GetHorizontalDistanceTo(const AActor* Other) const { return Other ? float(FVector::Dist2D(GetActorLocation(), Other->GetActorLocation())) : 0.f; }

void AActor::AttachToActor(AActor* Parent, const FAttachmentTransformRules& Rules, FName SocketName)
{
    // Attaching joins the two root components, so the call does nothing if either actor lacks one,
    // and the caller is not told.
    if (RootComponent && Parent && Parent->GetRootComponent())
        RootComponent->AttachToComponent(Parent->GetRootComponent(), Rules, SocketName);
}

void AActor::AttachToComponent(USceneComponent* Parent, const FAttachmentTransformRules& Rules, FName SocketName)
{
    if (RootComponent && Parent)
        RootComponent->AttachToComponent(Parent, Rules, SocketName);
}

void AActor::DetachFromActor(const FDetachmentTransformRules& Rules)
{
    if (RootComponent)
        RootComponent->DetachFromComponent(Rules);
}

AActor* AActor::GetAttachParentActor() const
{
    // The parent is whichever actor owns the component that the root is attached to; an unattached
    // root gives null.
    return RootComponent && RootComponent->GetAttachParent() ? RootComponent->GetAttachParent()->GetOwner() : nullptr;
}

void AActor::SetActorHiddenInGame(bool bNewHidden)
{
    if (bHidden == bNewHidden)
        return;
    // Components read this flag when asked whether they render (USceneComponent::ShouldRender).
    bHidden = bNewHidden;
}

void AActor::SetActorEnableCollision(bool bNewEnabled)
{
    if (bActorEnableCollision == bNewEnabled)
        return;
    // Must be stored before the loop, because each primitive reads the new value back while it
    // refreshes.
    bActorEnableCollision = bNewEnabled;
    // The primitives read the switch through GetCollisionEnabled: tell their bodies and overlaps.
    for (size_t I = 0; I < OwnedComponents.size(); ++I)
        if (auto* Primitive = Cast<UPrimitiveComponent>(OwnedComponents[I]))
            Primitive->RefreshCollisionState();
}

bool AActor::ActorHasTag(FName Tag) const
{
    // The None tag never matches, even if Tags contains an empty entry.
    return !Tag.IsNone() && std::find(Tags.begin(), Tags.end(), Tag) != Tags.end();
}

void AActor::SetInstigator(APawn* NewInstigator) { Instigator = NewInstigator; }

APawn* AActor::GetInstigator() const { return Cast<APawn>(Instigator.Get()); }

AController* AActor::GetInstigatorController() const
{
    APawn* Pawn = GetInstigator();
    // Null covers two cases: there is no instigator, or its pawn has no controller at the moment.
    return Pawn ? Pawn->GetController() : nullptr;
}

void AActor::GetActorEyesViewPoint(FVector& OutLocation, FRotator& OutRotation) const
{
    // The base view is simply the root's location and rotation. CalcCamera uses it as its
    // fallback, so overriding it also changes the view of an actor without an active camera.
    OutLocation = GetActorLocation();
    OutRotation = GetActorRotation();
}

void AActor::CalcCamera(float DeltaTime, FMinimalViewInfo& OutResult)
{
    // The first active camera component gives the view; without one, the actor's eyes.
    for (UActorComponent* Component : GetComponents())
        if (auto* Camera = Cast<UCameraComponent>(Component); Camera && Camera->IsActive() && IsValid(Camera))
        {
            Camera->GetCameraView(DeltaTime, OutResult);
            return;
        }
    // Only location and rotation are written here; the other fields of OutResult keep what the
    // caller put in them.
    GetActorEyesViewPoint(OutResult.Location, OutResult.Rotation);
}
