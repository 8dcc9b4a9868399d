// The combat enemy's state tree nodes: seven tasks and two conditions that the enemy's tree content
// uses (attacks, waiting for a landing, facing, speed, finding the player; on the ground, in danger).
//
// No node ticks. A node whose actor or controller is neither bound nor set fails (tasks) or does not
// pass (conditions). The attack and landing tasks hold a handler on one of the enemy's single-
// listener delegates from EnterState to ExitState and finish themselves through it; a task leaving
// its state detaches the handler only while it is still its own (another task may have replaced it).
#pragma once

#include "AI/AIController.h"
#include "AI/StateTreeNodeBase.h"
#include "Framework/Character.h"

class ACombatEnemy;

// Shared by the combo, charged and wait-for-landing tasks.
struct FStateTreeAttackInstanceData : FStateTreeInstanceData
{
    TWeakObjectPtr<ACombatEnemy> Character;

    ~FStateTreeAttackInstanceData() override;
    void DescribeFields(FStateTreeFieldList& Fields) override { Fields.Object("Character", Character); }

    // Run-time: the enemy whose delegate holds this node's handler, and the context it finishes.
    TWeakObjectPtr<ACombatEnemy> HandlerOwner;
    FStateTreeWeakExecutionContext WeakContext;
    void FinishSucceeded() { WeakContext.FinishTask(EStateTreeFinishTaskType::Succeeded); }
    // Detaches this node's handler from the enemy it was attached to, when it is still there.
    void DetachHandler();
};

struct FStateTreeFaceActorInstanceData : FStateTreeInstanceData
{
    TWeakObjectPtr<AAIController> Controller;
    TWeakObjectPtr<AActor> ActorToFaceTowards;
    void DescribeFields(FStateTreeFieldList& Fields) override
    {
        Fields.Object("Controller", Controller);
        Fields.Object("ActorToFaceTowards", ActorToFaceTowards);
    }
};

struct FStateTreeFaceLocationInstanceData : FStateTreeInstanceData
{
    TWeakObjectPtr<AAIController> Controller;
    FVector FaceLocation = FVector::ZeroVector;  // cm, world
    void DescribeFields(FStateTreeFieldList& Fields) override
    {
        Fields.Object("Controller", Controller);
        Fields.Vector("FaceLocation", FaceLocation);
    }
};

struct FStateTreeSetCharacterSpeedInstanceData : FStateTreeInstanceData
{
    TWeakObjectPtr<ACharacter> Character;
    float Speed = 600.f;  // cm/s, the new MaxWalkSpeed
    void DescribeFields(FStateTreeFieldList& Fields) override
    {
        Fields.Object("Character", Character);
        Fields.Float("Speed", Speed);
    }
};

struct FStateTreeGetPlayerInfoInstanceData : FStateTreeInstanceData
{
    TWeakObjectPtr<ACharacter> Character;
    // Outputs, for later states to bind.
    TWeakObjectPtr<ACharacter> TargetPlayerCharacter;
    FVector TargetPlayerLocation = FVector::ZeroVector;  // cm, world
    float DistanceToTarget = 0.f;                        // cm
    float MaxRange = 2500.f;                             // cm: a player this far or farther is not a target
    void DescribeFields(FStateTreeFieldList& Fields) override
    {
        Fields.Object("Character", Character);
        Fields.Object("TargetPlayerCharacter", TargetPlayerCharacter);
        Fields.Vector("TargetPlayerLocation", TargetPlayerLocation);
        Fields.Float("DistanceToTarget", DistanceToTarget);
        Fields.Float("MaxRange", MaxRange);
    }
};

struct FStateTreeCharacterGroundedConditionInstanceData : FStateTreeInstanceData
{
    TWeakObjectPtr<ACharacter> Character;
    bool bMustBeOnAir = false;  // pass while the character is not moving on the ground instead
    void DescribeFields(FStateTreeFieldList& Fields) override
    {
        Fields.Object("Character", Character);
        Fields.Bool("bMustBeOnAir", bMustBeOnAir);
    }
};

