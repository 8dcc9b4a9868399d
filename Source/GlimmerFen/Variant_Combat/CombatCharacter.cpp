/*
 * Runs the player's attacks as a small state machine driven from three sides: input handlers set
 * flags and the cached press time, montage notifies call the checks and the trace, and the
 * montage's end delegate closes the attack. bIsAttacking is the gate: a press made while it is set
 * is remembered and answered at a combo check or when the montage ends. Damage enters through
 * ApplyDamage and the shared CombatHitReaction rules, which call HandleDeath when hit points run
 * out; that arms the timer that destroys the actor.
 */
#include "GlimmerFen/Variant_Combat/CombatCharacter.h"
#include "Object/Reflect.h"

#include "Animation/AnimMontage.h"
#include "Core/Log.h"
#include "Core/Math/RotationMatrix.h"
#include "Framework/CameraComponent.h"
#include "Framework/CapsuleComponent.h"
#include "Framework/CharacterMovementComponent.h"
#include "Framework/Controller.h"
#include "Framework/DamageEvent.h"
#include "Framework/SkeletalMeshComponent.h"
#include "Framework/SpringArmComponent.h"
#include "Framework/World.h"
#include "GlimmerFen/GlimmerFen.h"
#include "GlimmerFen/Variant_Combat/CombatHitReaction.h"
#include "GlimmerFen/Variant_Combat/CombatPlayerController.h"
#include "GlimmerFen/Variant_Combat/UI/CombatLifeBar.h"
#include "Input/EnhancedInputComponent.h"
#include "Input/InputAction.h"
#include "Input/InputActionValue.h"
#include "UI/WidgetComponent.h"

GF_IMPLEMENT_CLASS(ACombatCharacter, "/Script/GlimmerFen")

namespace
{
// The cached press time before any press: far enough back that no tolerance reaches it.
constexpr float NoAttackInputTime = -1.0e30f;
}  // namespace

ACombatCharacter::ACombatCharacter() : CachedAttackInputTime(NoAttackInputTime)
{
    PrimaryActorTick.bCanEverTick = true;
    GetCapsuleComponent()->InitCapsuleSize(35.f, 90.f);
    GetCharacterMovement()->MaxWalkSpeed = 400.f;

    CameraBoom = CreateDefaultSubobject<USpringArmComponent>("CameraBoom");
    CameraBoom->SetupAttachment(GetRootComponent());
    CameraBoom->TargetArmLength = DefaultCameraDistance;
    CameraBoom->bUsePawnControlRotation = true;
    CameraBoom->bEnableCameraLag = true;
    CameraBoom->bEnableCameraRotationLag = true;

    FollowCamera = CreateDefaultSubobject<UCameraComponent>("FollowCamera");
    FollowCamera->SetupAttachment(CameraBoom, USpringArmComponent::SocketName);
    // The boom already turns with the control rotation, and the camera rides on its end socket.
    // Turning the camera by the control rotation as well would bypass the boom's rotation lag.
    FollowCamera->bUsePawnControlRotation = false;

    LifeBar = CreateDefaultSubobject<UWidgetComponent>("LifeBar");
    LifeBar->SetupAttachment(GetRootComponent());

    // Enemies recognise the player by this tag.
    Tags.push_back(FName("Player"));

    // Bound once here and handed to each montage that PlayAttackMontage starts, so combo and
    // charged attacks end through the same function.
    AttackMontageEndedDelegate.BindUObject(this, &ThisClass::AttackMontageEnded);
}

