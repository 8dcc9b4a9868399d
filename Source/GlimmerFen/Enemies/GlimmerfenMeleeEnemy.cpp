/*
 * Runs the brute's fight as a timed state machine: from the idle phase it roars once at low
 * health, charges, slams or closes in, and every attack passes through a wind-up and a recovery or
 * stun before it is idle again. CombatTick makes the decisions and BeginPhase stamps the start,
 * length and end that the later ticks, the telegraph marks and the arm poses all read. PerformSlam
 * and UpdateCharge deal the damage, and the floor marks are laid out from the same ranges, so
 * marks and hits must be changed together. A charge alters the movement component's speed and
 * acceleration, which EndCharge has to restore on every way out of it. AnimateExtra turns the
 * current phase into a pose and blends it over the rotations already on the figure.
 */
#include "GlimmerFen/Enemies/GlimmerfenMeleeEnemy.h"
#include "GlimmerFen/Enemies/GlimmerfenEnemyMath.h"

#include "Object/Reflect.h"
#include "GlimmerFen/Audio/GlimmerfenAudio.h"
#include "Core/Math/MathUtility.h"
#include "Framework/CapsuleComponent.h"
#include "Framework/CharacterMovementComponent.h"
#include "Framework/CollisionTypes.h"
#include "Framework/DamageType.h"
#include "Framework/GameplayStatics.h"
#include "Framework/StaticMeshComponent.h"
#include "Framework/World.h"
#include "GlimmerFen/GlimmerfenFX.h"
#include "GlimmerFen/GlimmerfenFXParticleParams.h"
#include "GlimmerFen/GlimmerfenBodyTable.h"

#include <cmath>
#include <unordered_set>

GF_IMPLEMENT_CLASS(AGlimmerfenMeleeEnemy, "/Script/GlimmerFen")

using GlimmerfenEnemyMath::BlendRotator;
using GlimmerfenEnemyMath::HorizontalNormal;

namespace
{
constexpr double Pi = 3.14159265358979323846;

// Capsule radius × the smaller horizontal world scale; 40 for a pawn without a capsule.
float ScaledRadiusOf(const APawn* Pawn)
{
    if (const auto* Character = Cast<const ACharacter>(Pawn))
        if (const UCapsuleComponent* Capsule = Character->GetCapsuleComponent())
            return Capsule->GetScaledCapsuleRadius();
    return 40.f;
}

// The marks and the slam subtract this from the actor's location, which is the capsule's centre,
// to get down to floor level. Character must not be null.
float ScaledHalfHeightOf(const ACharacter* Character)
{
    const UCapsuleComponent* Capsule = Character->GetCapsuleComponent();
    return Capsule ? Capsule->GetScaledCapsuleHalfHeight() : 0.f;
}

// A telegraph mark: a particle lying still for Lifetime seconds (a flat cube unless the caller
// says otherwise), growing or recolouring only as its caller sets.
FGlimmerfenFXParticleParams TelegraphMark(float Lifetime)
{
    // Zero gravity, drag and scale easing matter beyond keeping the mark still: the charge lane
    // adds a velocity and relies on moving and growing at matching steady rates.
    FGlimmerfenFXParticleParams P;
    P.Velocity = FVector::ZeroVector;
    P.Gravity = 0.f;
    P.Drag = 0.f;
    P.ScaleEaseOut = 0.f;
    P.Lifetime = Lifetime;
    P.Shape = EGlimmerfenFXShape::Cube;
    return P;
}

// What the brute adds to the enemy figure: overalls, a beanie, brows and tusks (13 parts), then the
// base parts it re-places.
using enum EGlimmerfenBodyShape;
using S = EEnemyColorSlot;
constexpr FEnemyBodyRow BruteBody[] = {
    // name         shape     parent           location (cm)   rotation (deg) size (scale)         slot
    {"Overalls",    Sphere,   "BodyPivot",     {2, 0, 38},    {},          {0.94, 0.89, 0.78},  S::Cloth},
    {"StrapLeft",   Cube,     "BodyPivot",     {36, -19, 72}, {-18, 0, 0}, {0.06, 0.09, 0.42},  S::Cloth},
    {"StrapRight",  Cube,     "BodyPivot",     {36, 19, 72},  {-18, 0, 0}, {0.06, 0.09, 0.42},  S::Cloth},
    {"ButtonLeft",  Sphere,   "BodyPivot",     {43, -19, 58}, {},          {0.07, 0.07, 0.07},  S::Accent},
    {"ButtonRight", Sphere,   "BodyPivot",     {43, 19, 58},  {},          {0.07, 0.07, 0.07},  S::Accent},
    {"Beanie",      Sphere,   "HeadPivot",     {-2, 0, 30},   {},          {0.8, 0.8, 0.55},    S::Accent},
    {"BeanieCuff",  Cylinder, "HeadPivot",     {-2, 0, 24},   {},          {0.83, 0.83, 0.13},  S::Accent},
    {"BeaniePom",   Sphere,   "HeadPivot",     {-4, 0, 60},   {},          {0.24, 0.24, 0.24},  S::EyeWhite},
    {"BrowLeft",    Cube,     "HeadPivot",     {35, -13, 32}, {0, 0, 22},  {0.05, 0.17, 0.045}, S::Dark},
    {"BrowRight",   Cube,     "HeadPivot",     {35, 13, 32},  {0, 0, -22}, {0.05, 0.17, 0.045}, S::Dark},
    {"Mouth",       Sphere,   "HeadPivot",     {33, 0, 0},    {},          {0.07, 0.3, 0.08},   S::Dark},
    {"TuskLeft",    Cone,     "HeadPivot",     {35, -9, 4},   {},          {0.05, 0.05, 0.08},  S::EyeWhite},
    {"TuskRight",   Cone,     "HeadPivot",     {35, 9, 4},    {},          {0.05, 0.05, 0.08},  S::EyeWhite},
    // re-placed parts of the base figure: thicker arms, bigger hands, smaller eyes
    {"LeftArm",     Sphere,   "LeftShoulder",  {0, 0, -24},   {},          {0.28, 0.28, 0.55},  S::Skin},
    {"RightArm",    Sphere,   "RightShoulder", {0, 0, -24},   {},          {0.28, 0.28, 0.55},  S::Skin},
    {"LeftHand",    Sphere,   "LeftShoulder",  {4, 0, -56},   {},          {0.44, 0.4, 0.4},    S::Skin},
    {"RightHand",   Sphere,   "RightShoulder", {4, 0, -56},   {},          {0.44, 0.4, 0.4},    S::Skin},
    {"LeftEye",     Sphere,   "HeadPivot",     {31, -13, 20}, {},          {0.15, 0.15, 0.15},  S::EyeWhite},
    {"RightEye",    Sphere,   "HeadPivot",     {31, 13, 20},  {},          {0.15, 0.15, 0.15},  S::EyeWhite},
};
}  // namespace

