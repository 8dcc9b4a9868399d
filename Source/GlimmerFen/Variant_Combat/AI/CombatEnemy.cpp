/*
 * Runs an enemy that attacks on request and reports back through delegates. An attack request sets
 * bIsAttacking, draws a random length and plays a montage; the combo and charge checks then steer
 * its sections, and DoAttackTrace deals the damage. When the montage ends, the flag is cleared and
 * OnAttackCompleted fires. Incoming hits pass from ApplyDamage through TakeDamage and stop the
 * montages, so an interrupted attack finishes by the same route as a completed one. HandleDeath
 * turns the body over to physics and starts the timer that removes the actor.
 */
#include "GlimmerFen/Variant_Combat/AI/CombatEnemy.h"
#include "Object/Reflect.h"

#include "Animation/AnimInstance.h"
#include "Animation/AnimMontage.h"
#include "Core/Log.h"
#include "Core/Math/MathUtility.h"
#include "Framework/CapsuleComponent.h"
#include "Framework/CharacterMovementComponent.h"
#include "Framework/DamageEvent.h"
#include "Framework/SkeletalMeshComponent.h"
#include "Framework/World.h"
#include "UI/WidgetComponent.h"
#include "GlimmerFen/Variant_Combat/AI/CombatAIController.h"
#include "GlimmerFen/Variant_Combat/CombatHitReaction.h"
#include "GlimmerFen/Variant_Combat/UI/CombatLifeBar.h"

GF_IMPLEMENT_CLASS(ACombatEnemy, "/Script/GlimmerFen")

ACombatEnemy::ACombatEnemy()
{
    PrimaryActorTick.bCanEverTick = true;
    // Radius and half-height: the capsule is 70 units wide and 180 tall.
    GetCapsuleComponent()->InitCapsuleSize(35.f, 90.f);
    LifeBar = CreateDefaultSubobject<UWidgetComponent>("LifeBar");
    LifeBar->SetupAttachment(GetRootComponent());
    // Copying the controller's yaw directly would snap the pawn round and defeat the gradual turn
    // set up below.
    bUseControllerRotationYaw = false;
    // The pawn turns toward its controller's focus (the state tree's face tasks set it).
    GetCharacterMovement()->bUseControllerDesiredRotation = true;
    AIControllerClass = ACombatAIController::StaticClass();
    AutoPossessAI = EAutoPossessAI::PlacedInWorldOrSpawned;
    CurrentHP = MaxHP;
    AttackMontageEndedDelegate.BindUObject(this, &ThisClass::AttackMontageEnded);
}

