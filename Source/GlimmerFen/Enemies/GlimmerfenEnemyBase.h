// AGlimmerfenEnemyBase: the shared body and mind of every enemy. A character whose visible figure is
// assembled from basic shapes (each part with its own dynamic material recoloured every frame), with
// a camera-facing health bar and alert mark above it. Every tick runs one small state machine on
// world game time — idle or patrolling around home, alerted by sight or by an ally, fighting through
// the subclass's CombatTick, staggered, returning home while healing, dead — and then the procedural
// walk animation and the colour pass. Damage arrives only through TakeDamage.
#pragma once

#include "Core/Math/LinearColor.h"
#include "Core/Math/Rotator.h"
#include "Core/Math/Vector.h"
#include "Framework/Character.h"
#include "GlimmerFen/GlimmerfenBodyTable.h"
#include "Object/WeakObjectPtr.h"

#include <vector>

class UMaterialInstanceDynamic;
class UMaterialInterface;
class USceneComponent;
class UStaticMesh;
class UStaticMeshComponent;

// The colour a body part takes. 0-6 read a colour property of the enemy and are tinted by the alert
// gauge and the hit flash; 7-9 are the fixed colours of the health bar and the alert mark.
enum class EEnemyColorSlot : uint8
{
    Skin,
    Cloth,
    Accent,
    Dark,
    EyeWhite,
    Glow,
    Wood,
    HealthBack,
    HealthFill,
    AlertMark,
};

using FEnemyBodyRow = TGlimmerfenBodyRow<EEnemyColorSlot>;

// One part of the figure, in creation order.
struct FEnemyModelPart
{
    UStaticMeshComponent* Mesh = nullptr;
    EEnemyColorSlot Slot = EEnemyColorSlot::Skin;
    UMaterialInstanceDynamic* Material = nullptr;  // made by RefreshPartMaterials; empty until then
    FLinearColor AppliedColor = FLinearColor(-1.f, -1.f, -1.f, -1.f);  // last colour given to Material (none yet)
};

enum class EGlimmerfenEnemyState : uint8
{
    Idle,        // stands at home (bPatrols false)
    Patrolling,  // walks between random points around home
    Alerted,     // has just noticed a target: stands, turns toward it, waits AlertReactionTime
    Combat,      // fights the target through CombatTick
    Staggered,   // briefly stunned by heavy damage
    Returning,   // walks back home, healing
    Dead,        // dying; destroys itself 2.05 s later
};

class AGlimmerfenEnemyBase : public ACharacter
{
    GF_CLASS(AGlimmerfenEnemyBase, ACharacter)
public:
    AGlimmerfenEnemyBase();
    static void StaticReflect(UClass& C);

    // ----- colours (linear RGBA) -----
    FLinearColor SkinColor = FLinearColor(0.85f, 0.45f, 0.3f, 1.f);
    FLinearColor ClothColor = FLinearColor(0.2f, 0.3f, 0.55f, 1.f);
    FLinearColor AccentColor = FLinearColor(0.95f, 0.75f, 0.2f, 1.f);
    FLinearColor DarkColor = FLinearColor(0.05f, 0.04f, 0.04f, 1.f);
    FLinearColor EyeWhiteColor = FLinearColor(0.97f, 0.95f, 0.9f, 1.f);
    FLinearColor GlowColor = FLinearColor(0.3f, 1.f, 0.45f, 1.f);
    FLinearColor WoodColor = FLinearColor(0.42f, 0.26f, 0.13f, 1.f);

    // ----- tuning -----
    float MaxHealth = 100.f;
    float CurrentHealth = 100.f;             // set to MaxHealth at BeginPlay
    bool bAlwaysShowHealthBar = false;       // false: the bar shows only in Combat, Staggered or when hurt
    float StaggerDamageThreshold = 40.f;     // damage summed within 2 s that staggers; 0 or less never
    float StaggerDuration = 0.6f;            // s
    float KnockbackStrength = 300.f;         // cm/s horizontal push of a hit (35 % of it upward); 0 none
    float WalkSpeed = 220.f;                 // cm/s patrolling (returning home at 1.4 ×)
    float ChaseSpeed = 420.f;                // cm/s in Combat
    float SightRange = 2000.f;               // cm, 3D from the head; the limit itself is seen
    float SightHalfAngle = 70.f;             // degrees either side of the facing
    float CloseSenseRange = 450.f;           // cm within which the view cone does not apply
    float LoseTargetTime = 5.f;              // s a target may stay unseen before the enemy gives up
    float AlertReactionTime = 0.45f;         // s between noticing and fighting
    float AllyAlertRadius = 1200.f;          // cm (3D, inclusive) within which allies are alerted; 0 none
    float LeashDistance = 3500.f;            // cm horizontally from home beyond which the enemy gives up
    bool bPatrols = true;
    float PatrolRadius = 600.f;              // cm around home
    float PatrolWaitMin = 1.5f;              // s
    float PatrolWaitMax = 4.f;               // s

