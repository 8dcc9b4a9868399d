/*
 * Moves a component through its life: it joins its actor on creation, enters the world on
 * registration and leaves both on destruction. PostInitProperties must have found an actor as
 * outer, or RegisterComponent does nothing. The flags bRegistered and bHasBegunPlay guard against
 * repeated steps, and a change of registration marks the owner's list of ticking components for
 * rebuilding.
 */
#include "Framework/ActorComponent.h"

#include "Object/Reflect.h"
#include "Framework/Actor.h"
#include "Framework/World.h"

#include <algorithm>

GF_IMPLEMENT_CLASS(UActorComponent, "/Script/Engine")

UActorComponent::UActorComponent()
{
    PrimaryComponentTick.bCanEverTick = false;
}

void UActorComponent::StaticReflect(UClass& C)
{
    C.AddProperty("ComponentTags", &UActorComponent::ComponentTags, CPF_Edit);
    C.AddProperty("bAutoActivate", &UActorComponent::bAutoActivate, CPF_Edit);
    C.AddFunction("ToggleActive", &UActorComponent::ToggleActive);
}

void UActorComponent::PostInitProperties()
{
    Super::PostInitProperties();
    if (AActor* Actor = Cast<AActor>(GetOuter()))
    {
        Owner = Actor;
        Actor->AddOwnedComponent(this);
    }
}

UWorld* UActorComponent::GetWorld() const { return Owner ? Owner->GetWorld() : UObject::GetWorld(); }

bool UActorComponent::ComponentHasTag(FName Tag) const
{
    return !Tag.IsNone() && std::find(ComponentTags.begin(), ComponentTags.end(), Tag) != ComponentTags.end();
}

void UActorComponent::RegisterComponent()
{
    // An actor being destroyed has already unregistered its components: one made on it now (a
    // rebuild called after Destroy) would outlive it in the physics scene, so it stays unregistered.
    if (bRegistered || IsGarbage() || IsTemplate() || !Owner || !Owner->GetWorld() || Owner->IsActorBeingDestroyed())
        return;
    // Set before OnRegister, so a RegisterComponent call from inside it returns at the guard.
    bRegistered = true;
    Owner->bTickableComponentsDirty = true;
    // Each registration puts bEnabled back to its start value, so a change made to it beforehand
    // is lost.
    PrimaryComponentTick.bEnabled = PrimaryComponentTick.bStartWithTickEnabled;
    OnRegister();
    if (bWantsInitializeComponent && Owner->IsActorInitialized())
        InitializeComponent();
    if (bAutoActivate)
        Activate();
    // A component registered again after UnregisterComponent still has bHasBegunPlay set and does
    // not begin play twice.
    if (Owner->HasActorBegunPlay() && !bHasBegunPlay)
        BeginPlay();
}

void UActorComponent::UnregisterComponent()
{
    if (!bRegistered)
        return;
    OnUnregister();
    bRegistered = false;
    if (Owner)
        Owner->bTickableComponentsDirty = true;
}

void UActorComponent::Activate(bool bReset)
{
    if (bReset || !bIsActive)
        bIsActive = true;
}

void UActorComponent::Deactivate() { bIsActive = false; }

void UActorComponent::SetActive(bool bNewActive, bool bReset)
{
    if (bNewActive)
        Activate(bReset);
    else
        Deactivate();
}

// Overrides must call this: with the flag left false, DestroyComponent skips EndPlay and a later
// registration begins play again.
void UActorComponent::BeginPlay() { bHasBegunPlay = true; }

void UActorComponent::EndPlay(EEndPlayReason::Type Reason) { bHasBegunPlay = false; }

void UActorComponent::DestroyComponent(bool bPromoteChildren)
{
    if (IsGarbage())
        return;
    // EndPlay and OnComponentDestroyed come before unregistering, so overrides still find the
    // component registered and its owner set.
    if (bHasBegunPlay)
        EndPlay(EEndPlayReason::Destroyed);
    OnComponentDestroyed(!bPromoteChildren);
    UnregisterComponent();
    if (Owner)
        Owner->RemoveOwnedComponent(this);
    MarkAsGarbage();
    if (UWorld* World = GetWorld())
        World->FreeAtEndOfFrame(this);
    else
        ConditionalDestroy();
}