void ACombatEnemy::StaticReflect(UClass& C)
{
    ICombatAttacker::ReflectOperations<ThisClass>(C);
    ICombatDamageable::ReflectOperations<ThisClass>(C);
    C.AddProperty("LifeBar", &ThisClass::LifeBar, CPF_VisibleAnywhere | CPF_BlueprintReadOnly | CPF_Instanced);
    C.AddProperty("MaxHP", &ThisClass::MaxHP, CPF_Edit | CPF_BlueprintReadOnly);
    // Visible but not editable, since BeginPlay overwrites whatever value it holds.
    C.AddProperty("CurrentHP", &ThisClass::CurrentHP, CPF_VisibleAnywhere | CPF_BlueprintReadOnly);
    C.AddProperty("PelvisBoneName", &ThisClass::PelvisBoneName, CPF_Edit | CPF_BlueprintReadOnly);
    C.AddProperty("LifeBarWidget", &ThisClass::LifeBarWidget, CPF_VisibleAnywhere | CPF_BlueprintReadOnly | CPF_Transient);
    C.AddProperty("MeleeTraceDistance", &ThisClass::MeleeTraceDistance, CPF_Edit | CPF_BlueprintReadOnly);
    C.AddProperty("MeleeTraceRadius", &ThisClass::MeleeTraceRadius, CPF_Edit | CPF_BlueprintReadOnly);
    C.AddProperty("MeleeDamage", &ThisClass::MeleeDamage, CPF_Edit | CPF_BlueprintReadOnly);
    C.AddProperty("MeleeKnockbackImpulse", &ThisClass::MeleeKnockbackImpulse, CPF_Edit | CPF_BlueprintReadOnly);
    C.AddProperty("MeleeLaunchImpulse", &ThisClass::MeleeLaunchImpulse, CPF_Edit | CPF_BlueprintReadOnly);
    C.AddProperty("ComboAttackMontage", &ThisClass::ComboAttackMontage, CPF_Edit | CPF_BlueprintReadOnly);
    C.AddProperty("ComboSectionNames", &ThisClass::ComboSectionNames, CPF_Edit | CPF_BlueprintReadOnly);
    C.AddProperty("ChargedAttackMontage", &ThisClass::ChargedAttackMontage, CPF_Edit | CPF_BlueprintReadOnly);
    C.AddProperty("ChargeLoopSection", &ThisClass::ChargeLoopSection, CPF_Edit | CPF_BlueprintReadOnly);
    C.AddProperty("ChargeAttackSection", &ThisClass::ChargeAttackSection, CPF_Edit | CPF_BlueprintReadOnly);
    C.AddProperty("MinChargeLoops", &ThisClass::MinChargeLoops, CPF_Edit | CPF_BlueprintReadOnly);
    C.AddProperty("MaxChargeLoops", &ThisClass::MaxChargeLoops, CPF_Edit | CPF_BlueprintReadOnly);
    C.AddProperty("DeathRemovalTime", &ThisClass::DeathRemovalTime, CPF_Edit | CPF_BlueprintReadOnly);
}

void ACombatEnemy::BeginPlay()
{
    // Set again because MaxHP is editable and may differ by now from the value the constructor
    // copied.
    CurrentHP = MaxHP;
    Super::BeginPlay();
    LifeBarWidget = Cast<UCombatLifeBar>(LifeBar->GetUserWidgetObject());
    // A content slip (no widget class, or one that is not a life bar) leaves the enemy without a
    // life bar; every life-bar call is skipped then.
    if (LifeBarWidget)
        LifeBarWidget->SetLifePercentage(1.f);
    else
        GF_LOG(LogTemp, Warning, "Combat enemy '%s' has no life bar widget; it shows no life bar.", *GetName());
}

void ACombatEnemy::EndPlay(EEndPlayReason::Type Reason)
{
    Super::EndPlay(Reason);
    // The enemy can leave play with its removal still pending, for instance when the level closes.
    GetWorldTimerManager().ClearTimer(DeathTimer);
}

// ----- attacks -----

UAnimInstance* ACombatEnemy::GetAttackAnimInstance() const { return GetMesh() ? Cast<UAnimInstance>(GetMesh()->GetAnimInstance()) : nullptr; }

void ACombatEnemy::DoAIComboAttack()
{
    // A request during an attack is dropped without firing OnAttackCompleted; the running attack
    // reports its own end.
    if (bIsAttacking)
        return;
    // Must be set before the montage is tried, because PlayAttackMontage clears it again at once
    // when nothing plays.
    bIsAttacking = true;
    // Fewer than two names: the range is empty and yields its lower end, so no check jumps.
    TargetComboCount = FMath::RandRange(1, int32(ComboSectionNames.size()) - 1);
    CurrentComboAttack = 0;
    PlayAttackMontage(ComboAttackMontage);
}

void ACombatEnemy::DoAIChargedAttack()
{
    if (bIsAttacking)
        return;
    bIsAttacking = true;
    // Both limits are included, so 2 and 5 allow two, three, four or five.
    TargetChargeLoops = FMath::RandRange(MinChargeLoops, MaxChargeLoops);
    CurrentChargeLoop = 0;
    PlayAttackMontage(ChargedAttackMontage);
}

