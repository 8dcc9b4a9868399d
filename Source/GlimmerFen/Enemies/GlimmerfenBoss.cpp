/*
 * Runs a boss fight by laying timed special moves over the inherited melee behaviour: slams that
 * send out widening rings, fans of bolts, summoned helpers and one roar at half health. CombatTick
 * picks between the running special, a new one and the inherited attacks. StartSpecial records a
 * kind, a start time and a duration, and both UpdateSpecial and AnimateExtra read their progress
 * from these. Rings are kept in their own list, which Tick advances apart from the specials, so a
 * ring travels on after the move that made it has ended.
 */
#include "GlimmerFen/Enemies/GlimmerfenBoss.h"

#include "Core/Math/MathUtility.h"
#include "Core/Math/RotationMatrix.h"
#include "Object/Reflect.h"
#include "Framework/CapsuleComponent.h"
#include "Framework/CharacterMovementComponent.h"
#include "Framework/GameplayStatics.h"
#include "Framework/StaticMeshComponent.h"
#include "Framework/World.h"
#include "GlimmerFen/Audio/GlimmerfenAudio.h"
#include "GlimmerFen/Enemies/GlimmerfenEnemyMath.h"
#include "GlimmerFen/Enemies/GlimmerfenEnemyProjectile.h"
#include "GlimmerFen/GlimmerfenFX.h"
#include "GlimmerFen/GlimmerfenFXParticleParams.h"
#include "GlimmerFen/GlimmerfenToast.h"

#include <cmath>

GF_IMPLEMENT_CLASS(AGlimmerfenBoss, "/Script/GlimmerFen")

using GlimmerfenEnemyMath::BlendRotator;
using GlimmerfenEnemyMath::HorizontalNormal;

namespace
{
constexpr double Pi = 3.14159265358979323846;
const FLinearColor SlamPurple(0.75f, 0.3f, 1.f, 1.f);
const FLinearColor VolleyViolet(0.85f, 0.35f, 1.f, 1.f);
const FLinearColor SummonGreen(0.3f, 1.f, 0.5f, 1.f);
const FLinearColor RoarRed(1.f, 0.3f, 0.1f, 1.f);
constexpr double SlamRepeatInterval = 0.6;  // s between the rings of one slam
constexpr double RingBand = 70.0;           // cm either side of the ring's radius in which it strikes
constexpr double RingLedge = 300.0;         // cm above or below the ring's centre beyond which it never strikes

// The crown's six spikes and balls stand 60 degrees apart on a circle of 27 cm.
constexpr double CrownR = 27.0;
constexpr double CrownC = CrownR * 0.5;                 // 27 cos 60°
constexpr double CrownS = CrownR * 0.8660254037844386;  // 27 sin 60°

// What the king adds to the brute's figure: crown, cape and belt (18 parts).
using enum EGlimmerfenBodyShape;
using S = EEnemyColorSlot;
// Crown parts hang on HeadPivot and so follow the head's shaking during a summon or roar; cape,
// clasp and belt follow BodyPivot. The constructor builds from the same table that GetBodyRows
// returns, so the two cannot differ.
constexpr FEnemyBodyRow KingBody[] = {
    // name          shape     parent       location (cm)              rotation (deg) size (scale)         slot
    {"CrownBand",    Cylinder, "HeadPivot", {0, 0, 44},                {},           {0.66, 0.66, 0.2},   S::Accent},
    {"CrownSpike0",  Cone,     "HeadPivot", {CrownR, 0, 62},           {},           {0.15, 0.15, 0.28},  S::Accent},
    {"CrownBall0",   Sphere,   "HeadPivot", {CrownR, 0, 78},           {},           {0.07, 0.07, 0.07},  S::EyeWhite},
    {"CrownSpike1",  Cone,     "HeadPivot", {CrownC, CrownS, 62},      {},           {0.15, 0.15, 0.28},  S::Accent},
    {"CrownBall1",   Sphere,   "HeadPivot", {CrownC, CrownS, 78},      {},           {0.07, 0.07, 0.07},  S::EyeWhite},
    {"CrownSpike2",  Cone,     "HeadPivot", {-CrownC, CrownS, 62},     {},           {0.15, 0.15, 0.28},  S::Accent},
    {"CrownBall2",   Sphere,   "HeadPivot", {-CrownC, CrownS, 78},     {},           {0.07, 0.07, 0.07},  S::EyeWhite},
    {"CrownSpike3",  Cone,     "HeadPivot", {-CrownR, 0, 62},          {},           {0.15, 0.15, 0.28},  S::Accent},
    {"CrownBall3",   Sphere,   "HeadPivot", {-CrownR, 0, 78},          {},           {0.07, 0.07, 0.07},  S::EyeWhite},
    {"CrownSpike4",  Cone,     "HeadPivot", {-CrownC, -CrownS, 62},    {},           {0.15, 0.15, 0.28},  S::Accent},
    {"CrownBall4",   Sphere,   "HeadPivot", {-CrownC, -CrownS, 78},    {},           {0.07, 0.07, 0.07},  S::EyeWhite},
    {"CrownSpike5",  Cone,     "HeadPivot", {CrownC, -CrownS, 62},     {},           {0.15, 0.15, 0.28},  S::Accent},
    {"CrownBall5",   Sphere,   "HeadPivot", {CrownC, -CrownS, 78},     {},           {0.07, 0.07, 0.07},  S::EyeWhite},
    {"CrownGem",     Sphere,   "HeadPivot", {32, 0, 46},               {},           {0.13, 0.13, 0.16},  S::Glow},
    {"Cape",         Cube,     "BodyPivot", {-44, 0, 50},              {-10, 0, 0},  {0.08, 0.95, 1.15},  S::Cloth},
    {"CapeCollar",   Cylinder, "BodyPivot", {0, 0, 98},                {},           {0.95, 0.95, 0.14},  S::EyeWhite},
    {"CapeClasp",    Sphere,   "BodyPivot", {42, 0, 92},               {},           {0.14, 0.14, 0.14},  S::Accent},
    {"Belt",         Cylinder, "BodyPivot", {0, 0, 30},                {},           {0.98, 0.93, 0.12},  S::Accent},
};
}  // namespace

