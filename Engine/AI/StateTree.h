// UStateTree: a tree of states from content, run by a UStateTreeAIComponent.
//
// {"Class": "StateTree", "Properties": {"Root": <state>}} where a state is
//   {"Name", "Children": [<state>...], "EnterConditions": [<node>...], "Tasks": [<node>...],
//    "Transitions": [{"On": "Succeeded" | "Failed" | "Completed" | "Tick", "Conditions": [<node>...],
//                     "To": <state name> | "Root" | "Next" | "TreeSucceeded" | "TreeFailed"}]}
// and a node is {"Task" or "Condition": <structure name>, "Id", "Set": {field: value},
//                "Bind": {field: "Pawn" | "Controller" | "Owner" | "<Id>.<field>"}, "Invert": bool}.
// Problems (unknown node, field or state, a bad value) are logged once as Warnings naming the tree;
// a tree with any problem does not run.
#pragma once

#include "AI/StateTreeTypes.h"

#include <memory>

struct FStateTreeSource
{
    std::shared_ptr<const nlohmann::json> Json;  // the root state as written; null when none
};

template <>
struct TPropertyTraits<FStateTreeSource>
{
    static bool Import(FStateTreeSource& Out, const nlohmann::json& V, const FPropertyContext&, FString& OutError);
    static nlohmann::json Export(const FStateTreeSource& V);
};

class UStateTree : public UObject
{
    GF_CLASS(UStateTree, UObject)
public:
    static void StaticReflect(UClass& C);

    FStateTreeSource Root;

    struct FBinding
    {
        FName Field;
        enum class ESource : uint8 { Pawn, Controller, Owner, Node } Source = ESource::Pawn;
        int32 SourceNode = INDEX_NONE;
        FName SourceField;
    };
    struct FNode
    {
        FString StructName;
        const FStateTreeNodeRegistry::FEntry* Entry = nullptr;
        FName Id;
        std::shared_ptr<const nlohmann::json> Set;  // field values to set, an object
        std::vector<FBinding> Bindings;
        bool bInvert = false;
    };
    struct FTransition
    {
        enum class ETrigger : uint8 { Succeeded, Failed, Completed, Tick } Trigger = ETrigger::Completed;
        enum class ETarget : uint8 { State, Root, Next, TreeSucceeded, TreeFailed } Target = ETarget::Root;
        int32 TargetState = INDEX_NONE;
        std::vector<int32> Conditions;
    };
    struct FState
    {
        FName Name;
        int32 Parent = INDEX_NONE;
        std::vector<int32> Children;
        std::vector<int32> EnterConditions;
        std::vector<int32> Tasks;
        std::vector<FTransition> Transitions;
    };

    // Compiles the source once; false (with Warnings logged at the first call) when it has problems.
    bool Compile();
    const std::vector<FState>& GetStates() const { return States; }
    const std::vector<FNode>& GetNodes() const { return Nodes; }
    int32 FindState(FName StateName) const;

private:
    bool bCompiled = false;
    bool bValid = false;
    std::vector<FState> States;  // [0] is the root
    std::vector<FNode> Nodes;
};