AGlimmerfenMeleeEnemy::AGlimmerfenMeleeEnemy()
{
    ConfigureBody(55.f, 112.f, FVector(1.25, 1.25, 1.15));
    MaxHealth = 180.f;
    CurrentHealth = 180.f;
    WalkSpeed = 200.f;
    ChaseSpeed = 380.f;
    StaggerDamageThreshold = 60.f;
    StaggerDuration = 0.7f;
    KnockbackStrength = 180.f;
    SightHalfAngle = 65.f;
    VoicePitch = 0.85f;
    SkinColor = FLinearColor(0.85f, 0.38f, 0.22f, 1.f);
    ClothColor = FLinearColor(0.18f, 0.3f, 0.58f, 1.f);
    AccentColor = FLinearColor(0.96f, 0.72f, 0.15f, 1.f);
    DarkColor = FLinearColor(0.07f, 0.05f, 0.04f, 1.f);
    EyeWhiteColor = FLinearColor(0.97f, 0.95f, 0.9f, 1.f);
    GetCharacterMovement()->MaxWalkSpeed = WalkSpeed;

    BuildBody(BruteBody);
    // These look parts up by the names in BruteBody, so renaming a row there means renaming it
    // here too.
    Overalls = FindBodyComponent<UStaticMeshComponent>(*this, "Overalls");
    Beanie = FindBodyComponent<UStaticMeshComponent>(*this, "Beanie");
    BeaniePom = FindBodyComponent<UStaticMeshComponent>(*this, "BeaniePom");
}

void AGlimmerfenMeleeEnemy::StaticReflect(UClass& C)
{
    constexpr uint64 Component = CPF_VisibleAnywhere | CPF_BlueprintVisible | CPF_BlueprintReadOnly | CPF_Instanced;
    C.AddProperty("Overalls", &ThisClass::Overalls, Component);
    C.AddProperty("Beanie", &ThisClass::Beanie, Component);
    C.AddProperty("BeaniePom", &ThisClass::BeaniePom, Component);
    // The tuning values can be edited, while the body components above are only visible.
    constexpr uint64 Tuning = CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly;
    C.AddProperty("AttackRange", &ThisClass::AttackRange, Tuning);
    C.AddProperty("AttackDamage", &ThisClass::AttackDamage, Tuning);
    C.AddProperty("AttackRadius", &ThisClass::AttackRadius, Tuning);
    C.AddProperty("AttackWindUp", &ThisClass::AttackWindUp, Tuning);
    C.AddProperty("AttackRecovery", &ThisClass::AttackRecovery, Tuning);
    C.AddProperty("AttackCooldown", &ThisClass::AttackCooldown, Tuning);
    C.AddProperty("ComboChance", &ThisClass::ComboChance, Tuning);
    C.AddProperty("AttackKnockback", &ThisClass::AttackKnockback, Tuning);
    C.AddProperty("AttackLockFraction", &ThisClass::AttackLockFraction, Tuning);
    C.AddProperty("ChargeMinRange", &ThisClass::ChargeMinRange, Tuning);
    C.AddProperty("ChargeMaxRange", &ThisClass::ChargeMaxRange, Tuning);
    C.AddProperty("ChargeCooldown", &ThisClass::ChargeCooldown, Tuning);
    C.AddProperty("ChargeWindUp", &ThisClass::ChargeWindUp, Tuning);
    C.AddProperty("ChargeSpeed", &ThisClass::ChargeSpeed, Tuning);
    C.AddProperty("ChargeDuration", &ThisClass::ChargeDuration, Tuning);
    C.AddProperty("ChargeDamage", &ThisClass::ChargeDamage, Tuning);
    C.AddProperty("ChargeKnockback", &ThisClass::ChargeKnockback, Tuning);
    C.AddProperty("WallStunDuration", &ThisClass::WallStunDuration, Tuning);
    C.AddProperty("StunnedDamageMultiplier", &ThisClass::StunnedDamageMultiplier, Tuning);
    C.AddProperty("EnrageHealthPercent", &ThisClass::EnrageHealthPercent, Tuning);
    C.AddProperty("EnrageSpeedMultiplier", &ThisClass::EnrageSpeedMultiplier, Tuning);
}