void ACombatCharacter::StaticReflect(UClass& C)
{
    ICombatAttacker::ReflectOperations<ThisClass>(C);
    ICombatDamageable::ReflectOperations<ThisClass>(C);
    constexpr uint64 Visible = CPF_VisibleAnywhere | CPF_BlueprintReadOnly;
    C.AddProperty("CameraBoom", &ThisClass::CameraBoom, Visible);
    C.AddProperty("FollowCamera", &ThisClass::FollowCamera, Visible);
    C.AddProperty("LifeBar", &ThisClass::LifeBar, Visible);
    C.AddProperty("JumpAction", &ThisClass::JumpAction, CPF_Edit);
    C.AddProperty("MoveAction", &ThisClass::MoveAction, CPF_Edit);
    C.AddProperty("LookAction", &ThisClass::LookAction, CPF_Edit);
    C.AddProperty("MouseLookAction", &ThisClass::MouseLookAction, CPF_Edit);
    C.AddProperty("ComboAttackAction", &ThisClass::ComboAttackAction, CPF_Edit);
    C.AddProperty("ChargedAttackAction", &ThisClass::ChargedAttackAction, CPF_Edit);
    C.AddProperty("ToggleCameraAction", &ThisClass::ToggleCameraAction, CPF_Edit);
    C.AddProperty("MaxHP", &ThisClass::MaxHP, CPF_Edit);
    C.AddProperty("CurrentHP", &ThisClass::CurrentHP, Visible);
    C.AddProperty("LifeBarColor", &ThisClass::LifeBarColor, CPF_Edit);
    C.AddProperty("PelvisBoneName", &ThisClass::PelvisBoneName, CPF_Edit);
    // Editable, but BeginPlay overwrites it with whatever widget the LifeBar component holds.
    C.AddProperty("LifeBarWidget", &ThisClass::LifeBarWidget, CPF_Edit);
    C.AddProperty("AttackInputCacheTimeTolerance", &ThisClass::AttackInputCacheTimeTolerance, CPF_Edit);
    C.AddProperty("MeleeTraceDistance", &ThisClass::MeleeTraceDistance, CPF_Edit);
    C.AddProperty("MeleeTraceRadius", &ThisClass::MeleeTraceRadius, CPF_Edit);
    C.AddProperty("DangerTraceDistance", &ThisClass::DangerTraceDistance, CPF_Edit);
    C.AddProperty("DangerTraceRadius", &ThisClass::DangerTraceRadius, CPF_Edit);
    C.AddProperty("MeleeDamage", &ThisClass::MeleeDamage, CPF_Edit);
    C.AddProperty("MeleeKnockbackImpulse", &ThisClass::MeleeKnockbackImpulse, CPF_Edit);
    C.AddProperty("MeleeLaunchImpulse", &ThisClass::MeleeLaunchImpulse, CPF_Edit);
    C.AddProperty("ComboAttackMontage", &ThisClass::ComboAttackMontage, CPF_Edit);
    C.AddProperty("ComboSectionNames", &ThisClass::ComboSectionNames, CPF_Edit);
    C.AddProperty("ComboInputCacheTimeTolerance", &ThisClass::ComboInputCacheTimeTolerance, CPF_Edit);
    C.AddProperty("ChargedAttackMontage", &ThisClass::ChargedAttackMontage, CPF_Edit);
    C.AddProperty("ChargeLoopSection", &ThisClass::ChargeLoopSection, CPF_Edit);
    C.AddProperty("ChargeAttackSection", &ThisClass::ChargeAttackSection, CPF_Edit);
    C.AddProperty("DeathCameraDistance", &ThisClass::DeathCameraDistance, CPF_Edit);
    C.AddProperty("DefaultCameraDistance", &ThisClass::DefaultCameraDistance, CPF_Edit);
    C.AddProperty("RespawnTime", &ThisClass::RespawnTime, CPF_Edit);
    C.AddFunction("DoMove", &ThisClass::DoMove);
    C.AddFunction("DoLook", &ThisClass::DoLook);
    C.AddFunction("DoComboAttackStart", &ThisClass::DoComboAttackStart);
    C.AddFunction("DoComboAttackEnd", &ThisClass::DoComboAttackEnd);
    C.AddFunction("DoChargedAttackStart", &ThisClass::DoChargedAttackStart);
    C.AddFunction("DoChargedAttackEnd", &ThisClass::DoChargedAttackEnd);
}

