// UTimedMoveComponent: moves its owner in a straight line to a target over a time, then calls a
// reflected function of the owner (UGameplayStatics::MoveActorTo makes it). The move is a teleport
// per tick: riders on the owner's primitives are carried as by any mover.
#pragma once

#include "Framework/ActorComponent.h"
#include "Core/Math/Vector.h"

class UTimedMoveComponent : public UActorComponent
{
    GF_CLASS(UTimedMoveComponent, UActorComponent)
public:
    UTimedMoveComponent();
    // Starts (or restarts) a move from where the owner is now.
    void Start(const FVector& InTarget, float InDuration, FName InOnArrived);
    bool IsMoving() const { return bMoving; }
    void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;

private:
    FVector From = FVector::ZeroVector;
    FVector Target = FVector::ZeroVector;
    float Duration = 0.f;  // s
    float Elapsed = 0.f;   // s
    FName OnArrived;
    bool bMoving = false;
};