// The table has static storage, so the returned span stays valid for the whole run.
std::span<const FEnemyBodyRow> AGlimmerfenBoss::GetBodyRows() { return KingBody; }

AGlimmerfenBoss::AGlimmerfenBoss()
{
    BossName = FText::Localized("Glimmerfen", "BossName", "GRUMBLEKIN KING");
    ConfigureBody(125.f, 250.f, FVector(2.7, 2.7, 2.5));
    MaxHealth = 1150.f;
    // Set along with MaxHealth so that the boss starts at full health; phase two then begins at
    // 575.
    CurrentHealth = 1150.f;
    WalkSpeed = 240.f;
    ChaseSpeed = 400.f;
    StaggerDamageThreshold = 200.f;
    StaggerDuration = 0.9f;
    KnockbackStrength = 40.f;
    VoicePitch = 0.55f;
    bIsBoss = true;
    SightRange = 1400.f;
    SightHalfAngle = 180.f;
    CloseSenseRange = 900.f;
    LoseTargetTime = 600.f;
    LeashDistance = 9000.f;
    AllyAlertRadius = 0.f;
    SkinColor = FLinearColor(0.5f, 0.26f, 0.72f, 1.f);
    ClothColor = FLinearColor(0.72f, 0.07f, 0.13f, 1.f);
    AccentColor = FLinearColor(1.f, 0.74f, 0.12f, 1.f);
    GlowColor = FLinearColor(0.45f, 1.f, 0.9f, 1.f);
    // The base constructor has already run with its own speed, so the movement component must be
    // given the new one here.
    GetCharacterMovement()->MaxWalkSpeed = WalkSpeed;

    AttackRange = 430.f;
    AttackRadius = 300.f;
    AttackDamage = 18.f;
    AttackWindUp = 1.15f;
    AttackRecovery = 1.f;
    AttackCooldown = 2.f;
    AttackKnockback = 700.f;
    ChargeMinRange = 700.f;
    ChargeMaxRange = 2200.f;
    ChargeCooldown = 13.f;
    ChargeSpeed = 1400.f;
    ChargeDamage = 20.f;
    ChargeKnockback = 1100.f;
    EnrageHealthPercent = 0.15f;

    // The base class has already created these hat parts, and the crown sits in their place. They
    // are hidden, not removed, and a name that is not found is skipped.
    for (const char* Name : {"Beanie", "BeanieCuff", "BeaniePom"})
        if (auto* Part = Cast<UStaticMeshComponent>(FindComponentByName(FName(Name))))
        {
            Part->SetVisibility(false);
            Part->SetHiddenInGame(true);
        }

    BuildBody(KingBody);
}

