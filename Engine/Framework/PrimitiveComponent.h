// UPrimitiveComponent: a scene component that can collide and be drawn.
//
// A registered primitive whose collision is enabled has a body in its world's collision scene that
// follows its world transform; a transform that does not change costs nothing. Moving a primitive
// with a sweep stops it at the first blocking hit along the way (a body it starts inside and moves
// out of does not block) and raises begin/end overlap events for every primitive it passes through
// or leaves, along the sweep and not only at its end. Overlap events need bGenerateOverlapEvents on
// both sides and an Overlap or Block response between the two (the weaker of the two responses
// decides). Hit events are raised on both sides of a blocking hit: a swept move that is blocked
// (whatever the flags), and a contact between simulated bodies when it begins, once per contact,
// when either side has bNotifyRigidBodyCollision.
#pragma once

#include "Core/Math/Box.h"
#include "Core/Math/LinearColor.h"
#include "Framework/CollisionTypes.h"
#include "Framework/PrimitiveChangeObserver.h"
#include "Framework/SceneComponent.h"
#include "Object/Delegate.h"

#include <vector>

class UMaterialInterface;
class UMaterialInstanceDynamic;

class UPrimitiveComponent : public USceneComponent
{
    GF_CLASS(UPrimitiveComponent, USceneComponent)
public:
    UPrimitiveComponent();
    static void StaticReflect(UClass& C);

    // (this component, other actor, other component, other body index, from sweep, sweep hit)
    TDynamicMulticastDelegate<UPrimitiveComponent*, AActor*, UPrimitiveComponent*, int32, bool, const FHitResult&> OnComponentBeginOverlap;
    // (this component, other actor, other component, other body index)
    TDynamicMulticastDelegate<UPrimitiveComponent*, AActor*, UPrimitiveComponent*, int32> OnComponentEndOverlap;
    // (this component, other actor, other component, normal impulse, hit)
    TDynamicMulticastDelegate<UPrimitiveComponent*, AActor*, UPrimitiveComponent*, FVector, const FHitResult&> OnComponentHit;

    // ----- collision settings -----
    // Applies a named profile (enabled mode, object type, responses); an unknown name logs a
    // warning and changes nothing.
    // Every collision setting takes effect at once: the body follows it and overlaps are
    // recomputed now (for a profile with bUpdateOverlaps false, at the world's overlap update).
    void SetCollisionProfileName(FName InProfileName, bool bUpdateOverlaps = true);
    FName GetCollisionProfileName() const { return CollisionProfileName; }
    void SetCollisionEnabled(ECollisionEnabled::Type NewType);
    // The mode as set here; GetCollisionEnabled also turns it off when the owner disabled collision.
    ECollisionEnabled::Type GetCollisionEnabledFlag() const { return CollisionEnabled; }
    ECollisionEnabled::Type GetCollisionEnabled() const;
    bool IsCollisionEnabled() const { return GetCollisionEnabled() != ECollisionEnabled::NoCollision; }
    bool IsQueryCollisionEnabled() const { return ECollisionEnabled::IsQueryEnabled(GetCollisionEnabled()); }
    void SetCollisionObjectType(ECollisionChannel Channel);
    ECollisionChannel GetCollisionObjectType() const { return ObjectType; }
    void SetCollisionResponseToChannel(ECollisionChannel Channel, ECollisionResponse NewResponse);
    void SetCollisionResponseToAllChannels(ECollisionResponse NewResponse);
    void SetCollisionResponseToChannels(const FCollisionResponseContainer& NewResponses);
    ECollisionResponse GetCollisionResponseToChannel(ECollisionChannel Channel) const { return Responses.GetResponse(Channel); }
    const FCollisionResponseContainer& GetCollisionResponseToChannels() const { return Responses; }
    void SetGenerateOverlapEvents(bool bInGenerateOverlapEvents);
    bool GetGenerateOverlapEvents() const { return bGenerateOverlapEvents; }
    // Whether this primitive's collision shapes the navigation mesh.
    void SetCanEverAffectNavigation(bool bRelevant);
    bool CanEverAffectNavigation() const { return bCanEverAffectNavigation; }
    // The one observer told of this primitive's changes (see IPrimitiveChangeObserver); null for
    // none. The observer clears itself before it goes away.
    void SetChangeObserver(IPrimitiveChangeObserver* InObserver) { ChangeObserver = InObserver; }
    IPrimitiveChangeObserver* GetChangeObserver() const { return ChangeObserver; }
    bool bReturnMaterialOnMove = false;
    // Hit events from contacts of the simulation: when a contact between this primitive's body and
    // another begins (one of them simulating), OnComponentHit and the owners' NotifyHit/OnActorHit
    // run on BOTH primitives, once; a contact that lasts raises nothing more until the two part
    // (by more than half a centimetre) and touch again. Read when the body's settings are made:
    // set it before registering, or through SetNotifyRigidBodyCollision.
    bool bNotifyRigidBodyCollision = false;
    void SetNotifyRigidBodyCollision(bool bNewNotify);

