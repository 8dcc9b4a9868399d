// The state tree runtime: selection by enter conditions and child order, tasks ending by their
// return value or FinishTask, transitions on success, failure and conditions, bindings to the
// context and to earlier outputs, and the engine's delay and move-to tasks.
#include "AITestWorld.h"
#include "Object/Reflect.h"

#include "AI/StateTreeAIComponent.h"
#include "AI/StateTreeTasks.h"
#include "Core/Log.h"
#include "Core/LogCapture.h"

#include <string>
#include <vector>

namespace
{
// Drives small JSON trees on a possessed pawn and judges them by the order of logged task events,
// the names of the active states and the run status. The fixture's Run puts the tree in a static
// of the controller class and then spawns the pawn, so the tree has already entered its first
// states when Run returns. From there time passes only through Tick, and tests finish tasks from
// outside or flip a flag between ticks. The event log, the flag and the last weak context are
// globals shared by every record task in the world; the fixture resets the first two before each
// test.
std::vector<std::string> GEvents;
bool GFlag = false;
FStateTreeWeakExecutionContext GLastWeak;

// Records its enter and exit, and ends with the result it was set to (0 runs, 1 succeeds, 2 fails).
struct FRecordTaskData : FStateTreeInstanceData
{
    // Filled by the "Pawn" binding that Record adds. Other nodes can read it as an output too, as
    // "Finder.Pawn" does below.
    TWeakObjectPtr<APawn> Pawn;
    int32 Result = 0;
    int32 Tag = 0;
    // These strings are the keys that the "Set" and "Bind" entries of the trees use, so renaming
    // one means changing the JSON as well.
    void DescribeFields(FStateTreeFieldList& Fields) override
    {
        Fields.Object("Pawn", Pawn);
        Fields.Int("Result", Result);
        Fields.Int("Tag", Tag);
    }
};
struct FTestRecordTask : FStateTreeTaskCommonBase
{
    using FInstanceDataType = FRecordTaskData;
    static EStateTreeRunStatus Status(int32 R)
    {
        // Values other than 1 and 2 also count as running, so such a task needs FinishTask to end.
        return R == 1 ? EStateTreeRunStatus::Succeeded : R == 2 ? EStateTreeRunStatus::Failed : EStateTreeRunStatus::Running;
    }
    EStateTreeRunStatus EnterState(FStateTreeExecutionContext& Context, const FStateTreeTransitionResult&) const override
    {
        auto& Data = Context.GetInstanceData<FRecordTaskData>();
        GEvents.push_back("enter" + std::to_string(Data.Tag));
        // Each entry overwrites this, so a test that needs the context of an earlier task must
        // copy it before the next state is entered.
        GLastWeak = Context.MakeWeakExecutionContext();
        return Status(Data.Result);
    }
    void ExitState(FStateTreeExecutionContext& Context, const FStateTreeTransitionResult&) const override
    {
        GEvents.push_back("exit" + std::to_string(Context.GetInstanceData<FRecordTaskData>().Tag));
    }
};
// The trees name the node without its leading F: "TestRecordTask".
GF_REGISTER_STATE_TREE_NODE(FTestRecordTask)

struct FFlagConditionData : FStateTreeInstanceData
{
};
struct FTestFlagCondition : FStateTreeConditionCommonBase
{
    using FInstanceDataType = FFlagConditionData;
    // Reads the global on every evaluation, so a test can open or close a transition between two
    // ticks.
    bool TestCondition(FStateTreeExecutionContext&) const override { return GFlag; }
};
GF_REGISTER_STATE_TREE_NODE(FTestFlagCondition)

nlohmann::json Record(int32 Tag, int32 Result = 0) { return {{"Task", "TestRecordTask"}, {"Id", "T" + std::to_string(Tag)}, {"Set", {{"Tag", Tag}, {"Result", Result}}}, {"Bind", {{"Pawn", "Pawn"}}}}; }
}  // namespace

class FStateTreeTest : public FAITestWorld
{
protected:
    void SetUp() override
    {
        FAITestWorld::SetUp();
        GEvents.clear();
        GFlag = false;
    }
    // Starts a tree with the given root state and returns the component running it, or null if the
    // pawn did not get a controller of the test class. A second call in one test spawns another
    // pawn and points Pawn at it.
    UStateTreeAIComponent* Run(const nlohmann::json& Root)
    {
        auto* Tree = NewObject<UStateTree>(nullptr);
        Tree->Root.Json = std::make_shared<const nlohmann::json>(Root);
        // Must be set before the spawn: possession starts the tree, and a tree set later would
        // come too late.
        AStateTreeTestController::NextTree = Tree;
        Pawn = World()->SpawnActor<AStateTreeTestPawn>(FVector(0, 0, 90));
        auto* Controller = Pawn->GetController<AStateTreeTestController>();
        return Controller ? Controller->StateTreeAI : nullptr;
    }
    AStateTreeTestPawn* Pawn = nullptr;
};

