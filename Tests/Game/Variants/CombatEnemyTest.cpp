// The combat sample's enemy, its AI controller and state tree nodes, the spawner and the attack
// notifies, on the real montages and content classes, in a headless world stepped at 1/64 s (so
// world times are exact and the danger condition's boundaries can be hit on the dot).
#include "Game/Variants/VariantTestFixture.h"
#include "Object/Reflect.h"

#include "AI/EnvQuery.h"
#include "AI/StateTreeAIComponent.h"
#include "Animation/AnimInstance.h"
#include "Animation/AnimMontage.h"
#include "Core/LogCapture.h"
#include "Framework/CapsuleComponent.h"
#include "Framework/CharacterMovementComponent.h"
#include "Framework/DamageEvent.h"
#include "Framework/SkeletalMeshComponent.h"
#include "GlimmerFen/Variant_Combat/AI/CombatAIController.h"
#include "GlimmerFen/Variant_Combat/AI/CombatEnemy.h"
#include "GlimmerFen/Variant_Combat/AI/CombatEnemySpawner.h"
#include "GlimmerFen/Variant_Combat/AI/CombatStateTreeUtility.h"
#include "GlimmerFen/Variant_Combat/AI/EnvQueryContext_Danger.h"
#include "GlimmerFen/Variant_Combat/AI/EnvQueryContext_Player.h"
#include "Object/ObjectLoading.h"
#include "GlimmerFen/Variant_Combat/Animation/AnimNotify_CheckChargedAttack.h"
#include "GlimmerFen/Variant_Combat/Animation/AnimNotify_CheckCombo.h"
#include "GlimmerFen/Variant_Combat/Animation/AnimNotify_DoAttackTrace.h"
#include "GlimmerFen/Variant_Combat/Interfaces/CombatActivatable.h"
#include "GlimmerFen/Variant_Combat/Interfaces/CombatDamageable.h"
#include "GlimmerFen/Variant_Combat/UI/CombatLifeBar.h"
#include "UI/WidgetComponent.h"

#include <set>

namespace
{
// Stands in for the player's character: tagged "Player", records the hits it takes and never dies.
class ACombatTestPlayer : public ACharacter, public ICombatDamageable
{
    GF_CLASS(ACombatTestPlayer, ACharacter)
public:
    // The tag is what the enemy goes by: its damage reaches a tagged actor and it heeds warnings
    // from one. Set in the constructor, it is there before any enemy looks for a player.
    ACombatTestPlayer() { Tags.push_back(FName("Player")); }
    static void StaticReflect(UClass& C) { ICombatDamageable::ReflectOperations<ThisClass>(C); }
    // Records the hit and takes no hit points off, so the player outlasts a 30 s fight. The hit
    // location is not kept, as no test here reads it.
    void ApplyDamage(float Damage, AActor* Causer, const FVector& Location, const FVector& Impulse) override { Hits.push_back({Damage, Causer, Impulse}); }
    void HandleDeath() override {}
    void ApplyHealing(float, AActor*) override {}
    void NotifyDanger(const FVector&, AActor*) override {}
    struct FHit
    {
        float Damage;
        // A plain pointer that may outlive the enemy it names, so it is for comparing and not for
        // following.
        AActor* Causer;
        FVector Impulse;
    };
    std::vector<FHit> Hits;
};

// Counts its activations.
class ACombatTestActivatable : public AActor, public ICombatActivatable
{
    GF_CLASS(ACombatTestActivatable, AActor)
public:
    static void StaticReflect(UClass& C) { ICombatActivatable::ReflectOperations<ThisClass>(C); }
    void ToggleInteraction(AActor*) override {}
    // One entry per call rather than a flag, so a target activated twice shows up as two entries
    // and the activator can be compared.
    void ActivateInteraction(AActor* Instigator) override { Activations.push_back(Instigator); }
    void DeactivateInteraction(AActor*) override {}
    std::vector<AActor*> Activations;
};

// Records the attack operations the notifies call.
class ACombatTestAttacker : public ACharacter, public ICombatAttacker
{
    GF_CLASS(ACombatTestAttacker, ACharacter)
public:
    static void StaticReflect(UClass& C) { ICombatAttacker::ReflectOperations<ThisClass>(C); }
    // The bone name goes into the entry, which lets one list prove the order of the calls and the
    // argument passed: a trace from the left foot reads "Trace foot_l".
    void DoAttackTrace(FName Bone) override { Calls.push_back("Trace " + Bone.ToString().Str()); }
    void CheckCombo() override { Calls.push_back("Combo"); }
    void CheckChargedAttack() override { Calls.push_back("Charged"); }
    std::vector<std::string> Calls;
};
}  // namespace
// Registration makes the classes findable by name. SetUp relies on it when it asks for
// "CombatTestPlayer" as the pawn class, written without the leading A.
GF_IMPLEMENT_CLASS(ACombatTestPlayer, "/Script/Tests")
GF_IMPLEMENT_CLASS(ACombatTestActivatable, "/Script/Tests")
GF_IMPLEMENT_CLASS(ACombatTestAttacker, "/Script/Tests")

class CombatEnemyTest : public FVariantFixture
{
protected:
    // A power of two, so it is exact in binary floating point, and adding it up over a long run
    // gathers no rounding error.
    static constexpr float Step = 1.f / 64.f;

    void SetUp() override
    {
        FVariantFixture::SetUp();
        ASSERT_TRUE(StartVariantMap("CombatGameMode", "CombatTestPlayer", "PlayerController"));
        Player = PlayerPawn<ACombatTestPlayer>();
        ASSERT_NE(Player, nullptr);
        Run(0.5f);
    }
    // Rounds to the nearest whole number of steps, so a time that is not a multiple of 1/64 s
    // shifts a little: 0.2 s is 12.8 steps and runs as 13, about 0.203 s, while 0.25 s is exactly
    // 16.
    void Run(float Seconds) { Tick(int32(Seconds / Step + 0.5f), Step); }
    double Now() const { return World()->GetTimeSeconds(); }

    // The enemy's content class, without a controller (bBrain false) or with its own tree.
    ACombatEnemy* SpawnEnemy(const FVector& Location, bool bBrain = false, const FRotator& Rotation = FRotator::ZeroRotator)
    {
        UClass* Class = UClass::FindClass("/Game/Variant_Combat/Blueprints/BP_CombatEnemy");
        EXPECT_NE(Class, nullptr);
        // Spawning is deferred because the choice of automatic possession has to be made before
        // the spawn is finished. Set afterwards, it would come too late to keep the content's own
        // controller away.
        auto* Enemy = World()->SpawnActorDeferred<ACombatEnemy>(Class, FTransform(Rotation, Location, FVector::OneVector));
        if (!bBrain)
            Enemy->AutoPossessAI = EAutoPossessAI::Disabled;
        Enemy->FinishSpawning(FTransform(Rotation, Location, FVector::OneVector));
        return Enemy;
    }
    // A controller of the combat class running the tree given as the JSON of its root state.
    ACombatAIController* Drive(ACombatEnemy* Enemy, const std::string& RootJson)
    {
        // Expects an enemy spawned without a brain, so that this controller is the one that owns
        // it. RootJson describes the root state with its children, tasks, bindings and
        // transitions; malformed text makes the parser throw and fails the test.
        auto* Tree = NewObject<UStateTree>(nullptr, FName("TestTree"));
        Tree->Root.Json = std::make_shared<const nlohmann::json>(nlohmann::json::parse(RootJson));
        auto* Controller = World()->SpawnActor<ACombatAIController>(Enemy->GetActorLocation());
        // The tree must be in place before Possess, because possession is what starts it. When
        // Drive returns, the first state has already been entered.
        Controller->GetStateTreeAI()->SetStateTree(Tree);
        Controller->Possess(Enemy);
        return Controller;
    }
    static UAnimInstance* Anim(ACombatEnemy* Enemy) { return Cast<UAnimInstance>(Enemy->GetMesh()->GetAnimInstance()); }
    static bool InState(ACombatAIController* Controller, const char* Name)
    {
        // Several states can be active at once, a parent along with its child, so the name is
        // looked for in the whole list and not just compared with the last entry.
        const std::vector<FName> Names = Controller->GetStateTreeAI()->GetActiveStateNames();
        return std::find(Names.begin(), Names.end(), FName(Name)) != Names.end();
    }

