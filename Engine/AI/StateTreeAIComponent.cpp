/*
 * Runs a compiled state tree for its owner: it picks a path of states from the root to a leaf,
 * enters their tasks, ticks them and changes path when a transition fires. StartLogic gives each
 * node a runtime slot at the same index as in the asset, so components sharing a tree keep
 * separate data. Bindings are copied into a node's data just before it is tested, entered or
 * ticked. A task can also end through a weak context, whose request takes effect on a later tick.
 * Outside the Running status, ticks and finish requests do nothing.
 */
#include "AI/StateTreeAIComponent.h"

#include "AI/AIController.h"
#include "AI/StateTreeNodeBase.h"
#include "Core/Log.h"
#include "Framework/Pawn.h"
#include "Object/Reflect.h"

GF_IMPLEMENT_CLASS(UBrainComponent, "/Script/AIModule")
GF_IMPLEMENT_CLASS(UStateTreeAIComponent, "/Script/GameplayStateTreeModule")

// ----- execution contexts -----

UObject* FStateTreeExecutionContext::GetOwner() const { return Component.GetOwner(); }
// Null when the component sits on an actor that is not an AI controller; GetPawn is then null as
// well.
AAIController* FStateTreeExecutionContext::GetAIController() const { return Cast<AAIController>(Component.GetOwner()); }
APawn* FStateTreeExecutionContext::GetPawn() const
{
    const AAIController* Controller = GetAIController();
    return Controller ? Controller->GetPawn() : nullptr;
}
UWorld* FStateTreeExecutionContext::GetWorld() const { return Component.GetWorld(); }

// Records the activation number of this moment, which is what lets RequestFinish tell a late call
// from a current one. A context without a node gets 0, and its negative index is refused there
// anyway.
FStateTreeWeakExecutionContext FStateTreeExecutionContext::MakeWeakExecutionContext() const
{
    return FStateTreeWeakExecutionContext(&Component, Node, Node >= 0 ? Component.Nodes[Node].Activation : 0);
}

FStateTreeWeakExecutionContext::FStateTreeWeakExecutionContext(UStateTreeAIComponent* InComponent, int32 InNode, uint32 InActivation)
    : Component(InComponent), Node(InNode), Activation(InActivation)
{
}

// False means that the request was dropped: the component is gone, the tree is not running, or the
// task has ended or been exited since the context was made.
bool FStateTreeWeakExecutionContext::FinishTask(EStateTreeFinishTaskType FinishType) const
{
    UStateTreeAIComponent* Target = Component.Get();
    return Target && Target->RequestFinish(Node, Activation, FinishType);
}

// ----- component -----

UStateTreeAIComponent::UStateTreeAIComponent() { PrimaryComponentTick.bCanEverTick = true; }
UStateTreeAIComponent::~UStateTreeAIComponent() = default;

void UStateTreeAIComponent::StaticReflect(UClass& C)
{
    C.AddProperty("StateTree", &UStateTreeAIComponent::StateTree, CPF_Edit);
    C.AddProperty("bStartLogicAutomatically", &UStateTreeAIComponent::bStartLogicAutomatically, CPF_Edit);
}

void UStateTreeAIComponent::BeginPlay()
{
    Super::BeginPlay();
    const AAIController* Controller = Cast<AAIController>(GetOwner());
    // The start is put off in one case: the owner is a controller that starts its logic on
    // possession and has no pawn yet. With a pawn already present, or on another kind of owner,
    // the tree starts here.
    if (bStartLogicAutomatically && !(Controller && Controller->bStartAILogicOnPossess && !Controller->GetPawn()))
        StartLogic();
}

void UStateTreeAIComponent::EndPlay(EEndPlayReason::Type Reason)
{
    // Runs before the base class ends play, so that active tasks still get their ExitState.
    StopLogic("EndPlay");
    Super::EndPlay(Reason);
}

