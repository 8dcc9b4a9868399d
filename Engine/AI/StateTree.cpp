/*
 * Turns the JSON of a tree asset into flat vectors of states and nodes that refer to one another
 * by index. Import just stores a copy of the JSON; Compile later hands it to FStateTreeCompiler,
 * which walks the states depth first and then resolves the names used by transitions and bindings.
 * Node structures are looked up by name in a process-wide registry, so they must be registered
 * before the first Compile, whose result is kept. A problem marks the tree invalid but the walk
 * goes on, so one compile can report several.
 */
#include "AI/StateTree.h"

#include "Core/Log.h"
#include "Object/Reflect.h"

GF_IMPLEMENT_CLASS(UStateTree, "/Script/StateTreeModule")

const FStateTreeField* FStateTreeFieldList::Find(FName Name) const
{
    for (const FStateTreeField& Field : Fields)
        if (Field.Name == Name)
            return &Field;
    return nullptr;
}

FStateTreeNodeRegistry& FStateTreeNodeRegistry::Get()
{
    // Being a function-local static, the registry is built on the first call, so static
    // initialisers in other source files can register whatever order they run in.
    static FStateTreeNodeRegistry Registry;
    return Registry;
}

// The constant true lets a registration serve as the initialiser of a static variable.
bool FStateTreeNodeRegistry::Register(const char* StructName, FEntry Entry)
{
    Entries.emplace_back(StructName, std::move(Entry));
    return true;
}

// Accepts a name with or without its first letter: a structure registered as "FWaitTask" is found
// by "FWaitTask" and by "WaitTask". The earliest registration wins when two match. Compiled nodes
// keep the returned pointer, so entries must stay in place once a tree has been compiled.
const FStateTreeNodeRegistry::FEntry* FStateTreeNodeRegistry::Find(std::string_view Name) const
{
    for (const auto& [Registered, Entry] : Entries)
    {
        const std::string_view Plain = std::string_view(Registered).substr(1);  // without the F
        if (Name == Registered || Name == Plain)
            return &Entry;
    }
    return nullptr;
}

// Checks just the outermost value; names and nodes inside it are checked by Compile, when the node
// structures are looked up. On failure the comma operator sets OutError and then yields false, and
// Out is left as it was.
bool TPropertyTraits<FStateTreeSource>::Import(FStateTreeSource& Out, const nlohmann::json& V, const FPropertyContext&, FString& OutError)
{
    if (!V.is_object())
        return OutError = "a state tree's root must be a state object", false;
    Out.Json = std::make_shared<const nlohmann::json>(V);
    return true;
}

nlohmann::json TPropertyTraits<FStateTreeSource>::Export(const FStateTreeSource& V) { return V.Json ? *V.Json : nlohmann::json(); }

void UStateTree::StaticReflect(UClass& C) { C.AddProperty("Root", &UStateTree::Root, CPF_Edit); }

// Linear search in which the first state of that name wins. The order is parents before children,
// so a duplicate deeper in the same branch is never returned.
int32 UStateTree::FindState(FName StateName) const
{
    for (size_t I = 0; I < States.size(); ++I)
        if (States[I].Name == StateName)
            return int32(I);
    return INDEX_NONE;
}

namespace
{
// A transition whose target is still a name. It may point to a state further down the JSON, so it
// waits until the states have been added. The transition is held as indices because both vectors
// can reallocate while the tree is being read.
struct FPendingTarget
{
    int32 State;
    size_t Transition;
    FString Name;
};

class FStateTreeCompiler
{
public:
    FStateTreeCompiler(UStateTree& InTree, std::vector<UStateTree::FState>& InStates, std::vector<UStateTree::FNode>& InNodes)
        : Tree(InTree), States(InStates), Nodes(InNodes) {}

    // Names are resolved after the whole walk, which allows forward references. FindState sees the
    // new states because States refers to the tree's own vector.
    bool Run(const nlohmann::json& Root)
    {
        AddState(Root, INDEX_NONE);
        for (const FPendingTarget& Pending : Targets)
        {
            const int32 Target = Tree.FindState(FName(Pending.Name));
            if (Target == INDEX_NONE)
                Problem(FString::Printf("transition to unknown state '%s'", *Pending.Name));
            States[Pending.State].Transitions[Pending.Transition].TargetState = Target;
        }
        for (const auto& [NodeIndex, Id, Field] : NodeBindings)
        {
            // The scan does not stop at a match, so of several nodes with the same Id the last one
            // becomes the source.
            int32 Source = INDEX_NONE;
            for (size_t I = 0; I < Nodes.size(); ++I)
                if (Nodes[I].Id == Id)
                    Source = int32(I);
            if (Source == INDEX_NONE)
                Problem(FString::Printf("binding to unknown node '%s'", *Id.ToString()));
            Nodes[NodeIndex].Bindings[Field].SourceNode = Source;
        }
        return bOk;
    }

private:
    void Problem(const FString& What)
    {
        GF_LOG(LogTemp, Warning, "State tree '%s': %s.", *Tree.GetName(), *What);
        bOk = false;
    }