    ACombatTestPlayer* Player = nullptr;
};

TEST_F(CombatEnemyTest, CombosAndChargedAttacksTakeARandomLengthAndTheMontageFollowsIt)
{
    ACombatEnemy* Enemy = SpawnEnemy(FVector(0, 800, 92));
    Run(0.5f);
    // Combo: with three names 1 or 2 sections play (1: the first check jumps nowhere; 2: it jumps to
    // the second name and the next check jumps nowhere); with one name the range is empty: 1.
    struct FComboCase
    {
        std::vector<FName> Names;
        std::set<int32> Targets;
    };
    // The upper end of the random range is one less than the number of names: three names give 1
    // or 2 sections and never the full chain. With one name that range holds nothing, and the
    // length falls back to 1.
    for (const FComboCase& Case : {FComboCase{{"Attack1", "Attack2", "Attack3"}, {1, 2}}, FComboCase{{"Attack1"}, {1}}})
    {
        SCOPED_TRACE(Case.Names.size());
        Enemy->ComboSectionNames = Case.Names;
        std::set<int32> Seen;
        for (int32 Trial = 0; Trial < 12; ++Trial)
        {
            // The swings carry the enemy forward by root motion. Put back before each trial, it
            // does not walk off the floor over the twelve of them.
            Enemy->SetActorLocation(FVector(0, 800, 92));  // each swing steps forward: stay on the floor
            Enemy->DoAIComboAttack();
            // Read right after the start, while the length drawn for this attack is certain to be
            // the current one.
            const int32 Target = Enemy->GetTargetComboCount();
            Seen.insert(Target);
            std::vector<FName> Sections;
            while (Enemy->IsAttacking())
            {
                const FName Section = Anim(Enemy)->Montage_GetCurrentSection(Enemy->ComboAttackMontage);
                // Notes a section when it differs from the last one seen, so a section that plays
                // for many steps is listed once.
                if (!Section.IsNone() && (Sections.empty() || Sections.back() != Section))
                    Sections.push_back(Section);
                Tick(1, Step);
                ASSERT_LT(Sections.size(), 4u);
            }
            // The expected list is the first Target names: with a target of 2 it is "Attack1",
            // "Attack2", and the montage must stop there although a third name exists.
            const std::vector<FName> Expected(Enemy->ComboSectionNames.begin(), Enemy->ComboSectionNames.begin() + Target);
            EXPECT_EQ(Sections, Expected) << "target " << Target;
        }
        EXPECT_EQ(Seen, Case.Targets);
    }

    // Charged: 2 to 5 loops; the blow follows the loop check with that number.
    std::set<int32> Seen;
    for (int32 Trial = 0; Trial < 24; ++Trial)
    {
        Enemy->SetActorLocation(FVector(0, 800, 92));
        Enemy->DoAIChargedAttack();
        // Starts at 1 because the first pass through the section is itself a loop. Wrapping round
        // is seen as a position smaller than the one a step before, so two wraps make three loops.
        int32 Loops = 1;
        float Last = 0.f;
        bool bBlow = false;
        while (Enemy->IsAttacking())
        {
            const float Position = Anim(Enemy)->Montage_GetPosition(Enemy->ChargedAttackMontage);
            const FName Section = Anim(Enemy)->Montage_GetCurrentSection(Enemy->ChargedAttackMontage);
            if (Section == FName("ChargeLoop") && Position < Last)
                ++Loops;
            bBlow |= Section == FName("ChargeAttack");
            Last = Position;
            Tick(1, Step);
        }
        EXPECT_TRUE(bBlow);
        EXPECT_EQ(Loops, Enemy->GetTargetChargeLoops());
        Seen.insert(Enemy->GetTargetChargeLoops());
    }
    // The bounds are both included. The set is filled over 24 trials, enough draws for the four
    // lengths to turn up.
    EXPECT_EQ(Seen, (std::set<int32>{2, 3, 4, 5}));
}

TEST_F(CombatEnemyTest, AnAttackThatCannotPlayEndsAtOnceAndTheTreeMovesOnOneStateATick)
{
    ACombatEnemy* Enemy = SpawnEnemy(FVector(300, 0, 92));
    Enemy->ComboAttackMontage = nullptr;
    Enemy->ChargedAttackMontage = nullptr;
    int32 Completed = 0;
    // The delegate has a single handler, and this one refers to a local counter. It is unbound
    // below before a tree gets to bind its own attack task.
    Enemy->OnAttackCompleted.BindLambda([&Completed] { ++Completed; });
    FLogCapture Log;
    Enemy->DoAIComboAttack();
    EXPECT_FALSE(Enemy->IsAttacking());
    // Completion is reported from inside the call, before it returns. Whoever binds to the
    // delegate must do so before starting the attack or would miss an end that comes at once.
    EXPECT_EQ(Completed, 1);
    Enemy->DoAIChargedAttack();
    EXPECT_FALSE(Enemy->IsAttacking()) << "not stuck: a later attack can start";
    EXPECT_EQ(Completed, 2);
    // Two attacks have failed by now, yet the message appears once, so a tree retrying on every
    // update does not flood the log.
    EXPECT_EQ(Log.CountMessage("cannot play its attack montage"), 1) << "one warning per enemy";
    Enemy->OnAttackCompleted.Unbind();

    // In a tree that goes straight back to its attack state, each update enters it once: the task
    // finishes at the next update, never inside the one that entered it.
    ACombatAIController* Controller = Drive(Enemy, R"({"Name": "Root", "Children": [
        {"Name": "Attack", "Tasks": [{"Task": "StateTreeComboAttackTask", "Bind": {"Character": "Pawn"}}],
         "Transitions": [{"On": "Succeeded", "To": "Attack"}]}]})");
    // The state is checked before each step. Were the attack's immediate end to complete the task
    // while it is being entered, the transition back to "Attack" would go round within one update
    // and never give the frame back.
    for (int32 I = 0; I < 6; ++I)
    {
        EXPECT_TRUE(InState(Controller, "Attack"));
        Tick(1, Step);
    }
    EXPECT_EQ(Controller->GetStateTreeAI()->GetRunStatus(), EStateTreeRunStatus::Running);
}

