// UPawnMovementComponent: movement for a pawn; it reads the pawn's pending movement input.
#pragma once

#include "Framework/MovementComponent.h"

class APawn;

class UPawnMovementComponent : public UMovementComponent
{
    GF_CLASS(UPawnMovementComponent, UMovementComponent)
public:
    APawn* GetPawnOwner() const;
    // The pawn's movement input for this frame, consumed (cleared) by the read.
    FVector ConsumeInputVector();
    FVector GetPendingInputVector() const;
    FVector GetLastInputVector() const;
    virtual bool IsMovingOnGround() const { return false; }
    virtual bool IsFalling() const { return false; }
    virtual bool IsFlying() const { return false; }
    virtual bool IsSwimming() const { return false; }
    virtual bool IsCrouching() const { return false; }
    // Adds an impulse (velocity change when bVelocityChange, else divided by the mass).
    virtual void AddImpulse(FVector Impulse, bool bVelocityChange = false) {}
};
