// FStateTreeRunEnvQueryTask ("StateTreeRunEnvQueryTask"): runs an environment query asset at once
// when its state is entered and hands on the best item's location.
//
// Fields: "QueryTemplate" (string, set: the query asset's path, "/Game/.../EQS_Name"), "Querier"
// (an actor, optional binding; when unbound the controlled pawn is the query's owner), and the
// output "ResultLocation" (vector, cm) that later nodes bind to ("<Id>.ResultLocation").
// EnterState returns Succeeded with ResultLocation set when an item passed, and Failed (leaving
// ResultLocation as it was) when none did, the asset is missing or bad, or there is no querier.
// The task ends at entry, so the state that uses the location (a move-to bound to it) is a later
// one, entered by a transition on Succeeded.
#pragma once

#include "AI/StateTreeNodeBase.h"
#include "Framework/Actor.h"

class UEnvQuery;

struct FStateTreeRunEnvQueryInstanceData : FStateTreeInstanceData
{
    FString QueryTemplate;                      // asset path of the query
    TWeakObjectPtr<AActor> Querier;             // the owner of the query; null: the controlled pawn
    FVector ResultLocation = FVector::ZeroVector;  // cm, output: the best item
    TWeakObjectPtr<UEnvQuery> LoadedQuery;      // run-time: the asset QueryTemplate named last
    FString LoadedPath;                         // run-time: the path it was loaded from
    void DescribeFields(FStateTreeFieldList& Fields) override
    {
        Fields.String("QueryTemplate", QueryTemplate);
        Fields.Object("Querier", Querier);
        Fields.Vector("ResultLocation", ResultLocation);
    }
};

struct FStateTreeRunEnvQueryTask : FStateTreeTaskCommonBase
{
    using FInstanceDataType = FStateTreeRunEnvQueryInstanceData;
    EStateTreeRunStatus EnterState(FStateTreeExecutionContext& Context, const FStateTreeTransitionResult& Transition) const override;
};
