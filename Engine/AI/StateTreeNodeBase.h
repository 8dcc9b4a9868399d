// Tasks and conditions of a state tree. A node is made from its structure name by the registry
// (GF_REGISTER_STATE_TREE_NODE in its .cpp) with its instance data (the node's FInstanceDataType).
//
// Tasks: EnterState when their state becomes active (returning Running, or Succeeded / Failed to end
// at once), Tick each update while Running, ExitState when their state is left. The first task of a
// state to end completes the state with its result. Conditions: TestCondition, for enter conditions
// and transitions.
#pragma once

#include "AI/StateTreeExecutionContext.h"

struct FStateTreeNodeBase
{
    virtual ~FStateTreeNodeBase() = default;
};

struct FStateTreeTaskBase : FStateTreeNodeBase
{
    virtual EStateTreeRunStatus EnterState(FStateTreeExecutionContext& Context, const FStateTreeTransitionResult& Transition) const
    {
        return EStateTreeRunStatus::Running;
    }
    virtual void ExitState(FStateTreeExecutionContext& Context, const FStateTreeTransitionResult& Transition) const {}
    virtual EStateTreeRunStatus Tick(FStateTreeExecutionContext& Context, float DeltaTime) const { return EStateTreeRunStatus::Running; }
};

// The base of the game's own tasks.
struct FStateTreeTaskCommonBase : FStateTreeTaskBase
{
};

struct FStateTreeConditionBase : FStateTreeNodeBase
{
    virtual bool TestCondition(FStateTreeExecutionContext& Context) const { return true; }
};

struct FStateTreeConditionCommonBase : FStateTreeConditionBase
{
};

namespace StateTreePrivate
{
template <class TNode>
bool RegisterNode(const char* StructName)
{
    FStateTreeNodeRegistry::FEntry Entry;
    Entry.MakeNode = [] { return std::make_unique<TNode>(); };
    Entry.MakeData = [] { return std::make_unique<typename TNode::FInstanceDataType>(); };
    Entry.bIsCondition = std::is_base_of_v<FStateTreeConditionBase, TNode>;
    return FStateTreeNodeRegistry::Get().Register(StructName, std::move(Entry));
}
}  // namespace StateTreePrivate

// In the node's .cpp: registers the node under its structure name.
#define GF_REGISTER_STATE_TREE_NODE(NodeT) \
    namespace                              \
    {                                      \
    [[maybe_unused]] const bool GF_CONCAT(GRegisteredNode_, __LINE__) = StateTreePrivate::RegisterNode<NodeT>(#NodeT); \
    }
