// FStateTreeExecutionContext: what a task or condition sees while the tree runs it — the owner,
// the AI controller and its pawn, the world, and its own instance data. FStateTreeWeakExecution-
// Context outlives the call: FinishTask through it ends the task later (from a timer or a delegate)
// and does nothing once the task has left its state or the tree is gone.
#pragma once

#include "AI/StateTreeTypes.h"
#include "Object/WeakObjectPtr.h"

class AAIController;
class APawn;
class UStateTreeAIComponent;
class UWorld;

class FStateTreeWeakExecutionContext
{
public:
    FStateTreeWeakExecutionContext() = default;
    FStateTreeWeakExecutionContext(UStateTreeAIComponent* InComponent, int32 InNode, uint32 InActivation);
    // Ends the task with the result at the tree's next update; false when the task is no longer active.
    bool FinishTask(EStateTreeFinishTaskType FinishType) const;

private:
    TWeakObjectPtr<UStateTreeAIComponent> Component;
    int32 Node = INDEX_NONE;
    uint32 Activation = 0;
};

class FStateTreeExecutionContext
{
public:
    FStateTreeExecutionContext(UStateTreeAIComponent& InComponent, int32 InNode, FStateTreeInstanceData* InData)
        : Component(InComponent), Node(InNode), Data(InData) {}

    UStateTreeAIComponent& GetComponent() const { return Component; }
    UObject* GetOwner() const;
    AAIController* GetAIController() const;
    APawn* GetPawn() const;
    UWorld* GetWorld() const;
    template <class T>
    T& GetInstanceData() const { return static_cast<T&>(*Data); }
    FStateTreeWeakExecutionContext MakeWeakExecutionContext() const;

private:
    UStateTreeAIComponent& Component;
    int32 Node;
    FStateTreeInstanceData* Data;
};
