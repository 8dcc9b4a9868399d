/*
 * Maintains a tree of components, each storing a transform relative to its parent and caching the
 * resulting world transform in ComponentToWorld. World-space setters convert their input into the
 * parent's space, then store it through MoveComponentTo or SetRelativeTransformInternal.
 * PropagateTransform then recomputes the component before its children, because a child is
 * composed from its parent's cached result. Between BeginScopedMovementUpdate and the matching
 * end, children wait and are updated once. AttachParent and the parent's AttachChildren describe
 * the same link and must change together.
 */
#include "Framework/SceneComponent.h"

#include "Object/Reflect.h"
#include "Framework/Actor.h"

#include <algorithm>
#include <bit>

GF_IMPLEMENT_CLASS(USceneComponent, "/Script/Engine")

USceneComponent::USceneComponent() = default;

void USceneComponent::StaticReflect(UClass& C)
{
    C.AddProperty("RelativeLocation", &USceneComponent::RelativeLocation, CPF_Edit);
    C.AddProperty("RelativeRotation", &USceneComponent::RelativeRotation, CPF_Edit);
    C.AddProperty("RelativeScale3D", &USceneComponent::RelativeScale3D, CPF_Edit);
    C.AddProperty("bVisible", &USceneComponent::bVisible, CPF_Edit);
    C.AddProperty("bHiddenInGame", &USceneComponent::bHiddenInGame, CPF_Edit);
}

void USceneComponent::SetupAttachment(USceneComponent* InParent, FName InSocketName)
{
    // Attaching to itself or to a descendant would close a loop, and PropagateTransform and
    // IsAttachedTo would then not terminate. The request is dropped without a change.
    if (InParent == this || (InParent && InParent->IsAttachedTo(this)))
        return;
    // Leaving the old parent first means that attaching again to the same parent does not list
    // this component twice; it just moves to the end.
    if (AttachParent)
    {
        auto& Siblings = AttachParent->AttachChildren;
        Siblings.erase(std::remove(Siblings.begin(), Siblings.end(), this), Siblings.end());
    }
    AttachParent = InParent;
    AttachSocketName = InSocketName;
    if (InParent)
        InParent->AttachChildren.push_back(this);
    // The relative values are kept, so the world placement may jump here. AttachToComponent
    // corrects that where its rules ask for it.
    UpdateComponentToWorld();
}

bool USceneComponent::IsAttachedTo(const USceneComponent* Other) const
{
    // The walk starts at the parent, so a component does not count as attached to itself.
    for (const USceneComponent* P = AttachParent; P; P = P->AttachParent)
        if (P == Other)
            return true;
    return false;
}

bool USceneComponent::AttachToComponent(USceneComponent* InParent, const FAttachmentTransformRules& Rules, FName InSocketName)
{
    if (!InParent || InParent == this || InParent->IsAttachedTo(this))
        return false;
    // Copied before SetupAttachment, which overwrites ComponentToWorld using the old relative
    // values under the new parent.
    const FTransform OldWorld = ComponentToWorld;
    // The link must be in place before WorldToRelative, which reads AttachParent and
    // AttachSocketName.
    SetupAttachment(InParent, InSocketName);
    // Work out the relative transform each rule asks for.
    const FTransform KeepWorldRelative = WorldToRelative(OldWorld);
    FVector Location = RelativeLocation;
    FRotator Rotation = RelativeRotation;
    FVector Scale = RelativeScale3D;
    // Take a component at world X 130 with relative X 50, joining an unrotated, unscaled parent at
    // X 100. KeepWorld stores 30, SnapToTarget stores 0, and KeepRelative leaves 50, which puts it
    // at world X 150.
    switch (Rules.LocationRule)
    {
    case EAttachmentRule::KeepWorld: Location = KeepWorldRelative.GetLocation(); break;
    case EAttachmentRule::SnapToTarget: Location = FVector::ZeroVector; break;
    case EAttachmentRule::KeepRelative: break;
    }
    switch (Rules.RotationRule)
    {
    case EAttachmentRule::KeepWorld: Rotation = KeepWorldRelative.Rotator(); break;
    case EAttachmentRule::SnapToTarget: Rotation = FRotator::ZeroRotator; break;
    case EAttachmentRule::KeepRelative: break;
    }
    switch (Rules.ScaleRule)
    {
    case EAttachmentRule::KeepWorld: Scale = KeepWorldRelative.GetScale3D(); break;
    case EAttachmentRule::SnapToTarget: Scale = FVector::OneVector; break;
    case EAttachmentRule::KeepRelative: break;
    }
    RelativeLocation = Location;
    RelativeRotation = Rotation;
    RelativeScale3D = Scale;
    UpdateComponentToWorld();
    return true;
}