void AGlimmerfenMeleeEnemy::BeginPlay()
{
    Super::BeginPlay();
    // Taken before any charge or enrage changes them. EndCharge restores the acceleration from
    // here, and enraging multiplies the base chase speed.
    BaseMaxAcceleration = GetCharacterMovement()->MaxAcceleration;
    BaseChaseSpeed = ChaseSpeed;
    // Holds back the first charge for two seconds after the start of play, even if the target is
    // already at charging distance.
    NextChargeTime = GetWorldSeconds() + 2.0;
}

// Runs from 0 at the phase's start to 1 at its end and is not clamped, so it exceeds 1 on a late
// tick or once the phase is over. Callers that need a bounded value clamp it themselves.
float AGlimmerfenMeleeEnemy::GetPhaseProgress() const
{
    return PhaseDuration > 0.f ? float((GetWorldSeconds() - PhaseStart) / PhaseDuration) : 1.f;
}

void AGlimmerfenMeleeEnemy::BeginPhase(EGlimmerfenMeleePhase Phase, float Duration)
{
    const double Now = GetWorldSeconds();
    AttackPhase = Phase;
    PhaseStart = Now;
    // The floor of 0.01 s keeps a zero or negative tuning value from giving a phase that ends
    // before it starts. Callers hand the resulting PhaseDuration to the telegraphs, so marks last
    // as long as the wind-up really does.
    PhaseDuration = FMath::Max(Duration, 0.01f);
    PhaseEnd = Now + PhaseDuration;
    const FVector Here = GetActorLocation();
    switch (Phase)
    {
    case EGlimmerfenMeleePhase::SlamWindUp: UGlimmerfenAudioSubsystem::PlaySoundAtLocation(this, EGlimmerfenSound::MeleeWindUp, Here, 1.f, VoicePitch); break;
    case EGlimmerfenMeleePhase::ChargeWindUp: UGlimmerfenAudioSubsystem::PlaySoundAtLocation(this, EGlimmerfenSound::MeleeWindUp, Here, 1.f, VoicePitch * 1.15f); break;
    case EGlimmerfenMeleePhase::Charging: UGlimmerfenAudioSubsystem::PlaySoundAtLocation(this, EGlimmerfenSound::MeleeCharge, Here, 1.f, VoicePitch); break;
    case EGlimmerfenMeleePhase::WallStunned: UGlimmerfenAudioSubsystem::PlaySoundAtLocation(this, EGlimmerfenSound::EnemyStagger, Here, 1.f, VoicePitch); break;
    case EGlimmerfenMeleePhase::Roar: UGlimmerfenAudioSubsystem::PlaySoundAtLocation(this, EGlimmerfenSound::MeleeRoar, Here, 1.f, VoicePitch); break;
    // Strike and Recovery start silently; the slam's own sound comes from PerformSlam.
    default: break;
    }
}

