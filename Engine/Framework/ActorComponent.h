// UActorComponent: a part of an actor that can tick and takes part in the actor's play lifecycle.
//
// A component belongs to the actor it was made in (its outer). Components made in the actor's
// constructor are registered when the actor finishes spawning; components made later with NewObject
// must be registered with RegisterComponent, and begin play at once if their owner already has.
// A component ticks after its owner within the same tick group.
#pragma once

#include "Framework/EngineTypes.h"
#include "Object/Class.h"

#include <vector>

class AActor;

class UActorComponent : public UObject
{
    GF_CLASS(UActorComponent, UObject)
public:
    UActorComponent();
    static void StaticReflect(UClass& C);

    FActorComponentTickFunction PrimaryComponentTick;
    std::vector<FName> ComponentTags;
    bool bAutoActivate = true;
    bool bWantsInitializeComponent = false;

    AActor* GetOwner() const { return Owner; }
    template <class T>
    T* GetOwner() const { return Cast<T>(Owner); }
    UWorld* GetWorld() const override;

    // Registration: the component joins the world (collision, rendering and ticking). Does nothing
    // on an actor that is being destroyed, so nothing made after its Destroy outlives it there.
    void RegisterComponent();
    void UnregisterComponent();
    bool IsRegistered() const { return bRegistered; }

    void Activate(bool bReset = false);
    void Deactivate();
    void SetActive(bool bNewActive, bool bReset = false);
    // Deactivates an active component and activates an inactive one (content's switches).
    void ToggleActive() { SetActive(!bIsActive); }
    bool IsActive() const { return bIsActive; }

    void SetComponentTickEnabled(bool bEnabled) { PrimaryComponentTick.SetTickFunctionEnable(bEnabled); }
    bool IsComponentTickEnabled() const { return PrimaryComponentTick.IsTickFunctionEnabled(); }
    bool ComponentHasTag(FName Tag) const;
    bool HasBegunPlay() const { return bHasBegunPlay; }
    bool IsBeingDestroyed() const { return IsGarbage(); }

    // Removes the component from its owner now (end play, unregister); its memory is freed at the end
    // of the frame, so it is safe to call from its own tick or callbacks.
    void DestroyComponent(bool bPromoteChildren = false);

    virtual void InitializeComponent() {}
    virtual void BeginPlay();
    virtual void EndPlay(EEndPlayReason::Type Reason);
    virtual void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) {}
    void PostInitProperties() override;

protected:
    virtual void OnRegister() {}
    virtual void OnUnregister() {}
    virtual void OnComponentDestroyed(bool bDestroyingHierarchy) {}

private:
    friend class AActor;
    AActor* Owner = nullptr;
    bool bRegistered = false;
    bool bIsActive = false;
    bool bHasBegunPlay = false;
};
