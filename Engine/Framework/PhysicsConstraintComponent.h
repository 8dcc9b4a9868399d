// UPhysicsConstraintComponent: a joint between two primitives, or bone bodies of ragdolls, placed at
// this component's world transform.
//
// The anchor points stay together (no linear freedom); the relative rotation is free, limited or
// locked about each of the joint's axes (twist about the component's X axis, swing 1 about Z,
// swing 2 about Y), with an optional angular spring back to the rotation the two had when the joint
// was made. A component that does not simulate holds its end still; one without a body (or a null
// component) is the world. The joint is made when the component begins play, or at once when
// SetConstrainedComponents is called during play; the limits and spring are read then. It goes
// when the component ends play or either body goes away.
#pragma once

#include "Framework/SceneComponent.h"
#include "Object/Property.h"
#include "Object/WeakObjectPtr.h"
#include "Physics/PhysicsScene.h"

class UPrimitiveComponent;

enum EAngularConstraintMotion : uint8
{
    ACM_Free,
    ACM_Limited,
    ACM_Locked,
};
GF_ENUM_NAMES(EAngularConstraintMotion, "ACM_Free", "ACM_Limited", "ACM_Locked")

class UPhysicsConstraintComponent : public USceneComponent
{
    GF_CLASS(UPhysicsConstraintComponent, USceneComponent)
public:
    static void StaticReflect(UClass& C);

    // ----- content-set joint settings (read when the joint is made) -----
    EAngularConstraintMotion Swing1Motion = ACM_Free;  // about the component's Z axis
    EAngularConstraintMotion Swing2Motion = ACM_Free;  // about the component's Y axis
    EAngularConstraintMotion TwistMotion = ACM_Free;   // about the component's X axis
    float Swing1LimitDegrees = 45.f;  // degrees either way, when limited
    float Swing2LimitDegrees = 45.f;  // degrees either way, when limited
    float TwistLimitDegrees = 45.f;   // degrees either way, when limited (at most 89)
    // Angular spring toward the rotation at making, as an acceleration independent of the bodies'
    // mass: 1/s2 per radian of deflection (100 swings back at about 1.6 Hz; 0: no spring) and 1/s
    // per rad/s of relative spin (2 x sqrt(stiffness) stops it without overshoot).
    float AngularSpringStiffness = 0.f;
    float AngularSpringDamping = 0.f;

    // Names the two ends (a bone name picks a ragdoll's bone body; None the component's own body)
    // and, during play, makes the joint now (replacing one made before).
    void SetConstrainedComponents(UPrimitiveComponent* Component1, FName BoneName1, UPrimitiveComponent* Component2, FName BoneName2);
    // Removes the joint; the ends stay named, so a later SetConstrainedComponents or begin play
    // makes it again.
    void BreakConstraint();
    // Whether a joint is in place in the world's simulation.
    bool IsConstraintActive() const;

    void BeginPlay() override;
    void EndPlay(EEndPlayReason::Type Reason) override;

private:
    void InitConstraint();

    TWeakObjectPtr<UPrimitiveComponent> Component1;
    TWeakObjectPtr<UPrimitiveComponent> Component2;
    FName BoneName1;
    FName BoneName2;
    FPhysicsConstraintId Constraint;
};
