// USkeletalMeshComponent: draws a USkeletalMesh posed by its animator.
//
// The component keeps one local transform per bone (the reference pose when there is no animator)
// and the bones' component-space transforms made from them. Each bone's part is drawn by a static
// mesh component of the owner (a basic shape with its own colour, no collision) attached to this
// component; the parts are made when the component begins play with a mesh, or when the mesh is set
// later, and follow the pose at every tick. Tick: the animator's UpdateAnimation (notifies fire
// here), its EvaluatePose, then the parts move. The component ticks after the character movement,
// so root motion gathered in a tick moves the character at the next frame's movement update.
//
// Ragdoll: the mesh asset gives every bone a body (see USkeletalMesh::GetBoneBody) and a joint to
// its nearest parent bone with a body. SetSimulatePhysics(true) is the full ragdoll: every bone body
// simulates and the drawn pose is the bodies'. SetPhysicsBlendWeight(W) above 0 makes the bodies and
// starts every one simulating; the drawn pose is then the animated pose blended toward the
// simulated one by W (0..1); 0 removes the bodies and the animated pose returns, as does
// SetSimulatePhysics(false). A bone set not to simulate (SetBodySimulatePhysics) keeps its animated
// pose: its body follows the animation and holds the joints of the bodies hanging from it. Bone
// bodies have the object type PhysicsBody and the mesh's responses and enabled mode as they are
// when the bodies are made (but ignore the Camera channel; with NoCollision they meet nothing), and
// never collide with their own actor's primitives (its capsule) or with each other. Queries
// report them as this component with the bone's name in the hit's BoneName. Bodies start with the
// owner's velocity. The drawn pose follows the bodies after every simulation step.
#pragma once

#include "Framework/MeshComponent.h"
#include "Object/SubclassOf.h"
#include "Physics/PhysicsScene.h"

#include <vector>

class USkeletalMesh;
class UStaticMeshComponent;
class UMeshAnimator;

enum class EVisibilityBasedAnimTickOption : uint8
{
    AlwaysTickPoseAndRefreshBones,
    AlwaysTickPose,
    OnlyTickMontagesWhenNotRendered,
    OnlyTickPoseWhenRendered,
};

class USkeletalMeshComponent : public UMeshComponent
{
    GF_CLASS(USkeletalMeshComponent, UMeshComponent)
public:
    USkeletalMeshComponent();
    static void StaticReflect(UClass& C);

    EVisibilityBasedAnimTickOption VisibilityBasedAnimTickOption = EVisibilityBasedAnimTickOption::AlwaysTickPose;
    // The animator class made for this component at begin play (or by SetAnimInstanceClass).
    TSubclassOf<UMeshAnimator> AnimClass;

    // Sets the mesh: the pose resets to its reference pose and, once playing, the parts are rebuilt.
    void SetSkeletalMesh(USkeletalMesh* NewMesh);
    USkeletalMesh* GetSkeletalMesh() const { return SkeletalMesh; }
    // Makes a new animator of the class (none for null), replacing the current one.
    void SetAnimInstanceClass(UClass* NewClass);
    UMeshAnimator* GetAnimInstance() const { return AnimInstance; }

    int32 GetNumBones() const { return int32(LocalPose.size()); }
    int32 GetBoneIndex(FName BoneName) const;
    // The bone's transform relative to this component; identity for an unknown bone.
    FTransform GetBoneComponentTransform(int32 BoneIndex) const;
    // A socket is a bone: its world transform as of the last pose; the component's own transform
    // for None or an unknown name.
    FTransform GetSocketTransform(FName InSocketName) const override;
    FVector GetSocketLocation(FName InSocketName) const { return GetSocketTransform(InSocketName).GetLocation(); }
    bool DoesSocketExist(FName InSocketName) const { return GetBoneIndex(InSocketName) != INDEX_NONE; }
    // The static mesh component drawing a bone's part; null when the bone has none or parts are not built.
    UStaticMeshComponent* GetPartComponent(int32 BoneIndex) const;

    // Poses the mesh now: animator update and evaluation, then the parts (what the tick does).
    void TickPose(float DeltaTime);
    // Takes the root motion the animator gathered (see UMeshAnimator::ConsumeRootMotion).
    bool ConsumeRootMotion(FVector& OutLocalDelta);