// Handles one phase per call and needs a target; without one no phase advances here. Returning to
// None is done by assigning AttackPhase directly, since the idle phase has no timer or sound.
void AGlimmerfenMeleeEnemy::CombatTick(float DeltaSeconds)
{
    APawn* Pawn = Target.Get();
    if (!Pawn)
        return;
    const double Now = GetWorldSeconds();
    // Once enraged, wind-ups, recoveries after a slam and the slam cooldown take 85 % of their
    // time: a wind-up of 1 s becomes 0.85 s.
    const float E = bEnraged ? 0.85f : 1.f;
    const float D = GetDistanceToTarget2D();
    const FVector T = Pawn->GetActorLocation();
    UCharacterMovementComponent* Move = GetCharacterMovement();

    // Waiting for the idle phase means the roar never cuts an attack short, which would leave its
    // marks or charge speed behind. The flag makes it happen once.
    if (!bEnraged && GetHealthPercent() <= EnrageHealthPercent && AttackPhase == EGlimmerfenMeleePhase::None)
    {
        bEnraged = true;
        // ChaseSpeed itself is raised, not just the movement's limit, because EndCharge resets the
        // limit to ChaseSpeed; the faster pace so survives later charges.
        ChaseSpeed = BaseChaseSpeed * EnrageSpeedMultiplier;
        Move->MaxWalkSpeed = ChaseSpeed;
        const FLinearColor Red(0.9f, 0.08f, 0.05f, 1.f);
        // Moves the skin halfway to red: the constructor's (0.85, 0.38, 0.22) becomes (0.875,
        // 0.23, 0.135).
        SkinColor = FLinearColor(SkinColor.R + (Red.R - SkinColor.R) * 0.5f, SkinColor.G + (Red.G - SkinColor.G) * 0.5f,
                                 SkinColor.B + (Red.B - SkinColor.B) * 0.5f, SkinColor.A + (Red.A - SkinColor.A) * 0.5f);
        ShowAlertMark();
        StopMoving();
        BeginPhase(EGlimmerfenMeleePhase::Roar, 0.8f);
        return;
    }

    switch (AttackPhase)
    {
    case EGlimmerfenMeleePhase::None:
    {
        // Sight is tested only while idle, so an attack already begun is carried through when the
        // target slips out of view.
        if (!bTargetVisible)
        {
            ChaseLastKnownLocation();
            return;
        }
        FaceTowards(T, DeltaSeconds, 360.f);
        const double Dz = FMath::Abs(T.Z - GetActorLocation().Z);
        // Tested before the slam, so a charge wins where the two ranges overlap. It must start
        // from the ground and with less than 150 cm of height between the two, since the charge
        // runs level.
        if (Move->IsMovingOnGround() && Now >= NextChargeTime && D >= ChargeMinRange && D <= ChargeMaxRange && Dz < 150.0)
        {
            StopMoving();
            BeginPhase(EGlimmerfenMeleePhase::ChargeWindUp, E * ChargeWindUp);
            SpawnChargeTelegraph(PhaseDuration);
            return;
        }
        if (D <= AttackRange && Now >= NextAttackTime)
        {
            StopMoving();
            // A fresh attack may earn one follow-up slam again.
            bComboUsed = false;
            BeginPhase(EGlimmerfenMeleePhase::SlamWindUp, E * AttackWindUp);
            SpawnSlamTelegraph(PhaseDuration);
            return;
        }
        // Beyond 0.7 of the range it closes in, otherwise it stands. With an AttackRange of 200 it
        // stops once within 140, so it waits well inside slam reach until the cooldown ends.
        if (D > 0.7f * AttackRange)
            MoveToward(T, 0.6f * AttackRange);
        else
            StopMoving();
        break;
    }
    case EGlimmerfenMeleePhase::SlamWindUp:
    {
        StopMoving();
        const float P = GetPhaseProgress();
        // Facing freezes for the last part of the wind-up, which gives the target time to step out
        // of the marked circle. A lock fraction of 0.25 lets it turn until 75 % of the wind-up has
        // passed.
        if (P < 1.f - AttackLockFraction)
            FaceTowards(T, DeltaSeconds, 160.f);
        // The gauge flickers by 0.2 around a level rising from 0.35 to 0.8, so its peaks reach 1
        // just as the slam lands.
        SetAlertGauge(float(std::sin(30.0 * Now)) * 0.2f + 0.45f * P + 0.35f, FLinearColor(1.f, 0.45f, 0.f, 1.f));
        if (Now >= PhaseEnd)
        {
            ClearTelegraph();
            // Has to come before Strike ends, because it decides bComboQueued, which Strike reads
            // to choose between a second slam and recovery.
            PerformSlam();
            BeginPhase(EGlimmerfenMeleePhase::Strike, 0.15f);
        }
        break;
    }
    case EGlimmerfenMeleePhase::Strike:
        if (Now >= PhaseEnd)
        {
            if (bComboQueued)
            {
                bComboQueued = false;
                // Marking the combo as used stops the second slam from queuing a third.
                bComboUsed = true;
                // The follow-up winds up in 80 % of the normal time; enraged, 0.8 × 0.85 gives the
                // 0.68.
                BeginPhase(EGlimmerfenMeleePhase::SlamWindUp, (bEnraged ? 0.68f : 0.8f) * AttackWindUp);
                SpawnSlamTelegraph(PhaseDuration);
            }
            else
            {
                BeginPhase(EGlimmerfenMeleePhase::Recovery, E * AttackRecovery);
            }
        }
        break;
    case EGlimmerfenMeleePhase::Recovery:
        if (Now >= PhaseEnd)
        {
            AttackPhase = EGlimmerfenMeleePhase::None;
            // The cooldown counts from the end of the recovery, not from the slam.
            NextAttackTime = Now + E * AttackCooldown;
        }
        break;
    case EGlimmerfenMeleePhase::ChargeWindUp:
        StopMoving();
        // It tracks the target only for the first 60 % of the wind-up; after that the lane on the
        // floor shows where it will run.
        if (GetPhaseProgress() < 0.6f)
            FaceTowards(T, DeltaSeconds, 300.f);
        SetAlertGauge(float(std::sin(40.0 * Now)) * 0.4f + 0.6f, FLinearColor(1.f, 0.05f, 0.05f, 1.f));
        if (Now >= PhaseEnd)
        {
            ClearTelegraph();
            // Fixed once here, so the charge runs straight and can be sidestepped.
            ChargeDirection = HorizontalNormal(GetActorForwardVector());
            Move->MaxWalkSpeed = ChargeSpeed;
            // The high acceleration brings it to charge speed almost at once. UpdateCharge depends
            // on this, as it takes a slow charge for one that has hit something.
            Move->MaxAcceleration = 10000.f;
            BeginPhase(EGlimmerfenMeleePhase::Charging, ChargeDuration);
        }
        break;
    case EGlimmerfenMeleePhase::Charging: UpdateCharge(Pawn); break;
    case EGlimmerfenMeleePhase::WallStunned:
        StopMoving();
        if (Now >= PhaseEnd)
        {
            // Replaces the slam cooldown with a short pause after the stun. The charge cooldown
            // was already set when the stun began.
            NextAttackTime = Now + 0.3;
            AttackPhase = EGlimmerfenMeleePhase::None;
        }
        break;
    case EGlimmerfenMeleePhase::Roar:
        StopMoving();
        FaceTowards(T, DeltaSeconds, 200.f);
        SetAlertGauge(float(std::sin(20.0 * Now)) * 0.3f + 0.5f, FLinearColor(1.f, 0.05f, 0.05f, 1.f));
        if (Now >= PhaseEnd)
            AttackPhase = EGlimmerfenMeleePhase::None;
        break;
    default: AttackPhase = EGlimmerfenMeleePhase::None; break;
    }
}