    float VoicePitch = 1.f;  // pitch of the enemy's own sounds
    bool bIsBoss = false;    // death plays the boss's death sound

    // ----- reflected functions and events -----
    // Makes the enemy aware of NewTarget; a calm enemy (idle, patrolling, returning) becomes Alerted.
    // With bAlertAllies, every living enemy within AllyAlertRadius (inclusive) is alerted too, without
    // passing it on. Ignored when dead or when NewTarget is no valid target.
    void AlertTo(APawn* NewTarget, bool bAlertAllies);
    EGlimmerfenEnemyState GetEnemyState() const { return State; }
    bool IsDead() const { return State == EGlimmerfenEnemyState::Dead; }
    // CurrentHealth / MaxHealth clamped to 0..1; 0 when MaxHealth is not above 0.
    float GetHealthPercent() const;
    // Hooks for content; nothing by default.
    virtual void OnEnemyAlerted(APawn* NewTarget) {}
    virtual void OnEnemyDamaged(float Damage, AActor* DamageCauser) {}
    virtual void OnEnemyDied() {}

    // ----- engine overrides -----
    void BeginPlay() override;
    // Perception, state handler, gauge and flash decay, walk animation, bar and mark, colours.
    void Tick(float DeltaSeconds) override;
    void OnConstruction(const FTransform& Transform) override;
    // Marks the enemy Dead (no sound, event or animation), then the engine removes it.
    void FellOutOfWorld(const UDamageType& DamageType) override;
    // Returns the damage really taken: 0 when dead or for damage not above 0, never more than the
    // health left. Alerts on a valid attacker (skipping the reaction), knocks back, accumulates
    // stagger damage over a 2 s window, logs the health to LogTemp, and kills at 0 health.
    float TakeDamage(float DamageAmount, const FDamageEvent& DamageEvent, AController* EventInstigator, AActor* DamageCauser) override;

    // ----- subclass hooks -----
    virtual void CombatTick(float DeltaSeconds) {}
    virtual void OnEnterCombat() {}
    virtual void CancelAttack() {}
    virtual void AnimateExtra(float DeltaSeconds) {}
    virtual bool CanBeStaggered() { return true; }
    virtual float ModifyIncomingDamage(float Damage) { return Damage; }

    // ----- shared helpers -----
    // World game time in seconds; 0 without a world.
    double GetWorldSeconds() const;
    // Requests a gauge fill (clamped to 0..1) for this frame only; Tick resets the request to 0.
    void SetAlertGauge(float Fill, const FLinearColor& Color);
    // Shows (or restarts) the alert mark for 1.1 s.
    void ShowAlertMark();
    FLinearColor GetSlotColor(EEnemyColorSlot Slot) const;
    void RefreshPartMaterials();
    void UpdatePartColors();
    // Turns the component to look at player 0's camera; nothing without a camera manager.
    void FaceCamera(USceneComponent* Component);
    void UpdateHealthBar();
    void UpdateAlertMark();

    // ----- perception and movement -----
    bool CanSeeTarget(APawn* Pawn) const;
    // False for nothing, a destroyed actor, this enemy, any enemy, and a hero at 0 health.
    bool IsValidTarget(const AActor* Actor) const;
    void EnterCombat();
    void BeginReturning();
    // True (and stopped) within AcceptanceRadius horizontally; else keeps moving (path moves
    // re-requested at most every 0.3 s with 75 % of the radius, direct steering as the fallback).
    bool MoveToward(const FVector& Location, float AcceptanceRadius);
    void MoveInDirection(const FVector& Direction, float Scale);
    void StopMoving();
    void FaceTowards(const FVector& Location, float DeltaSeconds, float DegreesPerSecond);
    bool ChaseLastKnownLocation();
    // Horizontal distance to Target; the largest float when there is none.
    float GetDistanceToTarget2D() const;
    void UpdatePerception();
    void UpdatePatrol(float DeltaSeconds);
    FVector PickPatrolPoint();

    // ----- damage, death, animation -----
    void Die();
    void BeginStagger();
    void UpdateDeath();
    void AnimateWalk(float DeltaSeconds);