namespace
{
// Writes a JSON value through the field's pointer if the type fits; otherwise returns false and
// leaves the field alone. A float field takes 3 as well as 3.5, while an int field refuses 3.0,
// which JSON parsing stores as a floating-point number.
bool ImportField(const FStateTreeField& Field, const nlohmann::json& V)
{
    using EKind = FStateTreeField::EKind;
    switch (Field.Kind)
    {
    case EKind::Float:
        if (!V.is_number())
            return false;
        *static_cast<float*>(Field.Ptr) = V.get<float>();
        return true;
    case EKind::Int:
        if (!V.is_number_integer())
            return false;
        *static_cast<int32*>(Field.Ptr) = V.get<int32>();
        return true;
    case EKind::Bool:
        if (!V.is_boolean())
            return false;
        *static_cast<bool*>(Field.Ptr) = V.get<bool>();
        return true;
    case EKind::Vector:
        if (!V.is_array() || V.size() != 3 || !V[0].is_number() || !V[1].is_number() || !V[2].is_number())
            return false;
        *static_cast<FVector*>(Field.Ptr) = FVector(V[0].get<double>(), V[1].get<double>(), V[2].get<double>());
        return true;
    case EKind::String:
        if (!V.is_string())
            return false;
        *static_cast<FString*>(Field.Ptr) = FString(V.get_ref<const std::string&>());
        return true;
    case EKind::Object: return false;  // objects come only through bindings
    }
    return false;
}

UObject* ReadObject(const FStateTreeField& Field) { return Field.GetObject(); }

// Copies a field of the same kind; an object must be of the target field's class (else null).
void CopyField(const FStateTreeField& From, const FStateTreeField& To)
{
    using EKind = FStateTreeField::EKind;
    // No conversion between kinds: an int bound to a float leaves the target with its old value.
    if (From.Kind != To.Kind)
        return;
    switch (To.Kind)
    {
    case EKind::Float: *static_cast<float*>(To.Ptr) = *static_cast<const float*>(From.Ptr); break;
    case EKind::Int: *static_cast<int32*>(To.Ptr) = *static_cast<const int32*>(From.Ptr); break;
    case EKind::Bool: *static_cast<bool*>(To.Ptr) = *static_cast<const bool*>(From.Ptr); break;
    case EKind::Vector: *static_cast<FVector*>(To.Ptr) = *static_cast<const FVector*>(From.Ptr); break;
    case EKind::String: *static_cast<FString*>(To.Ptr) = *static_cast<const FString*>(From.Ptr); break;
    case EKind::Object:
    {
        UObject* Value = ReadObject(From);
        To.SetObject(IsValid(Value) && Value->IsA(To.ObjectClass) ? Value : nullptr);
        break;
    }
    }
}
}  // namespace

void UStateTreeAIComponent::StartLogic()
{
    if (IsRunning())
        return;
    // Compile does its work once per asset, so components sharing a broken tree each fail here
    // without repeating the compiler's warnings.
    if (!StateTree || !StateTree->Compile())
    {
        RunStatus = EStateTreeRunStatus::Failed;
        return;
    }
    // Slots are rebuilt on each start, so no values or activation numbers carry over from an
    // earlier run. Pointers obtained from FindNodeData before this are invalid afterwards.
    Nodes.clear();
    Nodes.resize(StateTree->GetNodes().size());
    for (size_t I = 0; I < Nodes.size(); ++I)
    {
        const UStateTree::FNode& Source = StateTree->GetNodes()[I];
        FRuntimeNode& Node = Nodes[I];
        Node.Node = Source.Entry->MakeNode();
        Node.Data = Source.Entry->MakeData();
        // The descriptors point into this slot's Data, so they are made after it and must be made
        // again if Data is ever replaced.
        Node.Data->DescribeFields(Node.Fields);
        if (Source.Set && Source.Set->is_object())
            for (auto It = Source.Set->begin(); It != Source.Set->end(); ++It)
                if (const FStateTreeField* Field = Node.Fields.Find(FName(std::string_view(It.key()))); Field && !ImportField(*Field, It.value()))
                    GF_LOG(LogTemp, Warning, "State tree '%s': '%s' field '%s' has a value of the wrong type; kept its default.", *StateTree->GetName(),
                           *Source.StructName, It.key().c_str());
    }
    // Set before any task is entered, because EnterPath gives up and RequestFinish refuses when
    // the tree is not running.
    RunStatus = EStateTreeRunStatus::Running;
    std::vector<int32> Path;
    if (!SelectFrom(0, Path))
        return FinishTree(EStateTreeRunStatus::Failed);
    EnterPath(Path);
}

// Also starts a tree that has already ended: StopLogic then does nothing and StartLogic goes
// ahead.
void UStateTreeAIComponent::RestartLogic()
{
    StopLogic("Restart");
    StartLogic();
}

// A tree that ended by itself keeps its Succeeded or Failed status, since this returns early for
// it.
void UStateTreeAIComponent::StopLogic(const FString& Reason)
{
    if (!IsRunning())
        return;
    ExitActive();
    RunStatus = EStateTreeRunStatus::Stopped;
}