// ----- life cycle -----

void ACombatCharacter::BeginPlay()
{
    Super::BeginPlay();
    LifeBarWidget = Cast<UCombatLifeBar>(LifeBar->GetUserWidgetObject());
    // The constructor saw only the in-class default of 100, so the length is applied again for a
    // distance that content has changed since.
    CameraBoom->TargetArmLength = DefaultCameraDistance;
    // CurrentHP is 0 until this line, and the damage rule treats 0 as dead, so a hit before this
    // point is refused.
    CurrentHP = MaxHP;
    if (LifeBarWidget)
    {
        LifeBarWidget->SetBarColor(LifeBarColor);
        LifeBarWidget->SetLifePercentage(1.f);
    }
    else
    {
        // A content slip (no widget class, or one that is not a life bar) costs the life bar only.
        GF_LOG(LogGlimmerFen, Warning, "%s: the LifeBar component shows no CombatLifeBar widget; the character has no life bar.", *GetName());
    }
}

void ACombatCharacter::EndPlay(EEndPlayReason::Type Reason)
{
    Super::EndPlay(Reason);
    // The pending respawn must not fire on an actor that has left play for another reason.
    GetWorldTimerManager().ClearTimer(RespawnTimer);
}

void ACombatCharacter::PossessedBy(AController* NewController)
{
    Super::PossessedBy(NewController);
    if (auto* Combat = Cast<ACombatPlayerController>(NewController))
        Combat->SetRespawnTransform(GetActorTransform());
}

// ----- input -----

void ACombatCharacter::SetupPlayerInputComponent(UInputComponent* PlayerInputComponent)
{
    Super::SetupPlayerInputComponent(PlayerInputComponent);
    auto* Enhanced = Cast<UEnhancedInputComponent>(PlayerInputComponent);
    if (!Enhanced)
        return;
    Enhanced->BindAction(MoveAction, ETriggerEvent::Triggered, this, &ThisClass::HandleMove);
    Enhanced->BindAction(LookAction, ETriggerEvent::Triggered, this, &ThisClass::HandleLook);
    Enhanced->BindAction(MouseLookAction, ETriggerEvent::Triggered, this, &ThisClass::HandleLook);
    // The attack buttons use Started, which comes once per press; a binding to Triggered could
    // refresh the cached press time for as long as the button is held and keep the combo going by
    // itself.
    Enhanced->BindAction(ComboAttackAction, ETriggerEvent::Started, this, &ThisClass::DoComboAttackStart);
    Enhanced->BindAction(ChargedAttackAction, ETriggerEvent::Started, this, &ThisClass::DoChargedAttackStart);
    Enhanced->BindAction(ChargedAttackAction, ETriggerEvent::Completed, this, &ThisClass::DoChargedAttackEnd);
    Enhanced->BindAction(ToggleCameraAction, ETriggerEvent::Triggered, this, &ThisClass::BP_ToggleCamera);
}

void ACombatCharacter::HandleMove(const FInputActionValue& Value)
{
    const FVector2D Axis = Value.Get<FVector2D>();
    DoMove(float(Axis.X), float(Axis.Y));
}

void ACombatCharacter::HandleLook(const FInputActionValue& Value)
{
    const FVector2D Axis = Value.Get<FVector2D>();
    DoLook(float(Axis.X), float(Axis.Y));
}

void ACombatCharacter::DoMove(float Right, float Forward)
{
    if (!GetController())
        return;
    // Only the yaw is used, so looking up or down neither tilts nor slows the walk. At yaw 90,
    // Forward 1 moves along world +Y and Right 1 along world -X.
    const FRotationMatrix Yaw(FRotator(0, GetController()->GetControlRotation().Yaw, 0));
    AddMovementInput(Yaw.GetUnitAxis(EAxis::X).GetSafeNormal(), Forward);
    AddMovementInput(Yaw.GetUnitAxis(EAxis::Y).GetSafeNormal(), Right);
}

