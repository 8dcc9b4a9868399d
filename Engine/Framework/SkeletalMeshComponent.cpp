/*
 * Poses a skeletal mesh, draws it as one basic shape component per bone and can hand its bones to
 * physics as a ragdoll. A tick fills LocalPose (bone to parent), which is composed into
 * AnimatedPose (bone to component) and then becomes ComponentPose, the pose that is drawn. Without
 * bodies the last two are equal; with bodies, ComponentPose mixes animation and simulation by
 * BlendWeight. Parts is indexed by bone, while Bodies is a compact list reached through
 * BodyOfBone. Parent bones must come before their children in the mesh, since the pose loops read
 * a parent's result while computing its child.
 */
#include "Framework/SkeletalMeshComponent.h"
#include "Object/Reflect.h"

#include "Framework/Actor.h"
#include "Framework/Assets/BasicShapes.h"
#include "Framework/Assets/MaterialInstanceDynamic.h"
#include "Framework/Assets/SkeletalMesh.h"
#include "Framework/Assets/StaticMesh.h"
#include "Framework/CollisionWorld.h"
#include "Framework/MeshAnimator.h"
#include "Framework/StaticMeshComponent.h"
#include "Object/ObjectLoading.h"

GF_IMPLEMENT_CLASS(USkeletalMeshComponent, "/Script/Engine")

USkeletalMeshComponent::USkeletalMeshComponent()
{
    // The pose advances from TickComponent, so the component has to be able to tick.
    PrimaryComponentTick.bCanEverTick = true;
    SetCollisionProfileName(FName("CharacterMesh"), false);
    SetGenerateOverlapEvents(false);
    SetCanEverAffectNavigation(false);
}

void USkeletalMeshComponent::StaticReflect(UClass& C)
{
    C.AddProperty("SkeletalMesh", &USkeletalMeshComponent::SkeletalMesh, CPF_Edit);
    C.AddProperty("AnimClass", &USkeletalMeshComponent::AnimClass, CPF_Edit);
}

// The ragdoll goes first, while SkeletalMesh is still the mesh its bodies and the parts were built
// from: DestroyRagdoll poses the parts one last time and reads that mesh's bones. Before play just
// the pose is reset, and BeginPlay builds the parts.
void USkeletalMeshComponent::SetSkeletalMesh(USkeletalMesh* NewMesh)
{
    DestroyRagdoll();
    SkeletalMesh = NewMesh;
    ResetPose();
    if (HasBegunPlay())
        BuildParts();
}

// Replaces the animator even when the class is unchanged, so its state starts over. A null class
// leaves no animator, and TickPose then keeps the LocalPose it has.
void USkeletalMeshComponent::SetAnimInstanceClass(UClass* NewClass)
{
    AnimClass = NewClass;
    if (AnimInstance)
        AnimInstance->MarkAsGarbage();
    AnimInstance = NewClass ? NewObject<UMeshAnimator>(this, NewClass) : nullptr;
    if (AnimInstance)
        AnimInstance->NativeInitializeAnimation();
}

int32 USkeletalMeshComponent::GetBoneIndex(FName BoneName) const
{
    return SkeletalMesh && !BoneName.IsNone() ? SkeletalMesh->FindBoneIndex(BoneName) : INDEX_NONE;
}

FTransform USkeletalMeshComponent::GetBoneComponentTransform(int32 BoneIndex) const
{
    return BoneIndex >= 0 && BoneIndex < int32(ComponentPose.size()) ? ComponentPose[BoneIndex] : FTransform::Identity;
}

// Bone names serve as socket names. A name that matches no bone, or a missing mesh, gives the
// component's own transform.
FTransform USkeletalMeshComponent::GetSocketTransform(FName InSocketName) const
{
    const int32 Bone = GetBoneIndex(InSocketName);
    if (Bone == INDEX_NONE)
        return GetComponentTransform();
    return ComponentPose[Bone] * GetComponentTransform();
}

UStaticMeshComponent* USkeletalMeshComponent::GetPartComponent(int32 BoneIndex) const
{
    return BoneIndex >= 0 && BoneIndex < int32(Parts.size()) ? Parts[BoneIndex] : nullptr;
}