TEST_F(CombatEnemyTest, AHitEndsTheAttackAfterItsBlendOutAndATaskEnteredMidAttackWaitsForThatAttack)
{
    ACombatEnemy* Enemy = SpawnEnemy(FVector(300, 0, 92));
    Run(0.25f);
    // A charged attack is under way when the tree's combo task enters: no combo starts, and the task
    // completes when the charged montage ends.
    Enemy->MinChargeLoops = Enemy->MaxChargeLoops = 2;
    Enemy->DoAIChargedAttack();
    Run(0.2f);
    ACombatAIController* Controller = Drive(Enemy, R"({"Name": "Root", "Children": [
        {"Name": "Attack", "Tasks": [{"Task": "StateTreeComboAttackTask", "Bind": {"Character": "Pawn"}}],
         "Transitions": [{"On": "Succeeded", "To": "Done"}]},
        {"Name": "Done", "Tasks": [{"Task": "StateTreeDelayTask", "Set": {"Duration": 100}}]}]})");
    ASSERT_TRUE(InState(Controller, "Attack"));
    // The task found an attack already running and did not start a combo over it. It still waits
    // for completion, which the loop below follows step by step until the charged montage is done.
    EXPECT_FALSE(Anim(Enemy)->Montage_IsPlaying(Enemy->ComboAttackMontage));
    while (Enemy->IsAttacking())
    {
        EXPECT_TRUE(InState(Controller, "Attack"));
        EXPECT_TRUE(Anim(Enemy)->Montage_IsActive(Enemy->ChargedAttackMontage));
        Tick(1, Step);
    }
    // The tree learns of the end at its next update, so one more step is needed before the
    // transition to "Done" can be seen.
    Tick(1, Step);
    EXPECT_TRUE(InState(Controller, "Done"));
    EXPECT_FALSE(Anim(Enemy)->Montage_IsActive(Enemy->ComboAttackMontage));

    // A hit during an attack: the montage blends out over 0.1 s, then the attack and the task end.
    Controller->GetStateTreeAI()->RestartLogic();
    ASSERT_TRUE(Enemy->IsAttacking());
    Run(0.2f);
    Enemy->ApplyDamage(1.f, Player, Enemy->GetActorLocation(), FVector(0, 0, 50));
    EXPECT_FLOAT_EQ(Enemy->CurrentHP, 2.f);
    // Four steps are 0.0625 s, inside the 0.1 s blend-out; the next four make 0.125 s and are past
    // it. The attack counts as running until the blend is over, not just until the hit.
    Run(0.0625f);
    EXPECT_TRUE(Enemy->IsAttacking()) << "still blending out";
    Run(0.0625f);
    EXPECT_FALSE(Enemy->IsAttacking());
    Tick(1, Step);
    EXPECT_TRUE(InState(Controller, "Done"));
}

TEST_F(CombatEnemyTest, AnAttackTaskLeavingItsStateDetachesOnlyItsOwnHandler)
{
    ACombatEnemy* Enemy = SpawnEnemy(FVector(300, 0, 92));
    // Needed just to build execution contexts. The component runs no tree here; the tasks are
    // entered and left by hand, with their data passed in directly.
    auto* Brain = NewObject<UStateTreeAIComponent>(nullptr);
    FStateTreeAttackInstanceData First, Second;
    First.Character = Second.Character = Enemy;
    FStateTreeExecutionContext FirstContext(*Brain, INDEX_NONE, &First), SecondContext(*Brain, INDEX_NONE, &Second);
    const FStateTreeTransitionResult Transition;
    ASSERT_EQ(FStateTreeComboAttackTask().EnterState(FirstContext, Transition), EStateTreeRunStatus::Running);
    ASSERT_EQ(FStateTreeChargedAttackTask().EnterState(SecondContext, Transition), EStateTreeRunStatus::Running);
    // The enemy holds one handler at a time, so the later task's binding takes the place of the
    // earlier one. The address of the instance data tells whose it is.
    EXPECT_TRUE(Enemy->OnAttackCompleted.IsBoundToObject(&Second)) << "the second replaced the first";
    // Leaving checks the owner before it unbinds. An unconditional unbind here would silence the
    // second task, which would then wait for an end it never hears of.
    FStateTreeComboAttackTask().ExitState(FirstContext, Transition);
    EXPECT_TRUE(Enemy->OnAttackCompleted.IsBoundToObject(&Second)) << "the first leaves the second's handler alone";
    FStateTreeChargedAttackTask().ExitState(SecondContext, Transition);
    EXPECT_FALSE(Enemy->OnAttackCompleted.IsBound());

    // The landing task the same way on OnEnemyLanded; its data going away takes its handler along.
    {
        FStateTreeAttackInstanceData Landing;
        // The data lives in this inner block so that its destruction can be tested: after the
        // brace no ExitState has run, and the enemy must still not be left with a handler pointing
        // at dead data.
        Landing.Character = Enemy;
        FStateTreeExecutionContext Context(*Brain, INDEX_NONE, &Landing);
        ASSERT_EQ(FStateTreeWaitForLandingTask().EnterState(Context, Transition), EStateTreeRunStatus::Running);
        EXPECT_TRUE(Enemy->OnEnemyLanded.IsBoundToObject(&Landing));
    }
    EXPECT_FALSE(Enemy->OnEnemyLanded.IsBound());
}

TEST_F(CombatEnemyTest, NodesWithNothingBoundFailAndConditionsDoNotPass)
{
    auto* Brain = NewObject<UStateTreeAIComponent>(nullptr);
    const FStateTreeTransitionResult Transition;
    // Enters a task with the given data and no running tree. The data starts out empty, so the
    // character or controller it needs is null, as it would be with a binding left out.
    const auto Enter = [&](const FStateTreeTaskBase& Task, FStateTreeInstanceData& Data) {
        FStateTreeExecutionContext Context(*Brain, INDEX_NONE, &Data);
        return Task.EnterState(Context, Transition);
    };
    const auto Test = [&](const FStateTreeConditionBase& Condition, FStateTreeInstanceData& Data) {
        FStateTreeExecutionContext Context(*Brain, INDEX_NONE, &Data);
        return Condition.TestCondition(Context);
    };
    FStateTreeAttackInstanceData Attack;
    FStateTreeFaceActorInstanceData FaceActor;
    FStateTreeFaceLocationInstanceData FaceLocation;
    FStateTreeSetCharacterSpeedInstanceData Speed;
    FStateTreeGetPlayerInfoInstanceData Info;
    EXPECT_EQ(Enter(FStateTreeComboAttackTask(), Attack), EStateTreeRunStatus::Failed);
    EXPECT_EQ(Enter(FStateTreeChargedAttackTask(), Attack), EStateTreeRunStatus::Failed);
    EXPECT_EQ(Enter(FStateTreeWaitForLandingTask(), Attack), EStateTreeRunStatus::Failed);
    EXPECT_EQ(Enter(FStateTreeFaceActorTask(), FaceActor), EStateTreeRunStatus::Failed);
    EXPECT_EQ(Enter(FStateTreeFaceLocationTask(), FaceLocation), EStateTreeRunStatus::Failed);
    EXPECT_EQ(Enter(FStateTreeSetCharacterSpeedTask(), Speed), EStateTreeRunStatus::Failed);
    EXPECT_EQ(Enter(FStateTreeGetPlayerInfoTask(), Info), EStateTreeRunStatus::Failed);
    FStateTreeCharacterGroundedConditionInstanceData Grounded;
    FStateTreeIsInDangerConditionInstanceData Danger;
    EXPECT_FALSE(Test(FStateTreeCharacterGroundedCondition(), Grounded));
    Grounded.bMustBeOnAir = true;
    // The flag turns the question round, but a missing character has to be caught before that.
    // Negating "not grounded" would otherwise let a null character pass as airborne.
    EXPECT_FALSE(Test(FStateTreeCharacterGroundedCondition(), Grounded)) << "no character is not 'in the air'";
    EXPECT_FALSE(Test(FStateTreeIsInDangerCondition(), Danger));

    // With a character standing on the floor: grounded passes, on-air does not.
    ACombatEnemy* Enemy = SpawnEnemy(FVector(300, 0, 92));
    // Gives the enemy time to settle on the floor, since grounded is read from its movement and
    // not from its height.
    Run(0.25f);
    Grounded.Character = Enemy;
    // The on-air flag is still set from the lines above, so the standing enemy fails first and
    // passes once the flag is cleared.
    EXPECT_FALSE(Test(FStateTreeCharacterGroundedCondition(), Grounded));
    Grounded.bMustBeOnAir = false;
    EXPECT_TRUE(Test(FStateTreeCharacterGroundedCondition(), Grounded));
}

