/*
 * Connects state tree nodes to the combat enemy, its controller and the local players. The attack
 * and landing tasks share one path: EnterState binds FinishSucceeded to an enemy delegate, the
 * enemy finishes the task by executing it, and ExitState unbinds it. The facing tasks set a focus
 * on entry and clear it on exit, while the speed and player tasks do all their work on entry. The
 * node methods are const, so what a task must remember between calls lives in the instance data
 * fetched from the context.
 */
#include "GlimmerFen/Variant_Combat/AI/CombatStateTreeUtility.h"

#include "Core/Math/MathUtility.h"
#include "Framework/CharacterMovementComponent.h"
#include "Framework/GameplayStatics.h"
#include "Framework/World.h"
#include "GlimmerFen/Variant_Combat/AI/CombatEnemy.h"

GF_REGISTER_STATE_TREE_NODE(FStateTreeComboAttackTask)
GF_REGISTER_STATE_TREE_NODE(FStateTreeChargedAttackTask)
GF_REGISTER_STATE_TREE_NODE(FStateTreeWaitForLandingTask)
GF_REGISTER_STATE_TREE_NODE(FStateTreeFaceActorTask)
GF_REGISTER_STATE_TREE_NODE(FStateTreeFaceLocationTask)
GF_REGISTER_STATE_TREE_NODE(FStateTreeSetCharacterSpeedTask)
GF_REGISTER_STATE_TREE_NODE(FStateTreeGetPlayerInfoTask)
GF_REGISTER_STATE_TREE_NODE(FStateTreeCharacterGroundedCondition)
GF_REGISTER_STATE_TREE_NODE(FStateTreeIsInDangerCondition)

// ----- attack and landing tasks -----

FStateTreeAttackInstanceData::~FStateTreeAttackInstanceData() { DetachHandler(); }

// The binding is raw and does not keep this data alive, so the destructor must come through here
// too, or the enemy could call into freed memory. Both delegates are checked because the data does
// not record which one was used. A repeated call does nothing, as HandlerOwner is null by then.
void FStateTreeAttackInstanceData::DetachHandler()
{
    // The handler is bound to this data (its address is the key): a handler another task attached
    // since then is left alone.
    if (ACombatEnemy* Enemy = HandlerOwner.Get())
    {
        if (Enemy->OnAttackCompleted.IsBoundToObject(this))
            Enemy->OnAttackCompleted.Unbind();
        if (Enemy->OnEnemyLanded.IsBoundToObject(this))
            Enemy->OnEnemyLanded.Unbind();
    }
    HandlerOwner = nullptr;
}

namespace
{
using FAttackDelegate = TDelegate<void()>;

// Attaches the node's finishing handler to one of the enemy's delegates (replacing whatever was
// there); null when the task has no enemy.
ACombatEnemy* AttachFinishHandler(FStateTreeExecutionContext& Context, FAttackDelegate ACombatEnemy::*Delegate)
{
    auto& Data = Context.GetInstanceData<FStateTreeAttackInstanceData>();
    ACombatEnemy* Enemy = Data.Character.Get();
    if (!Enemy)
        return nullptr;
    // Character may name a different enemy than at the last entry. HandlerOwner still knows the
    // old one, so its handler is removed before the owner is overwritten.
    Data.DetachHandler();
    // Must be stored before the handler can fire, because FinishSucceeded finishes the task
    // through it.
    Data.WeakContext = Context.MakeWeakExecutionContext();
    Data.HandlerOwner = Enemy;
    (Enemy->*Delegate).BindRaw(&Data, &FStateTreeAttackInstanceData::FinishSucceeded);
    return Enemy;
}

// Leaving the state does not stop the enemy's attack; its end just no longer reports to this task.
void DetachFinishHandler(FStateTreeExecutionContext& Context) { Context.GetInstanceData<FStateTreeAttackInstanceData>().DetachHandler(); }

// Attaches the finishing handler to OnAttackCompleted and asks for the attack. An attack already
// under way is not restarted: the task completes when that one ends.
EStateTreeRunStatus StartAttack(FStateTreeExecutionContext& Context, void (ACombatEnemy::*Attack)())
{
    // The handler goes on before the attack is requested: an attack that has nothing to play
    // completes inside that request, and a handler attached afterwards would miss it. An attack
    // cut short by a hit also completes, so the task succeeds then as well.
    ACombatEnemy* Enemy = AttachFinishHandler(Context, &ACombatEnemy::OnAttackCompleted);
    if (!Enemy)
        return EStateTreeRunStatus::Failed;
    (Enemy->*Attack)();
    return EStateTreeRunStatus::Running;
}
}  // namespace

