/*
 * Turns the component's settings and its two named ends into one joint in the physics scene.
 * InitConstraint does the work, called from BeginPlay and, once play has begun, from
 * SetConstrainedComponents. It removes the earlier joint, expresses this component's world
 * transform in each body's frame and keeps the returned id in Constraint. BreakConstraint removes
 * that joint and resets the id, and runs at EndPlay too.
 */
#include "Framework/PhysicsConstraintComponent.h"
#include "Object/Reflect.h"

#include "Core/Log.h"
#include "Framework/CollisionWorld.h"
#include "Framework/PrimitiveComponent.h"

GF_IMPLEMENT_CLASS(UPhysicsConstraintComponent, "/Script/Engine")
DEFINE_LOG_CATEGORY_STATIC(LogPhysicsConstraint, Log, All);

void UPhysicsConstraintComponent::StaticReflect(UClass& C)
{
    C.AddProperty("Swing1Motion", &UPhysicsConstraintComponent::Swing1Motion, CPF_Edit);
    C.AddProperty("Swing2Motion", &UPhysicsConstraintComponent::Swing2Motion, CPF_Edit);
    C.AddProperty("TwistMotion", &UPhysicsConstraintComponent::TwistMotion, CPF_Edit);
    C.AddProperty("Swing1LimitDegrees", &UPhysicsConstraintComponent::Swing1LimitDegrees, CPF_Edit);
    C.AddProperty("Swing2LimitDegrees", &UPhysicsConstraintComponent::Swing2LimitDegrees, CPF_Edit);
    C.AddProperty("TwistLimitDegrees", &UPhysicsConstraintComponent::TwistLimitDegrees, CPF_Edit);
    C.AddProperty("AngularSpringStiffness", &UPhysicsConstraintComponent::AngularSpringStiffness, CPF_Edit);
    C.AddProperty("AngularSpringDamping", &UPhysicsConstraintComponent::AngularSpringDamping, CPF_Edit);
}

namespace
{
EPhysicsAngularMotion ToPhysics(EAngularConstraintMotion Motion)
{
    switch (Motion)
    {
    case ACM_Free: return EPhysicsAngularMotion::Free;
    case ACM_Limited: return EPhysicsAngularMotion::Limited;
    case ACM_Locked: return EPhysicsAngularMotion::Locked;
    }
    // Reached only for a value outside the enumerators, which leaves that axis free.
    return EPhysicsAngularMotion::Free;
}
}  // namespace

void UPhysicsConstraintComponent::SetConstrainedComponents(UPrimitiveComponent* InComponent1, FName InBoneName1, UPrimitiveComponent* InComponent2,
                                                           FName InBoneName2)
{
    Component1 = InComponent1;
    Component2 = InComponent2;
    BoneName1 = InBoneName1;
    BoneName2 = InBoneName2;
    // Before play the ends are just stored, and BeginPlay makes the joint from them.
    if (HasBegunPlay())
        InitConstraint();
}

void UPhysicsConstraintComponent::BreakConstraint()
{
    // InitConstraint comes through here before a first joint exists as well, so the id passed can
    // be a default one.
    if (FCollisionWorld* Collision = FCollisionWorld::Get(GetWorld()))
        Collision->GetScene().RemoveConstraint(Constraint);
    Constraint = FPhysicsConstraintId();
}

bool UPhysicsConstraintComponent::IsConstraintActive() const
{
    const FCollisionWorld* Collision = FCollisionWorld::Get(GetWorld());
    // The scene is asked because a joint also goes when one of its bodies does, and nothing here
    // resets the id then.
    return Collision && Collision->GetScene().IsValid(Constraint);
}

void UPhysicsConstraintComponent::BeginPlay()
{
    Super::BeginPlay();
    InitConstraint();
}

void UPhysicsConstraintComponent::EndPlay(EEndPlayReason::Type Reason)
{
    BreakConstraint();
    Super::EndPlay(Reason);
}

void UPhysicsConstraintComponent::InitConstraint()
{
    // Breaking first means a repeated call replaces the joint instead of adding a second, and the
    // early returns below leave none in place.
    BreakConstraint();
    FCollisionWorld* Collision = FCollisionWorld::Get(GetWorld());
    if (!Collision)
        return;
    FPhysicsScene& Scene = Collision->GetScene();
    // Sampled once, so moving this component later does not move the joint until it is made again.
    const FTransform Joint = GetComponentTransform();
    FPhysicsConstraintDesc Desc;
    // Each end's frame: the joint's world frame seen from that body (the world's frame for none).
    auto Frame = [&](UPrimitiveComponent* Component, FName Bone, FPhysicsBodyId& OutBody, FVector& OutLocation, FQuat& OutRotation) {
        OutBody = Component ? Collision->FindBody(*Component, Bone) : FPhysicsBodyId();
        FVector BodyLocation = FVector::ZeroVector;
        FQuat BodyRotation = FQuat::Identity;
        if (OutBody.IsValid())
            Scene.GetBodyPose(OutBody, BodyLocation, BodyRotation);
        // With the joint at (150,0,0) and an unrotated body at (100,0,0) this gives (50,0,0); with
        // the body turned half round about Z it gives (-50,0,0). Without a body the pose stays
        // zero and identity, and the result is the joint's world location.
        OutLocation = BodyRotation.UnrotateVector(Joint.GetLocation() - BodyLocation);
        // The body's rotation times this gives back the joint's rotation, so both ends' frames
        // coincide in the world at the moment of making.
        OutRotation = BodyRotation.Inverse() * Joint.GetRotation();
    };
    Frame(Component1.Get(), BoneName1, Desc.Body1, Desc.Frame1Location, Desc.Frame1Rotation);
    Frame(Component2.Get(), BoneName2, Desc.Body2, Desc.Frame2Location, Desc.Frame2Rotation);
    // One valid body is enough, as the other end is then the world; with none there is nothing to
    // hold.
    if (!Desc.Body1.IsValid() && !Desc.Body2.IsValid())
    {
        // Two null components are an ordinary state, such as before any were named, and stay
        // silent; the warning is for a live component that has no body.
        if (Component1.Get() || Component2.Get())
            GF_LOG(LogPhysicsConstraint, Warning, "%s: neither constrained component has a body; no joint made.", *GetName());
        return;
    }
    Desc.Swing1Motion = ToPhysics(Swing1Motion);
    Desc.Swing2Motion = ToPhysics(Swing2Motion);
    Desc.TwistMotion = ToPhysics(TwistMotion);
    Desc.Swing1LimitDegrees = Swing1LimitDegrees;
    Desc.Swing2LimitDegrees = Swing2LimitDegrees;
    Desc.TwistLimitDegrees = TwistLimitDegrees;
    Desc.AngularStiffness = AngularSpringStiffness;
    Desc.AngularDamping = AngularSpringDamping;
    Constraint = Scene.AddConstraint(Desc);
}