TEST_F(CombatEnemyTest, DangerComesOnlyFromThePlayerAndCountsInsideItsTimeWindowAndSightCone)
{
    ACombatEnemy* Enemy = SpawnEnemy(FVector(300, 0, 92));
    Run(0.25f);
    auto* Brain = NewObject<UStateTreeAIComponent>(nullptr);
    FStateTreeIsInDangerConditionInstanceData Data;
    Data.Character = Enemy;
    const auto InDanger = [&] {
        FStateTreeExecutionContext Context(*Brain, INDEX_NONE, &Data);
        return FStateTreeIsInDangerCondition().TestCondition(Context);
    };
    const auto From = [&](double Degrees) {
        // A point 200 cm away at the given angle from +X, which is the enemy's forward direction
        // at zero rotation, and 60 cm higher. The height must not count: in three dimensions a
        // source straight behind would give a cosine of -0.958 and get inside the 180 degree cone.
        const double R = FMath::DegreesToRadians(Degrees);
        return Enemy->GetActorLocation() + FVector(std::cos(R), std::sin(R), 0.3) * 200.0;
    };

    // Never warned (time -1000): never in danger. A source without the "Player" tag is ignored.
    EXPECT_FLOAT_EQ(Enemy->GetLastDangerTime(), -1000.f);
    EXPECT_FALSE(InDanger());
    // The enemy itself and a null source both lack the tag. The stored time stays at its starting
    // value, far enough in the past to lie outside the time window.
    Enemy->NotifyDanger(From(0), Enemy);
    Enemy->NotifyDanger(From(0), nullptr);
    EXPECT_FLOAT_EQ(Enemy->GetLastDangerTime(), -1000.f);

    struct FCase
    {
        float Age;        // s since the warning
        double Degrees;   // off the enemy's forward direction
        float ConeAngle;  // DangerSightConeAngle
        bool bExpected;
    };
    // The first five rows bracket the window: 0.35 and 0.75 s are outside, 0.36 and 0.74 s inside,
    // so both limits are excluded. In the others the cone angle is measured from straight ahead to
    // its edge: 110 degrees passes a 120 cone, 150 needs the 160 one, and straight behind fails
    // even at 180.
    const FCase Cases[] = {
        {0.35f, 0, 120, false}, {0.36f, 0, 120, true}, {0.55f, 0, 120, true}, {0.74f, 0, 120, true}, {0.75f, 0, 120, false},
        {0.5f, 110, 120, true}, {0.5f, 150, 120, false}, {0.5f, 150, 160, true}, {0.5f, 180, 160, false}, {0.5f, 180, 180, false},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(testing::Message() << Case.Age << " s, " << Case.Degrees << " deg, cone " << Case.ConeAngle);
        Data.DangerSightConeAngle = Case.ConeAngle;
        Enemy->NotifyDanger(From(Case.Degrees), Player);
        EXPECT_FLOAT_EQ(Enemy->GetLastDangerTime(), float(Now()));
        // One step as long as the age itself, so that the warning is exactly that old and no sum
        // of small steps blurs the limits.
        Tick(1, Case.Age);
        EXPECT_EQ(InDanger(), Case.bExpected);
        // Back onto a quarter second, so the next warning's time is exact in float (the padding is
        // exact: it is the difference of two floats within a factor of two of each other).
        Tick(1, (Case.Age <= 0.5f ? 0.5f : 1.f) - Case.Age);
    }
    // A warning from the enemy's own spot has no direction: it passes a cone wider than 90°.
    Enemy->NotifyDanger(Enemy->GetActorLocation(), Player);
    Tick(1, 0.5f);
    Data.DangerSightConeAngle = 120.f;
    EXPECT_TRUE(InDanger());
    Data.DangerSightConeAngle = 80.f;
    EXPECT_FALSE(InDanger());
}

TEST_F(CombatEnemyTest, ThePlayerInfoTaskFindsAPlayerInRangeAndClearsItsTargetWhenThereIsNone)
{
    ACombatEnemy* Enemy = SpawnEnemy(FVector(0, 0, 92));
    auto* Brain = NewObject<UStateTreeAIComponent>(nullptr);
    struct FCase
    {
        double Distance;
        EStateTreeRunStatus Expected;
    };
    // The range is 2500 cm with the limit itself excluded, so 2499 finds the player and 2500
    // already fails.
    for (const FCase Case : {FCase{2499, EStateTreeRunStatus::Succeeded}, FCase{2500, EStateTreeRunStatus::Failed}})
    {
        SCOPED_TRACE(Case.Distance);
        // A floor under the player's new place, so that it has ground to stand on that far from
        // the middle of the map.
        Block(FVector(Case.Distance, 0, -50), FVector(200, 200, 50));
        Player->SetActorLocation(Enemy->GetActorLocation() + FVector(Case.Distance, 0, 0));
        FStateTreeGetPlayerInfoInstanceData Data;
        Data.Character = Enemy;
        // A failed search must wipe this. Left in place, the old pick would stay bound to later
        // tasks as if it had just been found.
        Data.TargetPlayerCharacter = Enemy;  // a stale pick from an earlier run
        FStateTreeExecutionContext Context(*Brain, INDEX_NONE, &Data);
        EXPECT_EQ(FStateTreeGetPlayerInfoTask().EnterState(Context, FStateTreeTransitionResult()), Case.Expected);
        if (Case.Expected == EStateTreeRunStatus::Succeeded)
        {
            EXPECT_EQ(Data.TargetPlayerCharacter.Get(), Player);
            EXPECT_NEAR(Data.DistanceToTarget, Case.Distance, 0.01);
            EXPECT_EQ(Data.TargetPlayerLocation, Player->GetActorLocation());
        }
        else
            EXPECT_EQ(Data.TargetPlayerCharacter.Get(), nullptr);
    }

    // Two local players in range: either can be picked (the second replaces the first with even
    // odds); out of range, the second never is.
    APlayerController* Second = UGameplayStatics::CreatePlayer(World(), -1, true);
    ASSERT_NE(Second, nullptr);
    auto* Other = Cast<ACombatTestPlayer>(Second->GetPawn());
    ASSERT_NE(Other, nullptr);
    Player->SetActorLocation(Enemy->GetActorLocation() + FVector(400, 0, 0));
    for (const double OtherDistance : {600.0, 2600.0})
    {
        SCOPED_TRACE(OtherDistance);
        Other->SetActorLocation(Enemy->GetActorLocation() + FVector(0, OtherDistance, 0));
        std::set<const AActor*> Picked;
        // The pick is random, so it is repeated and the set of results compared. At 600 cm both
        // players must turn up; at 2600 cm the second is beyond the range and must be missing from
        // the set.
        for (int32 Trial = 0; Trial < 32; ++Trial)
        {
            FStateTreeGetPlayerInfoInstanceData Data;
            Data.Character = Enemy;
            FStateTreeExecutionContext Context(*Brain, INDEX_NONE, &Data);
            EXPECT_EQ(FStateTreeGetPlayerInfoTask().EnterState(Context, FStateTreeTransitionResult()), EStateTreeRunStatus::Succeeded);
            Picked.insert(Data.TargetPlayerCharacter.Get());
        }
        EXPECT_EQ(Picked, OtherDistance < 2500 ? (std::set<const AActor*>{Player, Other}) : (std::set<const AActor*>{Player}));
    }
}

