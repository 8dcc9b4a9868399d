// USceneComponent: a component with a transform, attachment and visibility.
//
// A scene component's world transform is its relative transform composed with its parent's world
// transform (Relative * ParentWorld), except for the parts flagged absolute, which are taken as world
// values. Setting a transform to the value it already has does nothing: no child update, no
// collision or render update. Visibility (SetVisibility) and hidden-in-game (SetHiddenInGame) can
// be propagated to children; a component is drawn when visible, not hidden in game and its owner is
// not hidden.
#pragma once

#include "Core/Math/Rotator.h"
#include "Core/Math/Transform.h"
#include "Core/Math/Vector.h"
#include "Framework/ActorComponent.h"

#include <limits>

struct FHitResult;

class USceneComponent : public UActorComponent
{
    GF_CLASS(USceneComponent, UActorComponent)
public:
    USceneComponent();
    static void StaticReflect(UClass& C);

    // Attachment made in a constructor, before registration: no transform rules applied.
    void SetupAttachment(USceneComponent* InParent, FName InSocketName = FName());
    // Attaches at run time; false when the attachment would make a cycle or the parent is null.
    bool AttachToComponent(USceneComponent* InParent, const FAttachmentTransformRules& Rules, FName InSocketName = FName());
    void DetachFromComponent(const FDetachmentTransformRules& Rules);
    USceneComponent* GetAttachParent() const { return AttachParent; }
    const std::vector<USceneComponent*>& GetAttachChildren() const { return AttachChildren; }
    FName GetAttachSocketName() const { return AttachSocketName; }
    bool IsAttachedTo(const USceneComponent* Other) const;
    // The transform of a socket in world space; scene components have none, so it is the component's.
    virtual FTransform GetSocketTransform(FName InSocketName) const { return ComponentToWorld; }