// The strings are the names under which the members are registered; renaming a member does not
// change them, so the two must be kept together by hand.
void AGlimmerfenBoss::StaticReflect(UClass& C)
{
    constexpr uint64 Tuning = CPF_Edit | CPF_BlueprintVisible;
    C.AddProperty("BossName", &ThisClass::BossName, Tuning);
    C.AddProperty("SpecialCooldown", &ThisClass::SpecialCooldown, Tuning);
    C.AddProperty("PhaseTwoSpecialCooldown", &ThisClass::PhaseTwoSpecialCooldown, Tuning);
    C.AddProperty("ShockwaveDamage", &ThisClass::ShockwaveDamage, Tuning);
    C.AddProperty("ShockwaveSpeed", &ThisClass::ShockwaveSpeed, Tuning);
    C.AddProperty("ShockwaveMaxRadius", &ThisClass::ShockwaveMaxRadius, Tuning);
    C.AddProperty("ShockwaveHeight", &ThisClass::ShockwaveHeight, Tuning);
    C.AddProperty("BoltDamage", &ThisClass::BoltDamage, Tuning);
    C.AddProperty("BoltSpeed", &ThisClass::BoltSpeed, Tuning);
    C.AddProperty("MaxMinions", &ThisClass::MaxMinions, Tuning);
    C.AddFunction("GetBossName", &ThisClass::GetBossName);
    C.AddFunction("IsEngaged", &ThisClass::IsEngaged);
    C.AddFunction("IsPhaseTwo", &ThisClass::IsPhaseTwo);
}

// A stagger still counts as engaged, so the answer does not flicker when the boss is stunned in
// mid-fight.
bool AGlimmerfenBoss::IsEngaged() const
{
    return State == EGlimmerfenEnemyState::Alerted || State == EGlimmerfenEnemyState::Combat || State == EGlimmerfenEnemyState::Staggered;
}

void AGlimmerfenBoss::BeginPlay() { Super::BeginPlay(); }

void AGlimmerfenBoss::Tick(float DeltaSeconds)
{
    // Runs first, so a death during this call is seen below in the same tick.
    Super::Tick(DeltaSeconds);
    if (State != EGlimmerfenEnemyState::Dead)
    {
        UpdateShockwaves();
        return;
    }
    // Death drops the rings still travelling and the repeats still due, so nothing strikes the
    // player afterwards.
    Shockwaves.clear();
    SlamRepeatsLeft = 0;
    SpecialKind = SpecialNone;
}

// The actor's location is the centre of its capsule, so half the height is taken off. Without a
// capsule the centre itself is returned. Rings start at this height, and the player's feet are
// compared with it.
float AGlimmerfenBoss::GetFeetZ() const
{
    const UCapsuleComponent* Capsule = GetCapsuleComponent();
    return float(GetActorLocation().Z - (Capsule ? Capsule->GetScaledCapsuleHalfHeight() : 0.f));
}

// Checks each entry because the list's size would also count minions that are dead or destroyed;
// the weak pointers read as null once the actor is gone.
int32 AGlimmerfenBoss::CountLivingMinions() const
{
    int32 Alive = 0;
    for (const TWeakObjectPtr<AGlimmerfenMeleeEnemy>& Weak : Minions)
        if (const AGlimmerfenMeleeEnemy* Minion = Weak.Get(); Minion && !Minion->IsDead())
            ++Alive;
    return Alive;
}

// The order of the checks sets the priority: the change to phase two, then a running special, then
// a new special, then the inherited attacks. Without a target none of them advances.
void AGlimmerfenBoss::CombatTick(float DeltaSeconds)
{
    if (!Target.Get())
        return;
    const double Now = GetWorldSeconds();
    if (!bCombatStarted)
    {
        bCombatStarted = true;
        // The first special comes no sooner than 3.5 s after the first combat tick with a target.
        NextSpecialTime = Now + 3.5;
    }
    // Happens once, as bPhaseTwo then blocks it, and waits for a melee attack in progress to
    // finish.
    if (!bPhaseTwo && GetHealthPercent() <= 0.5f && AttackPhase == EGlimmerfenMeleePhase::None)
    {
        bPhaseTwo = true;
        StartSpecial(SpecialRoar, 1.5f);  // replaces any special in progress
        FGlimmerfenToast::ShowToast(this, FText::Localized("Glimmerfen", "BossPhase2", "The King is FURIOUS!"),
                                    FText::Localized("Glimmerfen", "BossPhase2Sub", "Jump the shockwaves - dash the volleys!"), FLinearColor(1.f, 0.4f, 0.1f, 1.f),
                                    2.6f);
        return;
    }
    // The inherited tick is skipped while a special runs, so the two never drive the boss in the
    // same tick.
    if (SpecialKind != SpecialNone)
        UpdateSpecial(DeltaSeconds);
    else if (Now >= NextSpecialTime && AttackPhase == EGlimmerfenMeleePhase::None)
        ChooseSpecial();
    else
        Super::CombatTick(DeltaSeconds);
}

