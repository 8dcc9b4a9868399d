/*
 * Implements a countdown and a move request as stateless tasks: the methods are const and keep
 * what changes between ticks in the node's instance data. EnterState starts the work and may
 * already end it, and Tick polls until it ends. Only the move needs ExitState, since path
 * following would otherwise go on after the state is left.
 */
#include "AI/StateTreeTasks.h"

#include "AI/AIController.h"
#include "AI/PathFollowingComponent.h"
#include "Core/Math/MathUtility.h"

GF_REGISTER_STATE_TREE_NODE(FStateTreeDelayTask)
GF_REGISTER_STATE_TREE_NODE(FStateTreeMoveToTask)

EStateTreeRunStatus FStateTreeDelayTask::EnterState(FStateTreeExecutionContext& Context, const FStateTreeTransitionResult& Transition) const
{
    auto& Data = Context.GetInstanceData<FInstanceDataType>();
    // FRand mapped to -1..1 scales the deviation: Duration 1, RandomDeviation 0.25 and a roll of
    // 0.9 give 1 + 0.8 * 0.25 = 1.2 s. A deviation larger than Duration can give a negative time,
    // which succeeds at entry.
    Data.RemainingTime = Data.Duration + (Data.RandomDeviation > 0.f ? (FMath::FRand() * 2.f - 1.f) * Data.RandomDeviation : 0.f);
    return Data.RemainingTime <= 0.f ? EStateTreeRunStatus::Succeeded : EStateTreeRunStatus::Running;
}

EStateTreeRunStatus FStateTreeDelayTask::Tick(FStateTreeExecutionContext& Context, float DeltaTime) const
{
    auto& Data = Context.GetInstanceData<FInstanceDataType>();
    Data.RemainingTime -= DeltaTime;
    return Data.RemainingTime <= 0.f ? EStateTreeRunStatus::Succeeded : EStateTreeRunStatus::Running;
}

// Shared by EnterState and the re-aiming in Tick, so both turn the controller's answer into a task
// status in the same way.
EStateTreeRunStatus FStateTreeMoveToTask::Request(FStateTreeMoveToTaskInstanceData& Data)
{
    AAIController* Controller = Data.AIController.Get();
    if (!Controller)
        return EStateTreeRunStatus::Failed;
    // Remembered so that Tick can measure how far the target has strayed from this request.
    Data.AimedAt = Data.TargetActor ? Data.TargetActor->GetActorLocation() : Data.Destination;
    switch (Controller->MoveToLocation(Data.AimedAt, Data.AcceptableRadius, true, Data.bUsePathfinding))
    {
    case EPathFollowingRequestResult::AlreadyAtGoal: return EStateTreeRunStatus::Succeeded;
    case EPathFollowingRequestResult::RequestSuccessful: return EStateTreeRunStatus::Running;
    default: return EStateTreeRunStatus::Failed;
    }
}

EStateTreeRunStatus FStateTreeMoveToTask::EnterState(FStateTreeExecutionContext& Context, const FStateTreeTransitionResult& Transition) const
{
    return Request(Context.GetInstanceData<FInstanceDataType>());
}

EStateTreeRunStatus FStateTreeMoveToTask::Tick(FStateTreeExecutionContext& Context, float DeltaTime) const
{
    auto& Data = Context.GetInstanceData<FInstanceDataType>();
    AAIController* Controller = Data.AIController.Get();
    if (!Controller)
        return EStateTreeRunStatus::Failed;
    const UPathFollowingComponent* Following = Controller->GetPathFollowingComponent();
    if (!Following)
        return EStateTreeRunStatus::Failed;
    // Tested before the tracking below, so a move that has ended reports its result instead of
    // being started again.
    if (Following->GetStatus() == EPathFollowingStatus::Idle)
        return Following->GetLastResult() == EPathFollowingResult::Success ? EStateTreeRunStatus::Succeeded : EStateTreeRunStatus::Failed;
    // With a radius of 50 the move is requested again once the target is over 25 cm from AimedAt.
    // Measuring from AimedAt and not from the last tick lets slow drift add up.
    if (Data.bTrackMovingGoal && Data.TargetActor &&
        FVector::Dist(Data.TargetActor->GetActorLocation(), Data.AimedAt) > double(Data.AcceptableRadius) * 0.5)
        return Request(Data);
    return EStateTreeRunStatus::Running;
}

void FStateTreeMoveToTask::ExitState(FStateTreeExecutionContext& Context, const FStateTreeTransitionResult& Transition) const
{
    auto& Data = Context.GetInstanceData<FInstanceDataType>();
    AAIController* Controller = Data.AIController.Get();
    if (Controller && Controller->GetMoveStatus() == EPathFollowingStatus::Moving)
        Controller->StopMovement();
}