void USceneComponent::DetachFromComponent(const FDetachmentTransformRules& Rules)
{
    if (!AttachParent)
        return;
    // Saved while the parent still counts. Without a parent, relative values are world values: for
    // relative X 30 under a plain parent at 100, KeepWorld stores 130, while any other rule leaves
    // 30 and the component moves there.
    const FTransform OldWorld = ComponentToWorld;
    auto& Siblings = AttachParent->AttachChildren;
    Siblings.erase(std::remove(Siblings.begin(), Siblings.end(), this), Siblings.end());
    AttachParent = nullptr;
    AttachSocketName = FName();
    if (Rules.LocationRule == EAttachmentRule::KeepWorld)
        RelativeLocation = OldWorld.GetLocation();
    if (Rules.RotationRule == EAttachmentRule::KeepWorld)
        RelativeRotation = OldWorld.Rotator();
    if (Rules.ScaleRule == EAttachmentRule::KeepWorld)
        RelativeScale3D = OldWorld.GetScale3D();
    UpdateComponentToWorld();
}

namespace
{
// Bit-for-bit equality, so -0 and +0 (whose quaternions differ in the sign of zero) are told apart.
bool SameBits(const FRotator& A, const FRotator& B)
{
    // Comparing bits also makes a NaN equal to itself, so such a rotation is converted once rather
    // than on every call.
    return std::bit_cast<uint64>(A.Pitch) == std::bit_cast<uint64>(B.Pitch) && std::bit_cast<uint64>(A.Yaw) == std::bit_cast<uint64>(B.Yaw) &&
           std::bit_cast<uint64>(A.Roll) == std::bit_cast<uint64>(B.Roll);
}
}  // namespace

const FQuat& USceneComponent::GetRelativeRotationQuat() const
{
    // RelativeRotation is written directly in several places, so the cache compares its source
    // value instead of relying on being invalidated. The returned reference points at the cache
    // and changes when a later call refreshes it.
    if (!SameBits(CachedRelativeRotator, RelativeRotation))
    {
        CachedRelativeQuat = RelativeRotation.Quaternion();
        CachedRelativeRotator = RelativeRotation;
    }
    return CachedRelativeQuat;
}

FTransform USceneComponent::GetRelativeTransform() const { return FTransform(GetRelativeRotationQuat(), RelativeLocation, RelativeScale3D); }

// Composes the relative transform with the parent's, then puts the raw relative value back for
// each part flagged absolute. Under an unrotated parent at X 100 with scale 2, relative X 10 gives
// world X 120, or 10 with bAbsoluteLocation.
FTransform USceneComponent::ComputeWorld() const
{
    const FTransform Relative = GetRelativeTransform();
    if (!AttachParent)
        return Relative;
    const FTransform Parent = AttachParent->GetSocketTransform(AttachSocketName);
    FTransform World = Relative * Parent;
    if (bAbsoluteLocation)
        World.SetLocation(RelativeLocation);
    if (bAbsoluteRotation)
        World.SetRotation(GetRelativeRotationQuat());
    if (bAbsoluteScale)
        World.SetScale3D(RelativeScale3D);
    return World;
}

// The inverse of ComputeWorld for the current parent and flags: an absolute part is stored as its
// world value because ComputeWorld will read it back unconverted. The two must be changed
// together.
FTransform USceneComponent::WorldToRelative(const FTransform& World) const
{
    if (!AttachParent)
        return World;
    const FTransform Parent = AttachParent->GetSocketTransform(AttachSocketName);
    FTransform Relative = World.GetRelativeTransform(Parent);
    if (bAbsoluteLocation)
        Relative.SetLocation(World.GetLocation());
    if (bAbsoluteRotation)
        Relative.SetRotation(World.GetRotation());
    if (bAbsoluteScale)
        Relative.SetScale3D(World.GetScale3D());
    return Relative;
}

void USceneComponent::UpdateComponentToWorld() { PropagateTransform(ETeleportType::None); }