    // Relative transform (to the parent, or to the world without one).
    const FVector& GetRelativeLocation() const { return RelativeLocation; }
    const FRotator& GetRelativeRotation() const { return RelativeRotation; }
    const FVector& GetRelativeScale3D() const { return RelativeScale3D; }
    FTransform GetRelativeTransform() const;
    void SetRelativeLocation(const FVector& NewLocation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
    void SetRelativeRotation(const FRotator& NewRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
    void SetRelativeLocationAndRotation(const FVector& NewLocation, const FRotator& NewRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
    void SetRelativeScale3D(const FVector& NewScale);
    void SetRelativeTransform(const FTransform& NewTransform, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
    // Location, rotation and scale in one update (one child, collision and render update, no
    // sweep); the rotator is stored as given. Nothing happens when all three are unchanged.
    void SetRelativeLocationRotationAndScale(const FVector& NewLocation, const FRotator& NewRotation, const FVector& NewScale,
                                             ETeleportType Teleport = ETeleportType::None);
    void AddRelativeLocation(const FVector& Delta) { SetRelativeLocation(RelativeLocation + Delta); }
    void AddRelativeRotation(const FRotator& Delta) { SetRelativeRotation(RelativeRotation + Delta); }
    void AddLocalOffset(const FVector& Delta, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
    void AddLocalRotation(const FRotator& Delta, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);

    // World transform.
    const FTransform& GetComponentTransform() const { return ComponentToWorld; }
    FVector GetComponentLocation() const { return ComponentToWorld.GetLocation(); }
    FRotator GetComponentRotation() const { return ComponentToWorld.Rotator(); }
    FQuat GetComponentQuat() const { return ComponentToWorld.GetRotation(); }
    FVector GetComponentScale() const { return ComponentToWorld.GetScale3D(); }
    FVector GetForwardVector() const;
    FVector GetRightVector() const;
    FVector GetUpVector() const;
    void SetWorldLocation(const FVector& NewLocation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
    void SetWorldRotation(const FRotator& NewRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
    void SetWorldRotation(const FQuat& NewRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
    void SetWorldLocationAndRotation(const FVector& NewLocation, const FRotator& NewRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
    void SetWorldScale3D(const FVector& NewScale);
    void SetWorldTransform(const FTransform& NewTransform, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
    void AddWorldOffset(const FVector& Delta, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
    void AddWorldRotation(const FRotator& Delta, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);

    // The component's velocity (cm/s): what the movement component that moves it last set (a
    // projectile's flight), zero for a component nothing moves; a primitive that simulates physics
    // reports its body's velocity instead. AActor::GetVelocity reads it from the root component.
    virtual FVector GetComponentVelocity() const { return ComponentVelocity; }
    FVector ComponentVelocity = FVector::ZeroVector;  // cm/s, written by UMovementComponent::UpdateComponentVelocity

    // Absolute flags: that part of the transform is a world value, not relative to the parent.
    void SetUsingAbsoluteLocation(bool bInAbsolute);
    void SetUsingAbsoluteRotation(bool bInAbsolute);
    void SetUsingAbsoluteScale(bool bInAbsolute);
    bool IsUsingAbsoluteLocation() const { return bAbsoluteLocation; }
    bool IsUsingAbsoluteRotation() const { return bAbsoluteRotation; }
    bool IsUsingAbsoluteScale() const { return bAbsoluteScale; }

    void SetVisibility(bool bNewVisibility, bool bPropagateToChildren = false);
    void SetHiddenInGame(bool bNewHidden, bool bPropagateToChildren = false);
    bool GetVisibleFlag() const { return bVisible; }
    bool IsHiddenInGameFlag() const { return bHiddenInGame; }
    // Visible and not hidden in game (the owner's hidden flag is not part of it).
    bool IsVisible() const { return bVisible && !bHiddenInGame; }
    // Drawn: visible here, registered, and the owning actor is not hidden.
    bool ShouldRender() const;

    EComponentMobility::Type Mobility = EComponentMobility::Movable;
    void SetMobility(EComponentMobility::Type NewMobility) { Mobility = NewMobility; }

    // Bumped every time the world transform changes; renderers and collision compare it to skip work.
    uint64 GetTransformRevision() const { return TransformRevision; }
    // Bumped when visibility or anything drawn changes.
    uint64 GetRenderRevision() const { return RenderRevision; }

    // Recomputes the world transform from the parent and pushes it down to the children.
    void UpdateComponentToWorld();

    // A scoped movement update (see FScopedMovementUpdate): while one is open, moving this
    // component updates it at once (world transform, revision, collision) but its attached children
    // only when the outermost scope ends, in one pass, and not at all when the component then is
    // exactly where the scope found it. Queries inside the scope see this component where it is and
    // its children where they were. Scopes nest; each Begin needs its End.
    void BeginScopedMovementUpdate();
    void EndScopedMovementUpdate();
    bool IsDeferringChildUpdates() const { return ScopedMovementDepth > 0; }

    void OnRegister() override;
    void OnUnregister() override;
    void OnComponentDestroyed(bool bDestroyingHierarchy) override;

protected:
    // Called after the world transform changed (collision and render proxies follow it).
    virtual void OnUpdateTransform(ETeleportType Teleport) {}
    // Called after visibility or hidden-in-game changed.
    virtual void OnVisibilityChanged() {}
    // Called when a scoped movement update has brought the attached children up to date.
    virtual void OnDeferredChildrenUpdated() {}
    void MarkRenderStateDirty() { ++RenderRevision; }
    // Applies a new relative transform when it differs; the one path every setter takes.
    bool SetRelativeTransformInternal(const FVector& NewLocation, const FRotator& NewRotation, const FVector& NewScale, ETeleportType Teleport);
    // Moves the component; the base version teleports, primitives with collision sweep.
    virtual bool MoveComponentTo(const FVector& NewRelativeLocation, const FRotator& NewRelativeRotation, bool bSweep, FHitResult* OutHit, ETeleportType Teleport);

    FVector RelativeLocation = FVector::ZeroVector;
    FRotator RelativeRotation = FRotator::ZeroRotator;
    FVector RelativeScale3D = FVector::OneVector;

    // The quaternion of RelativeRotation, made again only when the rotator differs from the one it
    // was made from (so writes that bypass the setters are still seen).
    const FQuat& GetRelativeRotationQuat() const;

private:
    void PropagateTransform(ETeleportType Teleport);
    FTransform ComputeWorld() const;
    FTransform WorldToRelative(const FTransform& World) const;

    USceneComponent* AttachParent = nullptr;
    std::vector<USceneComponent*> AttachChildren;
    FName AttachSocketName;
    FTransform ComponentToWorld = FTransform::Identity;
    // Starts as NaN so the first read makes the quaternion; compared bit for bit, so the cached
    // quaternion is always exactly RelativeRotation.Quaternion().
    mutable FRotator CachedRelativeRotator = FRotator(std::numeric_limits<double>::quiet_NaN());
    mutable FQuat CachedRelativeQuat = FQuat::Identity;
    bool bAbsoluteLocation = false;
    bool bAbsoluteRotation = false;
    bool bAbsoluteScale = false;
    bool bVisible = true;
    bool bHiddenInGame = false;
    bool bChildUpdatePending = false;  // a move inside the open scope left the children behind
    ETeleportType PendingChildTeleport = ETeleportType::None;
    int32 ScopedMovementDepth = 0;
    FTransform ScopeStartTransform = FTransform::Identity;  // where the outermost open scope found this component
    uint64 TransformRevision = 0;
    uint64 RenderRevision = 0;
};