    // Actors whose primitives this one passes through when it moves (not the other way round).
    void IgnoreActorWhenMoving(AActor* Actor, bool bShouldIgnore);
    void IgnoreComponentWhenMoving(UPrimitiveComponent* Component, bool bShouldIgnore);
    const std::vector<TWeakObjectPtr<AActor>>& GetMoveIgnoreActors() const { return MoveIgnoreActors; }
    bool IsIgnoringComponentWhenMoving(const UPrimitiveComponent* Component) const;
    void ClearMoveIgnoreActors() { MoveIgnoreActors.clear(); }

    // The collision shape of this primitive at its current world transform; a Line shape when it
    // has none (so it joins no collision scene).
    virtual FCollisionShape GetCollisionShape(float Inflation = 0.f) const { return FCollisionShape(); }
    // Bumped when the collision shape (not the transform) changes, so the collision scene rebuilds it.
    uint64 GetCollisionShapeRevision() const { return CollisionShapeRevision; }
    // Bumped when the enabled mode, object type, responses or overlap flag change.
    uint64 GetCollisionSettingsRevision() const { return CollisionSettingsRevision; }

    // ----- overlaps -----
    const std::vector<FOverlapInfo>& GetOverlapInfos() const { return OverlappingComponents; }
    bool IsOverlappingComponent(const UPrimitiveComponent* Other) const;
    bool IsOverlappingActor(const AActor* Other) const;
    void GetOverlappingActors(std::vector<AActor*>& OutActors, UClass* ClassFilter = nullptr) const;
    void GetOverlappingComponents(std::vector<UPrimitiveComponent*>& OutComponents) const;
    // Recomputes this primitive's overlaps now and raises begin/end events for the changes.
    // Overlaps also follow on their own: at once after a move (swept or teleported, children
    // included), on spawn once the world plays, and otherwise at the world's overlap update.
    void UpdateOverlaps();
    // Re-reads collision state the primitive cannot see change (its owner's collision switch) and
    // recomputes its overlaps now.
    void RefreshCollisionState();

    // ----- physics -----
    // Adds an impulse (kg cm/s, or a velocity change with bVelChange) to a simulated body; does
    // nothing for a body that does not simulate.
    virtual void AddImpulse(FVector Impulse, FName BoneName = FName(), bool bVelChange = false);
    // Adds an impulse (kg cm/s) at a world point: the linear part moves the body's centre of mass
    // and the lever arm from it spins the body. Nothing when the body does not simulate. A
    // skeletal mesh sends it to a bone body (see USkeletalMeshComponent).
    virtual void AddImpulseAtLocation(FVector Impulse, FVector Location, FName BoneName = FName());
    // A simulating primitive with physics collision (PhysicsOnly or QueryAndPhysics) is moved by
    // the world's simulation at its overlap update (gravity -980 cm/s2, contacts with what blocks
    // it both ways, never with another primitive of its own actor); its transform is then set as a
    // teleport, so overlaps follow it. Virtual: a skeletal mesh's version makes it a ragdoll, also
    // when called through a UPrimitiveComponent pointer.
    virtual void SetSimulatePhysics(bool bSimulate);
    virtual bool IsSimulatingPhysics() const { return bSimulatePhysics; }
    FVector GetPhysicsLinearVelocity() const { return PhysicsLinearVelocity; }  // cm/s, as of the last step or set
    void SetPhysicsLinearVelocity(const FVector& NewVelocity);
    // The simulated body's velocity while simulating physics, else the scene component's.
    FVector GetComponentVelocity() const override { return bSimulatePhysics ? PhysicsLinearVelocity : ComponentVelocity; }
    // The simulated body's mass in kg (see FPhysicsScene); 0 when the primitive does not simulate.
    virtual float GetMass() const;