EStateTreeRunStatus FStateTreeComboAttackTask::EnterState(FStateTreeExecutionContext& Context, const FStateTreeTransitionResult& Transition) const
{
    return StartAttack(Context, &ACombatEnemy::DoAIComboAttack);
}

void FStateTreeComboAttackTask::ExitState(FStateTreeExecutionContext& Context, const FStateTreeTransitionResult& Transition) const { DetachFinishHandler(Context); }

EStateTreeRunStatus FStateTreeChargedAttackTask::EnterState(FStateTreeExecutionContext& Context, const FStateTreeTransitionResult& Transition) const
{
    return StartAttack(Context, &ACombatEnemy::DoAIChargedAttack);
}

void FStateTreeChargedAttackTask::ExitState(FStateTreeExecutionContext& Context, const FStateTreeTransitionResult& Transition) const { DetachFinishHandler(Context); }

EStateTreeRunStatus FStateTreeWaitForLandingTask::EnterState(FStateTreeExecutionContext& Context, const FStateTreeTransitionResult& Transition) const
{
    // Nothing is requested from the enemy here; the task stays running until OnEnemyLanded is
    // executed.
    return AttachFinishHandler(Context, &ACombatEnemy::OnEnemyLanded) ? EStateTreeRunStatus::Running : EStateTreeRunStatus::Failed;
}

void FStateTreeWaitForLandingTask::ExitState(FStateTreeExecutionContext& Context, const FStateTreeTransitionResult& Transition) const { DetachFinishHandler(Context); }

// ----- facing -----

EStateTreeRunStatus FStateTreeFaceActorTask::EnterState(FStateTreeExecutionContext& Context, const FStateTreeTransitionResult& Transition) const
{
    auto& Data = Context.GetInstanceData<FInstanceDataType>();
    AAIController* Controller = Data.Controller.Get();
    AActor* Target = Data.ActorToFaceTowards.Get();
    if (!Controller || !Target)
        return EStateTreeRunStatus::Failed;
    Controller->SetFocus(Target, EAIFocusPriority::Gameplay);
    return EStateTreeRunStatus::Running;
}

void FStateTreeFaceActorTask::ExitState(FStateTreeExecutionContext& Context, const FStateTreeTransitionResult& Transition) const
{
    // Clears the Gameplay priority alone, so a focus set at another priority remains. A controller
    // that is already gone needs no clearing.
    if (AAIController* Controller = Context.GetInstanceData<FInstanceDataType>().Controller.Get())
        Controller->ClearFocus(EAIFocusPriority::Gameplay);
}

EStateTreeRunStatus FStateTreeFaceLocationTask::EnterState(FStateTreeExecutionContext& Context, const FStateTreeTransitionResult& Transition) const
{
    auto& Data = Context.GetInstanceData<FInstanceDataType>();
    AAIController* Controller = Data.Controller.Get();
    if (!Controller)
        return EStateTreeRunStatus::Failed;
    // FaceLocation is read on entry only; a value changed while the state is active is not passed
    // on by this task.
    Controller->SetFocalPoint(Data.FaceLocation, EAIFocusPriority::Gameplay);
    return EStateTreeRunStatus::Running;
}

void FStateTreeFaceLocationTask::ExitState(FStateTreeExecutionContext& Context, const FStateTreeTransitionResult& Transition) const
{
    if (AAIController* Controller = Context.GetInstanceData<FInstanceDataType>().Controller.Get())
        Controller->ClearFocus(EAIFocusPriority::Gameplay);
}

// ----- speed and player info -----

EStateTreeRunStatus FStateTreeSetCharacterSpeedTask::EnterState(FStateTreeExecutionContext& Context, const FStateTreeTransitionResult& Transition) const
{
    auto& Data = Context.GetInstanceData<FInstanceDataType>();
    ACharacter* Character = Data.Character.Get();
    if (!Character || !Character->GetCharacterMovement())
        return EStateTreeRunStatus::Failed;
    Character->GetCharacterMovement()->MaxWalkSpeed = Data.Speed;
    // Running, not Succeeded: the task never finishes by itself, so something else has to end the
    // state.
    return EStateTreeRunStatus::Running;
}

