// AGlimmerfenRangedEnemy: the robed caster. Inside the base's Combat state it keeps its distance
// (backing off, strafing, walking in), hops backwards when the hero comes too close, and shoots
// enemy bolts after a telegraphed wind-up: single shots aimed with lead, every BurstEvery-th attack a
// fan whose middle bolt homes, every VolleyEvery-th a volley of homing bolts fired one by one (a
// volley wins where both fall due). The attack counter only advances when an attack fires, so a
// cancelled wind-up comes again as the same kind.
#pragma once

#include "GlimmerFen/Enemies/GlimmerfenEnemyBase.h"
#include "Object/SubclassOf.h"

#include <vector>

class AGlimmerfenEnemyProjectile;
class UPointLightComponent;

class AGlimmerfenRangedEnemy : public AGlimmerfenEnemyBase
{
    GF_CLASS(AGlimmerfenRangedEnemy, AGlimmerfenEnemyBase)
public:
    AGlimmerfenRangedEnemy();
    static void StaticReflect(UClass& C);
    // The rows the caster adds to the enemy figure (13 parts and the staff's pivot) and the base
    // parts it re-places.
    static std::span<const FEnemyBodyRow> GetBodyRows();

    // ----- tuning -----
    float PreferredMinRange = 650.f;    // cm horizontally; closer, the caster backs away
    float PreferredMaxRange = 1300.f;   // cm; farther, it walks toward the hero
    float MaxAttackRange = 1900.f;      // cm horizontally within which an attack starts
    float StrafeSpeedScale = 0.6f;      // movement input scale while strafing
    TSubclassOf<AGlimmerfenEnemyProjectile> ProjectileClass;  // every bolt; AGlimmerfenEnemyProjectile when unset
    float ProjectileDamage = 15.f;      // Damage of each bolt
    float ProjectileSpeed = 2200.f;     // cm/s, the bolt's speed and the one the lead assumes
    float AttackWindUp = 0.55f;         // s of telegraph
    float AttackCooldown = 1.25f;       // s, base pause between attacks
    float LeadAccuracy = 0.95f;         // share of the hero's horizontal velocity an aimed shot leads
    int32 BurstEvery = 3;               // every n-th attack is a burst; 0 or less never
    int32 BurstCount = 5;               // bolts in a burst (at least 1)
    float BurstSpreadDegrees = 11.f;    // half-angle of the burst fan
    float HomingStrength = 1400.f;      // cm/s² of the homing bolts; 0 or less no homing
    int32 VolleyEvery = 4;              // every n-th attack is a volley; 0 or less never
    int32 VolleyCount = 3;              // bolts in a volley (at least 1)
    float VolleyInterval = 0.2f;        // s between volley bolts
    float PanicRange = 380.f;           // cm; closer, the caster tries a backward hop
    float HopCooldown = 5.f;            // s between hops
    float HopStrength = 950.f;          // cm/s horizontal launch of the hop

    // Attack phases (AttackPhase).
    static constexpr uint8 PhaseNone = 0;
    static constexpr uint8 PhaseWindUp = 1;
    static constexpr uint8 PhaseVolley = 2;
    static constexpr uint8 PhaseRecovery = 3;
    static constexpr uint8 PhaseHop = 4;

    void CombatTick(float DeltaSeconds) override;
    void OnEnterCombat() override;
    // Back to phase 0; the next attack half a cooldown later.
    void CancelAttack() override;
    void AnimateExtra(float DeltaSeconds) override;

    // Attacks fired so far (single shots, bursts and volleys; never reset).
    int32 GetAttackCount() const { return AttackCount; }

    USceneComponent* StaffPivot = nullptr;
    UStaticMeshComponent* StaffOrb = nullptr;
    UPointLightComponent* OrbLight = nullptr;

protected:
    void BeginPhase(uint8 Phase, float Duration);
    // The unit direction from Origin that meets Target, leading LeadFactor × its horizontal velocity
    // (flight time capped at 2.5 s, no vertical lead); zero when Origin is at the aim point.
    FVector CalcAimDirection(const APawn* AimTarget, const FVector& Origin, float LeadFactor) const;
    // A single shot or a burst, by the attack count.
    void FireAttack(APawn* AimTarget);
    // One bolt of the current shot; homes on HomingTarget's root when given and HomingStrength > 0.
    // Returns it (or null).
    AGlimmerfenEnemyProjectile* FireProjectile(const FVector& Location, const FVector& Direction, APawn* HomingTarget);
    // A backward hop away from TargetLocation, when on the ground with ground 380 cm behind.
    bool TryPanicHop(const FVector& TargetLocation);
    void Reposition(float Distance, const FVector& TargetLocation);
    // The coming attack is a volley (by the count of attacks fired so far).
    bool IsVolleyDue() const;

    // ----- run-time state (world seconds) -----
    uint8 AttackPhase = PhaseNone;
    double PhaseStart = 0.0;
    double PhaseEnd = 0.0;
    float PhaseDuration = 0.f;
    double NextAttackTime = 0.0;
    double NextHopTime = 0.0;
    double NextStrafeFlipTime = 0.0;
    double LastStrafeFlipTime = 0.0;
    float StrafeDirection = 1.f;
    int32 AttackCount = 0;  // attacks fired so far, never reset
    int32 VolleyShotsLeft = 0;
    int32 VolleyShotIndex = 0;
    double NextVolleyShotTime = 0.0;
    float ArmPoseBlend = 0.f;
    FVector OrbBaseScale = FVector(0.3, 0.3, 0.3);
    float OrbBaseIntensity = 30.f;
    // The bolts of the shot being fired (a single shot, a burst, a volley): they pass through one another.
    std::vector<TWeakObjectPtr<AGlimmerfenEnemyProjectile>> CurrentShot;
};