// Hits everything in a sphere ahead of the brute, once per actor, then rolls for a follow-up slam.
// The phase change is left to CombatTick.
void AGlimmerfenMeleeEnemy::PerformSlam()
{
    const FVector F = GetRootComponent() ? GetActorForwardVector() : FVector(1, 0, 0);
    const FVector L = GetActorLocation();
    // A short lunge: the horizontal velocity is replaced and the vertical one kept. The hit area
    // below is still measured from the location read before it.
    LaunchCharacter(F * 150.0, true, false);

    // The same 0.55 of the range that SpawnSlamTelegraph uses for its circle; change both or the
    // blow lands beside the mark.
    const FVector Centre = L + F * (0.55 * AttackRange);
    const FVector Ground = Centre - FVector(0, 0, ScaledHalfHeightOf(this) - 6.0);
    AGlimmerfenFX::SpawnRing(this, Ground, FLinearColor(1.f, 0.6f, 0.2f, 1.f), 20.f, 1.2f * AttackRadius, 0.3f, 0.18f, 16, FRotator::ZeroRotator);
    AGlimmerfenFX::SpawnDust(this, Ground, 8, 0.28f);
    UGlimmerfenAudioSubsystem::PlaySoundAtLocation(this, EGlimmerfenSound::MeleeSlam, Ground, 1.f, std::sqrt(VoicePitch));

    bool bHit = false;
    if (UWorld* World = GetWorld())
    {
        std::vector<FOverlapResult> Overlaps;
        const FCollisionQueryParams Params(FName("MeleeEnemySlam"), false, this);
        World->OverlapMultiByObjectType(Overlaps, Centre, FQuat::Identity, FCollisionObjectQueryParams(ECC_Pawn), FCollisionShape::MakeSphere(FMath::Max(AttackRadius, 0.f)),
                                        Params);
        std::unordered_set<const AActor*> Handled;
        for (const FOverlapResult& Overlap : Overlaps)
        {
            AActor* Other = Overlap.GetActor();
            // Fellow enemies in the sphere are skipped, so brutes don't hurt or throw one another.
            if (!Other || !IsValid(Other) || Other->IsActorBeingDestroyed() || Other == this || Other->IsA<AGlimmerfenEnemyBase>())
                continue;
            // An overlap query reports components, so an actor with several of them can appear
            // more than once; without the set it would be damaged for each.
            if (!Handled.insert(Other).second)
                continue;
            const float Applied = UGameplayStatics::ApplyDamage(Other, AttackDamage, GetController(), this, UDamageType::StaticClass());
            // A target that took no damage is not thrown and does not count as a hit for the combo
            // roll. Written this way, the test rejects NaN as well.
            if (!(Applied > 0.f))
                continue;
            bHit = true;
            if (auto* Character = Cast<ACharacter>(Other))
            {
                const FVector U = HorizontalNormal(Character->GetActorLocation() - L);
                // Both overrides are on, so the throw has the same strength whatever the target's
                // speed was, even when it was falling.
                Character->LaunchCharacter(FVector(U.X * AttackKnockback, U.Y * AttackKnockback, 350.0), true, true);
            }
        }
    }
    // A miss makes the follow-up likelier: with a ComboChance of 0.3 it is 0.3 after a hit and
    // 0.45 after a miss. A slam that is itself the follow-up never queues another.
    bComboQueued = !bComboUsed && FMath::FRand() < (bHit ? ComboChance : 1.5f * ComboChance);
}

