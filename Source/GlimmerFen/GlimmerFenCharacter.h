// AGlimmerFenCharacter: the playable hero. A toy figure of 49 basic-shape parts hung under ten
// pivots (the inherited skeletal mesh stays hidden), a spring-arm camera, and one action at a time:
// idle or moving, dashing, and the combat actions. Movement input is camera-relative; the hero
// jumps, jumps once more in the air and dashes horizontally in flying mode with a cooldown and a
// grace window against damage. Fixed keys (E, Q, C, mouse and face buttons) are bound directly on
// the input component, the jump, move and look actions through enhanced input. Combat runs on an
// action timeline in world time: each action fires its events at fixed fractions of its length, a
// swing strikes each actor once, and a landed hit slows the whole world for a few hundredths of a
// real second. Damage is refused while dashing, just hurt or dead; death reloads after 1.6 s.
#pragma once

#include "Core/Math/LinearColor.h"
#include "Framework/Character.h"
#include "Framework/TimerManager.h"
#include "GlimmerFen/GlimmerfenBodyTable.h"

#include "Object/WeakObjectPtr.h"
#include <vector>

class UCameraComponent;
class UInputAction;
class UMaterialInstanceDynamic;
class UPointLightComponent;
class USpringArmComponent;
class UStaticMeshComponent;
struct FInputActionValue;

// The colour slot of a body part. Slots 0-7 read a colour property of the hero; 8-11 are fixed.
enum class EHeroColorSlot : uint8
{
    Skin,
    Tunic,
    Pants,
    Hat,
    Scarf,
    Leather,
    Gold,
    Steel,
    Dark,
    EyeWhite,
    Cheek,
    Bedroll,
};

using FHeroBodyRow = TGlimmerfenBodyRow<EHeroColorSlot>;

// One body part, in creation order.
struct FHeroModelPart
{
    UStaticMeshComponent* Mesh = nullptr;
    EHeroColorSlot Slot = EHeroColorSlot::Skin;
    UMaterialInstanceDynamic* Material = nullptr;  // made by EnsurePartMaterials
};

// The hero's pose: the rotation of eight pivots and the body's offset. The rest pose is all zero.
struct FHeroPose
{
    FRotator LeftShoulder = FRotator::ZeroRotator;
    FRotator RightShoulder = FRotator::ZeroRotator;
    FRotator Sword = FRotator::ZeroRotator;
    FRotator LeftHip = FRotator::ZeroRotator;
    FRotator RightHip = FRotator::ZeroRotator;
    FRotator Body = FRotator::ZeroRotator;
    FRotator Head = FRotator::ZeroRotator;
    FRotator ScarfTail = FRotator::ZeroRotator;
    FVector BodyOffset = FVector::ZeroVector;  // cm
};

// What the hero is doing; it does one thing at a time.
enum class EHeroAction : uint8
{
    None,
    Slash1,
    Slash2,
    Slash3,
    Charging,
    ChargedSlash,
    Cast,
    Heal,
    Dash,
    Dead,
};

class AGlimmerFenCharacter : public ACharacter
{
    GF_CLASS(AGlimmerFenCharacter, ACharacter)
public:
    AGlimmerFenCharacter();
    static void StaticReflect(UClass& C);

    // ----- tuning -----
    float MaxHealth = 100.f;
    float CurrentHealth = 100.f;
    float HurtInvulnerability = 0.6f;  // s
    float ProjectileCooldown = 0.9f;   // s
    float HealAmount = 30.f;
    float HealCooldown = 8.f;          // s
    float DashSpeed = 2600.f;          // cm/s
    float DashCooldown = 1.5f;         // s, from the start of the previous dash
    float DashDuration = 0.2f;         // s
    float SlashDamage = 18.f;
    float FinisherDamage = 30.f;
    float SlashRange = 210.f;          // cm
    float ChargedMinDamage = 30.f;
    float ChargedMaxDamage = 75.f;
    float ChargeTime = 1.f;            // s to full charge
    float ChargedMinRadius = 220.f;    // cm
    float ChargedMaxRadius = 340.f;    // cm