// Puts the bones back in the mesh's reference pose. Without a mesh the count is 0, so the pose
// arrays become empty and the loop never touches the null mesh.
void USkeletalMeshComponent::ResetPose()
{
    const int32 Count = SkeletalMesh ? SkeletalMesh->GetNumBones() : 0;
    LocalPose.resize(Count);
    for (int32 I = 0; I < Count; ++I)
        LocalPose[I] = SkeletalMesh->GetRefLocalTransform(I);
    RefreshComponentSpace();
}

void USkeletalMeshComponent::RefreshComponentSpace()
{
    AnimatedPose.resize(LocalPose.size());
    for (size_t I = 0; I < LocalPose.size(); ++I)
    {
        const int32 Parent = SkeletalMesh->GetParentIndex(int32(I));
        // Relative times parent: with no rotation or scaling, a bone at (0,0,10) under a parent at
        // (0,0,50) lands at (0,0,60). The parent's entry must already be final here.
        AnimatedPose[I] = Parent == INDEX_NONE ? LocalPose[I] : LocalPose[I] * AnimatedPose[Parent];
    }
    if (Bodies.empty())
        ComponentPose = AnimatedPose;
    else
    {
        // Bodies that follow the animation are moved to the new pose first, then the drawn pose is
        // read back from the scene.
        PushKinematicBodies();
        BlendPhysicsPose();
    }
}

// Advances the animation, rebuilds the component space pose and moves the parts, in that order,
// because UpdateParts reads the ComponentPose that the refresh writes.
void USkeletalMeshComponent::TickPose(float DeltaTime)
{
    if (!SkeletalMesh)
        return;
    // Catches a pose that was sized for another bone count, which would make the loops below index
    // the mesh wrongly.
    if (LocalPose.size() != size_t(SkeletalMesh->GetNumBones()))
        ResetPose();
    if (AnimInstance)
    {
        AnimInstance->UpdateAnimation(DeltaTime);
        // The animator may have been replaced or the mesh changed by a notify.
        if (!SkeletalMesh || !AnimInstance)
            return;
        // The animator gets the reference pose as its input, so a bone it does not write shows the
        // reference pose and not last frame's value.
        for (int32 I = 0; I < int32(LocalPose.size()); ++I)
            LocalPose[I] = SkeletalMesh->GetRefLocalTransform(I);
        AnimInstance->EvaluatePose(LocalPose);
    }
    RefreshComponentSpace();
    UpdateParts();
}

bool USkeletalMeshComponent::ConsumeRootMotion(FVector& OutLocalDelta)
{
    // Zeroed up front, so without an animator the caller reads no motion even if it ignores the
    // result.
    OutLocalDelta = FVector::ZeroVector;
    return AnimInstance && AnimInstance->ConsumeRootMotion(OutLocalDelta);
}

// The animator comes first, then the pose, then the parts, which are placed from that pose. Bodies
// come last, as they are made where the drawn pose has the bones.
void USkeletalMeshComponent::BeginPlay()
{
    Super::BeginPlay();
    if (AnimClass.Get() && !AnimInstance)
        SetAnimInstanceClass(AnimClass.Get());
    ResetPose();
    BuildParts();
    // Content or a constructor asked for a ragdoll before play.
    if (Bodies.empty() && Super::IsSimulatingPhysics())
        SetPhysicsBlendWeight(1.f);
    else if (Bodies.empty() && BlendWeight > 0.f)
        SetPhysicsBlendWeight(BlendWeight);
}

void USkeletalMeshComponent::EndPlay(EEndPlayReason::Type Reason)
{
    Parts.clear();  // the actor's own teardown destroys them: nothing is posed any more
    DestroyRagdoll();
    Super::EndPlay(Reason);
}

// Bodies exist only for a registered component (CreateRagdoll checks it), so they are removed when
// registration ends.
void USkeletalMeshComponent::OnUnregister()
{
    DestroyRagdoll();
    Super::OnUnregister();
}

void USkeletalMeshComponent::TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction)
{
    TickPose(DeltaTime);
}