// Phase one alternates slam and volley; phase two cycles slam, volley, summon. A summon turns into
// a slam while MaxMinions or more are alive.
void AGlimmerfenBoss::ChooseSpecial()
{
    const int32 Alive = CountLivingMinions();
    // The counter runs on across the phase change, so phase two may enter its cycle at any step: a
    // counter of 5 gives 5 % 3 = 2, a summon.
    const int32 C = SpecialCounter % (bPhaseTwo ? 3 : 2);
    ++SpecialCounter;
    // Phase two shortens the warning from 1.15 s to 0.85 s, and for volleys from 0.75 s to 0.55 s.
    if (C == 0 || (C == 2 && Alive >= MaxMinions))
        StartSpecial(SpecialSlamTelegraph, bPhaseTwo ? 0.85f : 1.15f);
    else if (C == 1)
        StartSpecial(SpecialVolleyTelegraph, bPhaseTwo ? 0.55f : 0.75f);
    else
        StartSpecial(SpecialSummon, 1.1f);
}

// Also used to chain the steps of one special, such as telegraph, then firing. Each call restarts
// the clock that GetSpecialProgress reads.
void AGlimmerfenBoss::StartSpecial(uint8 Kind, float Duration)
{
    SpecialKind = Kind;
    SpecialStartTime = GetWorldSeconds();
    SpecialDuration = Duration;
    // The firing step compares this count with the volleys due since its own start, so it must
    // begin at 0.
    VolleysFired = 0;
    StopMoving();
    const FVector Here = GetActorLocation();
    switch (Kind)
    {
    case SpecialSlamTelegraph:
        // The last argument grows as the telegraph gets shorter: 1 for 1.15 s and about 1.35 for
        // 0.85 s. The floor of 0.3 prevents a division by zero.
        UGlimmerfenAudioSubsystem::PlaySoundAtLocation(this, EGlimmerfenSound::BossSlamTelegraph, Here, 1.f, 1.15f / FMath::Max(Duration, 0.3f));
        SquashAmount = -0.6f;  // rears up
        // A purple ring closing in on the boss over the telegraph.
        AGlimmerfenFX::SpawnRing(this, FVector(Here.X, Here.Y, GetFeetZ() + 8.0), SlamPurple, 380.f, 120.f, Duration, 0.22f, 28, FRotator::ZeroRotator);
        break;
    case SpecialVolleyTelegraph: UGlimmerfenAudioSubsystem::PlaySoundAtLocation(this, EGlimmerfenSound::BossVolleyTelegraph, Here, 1.f, 1.f); break;
    case SpecialSummon: UGlimmerfenAudioSubsystem::PlaySoundAtLocation(this, EGlimmerfenSound::BossSummon, Here, 1.f, 1.f); break;
    case SpecialRoar:
        UGlimmerfenAudioSubsystem::PlaySoundAtLocation(this, EGlimmerfenSound::BossRoar, Here, 1.f, 1.f);
        ShowAlertMark();
        AGlimmerfenFX::SpawnFlash(this, Here, FLinearColor(1.f, 0.35f, 0.1f, 1.f), 400.f, 2500.f, 0.5f);
        break;
    default: break;
    }
}

// Rises from 0 to 1 over the current step. A duration of zero or less, or NaN, counts as finished,
// so such a step ends at its first update and does not divide by zero.
float AGlimmerfenBoss::GetSpecialProgress() const
{
    if (!(SpecialDuration > 0.f))
        return 1.f;
    return FMath::Clamp(float((GetWorldSeconds() - SpecialStartTime) / SpecialDuration), 0.f, 1.f);
}

// The cooldown counts from the end of the special, not from its start.
void AGlimmerfenBoss::EndSpecial()
{
    SpecialKind = SpecialNone;
    NextSpecialTime = GetWorldSeconds() + GetSpecialCooldown();
}

