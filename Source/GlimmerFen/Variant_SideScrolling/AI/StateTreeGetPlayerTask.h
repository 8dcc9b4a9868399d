// State tree task: finds the local player's pawn nearest to the NPC and succeeds when it is
// closer than RangeMax (TargetPlayer is set either way).
#pragma once

#include "AI/AIController.h"
#include "AI/StateTreeNodeBase.h"
#include "Framework/Pawn.h"

struct FStateTreeGetPlayerInstanceData : FStateTreeInstanceData
{
    TWeakObjectPtr<APawn> NPC;
    TWeakObjectPtr<AAIController> Controller;
    TWeakObjectPtr<APawn> TargetPlayer;
    bool bValidTarget = false;
    float RangeMax = 1000.f;  // cm
    void DescribeFields(FStateTreeFieldList& Fields) override
    {
        Fields.Object("NPC", NPC);
        Fields.Object("Controller", Controller);
        Fields.Object("TargetPlayer", TargetPlayer);
        Fields.Bool("bValidTarget", bValidTarget);
        Fields.Float("RangeMax", RangeMax);
    }
};

struct FStateTreeGetPlayerTask : FStateTreeTaskCommonBase
{
    using FInstanceDataType = FStateTreeGetPlayerInstanceData;
    EStateTreeRunStatus EnterState(FStateTreeExecutionContext& Context, const FStateTreeTransitionResult& Transition) const override;
};