void USceneComponent::PropagateTransform(ETeleportType Teleport)
{
    // Has to come before the children, whose ComputeWorld reads this component through
    // GetSocketTransform.
    ComponentToWorld = ComputeWorld();
    ++TransformRevision;
    OnUpdateTransform(Teleport);
    // Only the children are deferred; this component's own transform, revision and
    // OnUpdateTransform stay immediate inside a scope. If several moves happen, the teleport mode
    // of the last one is passed on.
    if (ScopedMovementDepth > 0)
    {
        bChildUpdatePending = bChildUpdatePending || !AttachChildren.empty();
        PendingChildTeleport = Teleport;
        return;
    }
    for (USceneComponent* Child : AttachChildren)
        Child->PropagateTransform(Teleport);
}

namespace
{
// Equal values (a zero's sign aside): children composed from either are the same.
bool SameValue(const FTransform& A, const FTransform& B)
{
    // Exact comparison on purpose: any real difference must reach the children. A quaternion and
    // its negation describe the same rotation but count as different here, which costs an extra
    // update and no accuracy.
    const FQuat QA = A.GetRotation(), QB = B.GetRotation();
    return A.GetLocation() == B.GetLocation() && A.GetScale3D() == B.GetScale3D() && QA.X == QB.X && QA.Y == QB.Y && QA.Z == QB.Z && QA.W == QB.W;
}
}  // namespace

void USceneComponent::BeginScopedMovementUpdate()
{
    // Scopes nest. Only the outermost one records the start transform, so the comparison at the
    // end spans the whole group of moves.
    if (ScopedMovementDepth++ == 0)
    {
        ScopeStartTransform = ComponentToWorld;
        bChildUpdatePending = false;
    }
}

void USceneComponent::EndScopedMovementUpdate()
{
    // The order of the tests matters: an end without a begin returns before the decrement, so the
    // depth cannot go negative, and an inner end only lowers the count.
    if (ScopedMovementDepth <= 0 || --ScopedMovementDepth > 0 || !bChildUpdatePending)
        return;
    // Cleared before the children are updated, with the depth already at 0, so a move triggered
    // from those updates propagates normally or can open a scope of its own.
    bChildUpdatePending = false;
    // Back exactly where it started: the children, left where they were, are right already.
    if (SameValue(ComponentToWorld, ScopeStartTransform))
        return;
    for (USceneComponent* Child : AttachChildren)
        Child->PropagateTransform(PendingChildTeleport);
    OnDeferredChildrenUpdated();
}

bool USceneComponent::SetRelativeTransformInternal(const FVector& NewLocation, const FRotator& NewRotation, const FVector& NewScale, ETeleportType Teleport)
{
    // Unchanged values skip the whole subtree update. The comparison uses the stored relative
    // values, so a change of parent or of an absolute flag must call UpdateComponentToWorld
    // itself.
    if (NewLocation == RelativeLocation && NewRotation == RelativeRotation && NewScale == RelativeScale3D)
        return false;
    RelativeLocation = NewLocation;
    RelativeRotation = NewRotation;
    RelativeScale3D = NewScale;
    PropagateTransform(Teleport);
    return true;
}

// Here the move is made directly: bSweep is not used, OutHit is left untouched, and the result is
// true even if nothing changed. The scale passes through as it is.
bool USceneComponent::MoveComponentTo(const FVector& NewRelativeLocation, const FRotator& NewRelativeRotation, bool bSweep, FHitResult* OutHit, ETeleportType Teleport)
{
    SetRelativeTransformInternal(NewRelativeLocation, NewRelativeRotation, RelativeScale3D, Teleport);
    return true;
}