void ACombatCharacter::DoLook(float Yaw, float Pitch)
{
    if (!GetController())
        return;
    AddControllerYawInput(Yaw);
    AddControllerPitchInput(Pitch);
}

// ----- attacks -----

float ACombatCharacter::TimeSinceAttackInput() const { return float(GetWorld()->GetTimeSeconds()) - CachedAttackInputTime; }

// An idle character attacks at once and caches nothing. During an attack only the time of the
// press is kept, and a later press replaces an earlier one.
void ACombatCharacter::DoComboAttackStart()
{
    if (!bIsAttacking)
    {
        ComboAttack();
        return;
    }
    CachedAttackInputTime = float(GetWorld()->GetTimeSeconds());
}

void ACombatCharacter::DoComboAttackEnd() {}

void ACombatCharacter::DoChargedAttackStart()
{
    // Set before the branch so that a press during a combo counts too: while the button stays down
    // CheckCombo does not continue the combo, and AttackMontageEnded then picks the charged attack
    // if the press is recent enough.
    bIsChargingAttack = true;
    if (!bIsAttacking)
    {
        ChargedAttack();
        return;
    }
    // Once the loop check has run, the release flag is left alone, so pressing again after the
    // blow is committed cannot make DoChargedAttackEnd jump to the blow a second time.
    if (!bHasLoopedChargedAttack)
        bHasReleasedChargedAttack = false;
    CachedAttackInputTime = float(GetWorld()->GetTimeSeconds());
}

void ACombatCharacter::DoChargedAttackEnd()
{
    bIsChargingAttack = false;
    // A release before the first loop check is answered at that check.
    if (bHasLoopedChargedAttack && !bHasReleasedChargedAttack)
    {
        bHasReleasedChargedAttack = true;
        JumpToSection(ChargeAttackSection, ChargedAttackMontage);
    }
}

// Starts from the montage's beginning, which is section index 0. The enemies are warned before the
// montage starts, so the warning goes out even if nothing can play.
void ACombatCharacter::ComboAttack()
{
    bIsAttacking = true;
    ComboCount = 0;
    NotifyEnemiesOfIncomingAttack();
    PlayAttackMontage(ComboAttackMontage);
}

void ACombatCharacter::ChargedAttack()
{
    bIsAttacking = true;
    // Both flags must be cleared before the montage plays: left over from an earlier charged
    // attack, they would make DoChargedAttackEnd ignore or misplace the release.
    bHasLoopedChargedAttack = false;
    bHasReleasedChargedAttack = false;
    NotifyEnemiesOfIncomingAttack();
    PlayAttackMontage(ChargedAttackMontage);
}

bool ACombatCharacter::PlayAttackMontage(UAnimMontage* Montage)
{
    auto* Anim = Cast<UAnimInstance>(GetMesh()->GetAnimInstance());
    // A length of 0 means that nothing started. The end delegate is set after the play call
    // because it attaches to the montage instance which that call creates.
    if (Anim && Anim->Montage_Play(Montage, 1.f, EMontagePlayReturnType::MontageLength, 0.f, true) > 0.f)
    {
        Anim->Montage_SetEndDelegate(AttackMontageEndedDelegate, Montage);
        return true;
    }
    // Nothing plays, so no end delegate would ever end the attack: end it now. Not through
    // AttackMontageEnded, which would start the next attack for a cached press, fail the same way
    // and go round without end.
    bIsAttacking = false;
    return false;
}

void ACombatCharacter::JumpToSection(FName Section, UAnimMontage* Montage)
{
    if (auto* Anim = Cast<UAnimInstance>(GetMesh()->GetAnimInstance()))
        Anim->Montage_JumpToSection(Section, Montage);
}