    // ----- ragdoll (see the banner) -----
    // True: the full ragdoll (blend weight 1, every bone body simulating). False: bodies removed.
    void SetSimulatePhysics(bool bSimulate) override;
    // True while any bone body simulates (a full or partial ragdoll).
    bool IsSimulatingPhysics() const override;
    // Above 0: bodies made if needed and every one set simulating, the drawn pose blended toward
    // the simulated one by Weight (clamped to 1). 0 or less: the bodies go.
    void SetPhysicsBlendWeight(float Weight);
    float GetPhysicsBlendWeight() const { return BlendWeight; }
    // Whether that one bone's body simulates; false keeps the bone at its animated pose (its
    // children's bodies still simulate, held by it). True makes the bodies when there are none
    // (with the blend weight unchanged). An unknown bone or one without a body is ignored.
    void SetBodySimulatePhysics(FName BoneName, bool bSimulate);
    bool IsBodySimulatingPhysics(FName BoneName) const;
    int32 GetNumRagdollBodies() const { return int32(Bodies.size()); }
    // The sum of the bone bodies' masses in kg (as simulated bodies weigh, simulating or not); 0
    // without bodies.
    float GetMass() const override;
    // A bone's body velocity (cm/s); zero without one.
    FVector GetBodyLinearVelocity(FName BoneName) const;
    FVector GetBodyAngularVelocity(FName BoneName) const;  // rad/s
    // Impulses go to the simulating bone bodies; nothing when none simulates. With a bone name, to
    // that bone's body. Without one, AddImpulse shares it among them by mass (one velocity change
    // for the whole figure), and AddImpulseAtLocation by mass weighted toward the bodies nearest
    // the point (a body 50 cm farther away takes half as much per kg), so a blow scaled by the
    // figure's mass pushes all of it, most where it landed, and never flings one light limb.
    void AddImpulse(FVector Impulse, FName BoneName = FName(), bool bVelChange = false) override;
    void AddImpulseAtLocation(FVector Impulse, FVector Location, FName BoneName = FName()) override;

    void BeginPlay() override;
    void EndPlay(EEndPlayReason::Type Reason) override;
    void OnUnregister() override;
    void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;

protected:
    void OnPhysicsStepped() override;

private:
    struct FBoneBody
    {
        int32 Bone = INDEX_NONE;
        FPhysicsBodyId Body;
        FPhysicsConstraintId Joint;      // to the nearest parent bone with a body; null for the root body
        FTransform BoneInBody;           // the bone's frame in its body's frame
        bool bSimulate = true;
    };
    void CreateRagdoll();
    void DestroyRagdoll();
    const FBoneBody* FindBoneBody(FName BoneName) const;
    // The body of that bone while it simulates; null otherwise.
    FPhysicsBodyId SimulatingBody(FName BoneName) const;
    FVector BodyVelocity(FName BoneName, FVector (FPhysicsScene::*Get)(FPhysicsBodyId) const) const;
    // Shares an impulse among the simulating bodies (see AddImpulseAtLocation); Location null: by
    // mass alone.
    void ShareImpulse(FPhysicsScene& Scene, const FVector& Impulse, const FVector* Location);
    // Puts the bodies that do not simulate at the animated pose.
    void PushKinematicBodies();
    // The drawn pose from the animated one and the bodies, then the parts.
    void BlendPhysicsPose();

    void ResetPose();
    void RefreshComponentSpace();
    void BuildParts();
    void DestroyParts();
    void UpdateParts();

    USkeletalMesh* SkeletalMesh = nullptr;     // an asset; never owned
    UMeshAnimator* AnimInstance = nullptr;     // owned by this component
    std::vector<FTransform> LocalPose;         // per bone, relative to its parent
    std::vector<FTransform> ComponentPose;     // per bone, relative to this component: the drawn pose
    std::vector<FTransform> AnimatedPose;      // per bone, relative to this component: the animation's
    std::vector<FBoneBody> Bodies;             // the ragdoll, in bone order; empty when off
    std::vector<int32> BodyOfBone;             // per bone: its entry in Bodies, or INDEX_NONE
    float BlendWeight = 0.f;                   // 0..1
    std::vector<UStaticMeshComponent*> Parts;  // per bone (null for none); owned by the actor
};
