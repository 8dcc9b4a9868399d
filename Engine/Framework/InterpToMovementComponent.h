// UInterpToMovementComponent: moves its owner's root back and forth through control points (offsets
// from where the owner started, or world positions), taking Duration seconds of game time for the
// whole path. Moves are not swept: what stands on the mover rides it, and a character it moves into
// is pushed out by the character's own movement.
#pragma once

#include "Framework/MovementComponent.h"

#include <vector>

enum class EInterpToBehaviourType : uint8
{
    OneShot,          // once to the end, then stop
    OneShotReverse,   // once to the end and back, then stop
    Loop_Reset,       // to the end, jump to the start, again
    PingPong,         // to the end and back, forever
};

struct FInterpControlPoint
{
    FVector PositionControlPoint = FVector::ZeroVector;  // cm
    bool bPositionIsRelative = true;                      // an offset from the start location
};

class UInterpToMovementComponent : public UMovementComponent
{
    GF_CLASS(UInterpToMovementComponent, UMovementComponent)
public:
    UInterpToMovementComponent();
    static void StaticReflect(UClass& C);

    float Duration = 1.f;  // s for the whole path, one way
    EInterpToBehaviourType BehaviourType = EInterpToBehaviourType::PingPong;
    std::vector<FInterpControlPoint> ControlPoints;

    // 0..1 along the path now.
    float GetPathTime() const { return CurrentTime; }
    void BeginPlay() override;
    void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;

private:
    FVector Evaluate(float Alpha) const;
    FVector StartLocation = FVector::ZeroVector;
    float CurrentTime = 0.f;  // 0..1
    float Direction = 1.f;
    bool bStopped = false;
};