// Names run from the root to the leaf; the list is empty when no path is active.
std::vector<FName> UStateTreeAIComponent::GetActiveStateNames() const
{
    std::vector<FName> Names;
    for (int32 State : ActivePath)
        Names.push_back(StateTree->GetStates()[State].Name);
    return Names;
}

// Returns the first node with that Id, whether or not its state is active. The data stays owned by
// the component and outlives a stop, until the next start.
FStateTreeInstanceData* UStateTreeAIComponent::FindNodeData(FName NodeId) const
{
    if (!StateTree)
        return nullptr;
    for (size_t I = 0; I < Nodes.size(); ++I)
        if (StateTree->GetNodes()[I].Id == NodeId)
            return Nodes[I].Data.get();
    return nullptr;
}

// Only notes the result; TickComponent applies it, so a task can call this from within its own
// EnterState or Tick without the path changing under it. A repeated request before that tick
// overwrites the earlier one.
bool UStateTreeAIComponent::RequestFinish(int32 Node, uint32 Activation, EStateTreeFinishTaskType Type)
{
    if (!IsRunning() || Node < 0 || Node >= int32(Nodes.size()))
        return false;
    FRuntimeNode& Runtime = Nodes[Node];
    // The first entry makes a task's activation 1 and its exit makes it 2, so a context made
    // during that entry is refused from the exit on, even if the task is entered again as 3.
    if (Runtime.Activation != Activation || Runtime.Status != EStateTreeRunStatus::Running)
        return false;
    Runtime.PendingFinish = Type == EStateTreeFinishTaskType::Succeeded ? EStateTreeRunStatus::Succeeded : EStateTreeRunStatus::Failed;
    return true;
}

// Refreshes the node's bound fields and returns false if a bound object field ends up null. Such a
// null can come from a missing pawn, an object of another class or an absent source field.
bool UStateTreeAIComponent::ApplyBindings(int32 Node)
{
    const UStateTree::FNode& Source = StateTree->GetNodes()[Node];
    FRuntimeNode& Runtime = Nodes[Node];
    AAIController* Controller = Cast<AAIController>(GetOwner());
    bool bAllObjects = true;
    for (const UStateTree::FBinding& Binding : Source.Bindings)
    {
        const FStateTreeField* To = Runtime.Fields.Find(Binding.Field);
        if (!To)
            continue;
        using ESource = UStateTree::FBinding::ESource;
        if (Binding.Source == ESource::Node)
        {
            // Reads whatever the source node's data holds now, even if its state is not active. If
            // the source has no such field, an object target is cleared so that no old pointer
            // remains, while other kinds keep their value.
            const FStateTreeField* From = Binding.SourceNode >= 0 ? Nodes[Binding.SourceNode].Fields.Find(Binding.SourceField) : nullptr;
            if (From)
                CopyField(*From, *To);
            else if (To->Kind == FStateTreeField::EKind::Object)
                To->SetObject(nullptr);
        }
        else if (To->Kind == FStateTreeField::EKind::Object)
        {
            UObject* Value = Binding.Source == ESource::Pawn ? static_cast<UObject*>(Controller ? Controller->GetPawn() : nullptr)
                           : Binding.Source == ESource::Controller ? static_cast<UObject*>(Controller)
                                                                   : static_cast<UObject*>(GetOwner());
            To->SetObject(IsValid(Value) && Value->IsA(To->ObjectClass) ? Value : nullptr);
        }
        if (To->Kind == FStateTreeField::EKind::Object && !ReadObject(*To))
            bAllObjects = false;
    }
    return bAllObjects;
}

// The conditions are joined by "and" and stop at the first that fails; an empty list passes.
bool UStateTreeAIComponent::TestConditions(const std::vector<int32>& Conditions)
{
    for (int32 Node : Conditions)
    {
        const bool bBound = ApplyBindings(Node);
        FStateTreeExecutionContext Context(*this, Node, Nodes[Node].Data.get());
        const bool bPass = bBound && static_cast<const FStateTreeConditionBase&>(*Nodes[Node].Node).TestCondition(Context);
        // Equality means failure: a plain condition fails on false, an inverted one on true. A
        // missing bound object counts as false before the inversion, so an inverted condition
        // passes then.
        if (bPass == StateTree->GetNodes()[Node].bInvert)
            return false;
    }
    return true;
}