TEST_F(CombatEnemyTest, TheAttackTraceStartsAtTheBoneAndHurtsOnlyThePlayer)
{
    ACombatEnemy* Enemy = SpawnEnemy(FVector(0, 0, 92));
    // The two stand mirrored about the enemy's forward axis, 70 cm to either side, so the hand the
    // sweep starts from decides which of them is in reach.
    ACombatEnemy* Other = SpawnEnemy(FVector(110, 70, 92));
    Player->SetActorLocation(FVector(110, -70, 92));
    Run(0.25f);
    // From the left hand (on the enemy's -Y side) the sweep reaches the player, from the right hand
    // (54 cm further off) it does not; the other enemy, in the right hand's reach, is never hurt.
    Enemy->DoAttackTrace(FName("hand_r"));
    EXPECT_TRUE(Player->Hits.empty()) << "the sweep starts at the right hand, not the actor's centre";
    Enemy->DoAttackTrace(FName("hand_l"));
    ASSERT_EQ(Player->Hits.size(), 1u);
    EXPECT_FLOAT_EQ(Player->Hits[0].Damage, 1.f);
    EXPECT_EQ(Player->Hits[0].Causer, Enemy);
    EXPECT_GT(Player->Hits[0].Impulse.X, 0.0) << "pushed away from the enemy";
    // The upward part varies with the hit normal, so the range from 200 to 500 is accepted instead
    // of one value.
    EXPECT_NEAR(Player->Hits[0].Impulse.Z, 350.0, 150.0);
    EXPECT_FLOAT_EQ(Other->CurrentHP, Other->MaxHP);
}

TEST_F(CombatEnemyTest, HitsTakeLifeUntilDeathWhichStopsCollisionTellsListenersAndRemovesTheEnemy)
{
    {
        // The native class names no widget: a missing life bar is a warning, and hits still count.
        FLogCapture Log;
        // Spawned straight from the native class and not from the content one, inside a log
        // capture that is already open when the enemy is set up.
        auto* Bare = World()->SpawnActor<ACombatEnemy>(FVector(-300, 0, 92));
        EXPECT_EQ(Log.CountMessage("no life bar widget"), 1);
        Bare->ApplyDamage(1.f, Player, Bare->GetActorLocation(), FVector::ZeroVector);
        EXPECT_FLOAT_EQ(Bare->CurrentHP, 2.f);
    }
    ACombatEnemy* Enemy = SpawnEnemy(FVector(300, 0, 92));
    Run(0.25f);
    ASSERT_NE(Enemy->LifeBarWidget.Get(), nullptr) << "the content class shows a life bar";
    EXPECT_FALSE(Enemy->GetLifeBar()->IsHiddenInGameFlag());
    int32 Deaths = 0;
    // Unlike the completion handler, this event takes any number of listeners. Counting the calls
    // shows that one death is announced once.
    Enemy->OnEnemyDied.AddLambda([&Deaths] { ++Deaths; });
    // The enemy is destroyed before the test is over. Through the weak pointer its absence can be
    // tested without touching the dead object.
    const TWeakObjectPtr<ACombatEnemy> Alive(Enemy);
    // A hit that does not kill throws the enemy up in a partial ragdoll that keeps the pelvis
    // animated; the landing ends it.
    Enemy->ApplyDamage(1.f, Player, Enemy->GetActorLocation(), FVector(0, 0, 400));
    EXPECT_FLOAT_EQ(Enemy->CurrentHP, 2.f);
    EXPECT_FLOAT_EQ(Enemy->GetMesh()->GetPhysicsBlendWeight(), 0.5f);
    EXPECT_FALSE(Enemy->GetMesh()->IsBodySimulatingPhysics(FName("pelvis")));
    // The lower weight alone would not show a partial ragdoll: the bodies above the pelvis must be
    // simulated while the pelvis itself is not, as it holds the mesh to the moving character.
    EXPECT_TRUE(Enemy->GetMesh()->IsBodySimulatingPhysics(FName("spine")));
    Run(0.25f);
    EXPECT_TRUE(Enemy->GetCharacterMovement()->IsFalling());
    Run(1.5f);
    EXPECT_TRUE(Enemy->GetCharacterMovement()->IsMovingOnGround());
    EXPECT_FALSE(Enemy->GetMesh()->IsSimulatingPhysics()) << "landed: the hit reaction is over";
    struct FCase
    {
        float Damage;
        float Returned;
        float HP;
        int32 Deaths;
    };
    // Starts from the 2 points left by the hit above: 2 to 1, then 1 to 0 with the death
    // announced, then a hit on the dead that returns 0 and announces nothing more.
    for (const FCase Case : {FCase{1, 1, 1, 0}, FCase{1, 1, 0, 1}, FCase{1, 0, 0, 1}})
    {
        SCOPED_TRACE(Case.Damage);
        EXPECT_FLOAT_EQ(Enemy->TakeDamage(Case.Damage, FDamageEvent(), nullptr, Player), Case.Returned);
        EXPECT_FLOAT_EQ(Enemy->CurrentHP, Case.HP);
        EXPECT_EQ(Deaths, Case.Deaths);
    }
    EXPECT_TRUE(Enemy->GetLifeBar()->IsHiddenInGameFlag()) << "hidden at death";
    EXPECT_TRUE(Enemy->GetMesh()->IsSimulatingPhysics()) << "a full ragdoll";
    EXPECT_TRUE(Enemy->GetMesh()->IsBodySimulatingPhysics(FName("pelvis")));
    // Without its capsule the body lying there no longer stands in anyone's way; the ragdoll has
    // collision of its own in the mesh.
    EXPECT_FALSE(Enemy->GetCapsuleComponent()->IsCollisionEnabled());
    EXPECT_EQ(Enemy->GetCharacterMovement()->MovementMode, MOVE_None);
    // Checks just before and just after the delay, at 4.9 s and 5.1 s after the death.
    Run(4.9f);
    EXPECT_TRUE(Alive.IsValid());
    Run(0.2f);
    EXPECT_FALSE(Alive.IsValid()) << "removed 5 s after death";
}