    // ----- colours (linear) -----
    FLinearColor SkinColor = FLinearColor(1.f, 0.74f, 0.56f, 1.f);
    FLinearColor TunicColor = FLinearColor(0.1f, 0.55f, 0.52f, 1.f);
    FLinearColor PantsColor = FLinearColor(0.32f, 0.24f, 0.18f, 1.f);
    FLinearColor HatColor = FLinearColor(0.85f, 0.62f, 0.25f, 1.f);
    FLinearColor ScarfColor = FLinearColor(0.9f, 0.18f, 0.15f, 1.f);
    FLinearColor LeatherColor = FLinearColor(0.36f, 0.2f, 0.1f, 1.f);
    FLinearColor GoldColor = FLinearColor(1.f, 0.78f, 0.2f, 1.f);
    FLinearColor SteelColor = FLinearColor(0.82f, 0.86f, 0.92f, 1.f);
    FLinearColor ChargeGlowColor = FLinearColor(0.3f, 0.85f, 1.f, 1.f);
    FLinearColor HealColor = FLinearColor(0.35f, 1.f, 0.45f, 1.f);

    // The colour a slot starts from (the colour pass tints it); white for an unknown slot.
    FLinearColor GetSlotColor(EHeroColorSlot Slot) const;

    USpringArmComponent* GetCameraBoom() const { return CameraBoom; }
    UCameraComponent* GetFollowCamera() const { return FollowCamera; }
    const std::vector<FHeroModelPart>& GetModelParts() const { return ModelParts; }
    // The table the figure is built from: its pivots and its 49 parts, in creation order.
    static std::span<const FHeroBodyRow> GetBodyRows();
    const std::vector<UStaticMeshComponent*>& GetBladeParts() const { return BladeParts; }

    // ----- input and movement -----
    // Walks relative to the controller's yaw; ignored while dashing, dead or without a controller.
    virtual void DoMove(float Right, float Forward);
    // Turns the controller; nothing without one.
    virtual void DoLook(float Yaw, float Pitch);
    // Jumps unless dashing, striking the charged slash or dead.
    virtual void DoJumpStart();
    virtual void DoJumpEnd();
    // A short horizontal burst along the movement input (or the facing) in flying mode.
    void Dash();
    // The dash timer's end: back to falling with a fraction of the dash speed.
    void EndDash();
    bool IsDashing() const { return bIsDashing; }

    // ----- melee -----
    // The combo entry: from rest it starts Slash1, or the next step within 0.45 s of the last one;
    // during a slash, cast or heal it is buffered; during charging or a dash it is dropped.
    void LightAttack();
    // Begins Slash1 (Step <= 0), Slash2 (1) or Slash3 (>= 2), turned toward the best target and
    // lunging on the ground when no target is within 140 cm.
    void StartSlash(int32 Step);
    // The enemy in front with the lowest (2 - cos angle) x horizontal distance, within Range (cm)
    // horizontally, 200 cm vertically and HalfAngle (degrees) of Direction; ties keep the first met.
    APawn* FindTarget(const FVector& Direction, float Range, float HalfAngle) const;
    // Marks the charge input held (so a charge starts when the current action ends) and starts
    // charging at once from rest.
    void StartChargeAttack();
    // Releases the charge input; strikes the charged slash when charging.
    void ReleaseChargeAttack();
    // Freezes the charge level and enters the 0.6 s spin slash.
    void PerformChargedSlash();
    // Strikes every actor around the hero within Radius (cm) and HalfAngle (degrees) of its facing;
    // within 70 cm horizontally the angle is not tested; 170 cm is the height limit.
    void SectorSlash(float Radius, float HalfAngle, float Damage, float Knockback);
    // The blade's three sample points in world space (25, 62 and 100 cm along the sword pivot).
    void GetBladePoints(std::vector<FVector>& OutPoints) const;
    // Sweeps each blade point from the previous tick's position; the first tick only records.
    void SweepSword();
    // Applies one sword hit; each actor at most once per swing. True when the hit was applied.
    bool HitActor(AActor* Actor, float Damage, const FVector& HitPoint, float Knockback);
    // Dilates world time to 0.06 until Duration real seconds from now; overlapping calls extend it.
    void HitStop(float Duration);
    // Adds to the camera shake, keeping it within 0..1.5.
    void AddCameraShake(float Amount);