namespace
{
// Maps a bone's shape name to the asset that draws it. Null means the bone has no drawn part, and
// BuildParts skips it.
const char* ShapePath(FName Shape)
{
    if (Shape == FName("Cube"))
        return BasicShapeCubePath;
    if (Shape == FName("Sphere"))
        return BasicShapeSpherePath;
    if (Shape == FName("Cylinder"))
        return BasicShapeCylinderPath;
    if (Shape == FName("Cone"))
        return BasicShapeConePath;
    return nullptr;
}
}  // namespace

void USkeletalMeshComponent::DestroyParts()
{
    // A part may already have been destroyed by someone else, hence the validity check before
    // destroying it.
    for (UStaticMeshComponent* Part : Parts)
        if (IsValid(Part))
            Part->DestroyComponent();
    Parts.clear();
}

// Rebuilds the drawn parts from scratch. Existing parts are destroyed first, so calling it again
// does not leave two sets, and without a mesh or owner the list stays empty.
void USkeletalMeshComponent::BuildParts()
{
    DestroyParts();
    AActor* Owner = GetOwner();
    if (!SkeletalMesh || !Owner)
        return;
    UMaterialInterface* Material = LoadObject<UMaterialInterface>(nullptr, BasicShapeMaterialPath, true);
    // One slot per bone, null where nothing is drawn, so that a bone index is also a part index
    // for GetPartComponent and UpdateParts.
    Parts.assign(SkeletalMesh->Bones.size(), nullptr);
    for (size_t I = 0; I < SkeletalMesh->Bones.size(); ++I)
    {
        const FSkeletalBone& Bone = SkeletalMesh->Bones[I];
        const char* Path = ShapePath(Bone.Shape);
        if (!Path)
            continue;
        // The name joins component and bone, so component "Mesh" and bone "Head" give "Mesh_Head".
        auto* Part = NewObject<UStaticMeshComponent>(Owner, nullptr, FName(GetName() + "_" + Bone.Name.ToString()));
        if (!Part)
            continue;
        // Parts are for drawing alone: the component and its bone bodies handle collision, so the
        // parts must not block, overlap or affect navigation.
        Part->SetCollisionEnabled(ECollisionEnabled::NoCollision);
        Part->SetGenerateOverlapEvents(false);
        Part->SetCanEverAffectNavigation(false);
        Part->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, Path, true));
        // Each part gets its own material instance, because setting the colour on the shared
        // material would tint all parts alike.
        if (Material)
            if (UMaterialInstanceDynamic* Dynamic = UMaterialInstanceDynamic::Create(Material, Part))
            {
                Dynamic->SetVectorParameterValue(FName("Color"), Bone.Color);
                Part->SetMaterial(0, Dynamic);
            }
        // SetupAttachment is meant for use before registration, so it precedes RegisterComponent.
        // The hidden flag is copied once, at build time.
        Part->SetupAttachment(this);
        Part->SetHiddenInGame(IsHiddenInGameFlag());
        Part->RegisterComponent();
        Parts[I] = Part;
    }
    UpdateParts();
}

// Moves the parts to ComponentPose. Callers run it after any change to that pose, or the figure
// keeps showing the old one.
void USkeletalMeshComponent::UpdateParts()
{
    if (!SkeletalMesh)
        return;
    for (size_t I = 0; I < Parts.size() && I < ComponentPose.size(); ++I)
        if (UStaticMeshComponent* Part = Parts[I])
        {
            const FSkeletalBone& Bone = SkeletalMesh->Bones[I];
            // Size, rotation and offset of the shape within its bone; multiplying by the bone's
            // pose takes it to component space, which is the part's relative space since it is
            // attached here.
            const FTransform PartLocal(Bone.PartRotation, Bone.PartOffset, Bone.PartScale);
            Part->SetRelativeTransform(PartLocal * ComponentPose[I]);
        }
}

// ----- ragdoll -----

namespace
{
// How bone bodies settle: a little air drag, joints that lose their spin, limbs that do not roll,
// and a figure that falls asleep once it barely moves.
FPhysicsScene::FSettling BoneSettling()
{
    FPhysicsScene::FSettling S;
    S.LinearDamping = 0.05f;
    S.AngularDamping = 0.7f;
    S.RollingFriction = 0.5f;
    S.SleepLinear = 8.f;
    S.SleepAngular = 1.f;
    return S;
}
constexpr double ImpulseFalloff = 50.0;      // cm farther from the blow that halves a body's share per kg

// The transform without its scale (physics poses carry none).
FTransform NoScale(const FTransform& T) { return FTransform(T.GetRotation(), T.GetLocation()); }
}  // namespace

