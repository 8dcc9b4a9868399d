/*
 * Picks the nearest local player pawn when the state is entered, and reports through the run
 * status whether it is in range.
 */
#include "GlimmerFen/Variant_SideScrolling/AI/StateTreeGetPlayerTask.h"

#include "Framework/GameplayStatics.h"

GF_REGISTER_STATE_TREE_NODE(FStateTreeGetPlayerTask)

EStateTreeRunStatus FStateTreeGetPlayerTask::EnterState(FStateTreeExecutionContext& Context, const FStateTreeTransitionResult& Transition) const
{
    auto& Data = Context.GetInstanceData<FInstanceDataType>();
    Data.bValidTarget = false;
    const APawn* NPC = Data.NPC.Get();
    const AAIController* Controller = Data.Controller.Get();
    // Without the NPC or its controller there is nothing to measure from: fail.
    if (!NPC || !Controller)
        return EStateTreeRunStatus::Failed;
    APawn* Best = nullptr;
    float BestDistance = 0.f;
    const int32 Count = UGameplayStatics::GetNumLocalPlayerControllers(Controller);
    for (int32 I = 0; I < Count; ++I)
    {
        APawn* Pawn = UGameplayStatics::GetPlayerPawn(Controller, I);
        if (!Pawn)
            continue;
        const float Distance = float(FVector::Dist(Pawn->GetActorLocation(), NPC->GetActorLocation()));
        // The first pawn is taken whatever its distance; on a tie the earlier player stays.
        if (!Best || Distance < BestDistance)
        {
            Best = Pawn;
            BestDistance = Distance;
        }
    }
    // Written before the range check, so a target out of range is still stored, and null replaces
    // an old one when no player has a pawn.
    Data.TargetPlayer = Best;
    if (!Best)
        return EStateTreeRunStatus::Failed;
    // The comparison is strict: with RangeMax 1000, a pawn at 999 succeeds and one at exactly 1000
    // fails.
    Data.bValidTarget = BestDistance < Data.RangeMax;
    return Data.bValidTarget ? EStateTreeRunStatus::Succeeded : EStateTreeRunStatus::Failed;
}