    const std::vector<FEnemyModelPart>& GetModelParts() const { return ModelParts; }
    // The rows every enemy's figure is built from: the body, the health bar and the alert mark
    // (18 parts). Each subclass has a GetBodyRows of its own with the rows it adds or re-places.
    static std::span<const FEnemyBodyRow> GetBodyRows();

    // ----- components -----
    USceneComponent* ModelRoot = nullptr;
    USceneComponent* BodyPivot = nullptr;
    UStaticMeshComponent* Body = nullptr;
    USceneComponent* HeadPivot = nullptr;
    UStaticMeshComponent* Head = nullptr;
    UStaticMeshComponent* LeftEye = nullptr;
    UStaticMeshComponent* RightEye = nullptr;
    UStaticMeshComponent* LeftPupil = nullptr;
    UStaticMeshComponent* RightPupil = nullptr;
    USceneComponent* LeftShoulder = nullptr;
    USceneComponent* RightShoulder = nullptr;
    UStaticMeshComponent* LeftArm = nullptr;
    UStaticMeshComponent* RightArm = nullptr;
    UStaticMeshComponent* LeftHand = nullptr;
    UStaticMeshComponent* RightHand = nullptr;
    USceneComponent* LeftHip = nullptr;
    USceneComponent* RightHip = nullptr;
    UStaticMeshComponent* LeftLeg = nullptr;
    UStaticMeshComponent* RightLeg = nullptr;
    UStaticMeshComponent* LeftFoot = nullptr;
    UStaticMeshComponent* RightFoot = nullptr;
    USceneComponent* HealthBarRoot = nullptr;
    UStaticMeshComponent* HealthBarBack = nullptr;
    UStaticMeshComponent* HealthBarFill = nullptr;
    USceneComponent* AlertMarkRoot = nullptr;

protected:
    // ----- run-time state (world seconds) -----
    EGlimmerfenEnemyState State = EGlimmerfenEnemyState::Idle;
    TWeakObjectPtr<APawn> Target;
    FVector HomeLocation = FVector::ZeroVector;
    FRotator HomeRotation = FRotator::ZeroRotator;
    FVector LastKnownTargetLocation = FVector::ZeroVector;
    double LastSeenTime = -1000.0;
    bool bTargetVisible = false;
    float SquashAmount = 0.f;  // > 0 squashes wide and low, < 0 stretches tall
    double StateEndTime = 0.0;
    double NextPerceptionTime = 0.0;
    double NextRepathTime = 0.0;
    bool bPathFollowing = false;
    FVector PatrolPoint = FVector::ZeroVector;
    bool bHasPatrolPoint = false;
    double NextPatrolTime = 0.0;
    double PatrolGiveUpTime = 0.0;
    float StaggerDamageAccum = 0.f;
    double StaggerWindowEnd = 0.0;
    float HitFlash = 0.f;  // 0..1 white flash
    float AlertGaugeTarget = 0.f;
    float AlertGaugeShown = 0.f;
    FLinearColor AlertGaugeColor = FLinearColor(1.f, 0.f, 0.f, 1.f);
    float WalkPhase = 0.f;
    float WalkBlend = 0.f;
    double NextBlinkTime = 0.0;
    double BlinkEndTime = 0.0;
    double AlertMarkUntil = 0.0;
    double DeathTime = 0.0;
    bool bHealthBarShown = false;
    bool bAlertMarkShown = false;
    FVector BaseBodyLocation = FVector::ZeroVector;
    FVector BaseModelScale = FVector(1, 1, 1);
    FVector BaseEyeScale = FVector(1, 1, 1);
    FVector BasePupilScale = FVector(1, 1, 1);

    // Builds a subclass's body rows after the base figure (constructor only): new parts join
    // ModelParts in row order; a row naming a part the figure already has re-places it.
    void BuildBody(std::span<const FEnemyBodyRow> Rows);
    // One part outside a table (constructor only).
    UStaticMeshComponent* AddPart(FName Name, UStaticMesh* Mesh, USceneComponent* Parent, const FVector& Location, const FVector& Scale,
                                  EEnemyColorSlot Slot, const FRotator& Rotation = FRotator::ZeroRotator);
    // Capsule size (radius and half height at least 0, half height at least the radius), the
    // figure's scale and feet, and the heights of the bar and the mark.
    void ConfigureBody(float CapsuleRadius, float CapsuleHalfHeight, const FVector& ModelScale);

    UStaticMesh* SphereMesh = nullptr;
    UStaticMesh* CubeMesh = nullptr;
    UStaticMesh* CylinderMesh = nullptr;
    UStaticMesh* ConeMesh = nullptr;
    UMaterialInterface* PartMaterial = nullptr;
    std::vector<FEnemyModelPart> ModelParts;
};