    // ----- arcane bolt -----
    // Starts a 0.38 s cast (the bolt leaves at 0.1216 s); refused while dashing, dead, striking the
    // charged slash, already casting or before the cooldown is over.
    void FireProjectile();
    // Aims along the camera's view and spawns the bolt from the left hand.
    void SpawnBolt();

    // ----- health -----
    // Restores HealAmount at once and holds the hero for 0.65 s; refused at full health, dead,
    // dashing, striking the charged slash or before the cooldown is over (spending nothing).
    void Heal();
    // Ignored (0) while dashing, invulnerable or dead; otherwise returns the damage taken, at most
    // the remaining health, starts HurtInvulnerability and cancels a charge.
    float TakeDamage(float DamageAmount, const FDamageEvent& DamageEvent, AController* EventInstigator, AActor* DamageCauser) override;
    bool IsInvulnerable() const;
    // Kills the hero (once); the actor itself stays.
    void FellOutOfWorld(const UDamageType& DamageType) override;
    // Health 0..1; 0 when MaxHealth <= 0.
    float GetHealthPercent() const;
    // Seconds until each is ready; 0 when ready.
    float GetDashCooldownRemaining() const;
    float GetHealCooldownRemaining() const;
    float GetProjectileCooldownRemaining() const;

    // ----- action state -----
    void SetAction(EHeroAction Action, float Duration);
    // 0..1 through the current action; 1 when it has no duration.
    float GetActionProgress() const;
    void UpdateMovementForAction();
    // Back to None; a held charge or a buffered attack starts next.
    void EndAction();
    bool CanAct() const { return CurrentAction == EHeroAction::None && CurrentHealth > 0.f; }
    bool IsAttacking() const { return CurrentAction == EHeroAction::Slash1 || CurrentAction == EHeroAction::Slash2 || CurrentAction == EHeroAction::Slash3; }
    EHeroAction GetCurrentAction() const { return CurrentAction; }
    // 0..1 of the current charge (0 unless charging); full after max(ChargeTime, 0.05) s.
    float GetChargePercent() const;
    // Turns toward the controller's yaw, at once or smoothly.
    void FaceControlRotation(bool bInstant, float DeltaSeconds);
    // World game time; 0 without a world.
    double GetNow() const;

    // ----- animation -----
    // The per-tick driver: locomotion and action poses, flinch, flip, spin, death tilt, squash,
    // blinks, footsteps and the blinking while invulnerable.
    void UpdateAnimation(float DeltaSeconds);
    FHeroPose ComputeLocomotionPose(float Time);
    // The current action's keyframed pose and its blend weight; false (weight 0) for no action.
    bool ComputeActionPose(float Time, FHeroPose& OutPose, float& OutWeight) const;
    // Angles blend the short way round; the offset linearly. Alpha is not clamped.
    static FHeroPose BlendPoses(const FHeroPose& A, const FHeroPose& B, float Alpha);
    void ApplyPose(const FHeroPose& Pose);

    // ----- colours -----
    // Gives every part with a mesh its own dynamic material (once), then recolours.
    void EnsurePartMaterials();
    // The colour pass: slot colours tinted by the sword glow, heal glow and hurt flash.
    void UpdatePartColors();

    void BeginPlay() override;
    void Tick(float DeltaSeconds) override;
    void OnConstruction(const FTransform& Transform) override;
    void SetupPlayerInputComponent(UInputComponent* PlayerInputComponent) override;
    void OnJumped_Implementation() override;
    void Landed(const FHitResult& Hit) override;

protected:
    // ----- state shared by the hero's systems -----
    bool bIsDashing = false;
    double NextDashTime = 0;
    double InvulnerableUntil = 0;
    FVector DashDirection = FVector(1, 0, 0);
    FTimerHandle DashTimerHandle;
    float BaseWalkSpeed = 500.f;
    float BaseFlySpeed = 600.f;
    float BaseBrakingDecelerationFlying = 0.f;
    FVector BaseCameraLocation = FVector::ZeroVector;
    bool bModelVisible = true;
    float AirAmount = 0.f;
    float HurtFlash = 0.f;
    FLinearColor HurtFlashColor = FLinearColor::White;
    float HealGlow = 0.f;
    FHeroPose CurrentPose;
    bool bPoseInitialized = false;
    float RunPhase = 0.f;   // radians
    float RunAmount = 0.f;  // 0..1.3
    float Squash = 0.f;      // > 0 squash, < 0 stretch
    float FlipTime = -1.f;   // s into the air-jump flip; negative = none
    float HurtAmount = 0.f;
    double NextBlinkTime = 0;
    double BlinkEndTime = 0;
    double DeathTime = 0;
    float LastStepSign = 0.f;
    FVector BaseModelScale = FVector::OneVector;
    FVector BaseEyeScale = FVector::OneVector;
    FVector BasePupilScale = FVector::OneVector;