// With three section names, the first two successful checks raise ComboCount to 1 and 2 and jump
// to those sections; a third raises it to 3, which is past the end, so the montage simply runs
// out. That last press is used up as well and does not start a new combo when the montage ends.
void ACombatCharacter::CheckCombo()
{
    if (!bIsAttacking || bIsChargingAttack)
        return;
    // No recent press: the combo ends with the montage.
    if (TimeSinceAttackInput() > ComboInputCacheTimeTolerance)
        return;
    ++ComboCount;
    // Each continuation needs a fresh press.
    CachedAttackInputTime = NoAttackInputTime;
    if (ComboCount >= int32(ComboSectionNames.size()))
        return;
    NotifyEnemiesOfIncomingAttack();
    JumpToSection(ComboSectionNames[size_t(ComboCount)], ComboAttackMontage);
}

// Reached at the end of each charge loop. The held flag alone decides: still down repeats the
// loop, up commits the blow. A quick tap released during the first loop is therefore answered
// here, while a later release jumps straight from DoChargedAttackEnd.
void ACombatCharacter::CheckChargedAttack()
{
    bHasLoopedChargedAttack = true;
    bHasReleasedChargedAttack = !bIsChargingAttack;
    JumpToSection(bHasReleasedChargedAttack ? ChargeAttackSection : ChargeLoopSection, ChargedAttackMontage);
}

void ACombatCharacter::AttackMontageEnded(UAnimMontage* Montage, bool bInterrupted)
{
    // Cleared before a follow-up starts, because ComboAttack and ChargedAttack set it again. An
    // interrupted montage is handled like one that finished.
    bIsAttacking = false;
    // This window is wider than the one at a combo check. With the defaults, a press at 10.0 s
    // misses a check at 10.6 s (0.6 over 0.45) but still starts a new attack if the montage ends
    // at 10.9 s (0.9 within 1).
    if (TimeSinceAttackInput() > AttackInputCacheTimeTolerance)
        return;
    if (bIsChargingAttack)
        ChargedAttack();
    else
        ComboAttack();
}

// Sweeps pawns only. With the defaults the sphere's centre travels 300 cm and its radius adds 100,
// so the warning reaches about 400 cm ahead. A combo warns again for each section it jumps to, a
// charged attack once, as it starts.
void ACombatCharacter::NotifyEnemiesOfIncomingAttack()
{
    const FVector Start = GetActorLocation();
    const FVector End = Start + GetActorForwardVector() * double(DangerTraceDistance);
    FCollisionQueryParams Params;
    Params.AddIgnoredActor(this);
    std::vector<FHitResult> Hits;
    GetWorld()->SweepMultiByObjectType(Hits, Start, End, FQuat::Identity, FCollisionObjectQueryParams(ECC_Pawn), FCollisionShape::MakeSphere(DangerTraceRadius),
                                       Params);
    for (const FHitResult& Hit : Hits)
        if (ICombatDamageable* Damageable = ICombatDamageable::From(Hit.GetActor()))
            Damageable->NotifyDanger(GetActorLocation(), this);
}