// Depth-first search for the first leaf whose whole chain below the starting state passes its
// enter conditions. On success OutPath has grown by that chain; on failure it is as before. If A
// passes but none of its children do, A is popped and its next sibling is tried.
bool UStateTreeAIComponent::SelectFrom(int32 State, std::vector<int32>& OutPath)
{
    const UStateTree::FState& Desc = StateTree->GetStates()[State];
    if (!TestConditions(Desc.EnterConditions))
        return false;
    OutPath.push_back(State);
    if (Desc.Children.empty())
        return true;
    for (int32 Child : Desc.Children)
        if (SelectFrom(Child, OutPath))
            return true;
    OutPath.pop_back();
    return false;
}

// Enters tasks from the root down, in written order, so a task can bind to results that an earlier
// one has set in EnterState.
void UStateTreeAIComponent::EnterPath(const std::vector<int32>& Path)
{
    ActivePath = Path;
    const FStateTreeTransitionResult Transition;
    for (int32 State : Path)
        for (int32 Node : StateTree->GetStates()[State].Tasks)
        {
            FRuntimeNode& Runtime = Nodes[Node];
            // The new activation number and the Running status come before EnterState, so that a
            // weak context made inside it is valid and may finish the task at once. Clearing
            // PendingFinish drops a request left from the previous activation.
            ++Runtime.Activation;
            Runtime.PendingFinish = EStateTreeRunStatus::Unset;
            Runtime.Status = EStateTreeRunStatus::Running;
            if (!ApplyBindings(Node))
            {
                // A task given no actor to act on cannot run.
                Runtime.Status = EStateTreeRunStatus::Failed;
                // The remaining tasks are still entered; the failure is acted on by the completion
                // check in TickComponent.
                continue;
            }
            FStateTreeExecutionContext Context(*this, Node, Runtime.Data.get());
            Runtime.Status = static_cast<const FStateTreeTaskBase&>(*Runtime.Node).EnterState(Context, Transition);
            if (!IsRunning())
                return;  // the task stopped the tree
        }
}

// Leaves in the reverse of the entry order, leaf first, so a task exits before those it may depend
// on. ActivePath is cleared last because the loop walks it.
void UStateTreeAIComponent::ExitActive()
{
    const FStateTreeTransitionResult Transition;
    for (auto StateIt = ActivePath.rbegin(); StateIt != ActivePath.rend(); ++StateIt)
    {
        const std::vector<int32>& Tasks = StateTree->GetStates()[*StateIt].Tasks;
        for (auto It = Tasks.rbegin(); It != Tasks.rend(); ++It)
        {
            FRuntimeNode& Runtime = Nodes[*It];
            FStateTreeExecutionContext Context(*this, *It, Runtime.Data.get());
            static_cast<const FStateTreeTaskBase&>(*Runtime.Node).ExitState(Context, Transition);
            ++Runtime.Activation;  // weak contexts of this activation are stale now
            Runtime.Status = EStateTreeRunStatus::Unset;
        }
    }
    ActivePath.clear();
}

// RunStatus changes after the tasks have exited, so they still see a running tree in ExitState.
void UStateTreeAIComponent::FinishTree(EStateTreeRunStatus Status)
{
    ExitActive();
    RunStatus = Status;
}

void UStateTreeAIComponent::TakeTransition(int32 FromState, const UStateTree::FTransition& Transition)
{
    using ETarget = UStateTree::FTransition::ETarget;
    const std::vector<UStateTree::FState>& States = StateTree->GetStates();
    int32 Target = INDEX_NONE;
    switch (Transition.Target)
    {
    case ETarget::TreeSucceeded: return FinishTree(EStateTreeRunStatus::Succeeded);
    case ETarget::TreeFailed: return FinishTree(EStateTreeRunStatus::Failed);
    case ETarget::Root: Target = 0; break;
    case ETarget::State: Target = Transition.TargetState; break;
    // With siblings 2, 5 and 7, Next from 5 gives 7. From 7, or from the root, Target stays
    // INDEX_NONE and the tree fails below.
    case ETarget::Next:
    {
        const int32 Parent = States[FromState].Parent;
        if (Parent != INDEX_NONE)
        {
            const std::vector<int32>& Siblings = States[Parent].Children;
            for (size_t I = 0; I + 1 < Siblings.size(); ++I)
                if (Siblings[I] == FromState)
                    Target = Siblings[I + 1];
        }
        break;
    }
    }
    // The whole path is left, including ancestors shared with the target, so their tasks are
    // exited and entered anew. Selection comes afterwards, so enter conditions are tested with the
    // old tasks already exited.
    ExitActive();
    std::vector<int32> Path;
    if (Target != INDEX_NONE)
    {
        // Ancestors are put in front without testing their enter conditions; just the target and
        // the states below it are tested.
        for (int32 Ancestor = States[Target].Parent; Ancestor != INDEX_NONE; Ancestor = States[Ancestor].Parent)
            Path.insert(Path.begin(), Ancestor);
        const size_t Prefix = Path.size();
        if (!SelectFrom(Target, Path))
            Path.resize(Prefix);
    }
    // A successful selection ends on a leaf. If it failed, the path is empty or ends on the
    // target's parent, which has children, so this test catches both cases.
    if (Path.empty() || StateTree->GetStates()[Path.back()].Children.size() > 0)
    {
        GF_LOG(LogTemp, Warning, "State tree '%s': no state could be selected after '%s'; the tree fails.", *StateTree->GetName(),
               *States[FromState].Name.ToString());
        return FinishTree(EStateTreeRunStatus::Failed);
    }
    EnterPath(Path);
}

