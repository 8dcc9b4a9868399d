/*
 * Moves and turns a pawn on behalf of an AI. A move request goes through goal projection, an
 * already-there test and a path search, and the resulting path is handed to the path following
 * component, which also takes the aborts. Facing is independent of moving: the setters fill one
 * focus slot per priority, and each tick reads them from the highest priority down and turns the
 * first usable one into the control rotation. Possession can restart the brain component's logic,
 * and losing a pawn that is being destroyed destroys the controller too.
 */
#include "AI/AIController.h"
#include "Object/Reflect.h"

#include "AI/BrainComponent.h"
#include "AI/NavigationSystemV1.h"
#include "AI/PathFollowingComponent.h"
#include "Framework/Pawn.h"
#include "Framework/World.h"

GF_IMPLEMENT_CLASS(AAIController, "/Script/AIModule")

AAIController::AAIController()
{
    // Ticking must stay on, because the control rotation follows the focus only from Tick.
    PrimaryActorTick.bCanEverTick = true;
    PathFollowingComponent = CreateDefaultSubobject<UPathFollowingComponent>("PathFollowingComponent");
}

void AAIController::StaticReflect(UClass& C)
{
    C.AddProperty("bStartAILogicOnPossess", &AAIController::bStartAILogicOnPossess, CPF_Edit);
    C.AddProperty("bAttachToPawn", &AAIController::bAttachToPawn, CPF_Edit);
}

// Searched for on each call and not cached, so a brain component added after construction is
// found. Null when there is none.
UBrainComponent* AAIController::GetBrainComponent() const { return FindComponentByClass<UBrainComponent>(); }

void AAIController::OnPossess(APawn* InPawn)
{
    Super::OnPossess(InPawn);
    if (!IsValid(InPawn))
        return;
    // Takes over the pawn's location and rotation but leaves the controller's scale alone.
    if (bAttachToPawn && RootComponent && InPawn->GetRootComponent())
        AttachToActor(InPawn, FAttachmentTransformRules::SnapToTargetNotIncludingScale);
    if (bStartAILogicOnPossess)
        if (UBrainComponent* Brain = GetBrainComponent())
        {
            // A new pawn restarts the logic with the new context.
            Brain->StopLogic("Possess");
            Brain->StartLogic();
        }
}

EPathFollowingRequestResult::Type AAIController::MoveToLocation(const FVector& Dest, float AcceptanceRadius, bool bStopOnOverlap, bool bUsePathfinding,
                                                                 bool bProjectDestinationToNavigation, bool bCanStrafe,
                                                                 TSubclassOf<UNavigationQueryFilter> FilterClass, bool bAllowPartialPaths)
{
    APawn* MyPawn = GetPawn();
    if (!IsValid(MyPawn) || !PathFollowingComponent)
        return EPathFollowingRequestResult::Failed;
    // A negative radius counts as zero.
    const float Radius = std::max(0.f, AcceptanceRadius);
    FVector Goal = Dest;
    UNavigationSystemV1* NavSys = bUsePathfinding ? UNavigationSystemV1::GetCurrent(this) : nullptr;
    // A request for pathfinding without a navigation system fails; it does not fall back to a
    // straight line.
    if (bUsePathfinding && !NavSys)
        return EPathFollowingRequestResult::Failed;
    // Goal is replaced by the projected point. Without pathfinding NavSys is null, so the
    // projection flag has no effect and Goal stays at Dest.
    if (NavSys && bProjectDestinationToNavigation && !NavSys->ProjectPointToNavigation(Dest, Goal))
        return EPathFollowingRequestResult::Failed;
    // Tested after projection, against the point the path would really end at, and before the
    // search, which is then spared.
    if (PathFollowingComponent->HasReached(*MyPawn, Goal, Radius, bStopOnOverlap))
    {
        // Ends any earlier move, which could otherwise carry the pawn away from the goal it
        // already stands on.
        StopMovement();
        return EPathFollowingRequestResult::AlreadyAtGoal;
    }
    FNavPathResult Path;
    if (NavSys)
    {
        if (!NavSys->FindPathSync(MyPawn->GetActorLocation(), Goal, Path, bAllowPartialPaths))
            return EPathFollowingRequestResult::Failed;
    }
    else
    {
        // A straight line of two points, marked as found by hand because no search ran.
        Path.Points = {MyPawn->GetActorLocation(), Goal};
        Path.bFound = true;
    }
    PathFollowingComponent->RequestMove(Path, Radius, bStopOnOverlap);
    return EPathFollowingRequestResult::RequestSuccessful;
}