// Makes the bodies and joints from the pose now drawn. It does nothing when bodies already exist,
// so callers may call it freely, and nothing when the component is unregistered or has no mesh;
// callers must therefore cope with Bodies still being empty.
void USkeletalMeshComponent::CreateRagdoll()
{
    FCollisionWorld* Collision = IsRegistered() ? FCollisionWorld::Get(GetWorld()) : nullptr;
    if (!Collision || !SkeletalMesh || !Bodies.empty())
        return;
    const int32 NumBones = SkeletalMesh->GetNumBones();
    // May run before BeginPlay has made a pose; the bodies need a place for each bone.
    if (int32(ComponentPose.size()) != NumBones)
        ResetPose();
    FPhysicsScene& Scene = Collision->GetScene();
    const FTransform ComponentWorld = GetComponentTransform();
    FPhysicsFilter Filter = FCollisionWorld::MakeFilter(*this);
    Filter.ObjectType = uint8(ECC_PhysicsBody);
    Filter.Responses[ECC_Camera] = EPhysicsResponse::Ignore;  // a camera arm never shortens on a limb
    Filter.bPhysicsEnabled = IsCollisionEnabled();
    const FVector Scale = GetComponentScale().GetAbs();
    // The owner's velocity is given to the bodies below, so a figure that goes limp while running
    // carries on moving instead of stopping dead.
    const FVector Velocity = GetOwner() ? GetOwner()->GetVelocity() : FVector::ZeroVector;

    // One body per bone that has one, where the drawn pose has the bone now.
    BodyOfBone.assign(size_t(NumBones), INDEX_NONE);
    std::vector<FTransform> BodyWorlds;
    for (int32 Bone = 0; Bone < NumBones; ++Bone)
    {
        FSkeletalBoneBody Def;
        if (!SkeletalMesh->GetBoneBody(Bone, Def))
            continue;
        const FTransform BoneWorld = ComponentPose[Bone] * ComponentWorld;
        // The body's offset and rotation are given in bone space. Scale is dropped from the pose,
        // and the component's scale goes into the shape instead.
        const FTransform BodyWorld = NoScale(FTransform(Def.Rotation, Def.Offset) * BoneWorld);
        FPhysicsShapeDesc Shape = Def.Shape == FName("Box")       ? FPhysicsShapeDesc::MakeBox(Def.HalfExtent)
                                  : Def.Shape == FName("Capsule") ? FPhysicsShapeDesc::MakeCapsule(Def.Radius, Def.HalfHeight)
                                                                  : FPhysicsShapeDesc::MakeSphere(Def.Radius);
        Shape.Scale = Scale;
        FBoneBody Entry;
        Entry.Bone = Bone;
        Entry.Body = Collision->AddPartBody(*this, SkeletalMesh->Bones[Bone].Name, Shape, BodyWorld.GetLocation(), BodyWorld.GetRotation(), Filter);
        // A bone whose body could not be made keeps INDEX_NONE and is treated from here on like a
        // bone without one.
        if (!Entry.Body.IsValid())
            continue;
        // The bone as seen from its body, chosen so that BoneInBody * BodyWorld gives BoneWorld.
        // BlendPhysicsPose uses it that way round and PushKinematicBodies uses its inverse, so the
        // three must change together.
        Entry.BoneInBody = NoScale(BoneWorld) * BodyWorld.Inverse();
        Scene.SetBodySettling(Entry.Body, BoneSettling());
        // Taken before the push, when the size equals the index the new entry will get. BodyWorlds
        // grows in step with Bodies.
        BodyOfBone[Bone] = int32(Bodies.size());
        Bodies.push_back(Entry);
        BodyWorlds.push_back(BodyWorld);
    }

    // One joint per body to the body of its nearest parent bone that has one, at the bone's origin.
    // The joint's X (twist) axis runs along the bone's Z axis, its Z (swing 1) along the bone's X
    // and its Y (swing 2) along the bone's Y.
    const FQuat JointInBone = FQuat::FindBetweenNormals(FVector(1, 0, 0), FVector(0, 0, 1));
    for (size_t I = 0; I < Bodies.size(); ++I)
    {
        FBoneBody& Entry = Bodies[I];
        int32 Parent = SkeletalMesh->GetParentIndex(Entry.Bone);
        // Climbs past bones without a body: if a forearm has none, the hand is joined to the upper
        // arm. A body with no such ancestor gets no joint and is the free root of its chain.
        while (Parent != INDEX_NONE && BodyOfBone[size_t(Parent)] == INDEX_NONE)
            Parent = SkeletalMesh->GetParentIndex(Parent);
        if (Parent == INDEX_NONE)
            continue;
        const size_t ParentEntry = size_t(BodyOfBone[size_t(Parent)]);
        FSkeletalBoneBody Def;
        SkeletalMesh->GetBoneBody(Entry.Bone, Def);
        const FTransform BoneWorld = NoScale(ComponentPose[Entry.Bone] * ComponentWorld);
        const FVector JointLocation = BoneWorld.GetLocation();
        const FQuat JointRotation = BoneWorld.GetRotation() * JointInBone;
        FPhysicsConstraintDesc Desc;
        Desc.Body1 = Bodies[ParentEntry].Body;
        Desc.Body2 = Entry.Body;
        const FTransform& Body1 = BodyWorlds[ParentEntry];
        const FTransform& Body2 = BodyWorlds[I];
        // The same world joint expressed in both bodies. With an unrotated body at (0,0,100) and
        // the joint at (0,0,120), the frame location is (0,0,20). As both frames coincide now, the
        // joint starts unbent, and its limits are measured from the pose at creation.
        Desc.Frame1Location = Body1.GetRotation().UnrotateVector(JointLocation - Body1.GetLocation());
        Desc.Frame1Rotation = Body1.GetRotation().Inverse() * JointRotation;
        Desc.Frame2Location = Body2.GetRotation().UnrotateVector(JointLocation - Body2.GetLocation());
        Desc.Frame2Rotation = Body2.GetRotation().Inverse() * JointRotation;
        Desc.TwistMotion = Desc.Swing1Motion = Desc.Swing2Motion = EPhysicsAngularMotion::Limited;
        Desc.TwistLimitDegrees = Def.TwistLimitDegrees;
        Desc.Swing1LimitDegrees = Def.Swing1LimitDegrees;
        Desc.Swing2LimitDegrees = Def.Swing2LimitDegrees;
        Entry.Joint = Scene.AddConstraint(Desc);
    }
    // Simulation is switched on after the joints are in place, so no limb starts out loose.
    for (FBoneBody& Entry : Bodies)
    {
        Scene.SetBodySimulated(Entry.Body, Entry.bSimulate);
        Scene.SetLinearVelocity(Entry.Body, Velocity);
    }
}