// A small state machine: each kind runs until its progress reaches 1, then starts the next step or
// ends the special. The boss stands still throughout but keeps turning towards its target.
void AGlimmerfenBoss::UpdateSpecial(float DeltaSeconds)
{
    const float P = GetSpecialProgress();
    const bool bDone = P >= 1.f;
    const double Now = GetWorldSeconds();
    StopMoving();
    // Turns faster while firing, so later volleys can follow a target that runs around the boss.
    if (const APawn* Pawn = Target.Get())
        FaceTowards(Pawn->GetActorLocation(), DeltaSeconds, SpecialKind == SpecialVolleyFiring ? 360.f : 200.f);
    switch (SpecialKind)
    {
    case SpecialSlamTelegraph:
        SetAlertGauge(P, SlamPurple);
        if (bDone)
        {
            // In phase two the second ring comes 0.6 s later from UpdateShockwaves, within the 0.9
            // s recovery that starts here.
            SlamImpact(bPhaseTwo ? 2 : 1);
            StartSpecial(SpecialSlamRecovery, 0.9f);
        }
        break;
    case SpecialSlamRecovery:
        if (bDone)
            EndSpecial();
        break;
    case SpecialVolleyTelegraph:
        SetAlertGauge(P, VolleyViolet);
        if (bDone)
            StartSpecial(SpecialVolleyFiring, bPhaseTwo ? 1.6f : 1.25f);
        break;
    case SpecialVolleyFiring:
    {
        // Volleys leave at 0, 0.4 and 0.8 s into the step.
        const int32 Due = FMath::Min(int32(std::floor((Now - SpecialStartTime) * 2.5)) + 1, bPhaseTwo ? 3 : 2);
        // A loop, not a single shot, so a long frame cannot lose a volley: at 0.85 s, floor(2.125)
        // + 1 = 3 are due, and those not yet fired leave at once. Phase one stops at two.
        while (VolleysFired < Due)
        {
            // The spread alternates 50, 60, 50 degrees, so the gaps between bolts shift from one
            // volley to the next.
            FireVolley(bPhaseTwo ? 5 : 4, (VolleysFired % 2 == 1) ? 60.f : 50.f);
            VolleysFired += 1;
        }
        if (bDone)
            EndSpecial();
        break;
    }
    case SpecialSummon:
        SetAlertGauge(0.7f * P, FLinearColor(0.3f, 1.f, 0.5f, 1.f));
        if (bDone)
        {
            // The minions appear only at the end, so a summon cancelled before that brings none.
            SummonMinions();
            EndSpecial();
        }
        break;
    case SpecialRoar:
        // Pulses between 0 and 1 with the world time; for the roar the gauge does not show
        // progress.
        SetAlertGauge(float((std::sin(20.0 * Now) + 1.0) * 0.5), RoarRed);
        if (bDone)
        {
            SlamImpact(1);
            EndSpecial();
            // Must follow EndSpecial, which sets the full cooldown; after the roar the next
            // special may come in 2 s.
            NextSpecialTime = Now + 2.0;
        }
        break;
    default:
        // An unknown kind is cleared here, since CombatTick would otherwise call this function for
        // ever and never reach the normal attacks.
        SpecialKind = SpecialNone;
        NextSpecialTime = Now + GetSpecialCooldown();
        break;
    }
}

// An interrupted special still costs its cooldown, so it cannot restart on the next tick. Without
// a special the time already set stays. Rings already sent out, and a second ring still due, carry
// on.
void AGlimmerfenBoss::CancelAttack()
{
    Super::CancelAttack();
    if (SpecialKind != SpecialNone)
    {
        SpecialKind = SpecialNone;
        NextSpecialTime = GetWorldSeconds() + GetSpecialCooldown();
    }
}

// A special cannot be broken by a stagger; outside one the inherited rule decides.
bool AGlimmerfenBoss::CanBeStaggered() { return SpecialKind == SpecialNone && Super::CanBeStaggered(); }

