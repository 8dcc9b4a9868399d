// AGlimmerfenMeleeEnemy: the brute. Inside the base's Combat state it runs a phase machine of its own:
// close in and slam the ground ahead (sometimes twice), or from a distance charge in a straight line
// and get stunned against a wall; below a health fraction it roars once and attacks faster. Every
// attack is telegraphed by the alert gauge's glow and by markings on the ground.
#pragma once

#include "GlimmerFen/Enemies/GlimmerfenEnemyBase.h"

class AGlimmerfenFX;

// Where the brute is in an attack; None between attacks and outside Combat.
enum class EGlimmerfenMeleePhase : uint8
{
    None,
    SlamWindUp,     // turning (then locked) toward the target, the slam telegraph growing
    Strike,         // the slam has landed; a combo may follow
    Recovery,       // after a slam or a charge
    ChargeWindUp,   // aiming the charge, its telegraph shown
    Charging,       // running in a straight line
    WallStunned,    // the charge ended against a wall
    Roar,           // the one-time enrage roar
};

class AGlimmerfenMeleeEnemy : public AGlimmerfenEnemyBase
{
    GF_CLASS(AGlimmerfenMeleeEnemy, AGlimmerfenEnemyBase)
public:
    AGlimmerfenMeleeEnemy();
    static void StaticReflect(UClass& C);
    // The rows the brute adds to the enemy figure (13 parts) and the base parts it re-places.
    static std::span<const FEnemyBodyRow> GetBodyRows();

    // ----- tuning -----
    float AttackRange = 190.f;              // cm horizontally at which the slam starts; its centre is 0.55 × ahead
    float AttackDamage = 14.f;              // slam damage
    float AttackRadius = 95.f;              // cm, slam sphere and telegraph circle
    float AttackWindUp = 0.9f;              // s
    float AttackRecovery = 0.95f;           // s after a slam or a charge
    float AttackCooldown = 1.4f;            // s after the recovery before the next slam
    float ComboChance = 0.15f;              // 0..1 of a second slam after a hit (1.5 × after a miss)
    float AttackKnockback = 420.f;          // cm/s horizontal launch of pawns hit by the slam
    float AttackLockFraction = 0.45f;       // final share of the wind-up without turning
    float ChargeMinRange = 450.f;           // cm horizontally
    float ChargeMaxRange = 1200.f;          // cm horizontally
    float ChargeCooldown = 10.f;            // s between charges
    float ChargeWindUp = 1.15f;             // s
    float ChargeSpeed = 1150.f;             // cm/s walk speed while charging
    float ChargeDuration = 0.8f;            // s, longest charge
    float ChargeDamage = 20.f;
    float ChargeKnockback = 800.f;          // cm/s horizontal launch of a charge hit
    float WallStunDuration = 1.6f;          // s
    float StunnedDamageMultiplier = 1.5f;   // damage factor while wall-stunned
    float EnrageHealthPercent = 0.35f;      // 0..1 health fraction at or below which it enrages once
    float EnrageSpeedMultiplier = 1.3f;     // chase speed factor when enraged


    void BeginPlay() override;
    void CombatTick(float DeltaSeconds) override;
    // Ends a running charge, removes the telegraph, back to no phase; next slam 0.5 s later at the earliest.
    void CancelAttack() override;
    void AnimateExtra(float DeltaSeconds) override;
    // False while charging or roaring: damage then neither pushes nor staggers.
    bool CanBeStaggered() override;
    // × StunnedDamageMultiplier while wall-stunned.
    float ModifyIncomingDamage(float Damage) override;

    void BeginPhase(EGlimmerfenMeleePhase Phase, float Duration);
    void ClearTelegraph();
    // Lunges, rings and dust at the ground, and damages every pawn (no enemy) in the slam sphere
    // once; rolls the follow-up slam.
    void PerformSlam();
    void EndCharge();
    void SpawnSlamTelegraph(float Lifetime);
    void SpawnChargeTelegraph(float Lifetime);
    void UpdateCharge(APawn* ChargeTarget);
    // (now − PhaseStart) / PhaseDuration.
    float GetPhaseProgress() const;

    UStaticMeshComponent* Overalls = nullptr;
    UStaticMeshComponent* Beanie = nullptr;
    UStaticMeshComponent* BeaniePom = nullptr;

protected:
    // ----- run-time state (world seconds) -----
    TWeakObjectPtr<AGlimmerfenFX> TelegraphFX;
    EGlimmerfenMeleePhase AttackPhase = EGlimmerfenMeleePhase::None;
    double PhaseStart = 0.0;
    double PhaseEnd = 0.0;
    float PhaseDuration = 0.f;
    double NextAttackTime = 0.0;
    double NextChargeTime = 0.0;
    bool bComboQueued = false;
    bool bComboUsed = false;
    bool bEnraged = false;
    FVector ChargeDirection = FVector(1, 0, 0);
    float BaseMaxAcceleration = 2048.f;
    float BaseChaseSpeed = 0.f;
    float ArmPoseBlend = 0.f;
    FRotator LeftArmPose = FRotator::ZeroRotator;
    FRotator RightArmPose = FRotator::ZeroRotator;
    float BodyPitchPose = 0.f;
    float BodyDropPose = 0.f;
};
