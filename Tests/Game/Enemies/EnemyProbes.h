// The caster and the king as the tests see them: the real classes, with their run-time state and
// inner steps (and the base's they read) open to the tests that drive them.
#pragma once

#include "GlimmerFen/Enemies/GlimmerfenBoss.h"
#include "GlimmerFen/Enemies/GlimmerfenRangedEnemy.h"

// The using-declarations change access and nothing else: the probe adds no state and overrides
// nothing, so a test runs the same code as the game. A name can be listed here only while the base
// leaves it at least protected. The class macro needs its matching GF_IMPLEMENT_CLASS in one
// source file, which for this probe is the ranged test.
class ACasterProbe : public AGlimmerfenRangedEnemy
{
    GF_CLASS(ACasterProbe, AGlimmerfenRangedEnemy)
public:
    using AGlimmerfenEnemyBase::State;
    using AGlimmerfenEnemyBase::Target;
    using AGlimmerfenEnemyBase::NextPerceptionTime;
    using AGlimmerfenEnemyBase::bTargetVisible;
    using AGlimmerfenEnemyBase::LastKnownTargetLocation;
    using AGlimmerfenRangedEnemy::AttackPhase;
    using AGlimmerfenRangedEnemy::PhaseStart;
    using AGlimmerfenRangedEnemy::PhaseEnd;
    using AGlimmerfenRangedEnemy::PhaseDuration;
    using AGlimmerfenRangedEnemy::NextAttackTime;
    using AGlimmerfenRangedEnemy::NextHopTime;
    using AGlimmerfenRangedEnemy::NextStrafeFlipTime;
    using AGlimmerfenRangedEnemy::LastStrafeFlipTime;
    using AGlimmerfenRangedEnemy::StrafeDirection;
    using AGlimmerfenRangedEnemy::AttackCount;
    using AGlimmerfenRangedEnemy::BeginPhase;
    using AGlimmerfenRangedEnemy::CalcAimDirection;
    using AGlimmerfenRangedEnemy::FireAttack;
    using AGlimmerfenRangedEnemy::TryPanicHop;
};

// The names come from three levels: the common enemy base, the melee enemy and the boss.
// AttackPhase and PhaseEnd are the melee enemy's here, while the caster probe opens the ranged
// enemy's own, so phase values must not be carried from one probe to the other. Writing these
// fields skips whatever the normal steps do around them, so a test has to set each one it relies
// on.
class AKingProbe : public AGlimmerfenBoss
{
    GF_CLASS(AKingProbe, AGlimmerfenBoss)
public:
    using AGlimmerfenEnemyBase::State;
    using AGlimmerfenEnemyBase::NextPerceptionTime;
    using AGlimmerfenEnemyBase::bTargetVisible;
    using AGlimmerfenMeleeEnemy::AttackPhase;
    using AGlimmerfenMeleeEnemy::PhaseEnd;
    using AGlimmerfenMeleeEnemy::bEnraged;
    using AGlimmerfenBoss::SpecialKind;
    using AGlimmerfenBoss::SpecialStartTime;
    using AGlimmerfenBoss::SpecialDuration;
    using AGlimmerfenBoss::NextSpecialTime;
    using AGlimmerfenBoss::SlamRepeatsLeft;
    using AGlimmerfenBoss::SpecialCounter;
    using AGlimmerfenBoss::bPhaseTwo;
    using AGlimmerfenBoss::Shockwaves;
    using AGlimmerfenBoss::Minions;
    using AGlimmerfenBoss::ChooseSpecial;
    using AGlimmerfenBoss::StartSpecial;
    using AGlimmerfenBoss::EndSpecial;
    using AGlimmerfenBoss::GetFeetZ;
    using AGlimmerfenBoss::SlamImpact;
    using AGlimmerfenBoss::SpawnShockwave;
    using AGlimmerfenBoss::UpdateShockwaves;
    using AGlimmerfenBoss::FireVolley;
    using AGlimmerfenBoss::SummonMinions;
};