// Super poses the figure first, and the special's pose is then blended over that result by
// SpecialPoseBlend. Calling Super later would overwrite the blend.
void AGlimmerfenBoss::AnimateExtra(float DeltaSeconds)
{
    Super::AnimateExtra(DeltaSeconds);
    const float F = GetSpecialProgress();
    const double T = FMath::Clamp(double(F), 0.0, 1.0);
    const double N = GetWorldSeconds();
    FRotator LeftPose = FRotator::ZeroRotator;
    FRotator RightPose = FRotator::ZeroRotator;
    double BodyPitch = 0.0;
    // Each kind with a pose keeps this goal; the default case sets 0, which fades the arms and
    // body back to the inherited animation.
    float Goal = 1.f;
    switch (SpecialKind)
    {
    case SpecialSlamTelegraph:
    {
        // A smooth step from 20 to 165 degrees, the same as 145 (3T² - 2T³) + 20: slow at both
        // ends, and 92.5 at the halfway point.
        const double Raise = (435.0 - 290.0 * T) * T * T + 20.0;
        LeftPose = FRotator(Raise, 0.0, 20.0);
        RightPose = FRotator(Raise, 0.0, -20.0);
        BodyPitch = 12.0 * F;
        break;
    }
    case SpecialSlamRecovery:
        // Starts with the arms at 40 degrees and the body pitched by -20, then eases to 10 and 0
        // as the recovery runs out.
        LeftPose = RightPose = FRotator(40.0 - 30.0 * F, 0.0, 0.0);
        BodyPitch = -20.0 * (1.0 - F);
        break;
    case SpecialVolleyTelegraph:
        LeftPose = FRotator(70.0, 0.0, 40.0 + 10.0 * std::sin(18.0 * N));
        RightPose = FRotator(70.0, 0.0, -40.0 - 10.0 * std::sin(18.0 * N));
        BodyPitch = -6.0;
        break;
    case SpecialVolleyFiring:
        LeftPose = FRotator(95.0 + 15.0 * std::sin(16.0 * N), 0.0, 15.0);
        RightPose = FRotator(95.0 - 15.0 * std::sin(16.0 * N), 0.0, -15.0);
        BodyPitch = -10.0;
        break;
    case SpecialSummon:
    case SpecialRoar:
        LeftPose = FRotator(155.0 + 15.0 * std::sin(25.0 * N), 0.0, 30.0);
        RightPose = FRotator(155.0 - 15.0 * std::sin(25.0 * N), 0.0, -30.0);
        BodyPitch = 16.0;
        // Written straight to the head, without the blend weight used for the shoulders and body.
        HeadPivot->SetRelativeRotation(FRotator(20.0, 0.0, 6.0 * std::sin(30.0 * N)));
        break;
    default: Goal = 0.f; break;
    }
    SpecialPoseBlend = GlimmerfenEnemyMath::EaseWeight(SpecialPoseBlend, Goal, 12.f, DeltaSeconds);
    // Below this weight the inherited pose is left untouched.
    if (SpecialPoseBlend <= 0.01f)
        return;
    LeftShoulder->SetRelativeRotation(BlendRotator(LeftShoulder->GetRelativeRotation(), LeftPose, SpecialPoseBlend));
    RightShoulder->SetRelativeRotation(BlendRotator(RightShoulder->GetRelativeRotation(), RightPose, SpecialPoseBlend));
    FRotator Body = BodyPivot->GetRelativeRotation();
    // The shortest way round is used, so going from 350 to 10 degrees adds 20 and does not spin
    // back by 340. Yaw and roll keep their inherited values.
    Body.Pitch += FMath::FindDeltaAngleDegrees(Body.Pitch, BodyPitch) * SpecialPoseBlend;
    BodyPivot->SetRelativeRotation(Body);
}

// ----- shockwaves, volleys, minions -----

void AGlimmerfenBoss::SlamImpact(int32 Rings)
{
    const FVector L = GetActorLocation();
    const FVector G(L.X, L.Y, GetFeetZ());
    SquashAmount = 1.f;
    UGlimmerfenAudioSubsystem::PlaySoundAtLocation(this, EGlimmerfenSound::BossSlam, G, 1.f, 1.f);
    AGlimmerfenFX::SpawnDust(this, G, 22, 0.6f);
    AGlimmerfenFX::SpawnFlash(this, G + FVector(0, 0, 80), SlamPurple, 300.f, 1600.f, 0.3f);
    AGlimmerfenFX::SpawnBurst(this, G, FLinearColor(0.6f, 0.58f, 0.62f, 1.f), 18, 800.f, 0.2f, 0.9f, -1600.f, 0.7f, EGlimmerfenFXShape::Cube);
    SpawnShockwave(G);
    SlamRepeatsLeft = Rings - 1;
    NextSlamRepeatTime = GetWorldSeconds() + SlamRepeatInterval;
}

