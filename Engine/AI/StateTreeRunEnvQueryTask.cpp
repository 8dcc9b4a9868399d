/*
 * Does the whole job at entry: resolves the query asset through a per-node cache, picks a querier,
 * runs the query and writes the winning location for later nodes to read. The task has no Tick of
 * its own, because EnterState never returns Running.
 */
#include "AI/StateTreeRunEnvQueryTask.h"

#include "AI/EnvQuery.h"
#include "Core/Log.h"
#include "Framework/Pawn.h"
#include "Object/ObjectLoading.h"

GF_REGISTER_STATE_TREE_NODE(FStateTreeRunEnvQueryTask)

EStateTreeRunStatus FStateTreeRunEnvQueryTask::EnterState(FStateTreeExecutionContext& Context, const FStateTreeTransitionResult& Transition) const
{
    auto& Data = Context.GetInstanceData<FInstanceDataType>();
    if (Data.QueryTemplate.IsEmpty())
    {
        GF_LOG(LogEQS, Warning, "Run env query task: no \"QueryTemplate\" set; the task fails.");
        return EStateTreeRunStatus::Failed;
    }
    if (Data.LoadedPath != Data.QueryTemplate || Data.LoadedQuery.IsStale())
    {
        // Loaded once per path: a missing asset is reported by the loader (a Warning naming the
        // path) the first time only.
        Data.LoadedQuery = LoadObject<UEnvQuery>(nullptr, Data.QueryTemplate);
        // Stored even when the load gave null, so entering the state again with the same bad path
        // does not repeat the load and its warning.
        Data.LoadedPath = Data.QueryTemplate;
    }
    UEnvQuery* Query = Data.LoadedQuery.Get();
    AActor* Querier = Data.Querier.Get();
    if (!Querier)
        Querier = Context.GetPawn();
    if (!Query || !Querier)
        return EStateTreeRunStatus::Failed;
    const FEnvQueryResult Result = Query->RunInstant(Querier);
    if (!Result.IsSuccessful())
        return EStateTreeRunStatus::Failed;
    // Written only after the success check, so a failed run leaves the location of an earlier run
    // in place.
    Data.ResultLocation = Result.GetItemAsLocation(0);
    return EStateTreeRunStatus::Succeeded;
}
