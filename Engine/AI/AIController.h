// AAIController: a controller driven by code. It moves its pawn along navigation paths (through its
// path-following component) and turns its control rotation toward a focus.
//
// Focus: each tick, when a focus is set (the highest priority of actor or point wins), the control
// rotation is set at once to look from the pawn's view location at the focal point, and the pawn
// is turned by FaceRotation (which applies only the axes its bUseControllerRotation* flags name).
// Without a focus the control rotation is left alone. A destroyed pawn takes its AI controller with
// it.
#pragma once

#include "AI/AITypes.h"
#include "AI/NavigationQueryFilter.h"
#include "Framework/Controller.h"
#include "Object/SubclassOf.h"

class UPathFollowingComponent;

class AAIController : public AController
{
    GF_CLASS(AAIController, AController)
public:
    AAIController();
    static void StaticReflect(UClass& C);

    // Start the logic (the first brain component, such as a state tree) when a pawn is possessed.
    bool bStartAILogicOnPossess = false;
    // Attach this controller to its pawn at possession, so it moves with it.
    bool bAttachToPawn = false;
    // The controller's first brain component; null when it has none.
    class UBrainComponent* GetBrainComponent() const;

    // Starts a move to Dest. AcceptanceRadius (cm, horizontal; at least 1 cm, so negative or zero
    // means 1 cm) is the distance at which the pawn has arrived, plus the pawn's capsule radius with
    // bStopOnOverlap. With
    // bUsePathfinding the pawn follows a path on the navigation mesh (with bProjectDestination-
    // ToNavigation the goal is first moved onto the mesh, and fails when it cannot be); without it,
    // it heads straight for Dest. A goal that cannot be reached gives a partial path when
    // bAllowPartialPaths, else Failed. bCanStrafe and FilterClass are accepted and ignored.
    // Returns Failed (no pawn, no path), AlreadyAtGoal (within the radius now: nothing moves and
    // any current move is stopped) or RequestSuccessful (the move replaces any current one).
    EPathFollowingRequestResult::Type MoveToLocation(const FVector& Dest, float AcceptanceRadius = -1.f, bool bStopOnOverlap = true, bool bUsePathfinding = true,
                                                     bool bProjectDestinationToNavigation = false, bool bCanStrafe = true,
                                                     TSubclassOf<UNavigationQueryFilter> FilterClass = nullptr, bool bAllowPartialPaths = true);
    // Ends any move (its result is Aborted); the pawn's movement brakes by itself.
    void StopMovement();
    // Called when a move ends, however it ends.
    virtual void OnMoveCompleted(EPathFollowingResult::Type Result) {}
    EPathFollowingStatus::Type GetMoveStatus() const;
    UPathFollowingComponent* GetPathFollowingComponent() const { return PathFollowingComponent; }

    // ----- focus -----
    void SetFocus(AActor* NewFocus, EAIFocusPriority::Type InPriority = EAIFocusPriority::Gameplay);
    void SetFocalPoint(FVector NewFocus, EAIFocusPriority::Type InPriority = EAIFocusPriority::Gameplay);
    void ClearFocus(EAIFocusPriority::Type InPriority);
    // The focused actor of the highest set priority (null when that priority holds a point).
    AActor* GetFocusActor() const;
    // The point looked at: the focused actor's location or the focal point; false when no focus is set.
    bool GetFocalPoint(FVector& OutPoint) const;
    // Turns the control rotation (and the pawn) toward the focus; called every tick.
    virtual void UpdateControlRotation(float DeltaTime, bool bUpdatePawn = true);

    void Tick(float DeltaSeconds) override;

protected:
    void OnPossess(APawn* InPawn) override;
    void OnUnPossess() override;

private:
    struct FFocusSlot
    {
        TWeakObjectPtr<AActor> Actor;
        FVector Point = FVector::ZeroVector;
        bool bActor = false;
        bool bSet = false;
    };
    FFocusSlot Focus[EAIFocusPriority::Count];
    UPathFollowingComponent* PathFollowingComponent = nullptr;
};