void ACombatEnemy::PlayAttackMontage(UAnimMontage* Montage)
{
    UAnimInstance* Anim = GetAttackAnimInstance();
    // Montage_Play returns a length, and 0 means that nothing started.
    if (Anim && Anim->Montage_Play(Montage, 1.f, EMontagePlayReturnType::MontageLength, 0.f, true) > 0.f)
    {
        // Set after the play call because the delegate attaches to the montage instance that call
        // creates.
        Anim->Montage_SetEndDelegate(AttackMontageEndedDelegate, Montage);
        return;
    }
    // Nothing plays, so no end delegate will ever come: the attack is over now. The tree's attack
    // task hears of it through OnAttackCompleted and finishes at its next update, not in this one.
    if (!bWarnedNoMontage)
    {
        bWarnedNoMontage = true;
        GF_LOG(LogTemp, Warning, "Combat enemy '%s' cannot play its attack montage (no montage or no animation instance); its attacks end at once.",
               *GetName());
    }
    bIsAttacking = false;
    OnAttackCompleted.ExecuteIfBound();
}

void ACombatEnemy::CheckCombo()
{
    // Counted before the test, so the target is the number of sections played. With three names
    // and a target of 2, the first check jumps to name 1; the second raises the count to 2 and
    // lets the montage run out. Name 0 is never jumped to.
    ++CurrentComboAttack;
    if (CurrentComboAttack >= TargetComboCount || CurrentComboAttack >= int32(ComboSectionNames.size()))
        return;  // the montage plays out its current section
    if (UAnimInstance* Anim = GetAttackAnimInstance())
        Anim->Montage_JumpToSection(ComboSectionNames[size_t(CurrentComboAttack)], ComboAttackMontage);
}

void ACombatEnemy::CheckChargedAttack()
{
    // With a target of 3, the first two checks return to the loop section and the third jumps to
    // the attack section. A target of 1 or less attacks at the first check.
    ++CurrentChargeLoop;
    if (UAnimInstance* Anim = GetAttackAnimInstance())
        Anim->Montage_JumpToSection(CurrentChargeLoop < TargetChargeLoops ? ChargeLoopSection : ChargeAttackSection, ChargedAttackMontage);
}

void ACombatEnemy::AttackMontageEnded(UAnimMontage* Montage, bool bInterrupted)
{
    // Cleared before the delegate fires, so a listener that asks for another attack at once is not
    // turned away. Interrupted and completed montages are treated alike.
    bIsAttacking = false;
    OnAttackCompleted.ExecuteIfBound();
}

void ACombatEnemy::DoAttackTrace(FName DamageSourceBone)
{
    UWorld* World = GetWorld();
    if (!World || !GetMesh())
        return;
    // The sweep starts at the named bone or socket but runs along the actor's facing, whichever
    // way the limb points.
    const FVector Start = GetMesh()->GetSocketLocation(DamageSourceBone);
    const FVector End = Start + GetActorForwardVector() * double(MeleeTraceDistance);
    FCollisionObjectQueryParams ObjectTypes;
    ObjectTypes.AddObjectTypesToQuery(ECC_Pawn);
    FCollisionQueryParams Params;
    Params.AddIgnoredActor(this);
    std::vector<FHitResult> Hits;
    World->SweepMultiByObjectType(Hits, Start, End, FQuat::Identity, ObjectTypes, FCollisionShape::MakeSphere(MeleeTraceRadius), Params);
    for (const FHitResult& Hit : Hits)
    {
        // Enemies hurt only the player: never each other, boxes or dummies.
        AActor* Target = Hit.GetActor();
        ICombatDamageable* Damageable = Target && Target->ActorHasTag(FName("Player")) ? ICombatDamageable::From(Target) : nullptr;
        if (!Damageable)
            continue;
        // The normal faces back toward the attacker, so negating it pushes the target away. A
        // normal of (-1, 0, 0) with knockback 150 and launch 200 gives (150, 0, 200).
        const FVector Impulse = Hit.ImpactNormal * -double(MeleeKnockbackImpulse) + FVector(0, 0, 1) * double(MeleeLaunchImpulse);
        Damageable->ApplyDamage(MeleeDamage, this, Hit.ImpactPoint, Impulse);
    }
}