TEST_F(CombatEnemyTest, SpawnersSpawnOneAtATimeCountEachEnemyOnceAndActivateWhenDepleted)
{
    // Each enemy is finished 1 s after it appears, in a different way: killed; its death handler run
    // twice (content may); dropped below the kill height, destroyed without dying.
    enum class EEnd { Killed, DeathTwice, FellOut };
    struct FCase
    {
        int32 SpawnCount;
        std::vector<EEnd> Ends;
        std::vector<double> SpawnTimes;  // s after the spawner began play
        double ActivationTime;
    };
    // The test ends an enemy 1 s after it appears and the next follows 5 s later: spawn at 5, end
    // at 6, spawn at 11, end at 12, spawn at 17, end at 18. The activation comes 1 s after the
    // last end, at 19, or at 7 with a single enemy.
    const FCase Cases[] = {
        {1, {EEnd::Killed}, {5}, 7},
        {3, {EEnd::Killed, EEnd::DeathTwice, EEnd::FellOut}, {5, 11, 17}, 19},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.SpawnCount);
        auto* Target = World()->SpawnActor<ACombatTestActivatable>(FVector::ZeroVector);
        // Deferred, because the spawner starts its first timer when it begins play. The class, the
        // count and the targets must be set by then.
        auto* Spawner = World()->SpawnActorDeferred<ACombatEnemySpawner>(nullptr, FTransform(FVector(600, 0, 0)));
        Spawner->EnemyClass = UClass::FindClass("/Game/Variant_Combat/Blueprints/BP_CombatEnemy");
        Spawner->SpawnCount = Case.SpawnCount;
        // The null entry stands for a target that was never filled in or is gone; it has to be
        // skipped without stopping the activation of the real one.
        Spawner->ActorsToActivateWhenDepleted = {Target, nullptr};
        Spawner->FinishSpawning(FTransform(FVector(600, 0, 0)));
        const double Start = Now();
        std::vector<double> SpawnTimes;
        std::vector<TWeakObjectPtr<ACombatEnemy>> Spawned;
        double ActivatedAt = -1;
        // Goes on for 2 s after the expected activation, so that a surplus spawn or a repeated
        // activation would still be caught by the counts below.
        while (Now() - Start < Case.ActivationTime + 2)
        {
            Tick(1, Step);
            std::vector<ACombatEnemy*> Enemies;
            World()->GetAllActorsOfClass(Enemies);
            // The world is searched after every step, and an enemy not yet in the weak list is a
            // new one. Dead enemies still lying about are already listed and not counted twice.
            for (ACombatEnemy* Enemy : Enemies)
                if (std::none_of(Spawned.begin(), Spawned.end(), [Enemy](const auto& Weak) { return Weak.Get() == Enemy; }))
                {
                    Spawned.push_back(Enemy);
                    SpawnTimes.push_back(Now() - Start);
                    EXPECT_NEAR(Enemy->GetActorLocation().X, 600.0, 1.0);
                }
            // Half a step either way of one second matches a single frame, so the ending is
            // applied once per enemy and not on several frames in a row.
            if (!Spawned.empty() && SpawnTimes.size() <= Case.Ends.size() && std::abs(Now() - Start - (SpawnTimes.back() + 1.0)) < Step / 2)
                if (ACombatEnemy* Enemy = Spawned.back().Get())
                    switch (Case.Ends[Spawned.size() - 1])
                    {
                    case EEnd::Killed: Enemy->ApplyDamage(10.f, Player, Enemy->GetActorLocation(), FVector::ZeroVector); break;
                    case EEnd::DeathTwice:
                        // The second call must not count as another finished enemy. It would use
                        // up a place in the count and bring the next spawn or the activation
                        // forward.
                        Enemy->HandleDeath();
                        Enemy->HandleDeath();
                        break;
                    // This enemy is destroyed by the world without its death being announced, so
                    // the spawner has to notice the destruction as well, or it would wait for
                    // ever.
                    case EEnd::FellOut: Enemy->SetActorLocation(FVector(600, 0, -6000)); break;
                    }
            if (ActivatedAt < 0 && !Target->Activations.empty())
                ActivatedAt = Now() - Start;
        }
        ASSERT_EQ(SpawnTimes.size(), Case.SpawnTimes.size());
        for (size_t I = 0; I < SpawnTimes.size(); ++I)
            EXPECT_NEAR(SpawnTimes[I], Case.SpawnTimes[I], 2 * Step) << "spawn " << I;
        EXPECT_NEAR(ActivatedAt, Case.ActivationTime, 2 * Step);
        ASSERT_EQ(Target->Activations.size(), 1u);
        EXPECT_EQ(Target->Activations[0], Spawner);
        // SpawnCount is itself the number still to come; it is counted down in place and ends at
        // zero.
        EXPECT_EQ(Spawner->SpawnCount, 0);
        Spawner->Destroy();
        // A body stays for 5 s after death. Six seconds clear the world, so the next case does not
        // take an old body for its first spawn.
        Run(6.f);  // the last dead enemy goes away
    }
}

TEST_F(CombatEnemyTest, AnActivationStartsOnlyAWaitingSpawnerOnceAndAMissingClassNeverDepletes)
{
    UClass* EnemyClass = UClass::FindClass("/Game/Variant_Combat/Blueprints/BP_CombatEnemy");
    // Builds a spawner with its class and its mode set before it begins play, as both are read
    // then or soon after. The location is the same for all, so the counts are what tells them
    // apart.
    const auto Make = [&](bool bImmediate, UClass* Class) {
        auto* Spawner = World()->SpawnActorDeferred<ACombatEnemySpawner>(nullptr, FTransform(FVector(600, 0, 0)));
        Spawner->EnemyClass = Class;
        Spawner->bShouldSpawnEnemiesImmediately = bImmediate;
        Spawner->FinishSpawning(FTransform(FVector(600, 0, 0)));
        return Spawner;
    };
    const auto CountEnemies = [&] {
        std::vector<ACombatEnemy*> Enemies;
        World()->GetAllActorsOfClass(Enemies);
        return Enemies.size();
    };
    ACombatEnemySpawner* Immediate = Make(true, EnemyClass);
    // The activation must not start a second chain beside the timer already running, which would
    // put two enemies out at once.
    Immediate->ActivateInteraction(Player);
    EXPECT_FALSE(Immediate->HasBeenActivated());
    EXPECT_EQ(CountEnemies(), 0u) << "a spawner that spawns on its own ignores activation";
    Immediate->Destroy();
    // The spawner would have spawned at 5 s, so 6 s without an enemy show that its pending timer
    // did not fire after it was destroyed.
    Run(6.f);
    EXPECT_EQ(CountEnemies(), 0u) << "its timer went with it";

    ACombatEnemySpawner* Waiting = Make(false, EnemyClass);
    Run(6.f);
    EXPECT_EQ(CountEnemies(), 0u) << "waits for an activation";
    Waiting->ActivateInteraction(Player);
    // Counted with no tick in between: an activated spawner spawns inside the call, without the 5
    // s wait of the immediate one.
    EXPECT_EQ(CountEnemies(), 1u) << "at once";
    Waiting->ActivateInteraction(Player);
    EXPECT_EQ(CountEnemies(), 1u) << "only the first activation counts";
    Waiting->Destroy();

    FLogCapture Log;
    ACombatEnemySpawner* Empty = Make(false, nullptr);
    Empty->ActivateInteraction(Player);
    // Longer than the 7 s a single enemy needs from the spawner's start to the activation, so a
    // spawner that counted the failed spawn would show it by now.
    Run(8.f);
    EXPECT_EQ(Empty->SpawnCount, 1) << "never depletes";
    EXPECT_EQ(Log.CountMessage("will never be depleted"), 1);
}