    EHeroAction CurrentAction = EHeroAction::None;
    double ActionStartTime = 0;
    float ActionDuration = 0.f;
    bool bActionEventFired = false;
    bool bAttackBuffered = false;
    bool bChargeHeld = false;
    double ChargeStartTime = 0;
    float ChargedSlashPower = 0.f;
    double NextSparkTime = 0;
    float CameraShake = 0.f;  // 0..1.5
    double HitStopEndRealTime = 0;
    bool bHitStopActive = false;
    bool bFinisherSlamFired = false;
    bool bFullChargeReached = false;
    double ComboContinueUntil = 0;
    int32 NextComboStep = 0;
    // Actors struck by the current swing; weak, since a struck enemy may destroy itself.
    std::vector<TWeakObjectPtr<AActor>> HitActorsThisSwing;
    std::vector<FVector> PrevSwordPoints;
    bool bHasPrevSwordPoints = false;
    double NextProjectileTime = 0;
    double NextHealTime = 0;
    FTimerHandle DeathTimerHandle;

    UInputAction* JumpAction = nullptr;
    UInputAction* MoveAction = nullptr;
    UInputAction* LookAction = nullptr;
    UInputAction* MouseLookAction = nullptr;

    USceneComponent* AnimRoot = nullptr;
    USceneComponent* ModelRoot = nullptr;
    USceneComponent* BodyPivot = nullptr;
    USceneComponent* HeadPivot = nullptr;
    USceneComponent* LeftShoulder = nullptr;
    USceneComponent* RightShoulder = nullptr;
    USceneComponent* LeftHip = nullptr;
    USceneComponent* RightHip = nullptr;
    USceneComponent* ScarfTailPivot = nullptr;
    USceneComponent* SwordPivot = nullptr;
    UStaticMeshComponent* SwordBlade = nullptr;
    UStaticMeshComponent* LeftHand = nullptr;
    UPointLightComponent* SwordLight = nullptr;
    UStaticMeshComponent* LeftEye = nullptr;
    UStaticMeshComponent* RightEye = nullptr;
    UStaticMeshComponent* LeftPupil = nullptr;
    UStaticMeshComponent* RightPupil = nullptr;
    std::vector<FHeroModelPart> ModelParts;
    std::vector<UStaticMeshComponent*> BladeParts;

    void HandleMoveInput(const FInputActionValue& Value);
    void HandleLookInput(const FInputActionValue& Value);
    // Dash motion and trail, every tick.
    void UpdateDash(float DeltaSeconds);
    // The action timeline, every tick.
    void UpdateAction(float DeltaSeconds);
    // Hit-stop recovery and camera shake, every tick.
    void UpdateHitStopAndShake(float DeltaSeconds);
    // Whether an actor is an enemy the sword may aim at: a live, damageable pawn that is not the
    // hero and not player controlled.
    virtual bool IsTargetableEnemy(const AActor& Actor) const;
    // Death: stops everything, plays the death cue and starts the 1.6 s reload timer.
    void Die();
    // The death timer's end: the saved progress of this run, or the current level anew.
    void FinishDeath();
    // The timeline's one-shot effects.
    void PlayFinisherSlam();
    void PlayChargeSparks(float Charge);
    void PlayFullChargeCue();
    void StrikeChargedSlash();
    void PlayHealEffects(float Healed);

private:
    USpringArmComponent* CameraBoom = nullptr;
    UCameraComponent* FollowCamera = nullptr;
    // The feet: the actor location lowered by the capsule's scaled half height.
    FVector GetFeetLocation() const;
    // Three trail particles behind a dash.
    void PlayDashTrail();
};