void UStateTreeAIComponent::TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction)
{
    if (!IsRunning())
        return;
    // Tasks tick from the root down. One that has ended is skipped until its state is entered
    // again, while the others go on.
    for (int32 State : ActivePath)
        for (int32 Node : StateTree->GetStates()[State].Tasks)
        {
            FRuntimeNode& Runtime = Nodes[Node];
            if (Runtime.Status != EStateTreeRunStatus::Running)
                continue;
            // A requested finish replaces this frame's Tick, so the task is not run again after it
            // asked to end.
            if (Runtime.PendingFinish != EStateTreeRunStatus::Unset)
            {
                Runtime.Status = Runtime.PendingFinish;
                continue;
            }
            // Bound values are refreshed each frame, so a task follows changes in its sources. The
            // result is not used, which means a task can be ticked with a null object if, say, the
            // pawn has gone.
            ApplyBindings(Node);
            FStateTreeExecutionContext Context(*this, Node, Runtime.Data.get());
            Runtime.Status = static_cast<const FStateTreeTaskBase&>(*Runtime.Node).Tick(Context, DeltaTime);
            // Stopping the tree clears ActivePath, which this loop is iterating, so it must return
            // at once.
            if (!IsRunning())
                return;
        }

    using ETrigger = UStateTree::FTransition::ETrigger;
    const std::vector<UStateTree::FState>& States = StateTree->GetStates();
    // A copy, because TakeTransition clears and refills ActivePath.
    const std::vector<int32> Path = ActivePath;
    // Tick transitions are tried before completion, from the leaf up, so one that passes wins over
    // a task that ended in the same frame.
    for (auto It = Path.rbegin(); It != Path.rend(); ++It)
        for (const UStateTree::FTransition& Transition : States[*It].Transitions)
            if (Transition.Trigger == ETrigger::Tick && TestConditions(Transition.Conditions))
                return TakeTransition(*It, Transition);

    // The deepest state with an ended task completes; failure wins over success.
    for (auto It = Path.rbegin(); It != Path.rend(); ++It)
    {
        // One ended task is enough to complete a state: Succeeded with Running gives Succeeded,
        // and Succeeded with Failed gives Failed in either order. A state without tasks stays at
        // Running and is passed over.
        EStateTreeRunStatus Result = EStateTreeRunStatus::Running;
        for (int32 Node : States[*It].Tasks)
            if (Nodes[Node].Status == EStateTreeRunStatus::Failed)
                Result = EStateTreeRunStatus::Failed;
            else if (Nodes[Node].Status == EStateTreeRunStatus::Succeeded && Result == EStateTreeRunStatus::Running)
                Result = EStateTreeRunStatus::Succeeded;
        if (Result == EStateTreeRunStatus::Running)
            continue;
        // The search climbs from the completed state to the root and takes the first match in
        // written order. The transition starts from the state that declares it, so Next on a
        // parent means the parent's sibling.
        for (auto Up = It; Up != Path.rend(); ++Up)
            for (const UStateTree::FTransition& Transition : States[*Up].Transitions)
            {
                const bool bMatches = Transition.Trigger == ETrigger::Completed ||
                                      (Transition.Trigger == ETrigger::Succeeded && Result == EStateTreeRunStatus::Succeeded) ||
                                      (Transition.Trigger == ETrigger::Failed && Result == EStateTreeRunStatus::Failed);
                if (bMatches && TestConditions(Transition.Conditions))
                    return TakeTransition(*Up, Transition);
            }
        // No transition took the result, so it becomes the result of the whole tree. Completed
        // states higher up are not looked at separately.
        return FinishTree(Result);
    }
}