void USceneComponent::SetRelativeLocation(const FVector& NewLocation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
    MoveComponentTo(NewLocation, RelativeRotation, bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::SetRelativeRotation(const FRotator& NewRotation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
    MoveComponentTo(RelativeLocation, NewRotation, bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::SetRelativeLocationAndRotation(const FVector& NewLocation, const FRotator& NewRotation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
    MoveComponentTo(NewLocation, NewRotation, bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::SetRelativeScale3D(const FVector& NewScale)
{
    SetRelativeTransformInternal(RelativeLocation, RelativeRotation, NewScale, ETeleportType::None);
}

void USceneComponent::SetRelativeTransform(const FTransform& NewTransform, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
    if (!bSweep)
    {
        // One update for all three parts.
        SetRelativeTransformInternal(NewTransform.GetLocation(), NewTransform.Rotator(), NewTransform.GetScale3D(), Teleport);
        return;
    }
    // A sweep moves location and rotation only; the scale changes in place first.
    SetRelativeScale3D(NewTransform.GetScale3D());
    // A changed scale has already propagated by now, so children can be updated twice unless a
    // scoped movement update is open.
    MoveComponentTo(NewTransform.GetLocation(), NewTransform.Rotator(), bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::SetRelativeLocationRotationAndScale(const FVector& NewLocation, const FRotator& NewRotation, const FVector& NewScale,
                                                          ETeleportType Teleport)
{
    SetRelativeTransformInternal(NewLocation, NewRotation, NewScale, Teleport);
}

void USceneComponent::AddLocalOffset(const FVector& Delta, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
    // The offset is rotated but not scaled: a Delta of 10 moves a component of scale 2 by 10 world
    // units, not 20.
    const FVector WorldDelta = ComponentToWorld.GetRotation().RotateVector(Delta);
    AddWorldOffset(WorldDelta, bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::AddLocalRotation(const FRotator& Delta, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
    // Multiplying on the right applies Delta first, about the component's own axes.
    // AddWorldRotation multiplies on the left to turn about the world axes.
    const FQuat NewWorld = ComponentToWorld.GetRotation() * Delta.Quaternion();
    SetWorldRotation(NewWorld, bSweep, OutSweepHitResult, Teleport);
}

FVector USceneComponent::GetForwardVector() const { return ComponentToWorld.GetRotation().GetForwardVector(); }
FVector USceneComponent::GetRightVector() const { return ComponentToWorld.GetRotation().GetRightVector(); }
FVector USceneComponent::GetUpVector() const { return ComponentToWorld.GetRotation().GetUpVector(); }

void USceneComponent::SetWorldLocation(const FVector& NewLocation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
    FVector NewRelative = NewLocation;
    // With bAbsoluteLocation the stored location already is a world location, so converting it
    // would misplace the component.
    if (AttachParent && !bAbsoluteLocation)
        NewRelative = AttachParent->GetSocketTransform(AttachSocketName).InverseTransformPosition(NewLocation);
    MoveComponentTo(NewRelative, RelativeRotation, bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::SetWorldRotation(const FQuat& NewRotation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
    FQuat NewRelative = NewRotation;
    // Undoes the parent's rotation on the left, because the world rotation is the parent's times
    // the relative one.
    if (AttachParent && !bAbsoluteRotation)
        NewRelative = AttachParent->GetSocketTransform(AttachSocketName).GetRotation().Inverse() * NewRotation;
    // Keep the stored rotator when the rotation is unchanged, so a no-op costs nothing.
    if (NewRelative.Equals(GetRelativeRotationQuat(), 1e-9))
        return;
    MoveComponentTo(RelativeLocation, FRotator(NewRelative), bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::SetWorldRotation(const FRotator& NewRotation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
    // With no parent to undo, the rotator is stored as given. A trip through a quaternion would
    // lose its winding: a yaw of 370 would come back as 10.
    if (!AttachParent || bAbsoluteRotation)
    {
        MoveComponentTo(RelativeLocation, NewRotation, bSweep, OutSweepHitResult, Teleport);
        return;
    }
    SetWorldRotation(NewRotation.Quaternion(), bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::SetWorldLocationAndRotation(const FVector& NewLocation, const FRotator& NewRotation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
    FVector NewRelativeLocation = NewLocation;
    FRotator NewRelativeRotation = NewRotation;
    // Both parts are converted against one parent transform and applied in a single move, so
    // children do not see the new location with the old rotation.
    if (AttachParent)
    {
        const FTransform Parent = AttachParent->GetSocketTransform(AttachSocketName);
        if (!bAbsoluteLocation)
            NewRelativeLocation = Parent.InverseTransformPosition(NewLocation);
        if (!bAbsoluteRotation)
            NewRelativeRotation = FRotator(Parent.GetRotation().Inverse() * NewRotation.Quaternion());
    }
    MoveComponentTo(NewRelativeLocation, NewRelativeRotation, bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::SetWorldScale3D(const FVector& NewScale)
{
    FVector NewRelative = NewScale;
    if (AttachParent && !bAbsoluteScale)
    {
        const FVector ParentScale = AttachParent->GetSocketTransform(AttachSocketName).GetScale3D();
        // Divides out the parent per axis: a world scale of 6 under a parent scale of 2 stores 3.
        // A parent axis of 0 cannot be divided out, so 0 is stored instead of an infinity or NaN.
        NewRelative = FVector(ParentScale.X != 0 ? NewScale.X / ParentScale.X : 0, ParentScale.Y != 0 ? NewScale.Y / ParentScale.Y : 0,
                              ParentScale.Z != 0 ? NewScale.Z / ParentScale.Z : 0);
    }
    SetRelativeScale3D(NewRelative);
}

void USceneComponent::SetWorldTransform(const FTransform& NewTransform, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
    const FTransform Relative = WorldToRelative(NewTransform);
    SetRelativeTransform(Relative, bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::AddWorldOffset(const FVector& Delta, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
    // Starts from the cached world location, so successive offsets add up even inside a scoped
    // movement update, where ComponentToWorld is still refreshed at once.
    SetWorldLocation(GetComponentLocation() + Delta, bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::AddWorldRotation(const FRotator& Delta, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
    SetWorldRotation(Delta.Quaternion() * ComponentToWorld.GetRotation(), bSweep, OutSweepHitResult, Teleport);
}

// The stored number is not converted, only read differently: with relative X 10 under a plain
// parent at 100, turning this on moves the component from world X 110 to 10. The rotation and
// scale versions behave the same way.
void USceneComponent::SetUsingAbsoluteLocation(bool bInAbsolute)
{
    bAbsoluteLocation = bInAbsolute;
    UpdateComponentToWorld();
}

void USceneComponent::SetUsingAbsoluteRotation(bool bInAbsolute)
{
    bAbsoluteRotation = bInAbsolute;
    UpdateComponentToWorld();
}

void USceneComponent::SetUsingAbsoluteScale(bool bInAbsolute)
{
    bAbsoluteScale = bInAbsolute;
    UpdateComponentToWorld();
}

void USceneComponent::SetVisibility(bool bNewVisibility, bool bPropagateToChildren)
{
    if (bVisible != bNewVisibility)
    {
        bVisible = bNewVisibility;
        MarkRenderStateDirty();
        OnVisibilityChanged();
    }
    // Runs even if this component's own flag did not change, since children may hold a different
    // value. Passing true carries it through the whole subtree.
    if (bPropagateToChildren)
        for (USceneComponent* Child : AttachChildren)
            Child->SetVisibility(bNewVisibility, true);
}

void USceneComponent::SetHiddenInGame(bool bNewHidden, bool bPropagateToChildren)
{
    if (bHiddenInGame != bNewHidden)
    {
        bHiddenInGame = bNewHidden;
        MarkRenderStateDirty();
        OnVisibilityChanged();
    }
    // As in SetVisibility, the children are visited whether or not this flag changed.
    if (bPropagateToChildren)
        for (USceneComponent* Child : AttachChildren)
            Child->SetHiddenInGame(bNewHidden, true);
}

bool USceneComponent::ShouldRender() const
{
    const AActor* Actor = GetOwner();
    // A component without an owning actor counts as not hidden by one.
    return IsRegistered() && IsVisible() && !IsGarbage() && (!Actor || !Actor->IsHidden());
}

void USceneComponent::OnRegister()
{
    // Relative values may have been written straight into the fields, without a setter, before
    // registration; this brings ComponentToWorld and the children in line with them.
    UpdateComponentToWorld();
}

void USceneComponent::OnUnregister() {}

void USceneComponent::OnComponentDestroyed(bool bDestroyingHierarchy)
{
    // Children of a destroyed component fall back to its parent, keeping their world placement.
    const std::vector<USceneComponent*> Children = AttachChildren;
    // Loops over a copy because both branches remove the child from AttachChildren, which would
    // invalidate an iterator over the original.
    for (USceneComponent* Child : Children)
    {
        // When the whole hierarchy is going away the parent is no lasting home, so children are
        // detached instead of handed up.
        if (AttachParent && !bDestroyingHierarchy)
            Child->AttachToComponent(AttachParent, FAttachmentTransformRules::KeepWorldTransform);
        else
            Child->DetachFromComponent(FDetachmentTransformRules::KeepWorldTransform);
    }
    // Takes this component out of its parent's AttachChildren, so that later propagation does not
    // follow a pointer to a destroyed child.
    DetachFromComponent(FDetachmentTransformRules::KeepWorldTransform);
}