void ACombatCharacter::DoAttackTrace(FName DamageSourceBone)
{
    const FVector Start = GetMesh()->GetSocketLocation(DamageSourceBone);
    // Without a root component there is no facing to read, so the sweep falls back to the world X
    // axis.
    const FVector Forward = GetRootComponent() ? GetActorForwardVector() : FVector(1, 0, 0);
    const FVector End = Start + Forward * double(MeleeTraceDistance);
    FCollisionObjectQueryParams Objects;
    Objects.AddObjectTypesToQuery(ECC_WorldDynamic);
    Objects.AddObjectTypesToQuery(ECC_Pawn);
    FCollisionQueryParams Params;
    Params.AddIgnoredActor(this);
    std::vector<FHitResult> Hits;
    GetWorld()->SweepMultiByObjectType(Hits, Start, End, FQuat::Identity, Objects, FCollisionShape::MakeSphere(MeleeTraceRadius), Params);
    for (const FHitResult& Hit : Hits)
    {
        ICombatDamageable* Damageable = ICombatDamageable::From(Hit.GetActor());
        if (!Damageable)
            continue;
        // The impact normal points back toward the sweep, hence the minus sign. With the defaults,
        // a normal of (-1, 0, 0) gives (250, 0, 300): away from the attacker and upward.
        const FVector Impulse = Hit.ImpactNormal * -double(MeleeKnockbackImpulse) + FVector(0, 0, 1) * double(MeleeLaunchImpulse);
        Damageable->ApplyDamage(MeleeDamage, this, Hit.ImpactPoint, Impulse);
        DealtDamage(MeleeDamage, Hit.ImpactPoint);
    }
}

// ----- damage -----

void ACombatCharacter::ApplyDamage(float Damage, AActor* DamageCauser, const FVector& DamageLocation, const FVector& DamageImpulse)
{
    const float ActualDamage = TakeDamage(Damage, FDamageEvent(), nullptr, DamageCauser);
    if (ActualDamage <= 0.f)
        return;
    // Runs after TakeDamage on purpose: a killing hit has by then gone through HandleDeath and
    // switched the mesh to physics, so the push also throws the ragdoll. A refused hit returned 0
    // and gets neither push nor event.
    CombatHitReaction::Push(*this, DamageImpulse, DamageLocation);
    ReceivedDamage(ActualDamage, DamageLocation, DamageImpulse.GetSafeNormal(1.e-8));
}

float ACombatCharacter::TakeDamage(float DamageAmount, const FDamageEvent& DamageEvent, AController* EventInstigator, AActor* DamageCauser)
{
    // The engine's own damage handling is not used.
    return CombatHitReaction::TakeDamage(*this, *this, CurrentHP, MaxHP, DamageAmount, LifeBarWidget, PelvisBoneName);
}

// Called from inside TakeDamage, before the killing hit's push and its ReceivedDamage event. The
// actor stays in the world as a ragdoll until the timer fires.
void ACombatCharacter::HandleDeath()
{
    GetCharacterMovement()->DisableMovement();
    GetMesh()->SetSimulatePhysics(true);
    LifeBar->SetHiddenInGame(true, true);
    CameraBoom->TargetArmLength = DeathCameraDistance;
    GetWorldTimerManager().SetTimer(RespawnTimer, this, &ThisClass::RespawnCharacter, RespawnTime, false);
}

void ACombatCharacter::RespawnCharacter() { Destroy(); }

void ACombatCharacter::Landed(const FHitResult& Hit)
{
    Super::Landed(Hit);
    CombatHitReaction::EndOnLanding(*this, CurrentHP);
}

// ----- content events -----

void ACombatCharacter::BP_ToggleCamera() { ProcessContentEvent(this, FName("BP_ToggleCamera")); }

void ACombatCharacter::DealtDamage(float Damage, const FVector& ImpactPoint)
{
    // Arguments go by position: the damage, then the point as a nested [X, Y, Z] array. Content
    // handlers depend on that order.
    ProcessContentEvent(this, FName("DealtDamage"), nlohmann::json::array({Damage, nlohmann::json::array({ImpactPoint.X, ImpactPoint.Y, ImpactPoint.Z})}));
}

void ACombatCharacter::ReceivedDamage(float Damage, const FVector& ImpactPoint, const FVector& DamageDirection)
{
    ProcessContentEvent(this, FName("ReceivedDamage"),
                        nlohmann::json::array({Damage, nlohmann::json::array({ImpactPoint.X, ImpactPoint.Y, ImpactPoint.Z}),
                                               nlohmann::json::array({DamageDirection.X, DamageDirection.Y, DamageDirection.Z})}));
}