// Drives the run and checks for contact by distance on every tick. While out of contact it looks
// for a stall first and then for the end of the time; a hit that does damage ends the charge.
void AGlimmerfenMeleeEnemy::UpdateCharge(APawn* ChargeTarget)
{
    SetAlertGauge(0.5f, FLinearColor(1.f, 0.05f, 0.05f, 1.f));
    MoveInDirection(ChargeDirection, 1.f);
    if (!ChargeTarget)
        return;
    const double Now = GetWorldSeconds();
    const FVector Here = GetActorLocation();
    const FVector There = ChargeTarget->GetActorLocation();
    // Both radii plus 10 cm of slack, because blocking capsules stop at each other's surface and
    // their centres never get closer. Radii of 60 and 40 give a reach of 110.
    const double Reach = double(ScaledRadiusOf(this)) + ScaledRadiusOf(ChargeTarget) + 10.0;
    const double D = FVector::Dist2D(Here, There);
    const double Dz = There.Z - Here.Z;

    // A height gap of 140 cm or more counts as no contact, so a target high enough above the brute
    // is run under.
    if (D > Reach || FMath::Abs(Dz) >= 140.0)
    {
        // Below 30 % of charge speed it has run into something: at 1000 cm/s that means under 300.
        // The first 0.2 s are exempt, since the charge starts from a standstill.
        if (Now - PhaseStart > 0.2 && GetVelocity().Size2D() < 0.3 * ChargeSpeed)
        {
            // Comes after the speed test, as it cuts the velocity itself.
            EndCharge();
            SquashAmount = 1.f;
            NextChargeTime = Now + ChargeCooldown;
            ShowAlertMark();
            AGlimmerfenFX::SpawnBurst(this, Here + GetActorForwardVector() * 60.0, FLinearColor(1.f, 0.9f, 0.3f, 1.f), 10, 400.f, 0.1f, 0.4f, -900.f, 0.5f,
                                      EGlimmerfenFXShape::Cube);
            BeginPhase(EGlimmerfenMeleePhase::WallStunned, WallStunDuration);
            return;
        }
        if (Now >= PhaseEnd)
        {
            EndCharge();
            NextChargeTime = Now + ChargeCooldown;
            // A charge that meets nothing costs only 60 % of the normal recovery.
            BeginPhase(EGlimmerfenMeleePhase::Recovery, 0.6f * AttackRecovery);
        }
        return;
    }

    // Tried anew on each tick in contact for as long as no damage is done. The first hit that
    // counts leaves the phase, so one charge damages its target once.
    const float Applied = UGameplayStatics::ApplyDamage(ChargeTarget, ChargeDamage, GetController(), this, UDamageType::StaticClass());
    if (!(Applied > 0.f))
        return;  // an invulnerable target: the charge runs on through
    AGlimmerfenFX::SpawnBurst(this, There, FLinearColor(1.f, 0.5f, 0.2f, 1.f), 12, 500.f, 0.1f, 0.35f, -900.f, 0.5f, EGlimmerfenFXShape::Cube);
    UGlimmerfenAudioSubsystem::PlaySoundAtLocation(this, EGlimmerfenSound::HeavyStrike, There, 0.8f, 1.f);
    if (auto* Character = Cast<ACharacter>(ChargeTarget))
    {
        // Blends the direction away from the brute with the charge's own. A target struck squarely
        // flies straight ahead, one struck at its side flies off diagonally.
        const FVector K = HorizontalNormal(HorizontalNormal(There - Here) + ChargeDirection);
        Character->LaunchCharacter(FVector(K.X * ChargeKnockback, K.Y * ChargeKnockback, 450.0), true, true);
    }
    EndCharge();
    NextChargeTime = Now + ChargeCooldown;
    BeginPhase(EGlimmerfenMeleePhase::Recovery, AttackRecovery);
}

// Undoes the movement changes made when the charge began and keeps a quarter of the velocity, so
// 1200 cm/s drops to 300 instead of sliding on. Call it whenever Charging is left, or the brute
// goes on moving at charge speed.
void AGlimmerfenMeleeEnemy::EndCharge()
{
    UCharacterMovementComponent* Move = GetCharacterMovement();
    Move->MaxAcceleration = BaseMaxAcceleration;
    Move->MaxWalkSpeed = ChaseSpeed;
    Move->Velocity *= 0.25;
}

// Drops whatever attack is under way and returns to idle, with half a second before the next slam.
// EndCharge runs only for a charge, because in other phases it would needlessly cut the velocity.
void AGlimmerfenMeleeEnemy::CancelAttack()
{
    if (AttackPhase == EGlimmerfenMeleePhase::Charging)
        EndCharge();
    ClearTelegraph();
    AttackPhase = EGlimmerfenMeleePhase::None;
    // A follow-up still queued from the broken-off slam would otherwise fire after a later one.
    bComboQueued = false;
    NextAttackTime = GetWorldSeconds() + 0.5;
}

void AGlimmerfenMeleeEnemy::ClearTelegraph()
{
    // The pointer is weak, so an effect that has already gone reads as null and nothing is
    // destroyed twice.
    if (AGlimmerfenFX* FX = TelegraphFX.Get())
        AGlimmerfenFX::DestroyFX(FX);
    TelegraphFX = nullptr;
}