void AAIController::StopMovement()
{
    if (PathFollowingComponent)
        PathFollowingComponent->AbortMove();
}

EPathFollowingStatus::Type AAIController::GetMoveStatus() const
{
    return PathFollowingComponent ? PathFollowingComponent->GetStatus() : EPathFollowingStatus::Idle;
}

void AAIController::SetFocus(AActor* NewFocus, EAIFocusPriority::Type InPriority)
{
    if (InPriority >= EAIFocusPriority::Count)
        return;
    // A null actor empties the slot, so lower priorities can take effect.
    if (!NewFocus)
    {
        ClearFocus(InPriority);
        return;
    }
    // Replaces whatever the slot held, be it an actor or a point; the two flags mark it as an
    // actor slot that is set.
    Focus[InPriority] = FFocusSlot{NewFocus, FVector::ZeroVector, true, true};
}

void AAIController::SetFocalPoint(FVector NewFocus, EAIFocusPriority::Type InPriority)
{
    if (InPriority < EAIFocusPriority::Count)
        Focus[InPriority] = FFocusSlot{nullptr, NewFocus, false, true};
}

void AAIController::ClearFocus(EAIFocusPriority::Type InPriority)
{
    if (InPriority < EAIFocusPriority::Count)
        Focus[InPriority] = FFocusSlot();
}

// The highest set slot alone decides. If it holds a point, the result is null even when a lower
// slot holds an actor.
AActor* AAIController::GetFocusActor() const
{
    for (int32 P = EAIFocusPriority::Count - 1; P >= 0; --P)
        if (Focus[P].bSet)
            return Focus[P].bActor ? Focus[P].Actor.Get() : nullptr;
    return nullptr;
}

// Walks down until a slot yields a location. On false OutPoint is left unwritten, so callers must
// check the result.
bool AAIController::GetFocalPoint(FVector& OutPoint) const
{
    for (int32 P = EAIFocusPriority::Count - 1; P >= 0; --P)
    {
        const FFocusSlot& Slot = Focus[P];
        if (!Slot.bSet)
            continue;
        if (!Slot.bActor)
        {
            OutPoint = Slot.Point;
            return true;
        }
        // A focused actor that went away no longer holds its priority.
        if (const AActor* Actor = Slot.Actor.Get(); Actor && !Actor->IsActorBeingDestroyed())
        {
            OutPoint = Actor->GetActorLocation();
            return true;
        }
    }
    return false;
}

void AAIController::UpdateControlRotation(float DeltaTime, bool bUpdatePawn)
{
    APawn* MyPawn = GetPawn();
    FVector Point;
    if (!MyPawn || !GetFocalPoint(Point))
        return;
    // Measured from the pawn's view location, so the pitch aims from there and not from the
    // actor's origin.
    const FVector Direction = Point - MyPawn->GetPawnViewLocation();
    // A focus at the view location gives no direction, so the previous rotation is kept.
    if (Direction.IsNearlyZero())
        return;
    FRotator NewRotation = Direction.Rotation();
    NewRotation.Yaw = FRotator::ClampAxis(NewRotation.Yaw);
    SetControlRotation(NewRotation);
    if (bUpdatePawn)
        MyPawn->FaceRotation(NewRotation, DeltaTime);
}

void AAIController::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    UpdateControlRotation(DeltaSeconds);
}

void AAIController::OnUnPossess()
{
    // Remembered before the parent call, after which GetPawn may no longer return it.
    APawn* Old = GetPawn();
    StopMovement();
    Super::OnUnPossess();
    // When the pawn is merely released, the controller survives and can possess another.
    if (Old && Old->IsActorBeingDestroyed())
        Destroy();
}
