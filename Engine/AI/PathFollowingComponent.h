// UPathFollowingComponent: walks a controller's pawn along a path's corners.
//
// Each tick it heads for the current corner at the movement component's top speed: a character's
// movement gets the velocity through RequestDirectMove, any other pawn gets movement input of
// scale 1 toward the corner (its movement component turns input into motion). A corner counts as
// passed within CornerReachRadius horizontally; the move ends with Success once the pawn is within
// the acceptance radius of the goal (never below MinArrivalDistance), measured horizontally (the
// pawn's collision radius is added when the move stops on overlap). On the last leg the speed is
// cut so that a frame's step ends on the goal instead of overshooting it. Heights are ignored, since path points lie on the mesh surface
// and the pawn's location is the centre of its capsule.
#pragma once

#include "AI/AITypes.h"
#include "Core/Math/Vector.h"
#include "Framework/ActorComponent.h"
#include "Navigation/NavPathResult.h"

class AController;
class APawn;

class UPathFollowingComponent : public UActorComponent
{
    GF_CLASS(UPathFollowingComponent, UActorComponent)
public:
    UPathFollowingComponent();

    float CornerReachRadius = 20.f;  // cm, horizontal distance at which an inner corner is passed
    float MinArrivalDistance = 1.f;  // cm, the smallest acceptance radius (a radius of 0 still arrives)

    // Starts following Path toward its last point, replacing (aborting) any current move.
    void RequestMove(const FNavPathResult& Path, float AcceptanceRadius, bool bStopOnOverlap);
    // Ends the current move with Aborted; does nothing when idle.
    void AbortMove();
    // Whether the pawn stands within the acceptance radius of Goal (horizontally; the radius is
    // at least MinArrivalDistance).
    bool HasReached(const APawn& Pawn, const FVector& Goal, float AcceptanceRadius, bool bStopOnOverlap) const;

    EPathFollowingStatus::Type GetStatus() const { return Status; }
    // How the last finished move ended.
    EPathFollowingResult::Type GetLastResult() const { return LastResult; }
    const FNavPathResult& GetPath() const { return Path; }
    int32 GetCurrentCornerIndex() const { return CornerIndex; }
    FVector GetGoal() const { return Path.Points.empty() ? FVector::ZeroVector : Path.Points.back(); }

    void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;

private:
    void Finish(EPathFollowingResult::Type Result);
    APawn* GetPawn() const;

    FNavPathResult Path;
    int32 CornerIndex = 0;
    float AcceptanceRadius = 0.f;
    bool bStopOnOverlap = false;
    EPathFollowingStatus::Type Status = EPathFollowingStatus::Idle;
    EPathFollowingResult::Type LastResult = EPathFollowingResult::Invalid;
};