// A running charge and the roar cannot be interrupted; wind-ups, recovery and the wall stun can.
bool AGlimmerfenMeleeEnemy::CanBeStaggered()
{
    return AttackPhase != EGlimmerfenMeleePhase::Charging && AttackPhase != EGlimmerfenMeleePhase::Roar;
}

// Running it into a wall is rewarded: with a multiplier of 1.5, a blow of 20 does 30 during the
// stun.
float AGlimmerfenMeleeEnemy::ModifyIncomingDamage(float Damage)
{
    return AttackPhase == EGlimmerfenMeleePhase::WallStunned ? Damage * StunnedDamageMultiplier : Damage;
}

void AGlimmerfenMeleeEnemy::SpawnSlamTelegraph(float Lifetime)
{
    // The old mark goes first, since TelegraphFX holds just one effect and overwriting it would
    // leave the old one with nobody to remove it early.
    ClearTelegraph();
    AGlimmerfenFX* FX = AGlimmerfenFX::SpawnFXActor(this, GetActorLocation(), GetActorRotation(), this);
    TelegraphFX = FX;
    if (!FX)
        return;
    const double R = AttackRadius;
    const double X0 = 0.55 * AttackRange;
    const double H = ScaledHalfHeightOf(this);
    FGlimmerfenFXParticleParams P = TelegraphMark(Lifetime);
    P.StartColor = FLinearColor(1.f, 0.45f, 0.f, 1.f);
    P.EndColor = FLinearColor(1.f, 0.9f, 0.3f, 1.f);
    // Twenty bars share the circumference, and scale 1 is 100 cm, hence the 2000. A radius of 150
    // gives 942 cm around, so each bar is 47 cm long at scale 0.47.
    P.Scale = P.EndScale = FVector(2.0 * Pi * R / 2000.0, 0.06, 0.015);
    for (int32 I = 0; I < 20; ++I)
    {
        // Steps of 18 degrees, so 20 bars close the circle.
        const double A = I * Pi / 10.0;
        P.Offset = FVector(X0 + R * std::cos(A), R * std::sin(A), 3.0 - H);
        // X along the circle's tangent (−sin a, cos a, 0), Z up.
        P.Rotation = FRotator(0.0, FMath::RadiansToDegrees(A) + 90.0, 0.0);
        FX->AddParticle(P);
    }
    P.Shape = EGlimmerfenFXShape::Cylinder;
    // P is reused from the bars, so shape, offset and rotation are all set again. The disc lies 1
    // cm higher than the bars.
    P.Offset = FVector(X0, 0, 4.0 - H);
    P.Rotation = FRotator::ZeroRotator;
    P.Scale = FVector(0.05, 0.05, 0.01);
    // Scale is a diameter in metres: a radius of 150 gives 3, a disc 300 cm across.
    P.EndScale = FVector(0.02 * R, 0.02 * R, 0.01);  // the full slam circle when the slam lands
    P.StartColor = FLinearColor(1.f, 0.15f, 0.02f, 1.f);
    P.EndColor = FLinearColor(1.f, 0.5f, 0.1f, 1.f);
    FX->AddParticle(P);
}

void AGlimmerfenMeleeEnemy::SpawnChargeTelegraph(float Lifetime)
{
    ClearTelegraph();
    AGlimmerfenFX* FX = AGlimmerfenFX::SpawnFXActor(this, GetActorLocation(), GetActorRotation(), this);
    TelegraphFX = FX;
    if (!FX)
        return;
    // The distance covered at full speed: 0.9 s at 1200 cm/s marks a lane of 1080 cm.
    const double Lc = double(ChargeDuration) * ChargeSpeed;  // cm, the charge length
    // Half the lane's width, a little wider than the body to allow for the target's own size.
    const double W = ScaledRadiusOf(this) + 25.0;
    const double H = ScaledHalfHeightOf(this);
    FGlimmerfenFXParticleParams P = TelegraphMark(Lifetime);
    P.Scale = P.EndScale = FVector(Lc / 100.0, 0.06, 0.015);
    P.StartColor = FLinearColor(1.f, 0.1f, 0.05f, 1.f);
    P.EndColor = FLinearColor(1.f, 0.6f, 0.2f, 1.f);
    for (const double Side : {-W, W})
    {
        // A bar grows from its centre both ways, so half the length plus 40 puts its near end 40
        // cm ahead.
        P.Offset = FVector(Lc / 2.0 + 40.0, Side, 3.0 - H);
        FX->AddParticle(P);
    }
    // The lane's near end stays 40 cm ahead while it fills the charge length over the wind-up.
    P.Offset = FVector(40.0, 0, 4.0 - H);
    // The centre has to travel half the length while the lane grows to all of it. With 1000 cm in
    // 0.5 s it moves at 1000 cm/s from 40 to 540, where 500 cm reach back to 40.
    P.Velocity = FVector(Lc / 2.0 / FMath::Max(double(Lifetime), 0.01), 0, 0);
    P.Scale = FVector(0.01, 2.0 * W / 100.0, 0.01);
    P.EndScale = FVector(Lc / 100.0, 2.0 * W / 100.0, 0.01);
    P.StartColor = FLinearColor(0.9f, 0.05f, 0.02f, 1.f);
    P.EndColor = FLinearColor(1.f, 0.3f, 0.1f, 1.f);
    FX->AddParticle(P);
}

