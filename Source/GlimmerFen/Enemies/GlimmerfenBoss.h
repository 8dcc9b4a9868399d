// AGlimmerfenBoss: the crowned king of the brutes, fought in the summit arena. A brute more than
// twice the size with the brute's slams and charges, and between them, on a timer, a cycle of
// special attacks run as steps of their own: a ground slam that sends expanding shockwave rings
// along the ground (jumped over, they pass harmlessly), a fan of magic bolts, and a summoning of two
// brutes. At half health it roars once and the cycle becomes faster and longer. A special starts
// only while no brute attack runs and the other way round; during a special the boss takes full
// damage but is neither pushed nor staggered.
//
// The rings are the boss's own records, updated every frame from its Tick while it lives; their
// look is one effect actor per ring whose particles live exactly as long as the ring.
#pragma once

#include "Core/Text.h"
#include "GlimmerFen/Enemies/GlimmerfenMeleeEnemy.h"

#include <vector>

// One expanding shockwave ring; its radius is (now − StartTime) × ShockwaveSpeed.
struct FBossShockwave
{
    FVector Center = FVector::ZeroVector;  // ground point where the ring started
    double StartTime = 0.0;                // world seconds
    bool bHitPlayer = false;               // the ring has hit (or tried to hit) the player; once per ring
};

class AGlimmerfenBoss : public AGlimmerfenMeleeEnemy
{
    GF_CLASS(AGlimmerfenBoss, AGlimmerfenMeleeEnemy)
public:
    AGlimmerfenBoss();
    static void StaticReflect(UClass& C);
    // The rows the king adds to the brute's figure (crown, cape, belt: 18 parts).
    static std::span<const FEnemyBodyRow> GetBodyRows();

    FText BossName;                        // shown on the boss bar
    float SpecialCooldown = 7.5f;          // s from the end of a special to the next, phase one
    float PhaseTwoSpecialCooldown = 5.5f;  // s, the same in phase two
    float ShockwaveDamage = 13.f;          // damage of a ring to the player
    float ShockwaveSpeed = 900.f;          // cm/s the rings widen; 0 or less: no rings
    float ShockwaveMaxRadius = 2400.f;     // cm at which a ring is gone
    float ShockwaveHeight = 55.f;          // cm above the ring's centre that the player's feet must clear
    float BoltDamage = 9.f;                // damage of each volley bolt
    float BoltSpeed = 1300.f;              // cm/s of the volley bolts
    int32 MaxMinions = 2;                  // living minions at which the summon turns into a slam

    // Special steps (SpecialKind).
    static constexpr uint8 SpecialNone = 0;
    static constexpr uint8 SpecialSlamTelegraph = 1;
    static constexpr uint8 SpecialSlamRecovery = 2;
    static constexpr uint8 SpecialVolleyTelegraph = 3;
    static constexpr uint8 SpecialVolleyFiring = 4;
    static constexpr uint8 SpecialSummon = 5;
    static constexpr uint8 SpecialRoar = 6;

    FText GetBossName() const { return BossName; }
    // True while Alerted, in Combat or Staggered; false otherwise, Dead included.
    bool IsEngaged() const;
    bool IsPhaseTwo() const { return bPhaseTwo; }

    void BeginPlay() override;
    // The enemy's tick, then the rings while alive; dead, the rings and queued repeats are dropped.
    void Tick(float DeltaSeconds) override;
    void CombatTick(float DeltaSeconds) override;
    // The brute's cancel, and a running special ends (next one a cooldown later); queued rings stay.
    void CancelAttack() override;
    void AnimateExtra(float DeltaSeconds) override;
    // Only while no special runs, and as the brute allows.
    bool CanBeStaggered() override;

    // Minions that still exist and are not dead.
    int32 CountLivingMinions() const;
    // The rings expanding now, in creation order (the last ring takes a removed one's place).
    const std::vector<FBossShockwave>& GetShockwaves() const { return Shockwaves; }

protected:
    void ChooseSpecial();
    void StartSpecial(uint8 Kind, float Duration);
    void UpdateSpecial(float DeltaSeconds);
    void EndSpecial();
    // Share of the running step done, 0..1; 1 when the step has no length.
    float GetSpecialProgress() const;
    // The boss's Z minus its capsule's scaled half height.
    float GetFeetZ() const;
    // The current pause between specials.
    float GetSpecialCooldown() const { return bPhaseTwo ? PhaseTwoSpecialCooldown : SpecialCooldown; }

    // The slam's landing: rubble, dust, flash, one ring now and Rings − 1 more 0.6 s apart.
    void SlamImpact(int32 Rings);
    void SpawnShockwave(const FVector& Center);
    void UpdateShockwaves();
    // A fan of Count bolts over SpreadDegrees at the target, flying straight and through one another.
    void FireVolley(int32 Count, float SpreadDegrees);
    // Two brutes beside the boss, alerted to its target when it has one.
    void SummonMinions();

    // ----- run-time state (world seconds) -----
    uint8 SpecialKind = SpecialNone;
    double SpecialStartTime = 0.0;
    float SpecialDuration = 0.f;
    double NextSpecialTime = 0.0;
    int32 VolleysFired = 0;
    int32 SlamRepeatsLeft = 0;
    double NextSlamRepeatTime = 0.0;
    int32 SpecialCounter = 0;
    bool bPhaseTwo = false;
    bool bCombatStarted = false;
    float SpecialPoseBlend = 0.f;
    std::vector<FBossShockwave> Shockwaves;
    std::vector<TWeakObjectPtr<AGlimmerfenMeleeEnemy>> Minions;  // appended, never pruned
};
