// The engine's own state tree tasks.
//  - FStateTreeDelayTask: succeeds after Duration seconds (± up to RandomDeviation) of game time.
//  - FStateTreeMoveToTask: moves the controller's pawn to TargetActor (when bound) or Destination and
//    succeeds on arrival within AcceptableRadius; fails when the move cannot start or is aborted.
//    With bTrackMovingGoal it asks again whenever the target has moved more than half the radius
//    from where the move was aimed. Leaving the state stops a move that is still going.
#pragma once

#include "AI/AIController.h"
#include "AI/StateTreeNodeBase.h"

struct FStateTreeDelayTaskInstanceData : FStateTreeInstanceData
{
    float Duration = 1.f;         // s
    float RandomDeviation = 0.f;  // s
    float RemainingTime = 0.f;    // s, run-time
    void DescribeFields(FStateTreeFieldList& Fields) override
    {
        Fields.Float("Duration", Duration);
        Fields.Float("RandomDeviation", RandomDeviation);
    }
};

struct FStateTreeDelayTask : FStateTreeTaskCommonBase
{
    using FInstanceDataType = FStateTreeDelayTaskInstanceData;
    EStateTreeRunStatus EnterState(FStateTreeExecutionContext& Context, const FStateTreeTransitionResult& Transition) const override;
    EStateTreeRunStatus Tick(FStateTreeExecutionContext& Context, float DeltaTime) const override;
};

struct FStateTreeMoveToTaskInstanceData : FStateTreeInstanceData
{
    TWeakObjectPtr<AAIController> AIController;
    TWeakObjectPtr<AActor> TargetActor;
    FVector Destination = FVector::ZeroVector;
    float AcceptableRadius = 50.f;  // cm
    bool bUsePathfinding = true;
    bool bTrackMovingGoal = true;
    FVector AimedAt = FVector::ZeroVector;  // run-time: the goal of the current request
    void DescribeFields(FStateTreeFieldList& Fields) override
    {
        Fields.Object("AIController", AIController);
        Fields.Object("TargetActor", TargetActor);
        Fields.Vector("Destination", Destination);
        Fields.Float("AcceptableRadius", AcceptableRadius);
        Fields.Bool("bUsePathfinding", bUsePathfinding);
        Fields.Bool("bTrackMovingGoal", bTrackMovingGoal);
    }
};

struct FStateTreeMoveToTask : FStateTreeTaskCommonBase
{
    using FInstanceDataType = FStateTreeMoveToTaskInstanceData;
    EStateTreeRunStatus EnterState(FStateTreeExecutionContext& Context, const FStateTreeTransitionResult& Transition) const override;
    EStateTreeRunStatus Tick(FStateTreeExecutionContext& Context, float DeltaTime) const override;
    void ExitState(FStateTreeExecutionContext& Context, const FStateTreeTransitionResult& Transition) const override;

private:
    static EStateTreeRunStatus Request(FStateTreeMoveToTaskInstanceData& Data);
};