TEST_F(CombatEnemyTest, TheNotifiesReachOnlyAnAttackerThatOwnsTheMesh)
{
    auto* Attacker = World()->SpawnActor<ACombatTestAttacker>(FVector(300, 0, 92));
    auto* Plain = World()->SpawnActor<ACharacter>(FVector(-300, 0, 92));
    auto* Trace = NewObject<UAnimNotify_DoAttackTrace>(nullptr);
    FString Error;
    // The bone name is set through reflection, the way content sets it, which also tests that the
    // property is exposed under this name.
    ASSERT_TRUE(SetPropertyByName(Trace, FName("AttackBoneName"), "foot_l", FPropertyContext(), &Error)) << *Error;
    auto* Combo = NewObject<UAnimNotify_CheckCombo>(nullptr);
    auto* Charged = NewObject<UAnimNotify_CheckChargedAttack>(nullptr);
    // An attacker's mesh, the mesh of a character that is no attacker, and no mesh at all. The
    // last two must pass quietly, so the list below holds exactly one round of calls.
    for (USkeletalMeshComponent* Mesh : {Attacker->GetMesh(), Plain->GetMesh(), static_cast<USkeletalMeshComponent*>(nullptr)})
    {
        Trace->Notify(Mesh, nullptr);
        Combo->Notify(Mesh, nullptr);
        Charged->Notify(Mesh, nullptr);
    }
    EXPECT_EQ(Attacker->Calls, (std::vector<std::string>{"Trace foot_l", "Combo", "Charged"}));
    EXPECT_EQ(Trace->GetNotifyName(), FString("Do Attack Trace"));
    EXPECT_EQ(Combo->GetNotifyName(), FString("Check Combo String"));
    EXPECT_EQ(Charged->GetNotifyName(), FString("Check Charged Attack"));
}

TEST_F(CombatEnemyTest, EightEnemiesFightThePlayerThroughTheirTreeAndStopAttackingOnceDead)
{
    // Eight enemies on a ring around the player, who warns whoever is close every two seconds, as
    // the player's character does before a blow, and strikes the nearest one every 1.5 s.
    std::vector<ACombatEnemy*> Enemies;
    for (int32 I = 0; I < 8; ++I)
    {
        // One eighth of a turn apart, 45 degrees, at 700 cm. Adding 180 to the angle turns each
        // enemy inward: the one at angle 0 stands on +X and faces -X.
        const double A = I * 2.0 * PI / 8.0;
        Enemies.push_back(SpawnEnemy(FVector(std::cos(A) * 700.0, std::sin(A) * 700.0, 92), true, FRotator(0, FMath::RadiansToDegrees(A) + 180.0, 0)));
    }
    std::set<std::string> StatesSeen;
    std::vector<double> DiedAt(Enemies.size(), -1.0);
    // Dead enemies are removed while the fight goes on, so the loop goes through weak pointers and
    // skips the empty ones. The index stays the same for an enemy throughout, which ties it to its
    // entry in DiedAt.
    std::vector<TWeakObjectPtr<ACombatEnemy>> Weak(Enemies.begin(), Enemies.end());
    int32 AttacksAfterDeath = 0;
    for (int32 Frame = 0; Frame < 64 * 30; ++Frame)
    {
        const double T = Now();
        // Warnings come every 128 steps, 2 s, and strikes every 96 steps, 1.5 s, offset by 48. The
        // two never share a frame, as every warning frame is a multiple of 32 and no strike frame
        // is, so a dodge and a hit do not begin together.
        const bool bWarn = Frame % 128 == 0, bStrike = Frame % 96 == 48;
        ACombatEnemy* Nearest = nullptr;
        for (const auto& Each : Weak)
            if (Each.IsValid() && Each->CurrentHP > 0.f &&
                (!Nearest || FVector::Dist(Each->GetActorLocation(), Player->GetActorLocation()) < FVector::Dist(Nearest->GetActorLocation(), Player->GetActorLocation())))
                Nearest = Each.Get();
        for (size_t I = 0; I < Weak.size(); ++I)
        {
            ACombatEnemy* Enemy = Weak[I].Get();
            if (!Enemy)
                continue;
            if (auto* Controller = Cast<ACombatAIController>(Enemy->GetController()))
            {
                const std::vector<FName> Names = Controller->GetStateTreeAI()->GetActiveStateNames();
                for (FName State : Names)
                {
                    StatesSeen.insert(State.ToString().Str());
                    // The death is noted further down, after the states have been read, so the
                    // frame of the death itself is not counted. The tree gets one full step to
                    // leave its attack.
                    if (DiedAt[I] >= 0 && (State == FName("ComboAttack") || State == FName("ChargedAttack")))
                        ++AttacksAfterDeath;
                }
            }
            const double Distance = FVector::Dist(Enemy->GetActorLocation(), Player->GetActorLocation());
            if (bWarn && Distance < 300.0)
                Enemy->NotifyDanger(Player->GetActorLocation(), Player);
            // Nearest was chosen before this loop, so one strike hits at most one enemy, even when
            // that hit kills it and another would now be closer.
            if (bStrike && Enemy == Nearest && Distance < 200.0)
                Enemy->ApplyDamage(1.f, Player, Enemy->GetActorLocation(), (Enemy->GetActorLocation() - Player->GetActorLocation()).GetSafeNormal() * 250.0 + FVector(0, 0, 300));
            if (Enemy->CurrentHP <= 0.f && DiedAt[I] < 0)
                DiedAt[I] = T;
        }
        Tick(1, Step);
    }
    EXPECT_GT(Player->Hits.size(), 8u) << "attacks land";
    // These names belong to the tree's content. Seeing each of them at least once shows that the
    // dodge, combo and charge branches are all reached in a normal fight.
    for (const char* State : {"Airborne", "FindDodgeSpot", "DodgeMove", "FindPlayer", "Approach", "ComboAttack", "Recover", "ApproachForCharge", "ChargedAttack", "Rest"})
        EXPECT_TRUE(StatesSeen.count(State)) << State;
    EXPECT_GT(std::count_if(DiedAt.begin(), DiedAt.end(), [](double D) { return D >= 0; }), 0);
    EXPECT_EQ(AttacksAfterDeath, 0) << "a dead enemy leaves its attack states";
}

