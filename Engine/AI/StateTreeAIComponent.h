// UStateTreeAIComponent: runs a state tree for the AI controller that owns it.
//
// StartLogic selects states from the root: a state is selectable when all its enter conditions
// pass; one with children is entered through the first selectable child, in order (none: the state
// is not selectable). Every state on the path from the root to the selected leaf is active; their
// tasks enter parent first. A task whose bound object field reads null fails at once without
// entering. Each tick of the component: pending FinishTask results apply, running tasks tick (parent
// first); then the "Tick" transitions of the active states are tried, leaf first; then a completed
// state (its first task to end decides Succeeded or Failed) takes its first matching transition, or
// its parent's, up to the root; a completed root without one ends the tree with that result. A
// transition exits every active task (leaf first) and enters the new path, made by selecting from
// the target (its ancestors are entered without testing their conditions).
// bStartLogicAutomatically starts the tree at begin play unless the owning AI controller starts it at
// possession (bStartAILogicOnPossess).
#pragma once

#include "AI/BrainComponent.h"
#include "AI/StateTree.h"
#include "AI/StateTreeExecutionContext.h"

#include <memory>
#include <vector>

struct FStateTreeNodeBase;

class UStateTreeAIComponent : public UBrainComponent
{
    GF_CLASS(UStateTreeAIComponent, UBrainComponent)
public:
    UStateTreeAIComponent();
    ~UStateTreeAIComponent() override;
    static void StaticReflect(UClass& C);

    UStateTree* StateTree = nullptr;  // an asset; never owned
    bool bStartLogicAutomatically = true;

    void SetStateTree(UStateTree* InStateTree) { StateTree = InStateTree; }
    void StartLogic() override;
    void RestartLogic() override;
    void StopLogic(const FString& Reason) override;
    bool IsRunning() const override { return RunStatus == EStateTreeRunStatus::Running; }
    EStateTreeRunStatus GetRunStatus() const { return RunStatus; }
    // Names of the active states, root first.
    std::vector<FName> GetActiveStateNames() const;

    // The instance data of the node with this id (null when none), for tests and tools.
    FStateTreeInstanceData* FindNodeData(FName NodeId) const;

    void BeginPlay() override;
    void EndPlay(EEndPlayReason::Type Reason) override;
    void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;

private:
    friend class FStateTreeWeakExecutionContext;
    friend class FStateTreeExecutionContext;
    struct FRuntimeNode
    {
        std::unique_ptr<FStateTreeNodeBase> Node;
        std::unique_ptr<FStateTreeInstanceData> Data;
        FStateTreeFieldList Fields;
        EStateTreeRunStatus Status = EStateTreeRunStatus::Unset;
        EStateTreeRunStatus PendingFinish = EStateTreeRunStatus::Unset;
        uint32 Activation = 0;
    };
    bool RequestFinish(int32 Node, uint32 Activation, EStateTreeFinishTaskType Type);
    // Copies the node's bindings into its fields; false when a bound object reads null.
    bool ApplyBindings(int32 Node);
    bool TestConditions(const std::vector<int32>& Conditions);
    bool SelectFrom(int32 State, std::vector<int32>& OutPath);
    void EnterPath(const std::vector<int32>& Path);
    void ExitActive();
    void TakeTransition(int32 FromState, const UStateTree::FTransition& Transition);
    void FinishTree(EStateTreeRunStatus Status);

    std::vector<FRuntimeNode> Nodes;
    std::vector<int32> ActivePath;
    EStateTreeRunStatus RunStatus = EStateTreeRunStatus::Stopped;
};