void AGlimmerfenBoss::SpawnShockwave(const FVector& Center)
{
    // A ring that does not widen would never pass anyone nor end: none is made.
    if (!(ShockwaveSpeed > 0.f))
        return;
    // Recorded before any effect is made, because hits are worked out from this entry and not from
    // the particles.
    Shockwaves.push_back({Center, GetWorldSeconds(), false});
    UGlimmerfenAudioSubsystem::PlaySoundAtLocation(this, EGlimmerfenSound::BossShockwave, Center, 1.f, 1.f);
    AGlimmerfenFX* FX = AGlimmerfenFX::SpawnFXActor(this, Center, FRotator::ZeroRotator, nullptr);
    if (!FX)
        return;  // the ring still hurts
    const double H = ShockwaveHeight;
    FGlimmerfenFXParticleParams P;
    P.Shape = EGlimmerfenFXShape::Cube;
    // 72 segments of 2.1 m cover about 151 m, the circumference at a radius of 24 m; a
    // ShockwaveMaxRadius beyond that would show gaps.
    P.Scale = FVector(2.1, 0.22, H / 100.0);  // 2.1 m segments close the ring at its largest radius
    P.EndScale = FVector(2.1, 0.12, H / 140.0);
    P.ScaleEaseOut = 0.f;
    P.StartColor = FLinearColor::White;
    P.EndColor = SlamPurple;
    // The time the ring needs to reach its largest radius, so the particles end when
    // UpdateShockwaves drops the entry. The speed check at the top keeps this division valid.
    P.Lifetime = ShockwaveMaxRadius / ShockwaveSpeed;
    for (int32 I = 0; I < 72; ++I)
    {
        // 72 steps of 5 degrees make the full circle.
        const double A = FMath::DegreesToRadians(I * 5.0);
        const double C = std::cos(A), S = std::sin(A);
        P.Offset = FVector(60.0 * C, 60.0 * S, H / 2.0);
        // The segment's X axis points along the tangent, so its long side lies on the circle while
        // it moves outwards.
        P.Rotation = FRotationMatrix::MakeFromXZ(FVector(-S, C, 0.0), FVector(0, 0, 1)).Rotator();
        P.Velocity = FVector(ShockwaveSpeed * C, ShockwaveSpeed * S, 0.0);
        FX->AddParticle(P);
    }
    FX->SetLight(SlamPurple, 120.f, 900.f, 0.4f, FVector(0, 0, 60));
}

// Sends the repeat rings that are due, then tests each ring against the player. A ring's radius
// follows from its age, so nothing but the start time and the hit flag has to be stored.
void AGlimmerfenBoss::UpdateShockwaves()
{
    const double Now = GetWorldSeconds();
    if (SlamRepeatsLeft > 0 && Now >= NextSlamRepeatTime && State != EGlimmerfenEnemyState::Dead)
    {
        SlamRepeatsLeft -= 1;
        NextSlamRepeatTime = Now + SlamRepeatInterval;
        const FVector L = GetActorLocation();
        // A repeat starts where the boss stands now, which may differ from the place of the first
        // slam.
        SpawnShockwave(FVector(L.X, L.Y, GetFeetZ()));
        SquashAmount = 0.6f;
    }
    if (Shockwaves.empty())
        return;
    ACharacter* Player = UGameplayStatics::GetPlayerCharacter(this, 0);
    // Runs backwards because an expired ring is overwritten by the last one, which has then
    // already been handled; going forwards would skip it for this tick.
    for (int32 I = int32(Shockwaves.size()) - 1; I >= 0; --I)
    {
        FBossShockwave& Ring = Shockwaves[I];
        const double R = (Now - Ring.StartTime) * ShockwaveSpeed;
        if (R > ShockwaveMaxRadius)
        {
            Ring = Shockwaves.back();  // the last ring takes its place
            Shockwaves.pop_back();
            continue;
        }
        // Each ring strikes at most once, even though the player may stay inside its band for
        // several ticks.
        if (!Player || Ring.bHitPlayer)
            continue;
        const FVector PL = Player->GetActorLocation();
        // Only the horizontal distance counts here: at a radius of 800 the ring strikes between
        // 730 and 870 cm from its centre.
        if (FMath::Abs(FVector::Dist2D(Ring.Center, PL) - R) >= RingBand)
            continue;
        const UCapsuleComponent* Capsule = Player->GetCapsuleComponent();
        const double Feet = PL.Z - (Capsule ? Capsule->GetScaledCapsuleHalfHeight() : 0.f);
        // Feet at or above the ring's top clear it. The ring is not marked as used then, so a
        // player who lands while the band is still passing is struck.
        if (!(Feet < Ring.Center.Z + ShockwaveHeight && FMath::Abs(Feet - Ring.Center.Z) < RingLedge))
            continue;
        // Set before ApplyDamage, because a ring added during that call could move the vector's
        // storage and leave this reference dangling.
        Ring.bHitPlayer = true;  // also when the damage is refused
        const FVector Center = Ring.Center;  // the damage call may add rings or remove this boss's state
        const float Applied = UGameplayStatics::ApplyDamage(Player, ShockwaveDamage, GetController(), this, nullptr);
        // The player is thrown only if damage was really taken.
        if (Applied > 0.f)
        {
            // Pushes away from the ring's centre, not from the boss, who may have moved since.
            const FVector U = HorizontalNormal(PL - Center);
            Player->LaunchCharacter(FVector(U.X * 650.0, U.Y * 650.0, 420.0), true, true);
        }
    }
}