TEST_F(CombatEnemyTest, TheQueryContextsGiveTheDangerPointOrThePlayerAndTheDodgeQueryLeadsAway)
{
    ACombatEnemy* Enemy = SpawnEnemy(FVector(0, 0, 92));
    Run(0.25f);
    Enemy->NotifyDanger(FVector(150, 40, 92), Player);
    // Asks a context for both kinds of answer, since it may supply points, actors or neither. The
    // owner is the actor that runs the query.
    const auto Provide = [](UClass* Context, UObject* Owner) {
        FEnvQueryInstance Instance;
        Instance.Owner = Owner;
        std::vector<FVector> Locations;
        std::vector<AActor*> Actors;
        Instance.PrepareContext(Context, Locations);
        Instance.PrepareContext(Context, Actors);
        return std::make_pair(Locations, Actors);
    };
    const auto [DangerPoints, DangerActors] = Provide(UEnvQueryContext_Danger::StaticClass(), Enemy);
    EXPECT_EQ(DangerPoints, (std::vector<FVector>{FVector(150, 40, 92)}));
    EXPECT_TRUE(DangerActors.empty());
    // The owner here is the player, who carries no danger point. The context must answer with an
    // empty list and not with a default such as the origin.
    EXPECT_TRUE(Provide(UEnvQueryContext_Danger::StaticClass(), Player).first.empty()) << "only an enemy has a danger point";
    EXPECT_EQ(Provide(UEnvQueryContext_Player::StaticClass(), Enemy).second, (std::vector<AActor*>{Player}));

    // The dodge query: a point 3 m away, on the far side from the warning, clear of the player.
    Player->SetActorLocation(FVector(250, 0, 92));
    auto* Query = LoadObject<UEnvQuery>(nullptr, "/Game/Variant_Combat/AI/EQS_Dodge");
    ASSERT_NE(Query, nullptr);
    const FEnvQueryResult Result = Query->RunInstant(Enemy);
    ASSERT_TRUE(Result.IsSuccessful());
    const FVector Spot = Result.GetItemAsLocation();
    EXPECT_NEAR(FVector::Dist(Spot, Enemy->GetActorLocation()), 300.0, 1.0);
    // The warning came from +X, so the point has to lie on the -X side. At 300 cm away, an X below
    // -250 keeps it within about 34 degrees of straight back.
    EXPECT_LT(Spot.X, -250.0);

    // Without a player pawn the player context gives nothing (and the dodge query then nothing).
    PC()->UnPossess();
    EXPECT_TRUE(Provide(UEnvQueryContext_Player::StaticClass(), Enemy).second.empty());
    EXPECT_FALSE(Query->RunInstant(Enemy).IsSuccessful());
}

TEST_F(CombatEnemyTest, TheTreeStartsAtPossessionAndTheFaceAndSpeedTasksHoldTheirSettings)
{
    ACombatEnemy* Enemy = SpawnEnemy(FVector(300, 0, 92));
    auto* Controller = World()->SpawnActor<ACombatAIController>(FVector::ZeroVector);
    auto* Tree = NewObject<UStateTree>(nullptr, FName("FaceTree"));
    // Tasks hand results on through bindings: the search task is given the id "Info", and the face
    // task reads its target from "Info.TargetPlayerCharacter". "Face" lasts as long as its 0.5 s
    // delay, and "Look" then sets a fixed point.
    Tree->Root.Json = std::make_shared<const nlohmann::json>(nlohmann::json::parse(R"({"Name": "Root", "Children": [
        {"Name": "FindPlayer", "Tasks": [{"Task": "StateTreeGetPlayerInfoTask", "Id": "Info", "Bind": {"Character": "Pawn"}}],
         "Transitions": [{"On": "Succeeded", "To": "Face"}]},
        {"Name": "Face", "Tasks": [
            {"Task": "StateTreeFaceActorTask", "Bind": {"Controller": "Controller", "ActorToFaceTowards": "Info.TargetPlayerCharacter"}},
            {"Task": "StateTreeSetCharacterSpeedTask", "Bind": {"Character": "Pawn"}, "Set": {"Speed": 321}},
            {"Task": "StateTreeDelayTask", "Set": {"Duration": 0.5}}],
         "Transitions": [{"On": "Completed", "To": "Look"}]},
        {"Name": "Look", "Tasks": [
            {"Task": "StateTreeFaceLocationTask", "Bind": {"Controller": "Controller"}, "Set": {"FaceLocation": [300, 500, 92]}},
            {"Task": "StateTreeDelayTask", "Set": {"Duration": 100}}]}]})"));
    Controller->GetStateTreeAI()->SetStateTree(Tree);
    Run(0.25f);
    EXPECT_FALSE(Controller->GetStateTreeAI()->IsRunning()) << "no pawn yet: the tree waits for possession";
    Controller->Possess(Enemy);
    EXPECT_TRUE(Controller->GetStateTreeAI()->IsRunning());
    // Gives the tree the updates it needs to finish the search and move on to "Face", while
    // staying far below the 0.5 s after which it would leave it.
    Tick(2, Step);
    ASSERT_TRUE(InState(Controller, "Face"));
    EXPECT_EQ(Controller->GetFocusActor(), Player);
    EXPECT_FLOAT_EQ(Enemy->GetCharacterMovement()->MaxWalkSpeed, 321.f);
    Run(1.f);
    ASSERT_TRUE(InState(Controller, "Look"));
    FVector Focus;
    ASSERT_TRUE(Controller->GetFocalPoint(Focus));
    // The order on a change of state matters: the old task clears its focus on exit before the new
    // one sets its point, or the point would be wiped as soon as it was set.
    EXPECT_EQ(Focus, FVector(300, 500, 92)) << "the actor's focus was cleared on exit, the point holds now";
    EXPECT_FLOAT_EQ(Enemy->GetCharacterMovement()->MaxWalkSpeed, 321.f) << "the speed stays after its state";
    // The point lies 500 cm along +Y from the enemy, which is a yaw of 90. The tolerance leaves
    // room for a turn that takes time.
    EXPECT_NEAR(Enemy->GetActorRotation().Yaw, 90.0, 5.0) << "the enemy turned toward the focus";
    // Stopping the tree has to run the exit of the active tasks as well; otherwise the controller
    // would go on facing a point that no state asks for.
    Controller->GetStateTreeAI()->StopLogic("test");
    EXPECT_FALSE(Controller->GetFocalPoint(Focus)) << "leaving the state clears the focus";
}

TEST_F(CombatEnemyTest, TheEnemysTreeDodgesAWarningFromTheFrontAwayFromItAndIgnoresOneFromBehind)
{
    // The player stands out of the tree's range (the enemy idles), warning it from 2.6 m away.
    Block(FVector(3000, 0, -50), FVector(1200, 1200, 50));
    struct FCase
    {
        double Yaw;    // the enemy's facing; the warning comes from -X
        bool bDodges;
    };
    for (const FCase Case : {FCase{180, true}, FCase{0, false}})
    {
        SCOPED_TRACE(Case.Yaw);
        // At 2600 cm from the enemy, the player is just beyond the 2500 cm in which the tree finds
        // a target. Any movement after the warning is therefore a dodge and not an approach.
        Player->SetActorLocation(FVector(400, 0, 92));
        ACombatEnemy* Enemy = SpawnEnemy(FVector(3000, 0, 92), true, FRotator(0, Case.Yaw, 0));
        Run(0.5f);
        auto* Controller = Cast<ACombatAIController>(Enemy->GetController());
        ASSERT_NE(Controller, nullptr);
        // The tree has to be idling first, since a warning given before it settles would test some
        // other transition.
        ASSERT_TRUE(InState(Controller, "Idle"));
        const FVector Start = Enemy->GetActorLocation();
        Enemy->NotifyDanger(Player->GetActorLocation(), Player);
        bool bDodged = false;
        for (int32 I = 0; I < 96; ++I)
        {
            Tick(1, Step);
            // The state is passed through quickly and would be missed by a look at the end, so it
            // is collected on each of the 96 steps, 1.5 s in all.
            bDodged |= InState(Controller, "DodgeMove");
        }
        EXPECT_EQ(bDodged, Case.bDodges);
        const FVector Moved = Enemy->GetActorLocation() - Start;
        if (Case.bDodges)
            EXPECT_GT(Moved.X, 150.0) << "away from the warning";
        else
            EXPECT_LT(Moved.Size2D(), 5.0);
        Enemy->Destroy();
        // Lets the destroyed enemy leave the world, so the next one does not spawn into it at the
        // same place.
        Tick(1, Step);
    }
}