namespace
{
// Measures in three dimensions, so height counts: 300 cm apart on the ground and 400 cm in height
// gives 500. An actor without a root component is taken to be at the world origin.
float DistanceBetweenRoots(const AActor& A, const AActor& B)
{
    const USceneComponent* RootA = A.GetRootComponent();
    const USceneComponent* RootB = B.GetRootComponent();
    const FVector LocationA = RootA ? RootA->GetComponentLocation() : FVector::ZeroVector;
    const FVector LocationB = RootB ? RootB->GetComponentLocation() : FVector::ZeroVector;
    return float(FVector::Dist(LocationA, LocationB));
}
}  // namespace

EStateTreeRunStatus FStateTreeGetPlayerInfoTask::EnterState(FStateTreeExecutionContext& Context, const FStateTreeTransitionResult& Transition) const
{
    auto& Data = Context.GetInstanceData<FInstanceDataType>();
    // Cleared before any early return so that a failed search leaves no old target bound. The
    // location and distance outputs keep their previous values in that case, so they mean
    // something only after success.
    Data.TargetPlayerCharacter = nullptr;
    const ACharacter* Self = Data.Character.Get();
    if (!Self)
        return EStateTreeRunStatus::Failed;
    // The first player in range is taken without a coin toss, and later ones each toss against the
    // current pick. With three in range the chances are 1/4, 1/4 and 1/2, so the order of players
    // matters.
    ACharacter* Candidate = nullptr;
    const int32 Count = UGameplayStatics::GetNumLocalPlayerControllers(Self);
    for (int32 Index = 0; Index < Count; ++Index)
    {
        auto* Player = Cast<ACharacter>(UGameplayStatics::GetPlayerPawn(Self, Index));
        if (!Player)
            continue;
        // Each later player in range replaces the earlier pick with even odds.
        if (DistanceBetweenRoots(*Player, *Self) < Data.MaxRange && (!Candidate || FMath::RandBool()))
            Candidate = Player;
    }
    Data.TargetPlayerCharacter = Candidate;
    if (!Candidate)
        return EStateTreeRunStatus::Failed;
    // Location and distance are a snapshot from this entry; they do not follow the player until
    // the task is entered again.
    Data.TargetPlayerLocation = Candidate->GetActorLocation();
    Data.DistanceToTarget = DistanceBetweenRoots(*Candidate, *Self);
    return EStateTreeRunStatus::Succeeded;
}

// ----- conditions -----

bool FStateTreeCharacterGroundedCondition::TestCondition(FStateTreeExecutionContext& Context) const
{
    const auto& Data = Context.GetInstanceData<FInstanceDataType>();
    const ACharacter* Character = Data.Character.Get();
    // Checked before bMustBeOnAir is applied, so a missing character does not pass as being in the
    // air.
    if (!Character || !Character->GetCharacterMovement())
        return false;
    const bool bOnGround = Character->GetCharacterMovement()->IsMovingOnGround();
    return Data.bMustBeOnAir ? !bOnGround : bOnGround;
}

bool FStateTreeIsInDangerCondition::TestCondition(FStateTreeExecutionContext& Context) const
{
    const auto& Data = Context.GetInstanceData<FInstanceDataType>();
    const ACombatEnemy* Enemy = Data.Character.Get();
    const UWorld* World = Enemy ? Enemy->GetWorld() : nullptr;
    if (!World)
        return false;
    // With the default times, a warning at 10.0 s passes between 10.35 and 10.75 s: at 10.2 it is
    // too fresh, at 10.8 too old. An enemy never warned holds -1000, which makes the elapsed time
    // far too long to pass.
    const float Elapsed = float(World->GetTimeSeconds() - double(Enemy->GetLastDangerTime()));
    if (!(Data.MinReactionTime < Elapsed && Elapsed < Data.MaxReactionTime))
        return false;
    FVector Direction = Enemy->GetLastDangerLocation() - Enemy->GetActorLocation();
    // Height is dropped so that a warning from above or below is judged by its compass direction
    // alone.
    Direction.Z = 0.0;
    // The unit length makes the dot product below the cosine of the angle off forward. The cone
    // angle is measured to each side, so 120 degrees gives a limit of -0.5: a warning from
    // directly beside the enemy (0) passes, one from straight behind (-1) does not.
    Direction = Direction.GetSafeNormal(1e-8);
    // A warning from the enemy's own spot gives a zero direction: it passes for cones over 90°.
    return FVector::DotProduct(Direction, Enemy->GetActorForwardVector()) > FMath::Cos(Data.DangerSightConeAngle * 0.017453292f);
}