// Removes joints and bodies and returns the figure to its animated pose at once. Without bodies it
// does nothing. BlendWeight is left as it is, so a caller that wants the blend to end must zero it
// as well.
void USkeletalMeshComponent::DestroyRagdoll()
{
    if (Bodies.empty())
        return;
    if (FCollisionWorld* Collision = FCollisionWorld::Get(GetWorld()))
        for (const FBoneBody& Entry : Bodies)
        {
            Collision->GetScene().RemoveConstraint(Entry.Joint);
            Collision->RemovePartBody(Entry.Body);
        }
    Bodies.clear();
    BodyOfBone.clear();
    ComponentPose = AnimatedPose;
    UpdateParts();
}

// Null when the bone is unknown, has no body or there is no ragdoll. The pointer refers into
// Bodies, so it must not be kept across a call that creates or destroys the ragdoll.
const USkeletalMeshComponent::FBoneBody* USkeletalMeshComponent::FindBoneBody(FName BoneName) const
{
    const int32 Bone = GetBoneIndex(BoneName);
    return Bone != INDEX_NONE && size_t(Bone) < BodyOfBone.size() && BodyOfBone[size_t(Bone)] != INDEX_NONE ? &Bodies[size_t(BodyOfBone[size_t(Bone)])]
                                                                                                           : nullptr;
}

