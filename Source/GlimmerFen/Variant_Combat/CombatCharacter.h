// The combat sample's player character, seen over its shoulder. It strings a combo of montage
// sections (each "Check Combo String" continues when an attack press came recently enough) or holds
// a charged attack (a loop section repeated while the button is held, then the blow), warns the
// pawns in front of it before each blow, and sweeps a sphere from a bone of its mesh to hit anything
// damageable. A hit it survives is a partial ragdoll (physics blend 0.5 with the pelvis animated)
// until it lands; at 0 hit points it becomes a full ragdoll and is destroyed RespawnTime seconds
// later, after which its combat player controller spawns a new one.
//
// An attack lasts from its montage's start to the montage's end delegate. When nothing can play
// (no montage, no animation instance) the attack ends at once, so the character can attack again.
#pragma once

#include "Animation/AnimInstance.h"
#include "Core/Math/LinearColor.h"
#include "Framework/Character.h"
#include "Framework/TimerManager.h"
#include "GlimmerFen/Variant_Combat/Interfaces/CombatAttacker.h"
#include "GlimmerFen/Variant_Combat/Interfaces/CombatDamageable.h"

#include <vector>

class UAnimMontage;
class UCameraComponent;
class UCombatLifeBar;
class UInputAction;
class USpringArmComponent;
class UWidgetComponent;
struct FInputActionValue;

class ACombatCharacter : public ACharacter, public ICombatAttacker, public ICombatDamageable
{
    GF_CLASS(ACombatCharacter, ACharacter)
public:
    ACombatCharacter();
    static void StaticReflect(UClass& C);

    // ----- input (content) -----
    UInputAction* JumpAction = nullptr;         // declared for content; the character binds nothing to it
    UInputAction* MoveAction = nullptr;         // 2D: X right, Y forward
    UInputAction* LookAction = nullptr;         // 2D: X yaw, Y pitch
    UInputAction* MouseLookAction = nullptr;    // 2D, a second look binding for the mouse
    UInputAction* ComboAttackAction = nullptr;  // press
    UInputAction* ChargedAttackAction = nullptr;  // hold and release
    UInputAction* ToggleCameraAction = nullptr;   // raises BP_ToggleCamera

    // ----- life -----
    float MaxHP = 5.f;                 // hit points at (re)start
    float CurrentHP = 0.f;             // set to MaxHP at BeginPlay
    FLinearColor LifeBarColor;         // passed to the life bar as it is (all zero unless content sets it)
    FName PelvisBoneName;              // stays animated during a hit reaction
    UCombatLifeBar* LifeBarWidget = nullptr;  // the LifeBar component's widget, found at BeginPlay

    // ----- attacks -----
    float AttackInputCacheTimeTolerance = 1.f;  // s: a press this recent when an attack ends starts the next
    float MeleeTraceDistance = 75.f;            // cm, length of the attack sweep
    float MeleeTraceRadius = 75.f;              // cm
    float DangerTraceDistance = 300.f;          // cm, length of the warning sweep
    float DangerTraceRadius = 100.f;            // cm
    float MeleeDamage = 1.f;                    // hit points per hit
    float MeleeKnockbackImpulse = 250.f;        // cm/s away from the attacker along the hit normal
    float MeleeLaunchImpulse = 300.f;           // cm/s upward
    UAnimMontage* ComboAttackMontage = nullptr;
    std::vector<FName> ComboSectionNames;       // [0] starts the montage; combo checks jump to [1], [2]...
    float ComboInputCacheTimeTolerance = 0.45f; // s: a press this recent at a combo check continues
    UAnimMontage* ChargedAttackMontage = nullptr;
    FName ChargeLoopSection;                    // repeated while the button is held
    FName ChargeAttackSection;                  // the charged blow

    // ----- camera and respawn -----
    float DeathCameraDistance = 400.f;    // cm, boom length once dead
    float DefaultCameraDistance = 100.f;  // cm, boom length while alive
    float RespawnTime = 3.f;              // s from death to destruction