    // ----- rendering -----
    virtual int32 GetNumMaterials() const { return 0; }
    virtual UMaterialInterface* GetMaterial(int32 ElementIndex) const { return nullptr; }
    virtual void SetMaterial(int32 ElementIndex, UMaterialInterface* Material) {}
    // Makes (or returns the one already made) dynamic instance of the element's material and uses
    // it on that element; null when the element has no material.
    UMaterialInstanceDynamic* CreateDynamicMaterialInstance(int32 ElementIndex, UMaterialInterface* SourceMaterial = nullptr, FName OptionalName = FName());
    void SetCastShadow(bool bNewCastShadow);
    bool CastShadow = true;
    bool bRenderInMainPass = true;
    bool bReceivesDecals = true;
    // Draw order among translucent primitives: higher draws later (on top).
    int32 TranslucencySortPriority = 0;

    // The box around the primitive in world space (zero size at the location by default).
    virtual FBox GetBounds() const;

    void OnRegister() override;
    void OnUnregister() override;

    // Raised by the collision module.
    void DispatchBeginOverlap(UPrimitiveComponent* Other, bool bFromSweep, const FHitResult& SweepHit);
    void DispatchEndOverlap(UPrimitiveComponent* Other);
    // A blocking hit this primitive took part in: OnComponentHit, then the owner's NotifyHit and
    // OnActorHit. The three-argument form is for the primitive that moved.
    void DispatchBlockingHit(AActor& OtherActor, UPrimitiveComponent* OtherComp, const FHitResult& Hit);
    void DispatchBlockingHit(AActor& OtherActor, UPrimitiveComponent* OtherComp, bool bSelfMoved, const FHitResult& Hit,
                             const FVector& NormalImpulse = FVector::ZeroVector);

protected:
    // Called by the collision world after a simulation step moved bodies this primitive owns besides
    // its own (a ragdoll's bone bodies).
    virtual void OnPhysicsStepped() {}
    // With bSweep and query collision, sweeps this primitive's shape from its location to the new
    // one at its current rotation (the new rotation is applied at the end), stops a hair (0.1 cm)
    // before the first blocking hit and raises hit events on both sides; overlaps along the way
    // begin (and end, when left) during the move. Without a sweep it teleports. Attached children
    // follow. Never blocked by its own actor's primitives.
    bool MoveComponentTo(const FVector& NewRelativeLocation, const FRotator& NewRelativeRotation, bool bSweep, FHitResult* OutHit, ETeleportType Teleport) override;
    void OnUpdateTransform(ETeleportType Teleport) override;
    // The attached primitives caught up with a scoped movement update: their overlaps follow now.
    void OnDeferredChildrenUpdated() override;
    // Bump the revision and bring the body in the collision scene up to date.
    void MarkCollisionShapeDirty();
    void MarkCollisionSettingsDirty();
    // A setting changed: sync the body and recompute overlaps now.
    void OnCollisionSettingsChanged();

private:
    friend class FCollisionWorld;
    FName CollisionProfileName;
    ECollisionEnabled::Type CollisionEnabled = ECollisionEnabled::QueryAndPhysics;
    ECollisionChannel ObjectType = ECC_WorldStatic;
    FCollisionResponseContainer Responses;
    bool bGenerateOverlapEvents = true;
    bool bCanEverAffectNavigation = true;
    bool bSimulatePhysics = false;
    FVector PhysicsLinearVelocity = FVector::ZeroVector;
    std::vector<TWeakObjectPtr<AActor>> MoveIgnoreActors;
    std::vector<TWeakObjectPtr<UPrimitiveComponent>> MoveIgnoreComponents;
    std::vector<FOverlapInfo> OverlappingComponents;
    uint64 CollisionShapeRevision = 0;
    uint64 CollisionSettingsRevision = 0;
    // Set by the collision world while this primitive has a body there. A primitive with neither a
    // body, overlaps nor collision enabled skips the collision world when it moves: nothing there
    // follows its transform (turning collision on later builds the body where it then is).
    bool bHasCollisionBody = false;
    IPrimitiveChangeObserver* ChangeObserver = nullptr;  // not owned
    void NotifyChangeObserver()
    {
        if (ChangeObserver)
            ChangeObserver->OnPrimitiveChanged(*this);
    }
};