// Moves the bodies that do not simulate to the animated pose, so that simulated limbs jointed to
// them are carried along. It uses AnimatedPose, not the blended one, so physics results do not
// feed back into it.
void USkeletalMeshComponent::PushKinematicBodies()
{
    FCollisionWorld* Collision = FCollisionWorld::Get(GetWorld());
    if (!Collision || AnimatedPose.size() != BodyOfBone.size())
        return;
    const FTransform ComponentWorld = GetComponentTransform();
    for (const FBoneBody& Entry : Bodies)
        if (!Entry.bSimulate)
        {
            // Solves BoneInBody * BodyWorld = BoneWorld for the body.
            const FTransform BodyWorld = Entry.BoneInBody.Inverse() * NoScale(AnimatedPose[size_t(Entry.Bone)] * ComponentWorld);
            Collision->GetScene().SetBodyTransform(Entry.Body, BodyWorld.GetLocation(), BodyWorld.GetRotation());
        }
}

// Writes ComponentPose by mixing the animated pose with the bodies' poses. Bones are handled in
// index order, since a bone without a body builds on its parent's blended result.
void USkeletalMeshComponent::BlendPhysicsPose()
{
    const FCollisionWorld* Collision = FCollisionWorld::Get(GetWorld());
    if (!Collision || !SkeletalMesh || AnimatedPose.size() != BodyOfBone.size())
        return;
    const FTransform ComponentWorld = GetComponentTransform();
    const double Weight = FMath::Clamp(double(BlendWeight), 0.0, 1.0);
    ComponentPose.resize(AnimatedPose.size());
    for (size_t Bone = 0; Bone < AnimatedPose.size(); ++Bone)
    {
        const int32 EntryIndex = BodyOfBone[Bone];
        if (EntryIndex != INDEX_NONE)
        {
            const FBoneBody& Entry = Bodies[size_t(EntryIndex)];
            FVector Location;
            FQuat Rotation;
            // A body that follows the animation shows the animated pose exactly, whatever the
            // weight; so does one whose pose cannot be read.
            if (!Entry.bSimulate || !Collision->GetScene().GetBodyPose(Entry.Body, Location, Rotation))
            {
                ComponentPose[Bone] = AnimatedPose[Bone];
                continue;
            }
            const FTransform BoneWorld = Entry.BoneInBody * FTransform(Rotation, Location);
            const FTransform& Animated = AnimatedPose[Bone];
            // World space back to component space, which also undoes the component's scale.
            const FVector Simulated = ComponentWorld.InverseTransformPosition(BoneWorld.GetLocation());
            const FQuat SimulatedRotation = ComponentWorld.InverseTransformRotation(BoneWorld.GetRotation());
            // At weight 0.25, an animated X of 0 and a simulated X of 40 give 10. Scale stays the
            // animated one, as bodies have none.
            ComponentPose[Bone] = FTransform(FQuat::Slerp(Animated.GetRotation(), SimulatedRotation, Weight),
                                             Animated.GetLocation() + (Simulated - Animated.GetLocation()) * Weight, Animated.GetScale3D());
            continue;
        }
        // A bone without a body keeps its animated place relative to its parent as drawn.
        const int32 Parent = SkeletalMesh->GetParentIndex(int32(Bone));
        // Using the parent's drawn pose makes a bodiless hand follow a simulated arm; its
        // AnimatedPose would leave it behind in the air.
        ComponentPose[Bone] = Parent == INDEX_NONE ? AnimatedPose[Bone] : LocalPose[Bone] * ComponentPose[size_t(Parent)];
    }
}

// Redraws from the bodies' current poses without evaluating the animation again, so limbs follow
// physics between pose ticks.
void USkeletalMeshComponent::OnPhysicsStepped()
{
    BlendPhysicsPose();
    UpdateParts();
}

// All or nothing: true simulates every body at full weight, false drops the ragdoll. The base
// class keeps the request, which lets BeginPlay honour one made before bodies could exist.
void USkeletalMeshComponent::SetSimulatePhysics(bool bSimulate)
{
    Super::SetSimulatePhysics(bSimulate);
    if (bSimulate)
        SetPhysicsBlendWeight(1.f);
    else
    {
        BlendWeight = 0.f;
        DestroyRagdoll();
    }
}