// With the flag false, Guarded is refused, the inverted condition admits Open, and Never is not
// reached although it has no conditions, because an earlier sibling was chosen.
TEST_F(FStateTreeTest, SelectsTheFirstChildWhoseConditionsPassAndEntersParentFirst)
{
    UStateTreeAIComponent* Brain = Run({{"Name", "Root"}, {"Tasks", {Record(0)}}, {"Children", {
        {{"Name", "Guarded"}, {"EnterConditions", {{{"Condition", "TestFlagCondition"}}}}, {"Tasks", {Record(1)}}},
        {{"Name", "Open"}, {"EnterConditions", {{{"Condition", "TestFlagCondition"}, {"Invert", true}}}}, {"Tasks", {Record(2)}}},
        {{"Name", "Never"}, {"Tasks", {Record(3)}}}}}});
    ASSERT_NE(Brain, nullptr);
    EXPECT_TRUE(Brain->IsRunning()) << "started at possession";
    EXPECT_EQ(Brain->GetActiveStateNames(), (std::vector<FName>{FName("Root"), FName("Open")}));
    EXPECT_EQ(GEvents, (std::vector<std::string>{"enter0", "enter2"}));
    // The bound pawn reached the task.
    auto* Data = static_cast<FRecordTaskData*>(Brain->FindNodeData(FName("T2")));
    ASSERT_NE(Data, nullptr);
    EXPECT_EQ(Data->Pawn.Get(), Pawn);
}

TEST_F(FStateTreeTest, FinishTaskEndsTheStateAndTransitionsFollowTheResult)
{
    UStateTreeAIComponent* Brain = Run({{"Name", "Root"}, {"Children", {
        {{"Name", "Work"}, {"Tasks", {Record(1)}}, {"Transitions", {{{"On", "Succeeded"}, {"To", "Rest"}}, {{"On", "Failed"}, {"To", "TreeFailed"}}}}},
        {{"Name", "Rest"}, {"Tasks", {Record(2)}}, {"Transitions", {{{"On", "Tick"}, {"Conditions", {{{"Condition", "TestFlagCondition"}}}}, {"To", "Work"}}}}}}}});
    ASSERT_NE(Brain, nullptr);
    Tick();
    // Copied because entering Rest replaces GLastWeak with the context of task 2.
    const FStateTreeWeakExecutionContext WorkWeak = GLastWeak;
    EXPECT_TRUE(WorkWeak.FinishTask(EStateTreeFinishTaskType::Succeeded));
    Tick();
    EXPECT_EQ(Brain->GetActiveStateNames(), (std::vector<FName>{FName("Root"), FName("Rest")}));
    EXPECT_EQ(GEvents, (std::vector<std::string>{"enter1", "exit1", "enter2"}));
    // A weak context of a task that left its state does nothing.
    EXPECT_FALSE(WorkWeak.FinishTask(EStateTreeFinishTaskType::Failed));
    // A condition transition takes the tree back.
    Tick(3);
    // The tick transition out of Rest is held back for as long as the flag is false.
    EXPECT_EQ(Brain->GetActiveStateNames().back(), FName("Rest"));
    GFlag = true;
    Tick();
    EXPECT_EQ(Brain->GetActiveStateNames().back(), FName("Work"));
    GFlag = false;
    // GLastWeak now belongs to the second entry of Work, so this one is valid where WorkWeak was
    // refused.
    EXPECT_TRUE(GLastWeak.FinishTask(EStateTreeFinishTaskType::Failed));
    Tick();
    EXPECT_EQ(Brain->GetRunStatus(), EStateTreeRunStatus::Failed);
    EXPECT_TRUE(Brain->GetActiveStateNames().empty());
}