    // Returns the new node's index, or INDEX_NONE when the node has no usable structure name.
    // Problems with fields or bindings still add the node, so that later references to its Id
    // resolve and do not raise further warnings.
    int32 AddNode(const nlohmann::json& V, bool bCondition)
    {
        const char* Kind = bCondition ? "Condition" : "Task";
        if (!V.is_object() || !V.contains(Kind) || !V[Kind].is_string())
        {
            Problem(FString::Printf("a node needs a \"%s\" name", Kind));
            return INDEX_NONE;
        }
        UStateTree::FNode Node;
        Node.StructName = V[Kind].get<std::string>();
        Node.Entry = FStateTreeNodeRegistry::Get().Find(Node.StructName.Str());
        // The kind must match here because the component later casts the node to the condition or
        // task base according to the list it stands in, with no check of its own.
        if (!Node.Entry || Node.Entry->bIsCondition != bCondition)
        {
            Problem(FString::Printf("'%s' is not a known %s", *Node.StructName, bCondition ? "condition" : "task"));
            return INDEX_NONE;
        }
        if (V.contains("Id") && V["Id"].is_string())
            Node.Id = FName(std::string_view(V["Id"].get_ref<const std::string&>()));
        Node.Set = std::make_shared<const nlohmann::json>(V.contains("Set") ? V["Set"] : nlohmann::json::object());
        Node.bInvert = V.value("Invert", false);
        // Field names are checked against a fresh instance of the node's data.
        auto Data = Node.Entry->MakeData();
        // The field descriptors point into Data, so they serve for name lookup within this call
        // and are not stored. Value types are not checked here; StartLogic warns about a wrong
        // type and keeps the default.
        FStateTreeFieldList Fields;
        Data->DescribeFields(Fields);
        if (!Node.Set->is_object())
            Problem(FString::Printf("'%s': \"Set\" must be an object", *Node.StructName));
        else
            for (auto It = Node.Set->begin(); It != Node.Set->end(); ++It)
                if (!Fields.Find(FName(std::string_view(It.key()))))
                    Problem(FString::Printf("'%s' has no field '%s'", *Node.StructName, It.key().c_str()));
        // Taken after the last early return and before the push_back below, so it is the index the
        // node will have.
        const int32 Index = int32(Nodes.size());
        if (V.contains("Bind") && V["Bind"].is_object())
            for (auto It = V["Bind"].begin(); It != V["Bind"].end(); ++It)
            {
                if (!Fields.Find(FName(std::string_view(It.key()))) || !It.value().is_string())
                {
                    Problem(FString::Printf("'%s': bad binding of '%s'", *Node.StructName, It.key().c_str()));
                    continue;
                }
                UStateTree::FBinding Binding;
                Binding.Field = FName(std::string_view(It.key()));
                const std::string Source = It.value().get<std::string>();
                using ESource = UStateTree::FBinding::ESource;
                if (Source == "Pawn")
                    Binding.Source = ESource::Pawn;
                else if (Source == "Controller")
                    Binding.Source = ESource::Controller;
                else if (Source == "Owner")
                    Binding.Source = ESource::Owner;
                else if (const size_t Dot = Source.find('.'); Dot != std::string::npos)
                {
                    // The text is split at the first dot: "Move.Target" gives the node Id "Move"
                    // and the field "Target". The Id is queued with the index this binding is
                    // about to get, since the source node may not have been read yet.
                    Binding.Source = ESource::Node;
                    Binding.SourceField = FName(std::string_view(Source).substr(Dot + 1));
                    NodeBindings.emplace_back(Index, FName(std::string_view(Source).substr(0, Dot)), Node.Bindings.size());
                }
                else
                {
                    Problem(FString::Printf("'%s': unknown binding source '%s'", *Node.StructName, Source.c_str()));
                    continue;
                }
                Node.Bindings.push_back(Binding);
            }
        Nodes.push_back(std::move(Node));
        return Index;
    }