// With bodies present, a single simulated one is enough for true; the base class's flag is not
// consulted then.
bool USkeletalMeshComponent::IsSimulatingPhysics() const
{
    if (Bodies.empty())  // asked for before the bodies could be made
        return Super::IsSimulatingPhysics() || BlendWeight > 0.f;
    for (const FBoneBody& Entry : Bodies)
        if (Entry.bSimulate)
            return true;
    return false;
}

void USkeletalMeshComponent::SetPhysicsBlendWeight(float Weight)
{
    // Written as a negation so that NaN ends the blend too, along with zero and negative weights.
    if (!(Weight > 0.f))
    {
        BlendWeight = 0.f;
        if (Super::IsSimulatingPhysics())
            Super::SetSimulatePhysics(false);
        DestroyRagdoll();
        return;
    }
    // Weights above 1 are capped, so 1.5 becomes 1.
    BlendWeight = std::min(Weight, 1.f);
    CreateRagdoll();
    FCollisionWorld* Collision = FCollisionWorld::Get(GetWorld());
    for (FBoneBody& Entry : Bodies)
    {
        // This overrides choices made for single bones: a body that SetBodySimulatePhysics had
        // tied to the animation simulates again.
        Entry.bSimulate = true;
        if (Collision)
            Collision->GetScene().SetBodySimulated(Entry.Body, true);
    }
    // Shows the new weight at once instead of at the next tick or physics step.
    BlendPhysicsPose();
    UpdateParts();
}

// Switches one bone between physics and animation. How far a simulated bone shows depends on
// BlendWeight, which is not changed here.
void USkeletalMeshComponent::SetBodySimulatePhysics(FName BoneName, bool bSimulate)
{
    if (Bodies.empty())
    {
        // Without bodies, everything already follows the animation, so there is nothing to switch
        // off.
        if (!bSimulate)
            return;
        CreateRagdoll();
        FCollisionWorld* Collision = FCollisionWorld::Get(GetWorld());
        for (FBoneBody& Entry : Bodies)
        {
            // A fresh ragdoll is first tied wholly to the animation, so that just the named bone
            // is released below.
            Entry.bSimulate = false;
            if (Collision)
                Collision->GetScene().SetBodySimulated(Entry.Body, false);
        }
    }
    const int32 Bone = GetBoneIndex(BoneName);
    if (Bone == INDEX_NONE || size_t(Bone) >= BodyOfBone.size() || BodyOfBone[size_t(Bone)] == INDEX_NONE)
        return;
    FBoneBody& Entry = Bodies[size_t(BodyOfBone[size_t(Bone)])];
    if (Entry.bSimulate == bSimulate)
        return;
    Entry.bSimulate = bSimulate;
    if (FCollisionWorld* Collision = FCollisionWorld::Get(GetWorld()))
        Collision->GetScene().SetBodySimulated(Entry.Body, bSimulate);
    // Puts a body that has just stopped simulating back on the animated pose before the drawn pose
    // is read.
    PushKinematicBodies();
    BlendPhysicsPose();
    UpdateParts();
}

bool USkeletalMeshComponent::IsBodySimulatingPhysics(FName BoneName) const
{
    const FBoneBody* Entry = FindBoneBody(BoneName);
    return Entry && Entry->bSimulate;
}

// Sums over the bone bodies, so the result is 0 without a ragdoll.
float USkeletalMeshComponent::GetMass() const
{
    const FCollisionWorld* Collision = FCollisionWorld::Get(GetWorld());
    float Mass = 0.f;
    if (Collision)
        for (const FBoneBody& Entry : Bodies)
            Mass += Collision->GetScene().GetBodySimulatedMass(Entry.Body);
    return Mass;
}

// Shared lookup for both velocity getters; Get picks which scene query runs. Gives zero when the
// bone has no body.
FVector USkeletalMeshComponent::BodyVelocity(FName BoneName, FVector (FPhysicsScene::*Get)(FPhysicsBodyId) const) const
{
    const FBoneBody* Entry = FindBoneBody(BoneName);
    const FCollisionWorld* Collision = FCollisionWorld::Get(GetWorld());
    return Entry && Collision ? (Collision->GetScene().*Get)(Entry->Body) : FVector::ZeroVector;
}

