// The combat sample's enemy: a character driven by its AI controller's state tree. The tree's tasks
// ask it for a combo of random length or a charged attack of a random number of loops, wait for it
// to land, and read the last danger warning the player's character sent it, so it can dodge.
//
// It shares the player character's damage rules: hit points, a partial ragdoll on a hit that does
// not kill (the pelvis stays animated until it lands), a full ragdoll on death, removal
// DeathRemovalTime seconds later. A hit that lands stops any attack montage with a 0.1 s blend-out;
// the attack ends (OnAttackCompleted) when that blend-out is over. An attack whose montage cannot
// play (no montage, no animation instance) ends at once, OnAttackCompleted included.
#pragma once

#include "Framework/Character.h"
#include "Framework/TimerManager.h"
#include "GlimmerFen/Variant_Combat/Interfaces/CombatAttacker.h"
#include "GlimmerFen/Variant_Combat/Interfaces/CombatDamageable.h"
#include "Object/Delegate.h"

class UAnimInstance;
class UAnimMontage;
class UCombatLifeBar;
class UWidgetComponent;

class ACombatEnemy : public ACharacter, public ICombatAttacker, public ICombatDamageable
{
    GF_CLASS(ACombatEnemy, ACharacter)
public:
    ACombatEnemy();
    static void StaticReflect(UClass& C);

    float MaxHP = 3.f;                   // hit points at start
    float CurrentHP = 0.f;               // set to MaxHP at construction and at begin play
    FName PelvisBoneName;                // kept animated (out of physics) during a hit reaction
    TWeakObjectPtr<UCombatLifeBar> LifeBarWidget;  // the LifeBar component's widget, found at begin play
    float MeleeTraceDistance = 75.f;     // cm, length of the attack sweep
    float MeleeTraceRadius = 50.f;       // cm, radius of the attack sweep
    float MeleeDamage = 1.f;             // damage of one hit
    float MeleeKnockbackImpulse = 150.f; // cm/s along the reversed hit normal (away from the enemy)
    float MeleeLaunchImpulse = 350.f;    // cm/s upward
    UAnimMontage* ComboAttackMontage = nullptr;
    std::vector<FName> ComboSectionNames;  // in order; the montage starts with entry 0
    UAnimMontage* ChargedAttackMontage = nullptr;
    FName ChargeLoopSection;               // repeated while charging
    FName ChargeAttackSection;             // the blow
    int32 MinChargeLoops = 2;              // fewest loop checks before the blow
    int32 MaxChargeLoops = 5;              // most loop checks before the blow
    float DeathRemovalTime = 5.f;          // s from death to destruction

    // Broadcast on death; the spawner listens, content may too.
    TDynamicMulticastDelegate<> OnEnemyDied;
    // Single listeners (the state tree's attack and landing tasks attach one each): executed when an
    // attack ends, and on landing.
    TDelegate<void()> OnAttackCompleted;
    TDelegate<void()> OnEnemyLanded;

    // Start an attack unless one is running.
    void DoAIComboAttack();
    void DoAIChargedAttack();

    const FVector& GetLastDangerLocation() const { return LastDangerLocation; }
    float GetLastDangerTime() const { return LastDangerTime; }
    bool IsAttacking() const { return bIsAttacking; }
    int32 GetTargetComboCount() const { return TargetComboCount; }
    int32 GetTargetChargeLoops() const { return TargetChargeLoops; }
    UWidgetComponent* GetLifeBar() const { return LifeBar; }

    // ----- ICombatAttacker -----
    // Sweeps from the bone along the enemy's facing and damages only the player's character.
    void DoAttackTrace(FName DamageSourceBone) override;
    void CheckCombo() override;
    void CheckChargedAttack() override;

    // ----- ICombatDamageable -----
    void ApplyDamage(float Damage, AActor* DamageCauser, const FVector& DamageLocation, const FVector& DamageImpulse) override;
    void HandleDeath() override;
    void ApplyHealing(float Healing, AActor* Healer) override {}
    // Remembers a warning from an actor tagged "Player"; any other source is ignored.
    void NotifyDanger(const FVector& DangerLocation, AActor* DangerSource) override;

    // Content's reaction to an accepted hit (nothing here).
    virtual void ReceivedDamage(float Damage, FVector ImpactPoint, FVector DamageDirection);

    float TakeDamage(float DamageAmount, const FDamageEvent& DamageEvent, AController* EventInstigator, AActor* DamageCauser) override;
    void Landed(const FHitResult& Hit) override;
    void BeginPlay() override;
    void EndPlay(EEndPlayReason::Type Reason) override;

private:
    UAnimInstance* GetAttackAnimInstance() const;
    // Plays an attack montage with the end delegate; when nothing can play, ends the attack at once.
    void PlayAttackMontage(UAnimMontage* Montage);
    void AttackMontageEnded(UAnimMontage* Montage, bool bInterrupted);
    void RemoveFromLevel();

    UWidgetComponent* LifeBar = nullptr;
    bool bIsAttacking = false;
    int32 TargetComboCount = 0;
    int32 CurrentComboAttack = 0;
    int32 TargetChargeLoops = 0;
    int32 CurrentChargeLoop = 0;
    FTimerHandle DeathTimer;
    TDelegate<void(UAnimMontage*, bool)> AttackMontageEndedDelegate;
    FVector LastDangerLocation = FVector::ZeroVector;
    float LastDangerTime = -1000.f;  // s of world time; never warned
    bool bWarnedNoMontage = false;
};