    // A missing key means an empty list. Nodes that AddNode refuses are left out, so Out holds
    // valid indices.
    void AddNodes(const nlohmann::json& State, const char* Key, bool bCondition, std::vector<int32>& Out)
    {
        if (!State.contains(Key))
            return;
        if (!State[Key].is_array())
            return Problem(FString::Printf("\"%s\" must be an array", Key));
        for (const nlohmann::json& V : State[Key])
            if (const int32 Node = AddNode(V, bCondition); Node != INDEX_NONE)
                Out.push_back(Node);
    }

    // The index is taken before the children are read, so a parent precedes its children and the
    // root is 0. A root with children A (which has a child A1) and B gives root 0, A 1, A1 2, B 3.
    int32 AddState(const nlohmann::json& V, int32 Parent)
    {
        const int32 Index = int32(States.size());
        // Added before the name check so that the returned index is valid for a malformed state
        // too. States is indexed afresh below because the recursion grows the vector and would
        // invalidate a reference.
        States.emplace_back();
        States[Index].Parent = Parent;
        if (!V.is_object() || !V.contains("Name") || !V["Name"].is_string())
        {
            Problem("a state needs a \"Name\"");
            return Index;
        }
        States[Index].Name = FName(std::string_view(V["Name"].get_ref<const std::string&>()));
        std::vector<int32> Conditions, Tasks;
        AddNodes(V, "EnterConditions", true, Conditions);
        AddNodes(V, "Tasks", false, Tasks);
        States[Index].EnterConditions = Conditions;
        States[Index].Tasks = Tasks;
        if (V.contains("Transitions"))
            for (const nlohmann::json& T : V["Transitions"])
                AddTransition(Index, T);
        if (V.contains("Children"))
            for (const nlohmann::json& Child : V["Children"])
            {
                const int32 ChildIndex = AddState(Child, Index);
                States[Index].Children.push_back(ChildIndex);
            }
        return Index;
    }

    // An omitted "On" means Completed and an omitted "To" means Root. The four special targets are
    // compared first, so a state that is itself called "Next", for example, cannot be reached by
    // name.
    void AddTransition(int32 State, const nlohmann::json& V)
    {
        using FTransition = UStateTree::FTransition;
        FTransition T;
        const std::string On = V.value("On", std::string("Completed"));
        const std::string To = V.value("To", std::string("Root"));
        if (On == "Succeeded")
            T.Trigger = FTransition::ETrigger::Succeeded;
        else if (On == "Failed")
            T.Trigger = FTransition::ETrigger::Failed;
        else if (On == "Completed")
            T.Trigger = FTransition::ETrigger::Completed;
        else if (On == "Tick")
            T.Trigger = FTransition::ETrigger::Tick;
        else
            Problem(FString::Printf("unknown transition trigger '%s'", On.c_str()));
        if (To == "Root")
            T.Target = FTransition::ETarget::Root;
        else if (To == "Next")
            T.Target = FTransition::ETarget::Next;
        else if (To == "TreeSucceeded")
            T.Target = FTransition::ETarget::TreeSucceeded;
        else if (To == "TreeFailed")
            T.Target = FTransition::ETarget::TreeFailed;
        else
        {
            T.Target = FTransition::ETarget::State;
            // The current size is the index this transition gets from the push_back at the end;
            // AddNodes in between does not touch the state's transitions.
            Targets.push_back({State, States[State].Transitions.size(), FString(To)});
        }
        std::vector<int32> Conditions;
        AddNodes(V, "Conditions", true, Conditions);
        T.Conditions = Conditions;
        States[State].Transitions.push_back(T);
    }

    UStateTree& Tree;
    std::vector<UStateTree::FState>& States;
    std::vector<UStateTree::FNode>& Nodes;
    std::vector<FPendingTarget> Targets;
    std::vector<std::tuple<int32, FName, size_t>> NodeBindings;  // node, source id, binding index
    bool bOk = true;
};
}  // namespace

bool UStateTree::Compile()
{
    if (bCompiled)
        return bValid;
    // Set before the work so that a failed tree is not compiled again. The compiler appends to
    // States and Nodes, and a second run would duplicate them.
    bCompiled = true;
    if (!Root.Json || Root.Json->is_null())
    {
        GF_LOG(LogTemp, Warning, "State tree '%s' has no root state.", *GetName());
        return bValid = false;
    }
    bValid = FStateTreeCompiler(*this, States, Nodes).Run(*Root.Json);
    return bValid;
}