// ----- damage and death -----

void ACombatEnemy::NotifyDanger(const FVector& DangerLocation, AActor* DangerSource)
{
    // Only dangers caused by the player are recorded, and each one overwrites the last. Any other
    // source leaves the stored place and time alone.
    if (!DangerSource || !DangerSource->ActorHasTag(FName("Player")) || !GetWorld())
        return;
    LastDangerLocation = DangerLocation;
    LastDangerTime = float(GetWorld()->GetTimeSeconds());
}

void ACombatEnemy::ApplyDamage(float Damage, AActor* DamageCauser, const FVector& DamageLocation, const FVector& DamageImpulse)
{
    // Health is settled first: a hit that takes nothing off causes no push, interrupts no attack
    // and raises no content event.
    const float ActualDamage = TakeDamage(Damage, FDamageEvent(), nullptr, DamageCauser);
    if (ActualDamage <= 0.f)
        return;
    CombatHitReaction::Push(*this, DamageImpulse, DamageLocation);
    // A hit interrupts any attack; the attack ends when the blend-out is over.
    if (UAnimInstance* Anim = GetAttackAnimInstance())
    {
        // Both montages are stopped because nothing records which attack is running. The null
        // checks matter, since Montage_Stop takes a null montage to mean all of them.
        if (ComboAttackMontage)
            Anim->Montage_Stop(0.1f, ComboAttackMontage);
        if (ChargedAttackMontage)
            Anim->Montage_Stop(0.1f, ChargedAttackMontage);
    }
    // An impulse with a squared length below 1e-8 normalises to the zero vector, so content can
    // receive a direction of length 0.
    ReceivedDamage(ActualDamage, DamageLocation, DamageImpulse.GetSafeNormal(1e-8));
}

float ACombatEnemy::TakeDamage(float DamageAmount, const FDamageEvent& DamageEvent, AController* EventInstigator, AActor* DamageCauser)
{
    return CombatHitReaction::TakeDamage(*this, *this, CurrentHP, MaxHP, DamageAmount, LifeBarWidget.Get(), PelvisBoneName);
}

void ACombatEnemy::HandleDeath()
{
    LifeBar->SetHiddenInGame(true, true);
    // Without collision the capsule would drop through the floor, so movement is disabled with it;
    // from then on the mesh moves by physics alone.
    GetCapsuleComponent()->SetCollisionEnabled(ECollisionEnabled::NoCollision);
    GetCharacterMovement()->DisableMovement();
    GetMesh()->SetSimulatePhysics(true);
    // Sent while the actor still exists, ahead of the delayed removal, so listeners can still read
    // from it.
    OnEnemyDied.Broadcast();
    GetWorldTimerManager().SetTimer(DeathTimer, this, &ThisClass::RemoveFromLevel, DeathRemovalTime);
}

void ACombatEnemy::RemoveFromLevel() { Destroy(); }

void ACombatEnemy::Landed(const FHitResult& Hit)
{
    Super::Landed(Hit);
    CombatHitReaction::EndOnLanding(*this, CurrentHP);
    // Sent for every landing, whether or not a hit threw the enemy into the air.
    OnEnemyLanded.ExecuteIfBound();
}

void ACombatEnemy::ReceivedDamage(float Damage, FVector ImpactPoint, FVector DamageDirection)
{
    // Content is reached by this name with the arguments in this order, so a change to either must
    // be matched in the content's event.
    ProcessContentEvent(this, FName("ReceivedDamage"),
                        nlohmann::json::array({Damage, TPropertyTraits<FVector>::Export(ImpactPoint), TPropertyTraits<FVector>::Export(DamageDirection)}));
}