struct FStateTreeIsInDangerConditionInstanceData : FStateTreeInstanceData
{
    TWeakObjectPtr<ACombatEnemy> Character;
    float MinReactionTime = 0.35f;       // s: a warning must be older than this...
    float MaxReactionTime = 0.75f;       // s: ...and younger than this (both strict)
    float DangerSightConeAngle = 120.f;  // degrees off the enemy's forward direction that it notices
    void DescribeFields(FStateTreeFieldList& Fields) override
    {
        Fields.Object("Character", Character);
        Fields.Float("MinReactionTime", MinReactionTime);
        Fields.Float("MaxReactionTime", MaxReactionTime);
        Fields.Float("DangerSightConeAngle", DangerSightConeAngle);
    }
};

// Starts a combo of random length (nothing new while the enemy already attacks) and succeeds when
// the enemy's attack ends.
struct FStateTreeComboAttackTask : FStateTreeTaskCommonBase
{
    using FInstanceDataType = FStateTreeAttackInstanceData;
    EStateTreeRunStatus EnterState(FStateTreeExecutionContext& Context, const FStateTreeTransitionResult& Transition) const override;
    void ExitState(FStateTreeExecutionContext& Context, const FStateTreeTransitionResult& Transition) const override;
};

// The same with a charged attack of a random number of loops.
struct FStateTreeChargedAttackTask : FStateTreeTaskCommonBase
{
    using FInstanceDataType = FStateTreeAttackInstanceData;
    EStateTreeRunStatus EnterState(FStateTreeExecutionContext& Context, const FStateTreeTransitionResult& Transition) const override;
    void ExitState(FStateTreeExecutionContext& Context, const FStateTreeTransitionResult& Transition) const override;
};

// Succeeds at the enemy's next landing (it does not check whether the enemy stands already).
struct FStateTreeWaitForLandingTask : FStateTreeTaskCommonBase
{
    using FInstanceDataType = FStateTreeAttackInstanceData;
    EStateTreeRunStatus EnterState(FStateTreeExecutionContext& Context, const FStateTreeTransitionResult& Transition) const override;
    void ExitState(FStateTreeExecutionContext& Context, const FStateTreeTransitionResult& Transition) const override;
};

// Holds the controller's Gameplay focus on an actor while its state is active.
struct FStateTreeFaceActorTask : FStateTreeTaskCommonBase
{
    using FInstanceDataType = FStateTreeFaceActorInstanceData;
    EStateTreeRunStatus EnterState(FStateTreeExecutionContext& Context, const FStateTreeTransitionResult& Transition) const override;
    void ExitState(FStateTreeExecutionContext& Context, const FStateTreeTransitionResult& Transition) const override;
};

// Holds the controller's Gameplay focus on a point while its state is active.
struct FStateTreeFaceLocationTask : FStateTreeTaskCommonBase
{
    using FInstanceDataType = FStateTreeFaceLocationInstanceData;
    EStateTreeRunStatus EnterState(FStateTreeExecutionContext& Context, const FStateTreeTransitionResult& Transition) const override;
    void ExitState(FStateTreeExecutionContext& Context, const FStateTreeTransitionResult& Transition) const override;
};

// Sets the character's MaxWalkSpeed and keeps running (the speed stays after the state).
struct FStateTreeSetCharacterSpeedTask : FStateTreeTaskCommonBase
{
    using FInstanceDataType = FStateTreeSetCharacterSpeedInstanceData;
    EStateTreeRunStatus EnterState(FStateTreeExecutionContext& Context, const FStateTreeTransitionResult& Transition) const override;
};

// Picks a local player's character within MaxRange (a later one in range replaces the pick with
// even odds) and succeeds with its location and distance; fails, with no target, when none is.
struct FStateTreeGetPlayerInfoTask : FStateTreeTaskCommonBase
{
    using FInstanceDataType = FStateTreeGetPlayerInfoInstanceData;
    EStateTreeRunStatus EnterState(FStateTreeExecutionContext& Context, const FStateTreeTransitionResult& Transition) const override;
};

// True while the character moves on the ground (or, with bMustBeOnAir, while it does not).
struct FStateTreeCharacterGroundedCondition : FStateTreeConditionCommonBase
{
    using FInstanceDataType = FStateTreeCharacterGroundedConditionInstanceData;
    bool TestCondition(FStateTreeExecutionContext& Context) const override;
};

// True when the enemy's last danger warning is between MinReactionTime and MaxReactionTime old and
// came from within DangerSightConeAngle of its forward direction (measured flat).
struct FStateTreeIsInDangerCondition : FStateTreeConditionCommonBase
{
    using FInstanceDataType = FStateTreeIsInDangerConditionInstanceData;
    bool TestCondition(FStateTreeExecutionContext& Context) const override;
};