void AGlimmerfenMeleeEnemy::AnimateExtra(float DeltaSeconds)
{
    // Clamped because progress runs past 1 on a late tick, which would push the arms beyond their
    // end pose.
    const float C = PhaseDuration > 0.f ? FMath::Clamp(GetPhaseProgress(), 0.f, 1.f) : 1.f;
    const double N = GetWorldSeconds();
    float TargetWeight = 1.f;
    switch (AttackPhase)
    {
    case EGlimmerfenMeleePhase::SlamWindUp:
        // A smooth ease from 20 to 170 degrees, slow at both ends: halfway through, (450 − 150) ×
        // 0.25 + 20 gives 95.
        LeftArmPose = RightArmPose = FRotator((450.f - 300.f * C) * C * C + 20.f, 0.f, 0.f);
        BodyPitchPose = 14.f * C;
        BodyDropPose = 0.f;
        break;
    case EGlimmerfenMeleePhase::Strike:
        LeftArmPose = RightArmPose = FRotator(55.f, 0.f, 0.f);
        BodyPitchPose = -24.f;
        BodyDropPose = -10.f;
        break;
    case EGlimmerfenMeleePhase::Recovery:
        // Starts from the Strike pose (55, −24, −10) and eases the arms to 5 and the body to 0, so
        // there is no jump between the phases.
        LeftArmPose = RightArmPose = FRotator(55.f - 50.f * C, 0.f, 0.f);
        BodyPitchPose = 24.f * C - 24.f;
        BodyDropPose = 10.f * C - 10.f;
        break;
    case EGlimmerfenMeleePhase::ChargeWindUp:
        LeftArmPose = RightArmPose = FRotator(-50.f, 0.f, 0.f);
        BodyPitchPose = -22.f;
        BodyDropPose = float(3.0 * std::sin(30.0 * N)) - 14.f;
        // The legs tremble in opposition. Hips and head are set outright, outside the arm and body
        // blend below.
        LeftHip->SetRelativeRotation(FRotator(25.0 * std::sin(30.0 * N), 0.0, 0.0));
        RightHip->SetRelativeRotation(FRotator(-25.0 * std::sin(30.0 * N), 0.0, 0.0));
        break;
    case EGlimmerfenMeleePhase::Charging:
        LeftArmPose = RightArmPose = FRotator(-75.f, 0.f, 0.f);
        BodyPitchPose = -32.f;
        BodyDropPose = -6.f;
        break;
    case EGlimmerfenMeleePhase::WallStunned:
        LeftArmPose = FRotator(25.0, 0.0, 30.0 + 15.0 * std::sin(8.0 * N));
        RightArmPose = FRotator(25.0, 0.0, -30.0 - 15.0 * std::sin(8.0 * N));
        BodyPitchPose = 10.f;
        BodyDropPose = -4.f;
        HeadPivot->SetRelativeRotation(FRotator(0.0, 25.0 * std::sin(6.0 * N), 22.0 * std::sin(9.0 * N)));
        break;
    case EGlimmerfenMeleePhase::Roar:
        LeftArmPose = FRotator(150.0 + 15.0 * std::sin(25.0 * N), 0.0, 25.0);
        RightArmPose = FRotator(150.0 - 15.0 * std::sin(25.0 * N), 0.0, -25.0);
        BodyPitchPose = 16.f;
        BodyDropPose = 0.f;
        HeadPivot->SetRelativeRotation(FRotator(18.0, 0.0, 6.0 * std::sin(30.0 * N)));
        break;
    // When idle only the weight falls; the last pose stays stored, so the arms fade out of it
    // rather than snapping back.
    default: TargetWeight = 0.f; break;
    }

    ArmPoseBlend = GlimmerfenEnemyMath::EaseWeight(ArmPoseBlend, TargetWeight, 14.f, DeltaSeconds);
    if (ArmPoseBlend <= 0.01f)
        return;
    LeftShoulder->SetRelativeRotation(BlendRotator(LeftShoulder->GetRelativeRotation(), LeftArmPose, ArmPoseBlend));
    RightShoulder->SetRelativeRotation(BlendRotator(RightShoulder->GetRelativeRotation(), RightArmPose, ArmPoseBlend));
    FRotator BodyRotation = BodyPivot->GetRelativeRotation();
    // Only the pitch is blended, which leaves the yaw and roll already on the body untouched.
    BodyRotation.Pitch += (BodyPitchPose - BodyRotation.Pitch) * ArmPoseBlend;
    // The drop is added to the pivot's present location, so that location has to be set afresh
    // before each call or the drops would add up.
    BodyPivot->SetRelativeLocationAndRotation(BodyPivot->GetRelativeLocation() + FVector(0, 0, BodyDropPose * ArmPoseBlend), BodyRotation);
}

std::span<const FEnemyBodyRow> AGlimmerfenMeleeEnemy::GetBodyRows()
{
    // The table has static storage, so the span stays valid for as long as the program runs.
    return BruteBody;
}