// Group has no task of its own: the result of Leaf climbs to it and fires its "Completed"
// transition. In the second tree nothing handles the root's result, so it becomes the result of
// the tree.
TEST_F(FStateTreeTest, CompletionBubblesToTheParentAndARootWithoutTransitionEndsTheTree)
{
    UStateTreeAIComponent* Brain = Run({{"Name", "Root"}, {"Children", {
        {{"Name", "Group"}, {"Transitions", {{{"On", "Completed"}, {"To", "Root"}}}}, {"Children", {{{"Name", "Leaf"}, {"Tasks", {Record(1, 1)}}}}}}}}});
    ASSERT_NE(Brain, nullptr);
    Tick();
    // Succeeded at entry, completed at the tick, re-entered through the parent's transition.
    EXPECT_EQ(GEvents, (std::vector<std::string>{"enter1", "exit1", "enter1"}));
    EXPECT_TRUE(Brain->IsRunning());

    GEvents.clear();
    UStateTreeAIComponent* Short = Run({{"Name", "Root"}, {"Tasks", {Record(5, 1)}}});
    // The first tree has not been stopped and may log events in this tick as well, so the short
    // tree is judged by its run status.
    Tick();
    EXPECT_EQ(Short->GetRunStatus(), EStateTreeRunStatus::Succeeded);
}

TEST_F(FStateTreeTest, AnEmptyActorBindingFailsTheTaskAndBadTreesDoNotRun)
{
    // A move-to whose target is bound to a node output that is empty fails at once.
    UStateTreeAIComponent* Brain = Run({{"Name", "Root"}, {"Children", {
        {{"Name", "Find"}, {"Tasks", {{{"Task", "TestRecordTask"}, {"Id", "Finder"}, {"Set", {{"Tag", 1}}}}}},
         {"Transitions", {{{"On", "Tick"}, {"To", "Go"}}}}},
        {{"Name", "Go"}, {"Tasks", {{{"Task", "StateTreeMoveToTask"}, {"Bind", {{"AIController", "Controller"}, {"TargetActor", "Finder.Pawn"}}}}}},
         {"Transitions", {{{"On", "Failed"}, {"To", "TreeFailed"}}}}}}}});
    // Finder has no "Bind" entry, so its Pawn stays empty. The ticks leave room to go from Find to
    // Go and from there to the failed end.
    Tick(3);
    EXPECT_EQ(Brain->GetRunStatus(), EStateTreeRunStatus::Failed);

    // Created before Run, since the warnings come while the tree is being started.
    FLogCapture Log;
    UStateTreeAIComponent* Bad = Run({{"Name", "Root"}, {"Tasks", {{{"Task", "NoSuchTask"}}}}, {"Transitions", {{{"To", "Nowhere"}}}}});
    EXPECT_FALSE(Bad->IsRunning());
    // The unknown task and the unknown target are both reported: one error does not hide the
    // other.
    EXPECT_TRUE(Log.Contains(LogTemp, ELogVerbosity::Warning, "NoSuchTask"));
    EXPECT_TRUE(Log.Contains(LogTemp, ELogVerbosity::Warning, "Nowhere"));
}

TEST_F(FStateTreeTest, DelayAndMoveToTasksRunOnGameTime)
{
    AddFloor();
    UStateTreeAIComponent* Brain = Run({{"Name", "Root"}, {"Children", {
        {{"Name", "Wait"}, {"Tasks", {{{"Task", "StateTreeDelayTask"}, {"Set", {{"Duration", 0.5}}}}}}, {"Transitions", {{{"On", "Succeeded"}, {"To", "Walk"}}}}},
        {{"Name", "Walk"}, {"Tasks", {{{"Task", "StateTreeMoveToTask"}, {"Set", {{"Destination", {300, 0, 90}}, {"bUsePathfinding", false}, {"AcceptableRadius", 20}}},
                                         {"Bind", {{"AIController", "Controller"}}}}}},
         {"Transitions", {{{"On", "Succeeded"}, {"To", "TreeSucceeded"}}}}}}}});
    Tick(27);  // 0.45 s
    EXPECT_EQ(Brain->GetActiveStateNames().back(), FName("Wait"));
    // 27 + 6 = 33 frames are 0.55 s, just past the 0.5 s delay.
    Tick(6);
    EXPECT_EQ(Brain->GetActiveStateNames().back(), FName("Walk"));
    // Two seconds for the walk from X 0 to about 240, which is 300 less the 40 cm capsule and the
    // 20 cm radius.
    Tick(120);
    EXPECT_EQ(Brain->GetRunStatus(), EStateTreeRunStatus::Succeeded);
    // It stops once its 40 cm capsule is within the 20 cm radius of the goal.
    EXPECT_NEAR(Pawn->GetActorLocation().X, 240.0, 5.0);
}