// Fires Count bolts spread evenly across SpreadDegrees around the direction to the target. Nothing
// is fired if the target is gone.
void AGlimmerfenBoss::FireVolley(int32 Count, float SpreadDegrees)
{
    UWorld* World = GetWorld();
    const APawn* Pawn = Target.Get();
    if (!World || !Pawn)
        return;
    const FVector O = GetActorLocation() + GetActorForwardVector() * 160.0 + FVector(0, 0, 60);
    const FVector T = Pawn->GetActorLocation();
    // Never steeply up or down: a rise of at most 100 and a drop of at most 400.
    const FVector Aim = FVector(T.X - O.X, T.Y - O.Y, FMath::Clamp(T.Z - O.Z, -400.0, 100.0)).GetSafeNormal(1e-8);
    // One list for the whole volley, handed to each bolt before its spawning is finished.
    std::vector<TWeakObjectPtr<AGlimmerfenEnemyProjectile>> Fan;
    for (int32 I = 0; I < Count; ++I)
    {
        // Five bolts over 50 degrees leave at -25, -12.5, 0, 12.5 and 25, one of them straight at
        // the target. Four over 50 leave at about ±25 and ±8.3, with the target in the middle gap.
        // A single bolt goes straight, which also avoids dividing by zero.
        const double Angle = -SpreadDegrees / 2.0 + SpreadDegrees * (Count < 2 ? 0.5 : double(I) / double(Count - 1));
        // Turns about the vertical axis only, so each bolt keeps the climb or drop of the aim.
        const FVector Dir = FRotator(0.0, Angle, 0.0).RotateVector(Aim);
        const FTransform Transform(Dir.Rotation(), O + Dir * 40.0);
        // Spawning is deferred so that damage, speed and colour are set before FinishSpawning
        // completes the bolt.
        auto* Bolt = World->SpawnActorDeferred<AGlimmerfenEnemyProjectile>(AGlimmerfenEnemyProjectile::StaticClass(), Transform, this, this,
                                                                           ESpawnActorCollisionHandlingMethod::AlwaysSpawn);
        if (!Bolt)
            continue;
        Bolt->InitProjectile(BoltDamage, BoltSpeed, VolleyViolet);
        Bolt->JoinShot(Fan);
        Bolt->FinishSpawning(Transform);
    }
    SquashAmount = 0.4f;
    AGlimmerfenFX::SpawnFlash(this, O, VolleyViolet, 200.f, 900.f, 0.15f);
}

// Places one minion on either side, 520 cm out and 150 cm ahead of the boss. They appear even when
// the target has gone, but are then not alerted.
void AGlimmerfenBoss::SummonMinions()
{
    UWorld* World = GetWorld();
    if (!World)
        return;
    APawn* Pawn = Target.Get();
    const FVector L = GetActorLocation();
    const FVector Right = GetActorRightVector();
    const FVector Forward = GetActorForwardVector();
    FActorSpawnParameters Params;
    // A blocked spot shifts the minion if possible and does not prevent the spawn.
    Params.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AdjustIfPossibleButAlwaysSpawn;
    for (const double Side : {-1.0, 1.0})
    {
        const FVector S = L + Right * (520.0 * Side) + Forward * 150.0 + FVector(0, 0, 60);
        auto* Minion = World->SpawnActor<AGlimmerfenMeleeEnemy>(AGlimmerfenMeleeEnemy::StaticClass(), S, GetActorRotation(), Params);
        if (!Minion)
            continue;
        // Remembered so that CountLivingMinions can hold back later summons.
        Minions.emplace_back(Minion);
        if (Pawn)
            Minion->AlertTo(Pawn, false);
        AGlimmerfenFX::SpawnBurst(this, S, SummonGreen, 18, 500.f, 0.14f, 0.6f, -500.f, 0.6f, EGlimmerfenFXShape::Sphere);
        AGlimmerfenFX::SpawnRing(this, S - FVector(0, 0, 100), SummonGreen, 40.f, 320.f, 0.45f, 0.2f, 18, FRotator::ZeroRotator);
    }
}