FVector USkeletalMeshComponent::GetBodyLinearVelocity(FName BoneName) const { return BodyVelocity(BoneName, &FPhysicsScene::GetLinearVelocity); }

FVector USkeletalMeshComponent::GetBodyAngularVelocity(FName BoneName) const { return BodyVelocity(BoneName, &FPhysicsScene::GetAngularVelocity); }

// Gives a null id for a body that follows the animation, so impulses aimed at such a bone have no
// effect.
FPhysicsBodyId USkeletalMeshComponent::SimulatingBody(FName BoneName) const
{
    const FBoneBody* Entry = FindBoneBody(BoneName);
    return Entry && Entry->bSimulate ? Entry->Body : FPhysicsBodyId();
}

void USkeletalMeshComponent::AddImpulse(FVector Impulse, FName BoneName, bool bVelChange)
{
    FCollisionWorld* Collision = FCollisionWorld::Get(GetWorld());
    if (!Collision)
        return;
    FPhysicsScene& Scene = Collision->GetScene();
    if (!BoneName.IsNone())
        return Scene.AddImpulse(SimulatingBody(BoneName), Impulse, bVelChange);  // a null body takes nothing
    // A plain impulse is divided among the bodies, so the whole figure receives Impulse once and
    // not once per body.
    if (!bVelChange)
        return ShareImpulse(Scene, Impulse, nullptr);
    // A velocity change is not divided: each simulated body gets the full value, so the figure
    // speeds up as one.
    for (const FBoneBody& Entry : Bodies)
        if (Entry.bSimulate)
            Scene.AddImpulse(Entry.Body, Impulse, true);
}

void USkeletalMeshComponent::AddImpulseAtLocation(FVector Impulse, FVector Location, FName BoneName)
{
    if (FCollisionWorld* Collision = FCollisionWorld::Get(GetWorld()))
    {
        if (BoneName.IsNone())
            ShareImpulse(Collision->GetScene(), Impulse, &Location);
        else
            Collision->GetScene().AddImpulseAtLocation(SimulatingBody(BoneName), Impulse, Location);
    }
}

void USkeletalMeshComponent::ShareImpulse(FPhysicsScene& Scene, const FVector& Impulse, const FVector* Location)
{
    // Shares by mass, weighted toward the bodies nearest the blow when it has a place; the nearest
    // takes its share at that point (so it also turns), the others at their centres.
    std::vector<double> Shares(Bodies.size(), 0.0);
    double Total = 0.0;
    // The list's size stands for "none yet". Without a location it stays so, no index equals it
    // below, and Location is never dereferenced while null.
    size_t Nearest = Bodies.size();
    double NearestDistance = 0.0;
    for (size_t I = 0; I < Bodies.size(); ++I)
    {
        if (!Bodies[I].bSimulate)
            continue;
        const double Distance = Location ? FVector::Dist(Scene.GetCenterOfMass(Bodies[I].Body), *Location) : 0.0;
        // A 10 kg body at the blow weighs in with 10, and one 50 cm away with 10 / (1 + 1) = 5.
        // Without a location the distance is 0 and mass alone decides.
        Shares[I] = Scene.GetBodySimulatedMass(Bodies[I].Body) / (1.0 + Distance / ImpulseFalloff);
        Total += Shares[I];
        if (Location && (Nearest == Bodies.size() || Distance < NearestDistance))
        {
            Nearest = I;
            NearestDistance = Distance;
        }
    }
    // With nothing simulated there is no one to take the impulse, and the division below would be
    // by zero.
    if (!(Total > 0.0))
        return;
    for (size_t I = 0; I < Bodies.size(); ++I)
        if (Shares[I] > 0.0)
        {
            // Dividing by the total makes the shares add up to Impulse: weights 10 and 5 take two
            // thirds and one third.
            const FVector Share = Impulse * (Shares[I] / Total);
            if (I == Nearest)
                Scene.AddImpulseAtLocation(Bodies[I].Body, Share, *Location);
            else
                Scene.AddImpulse(Bodies[I].Body, Share, false);
        }
}