    USpringArmComponent* GetCameraBoom() const { return CameraBoom; }
    UCameraComponent* GetFollowCamera() const { return FollowCamera; }
    UWidgetComponent* GetLifeBar() const { return LifeBar; }

    // Entry points of the input (and of on-screen controls and content).
    virtual void DoMove(float Right, float Forward);
    virtual void DoLook(float Yaw, float Pitch);
    virtual void DoComboAttackStart();
    virtual void DoComboAttackEnd();
    virtual void DoChargedAttackStart();
    virtual void DoChargedAttackEnd();

    // ICombatAttacker
    void DoAttackTrace(FName DamageSourceBone) override;
    void CheckCombo() override;
    void CheckChargedAttack() override;
    // ICombatDamageable
    void ApplyDamage(float Damage, AActor* DamageCauser, const FVector& DamageLocation, const FVector& DamageImpulse) override;
    void HandleDeath() override;
    void ApplyHealing(float Healing, AActor* Healer) override {}
    void NotifyDanger(const FVector& DangerLocation, AActor* DangerSource) override {}

    // Content events (nothing here): the camera toggle input; after each hit this character's attack
    // landed on a damageable (accepted or not); after each hit this character accepted.
    virtual void BP_ToggleCamera();
    virtual void DealtDamage(float Damage, const FVector& ImpactPoint);
    virtual void ReceivedDamage(float Damage, const FVector& ImpactPoint, const FVector& DamageDirection);

    // Run-time state, for content and tests.
    bool IsAttacking() const { return bIsAttacking; }
    bool IsChargingAttack() const { return bIsChargingAttack; }
    bool HasLoopedChargedAttack() const { return bHasLoopedChargedAttack; }
    bool HasReleasedChargedAttack() const { return bHasReleasedChargedAttack; }
    int32 GetComboCount() const { return ComboCount; }

    void BeginPlay() override;
    void EndPlay(EEndPlayReason::Type Reason) override;
    // Hit points go down by the damage and the damage is returned; a dead character takes nothing
    // (returns 0). The engine's own damage handling is not used.
    float TakeDamage(float DamageAmount, const FDamageEvent& DamageEvent, AController* EventInstigator, AActor* DamageCauser) override;
    // A combat player controller that takes this character remembers its transform as the place
    // to respawn.
    void PossessedBy(AController* NewController) override;
    void SetupPlayerInputComponent(UInputComponent* PlayerInputComponent) override;
    void Landed(const FHitResult& Hit) override;

private:
    void ComboAttack();
    void ChargedAttack();
    // Plays an attack montage with the end delegate; false when nothing could play it.
    bool PlayAttackMontage(UAnimMontage* Montage);
    void JumpToSection(FName Section, UAnimMontage* Montage);
    void AttackMontageEnded(UAnimMontage* Montage, bool bInterrupted);
    void NotifyEnemiesOfIncomingAttack();
    void RespawnCharacter();
    // Seconds since the last attack press made while attacking (very large when there was none).
    float TimeSinceAttackInput() const;
    void HandleMove(const FInputActionValue& Value);
    void HandleLook(const FInputActionValue& Value);

    USpringArmComponent* CameraBoom = nullptr;
    UCameraComponent* FollowCamera = nullptr;
    UWidgetComponent* LifeBar = nullptr;

    bool bIsAttacking = false;
    // World time (s) of the last attack press made while attacking; far in the past until a real
    // press, so no attack starts unasked early in a level.
    float CachedAttackInputTime;
    int32 ComboCount = 0;                   // index of the current combo section
    bool bIsChargingAttack = false;         // the charged button is held
    bool bHasLoopedChargedAttack = false;   // the charge loop reached its end at least once
    bool bHasReleasedChargedAttack = false; // the charged blow is committed
    FOnMontageEnded AttackMontageEndedDelegate;
    FTimerHandle RespawnTimer;
};
