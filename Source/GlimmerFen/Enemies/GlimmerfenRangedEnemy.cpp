/*
 * Runs a spell-casting enemy as a small state machine on world time. CombatTick picks a hop, an
 * attack or a move while no phase runs, then carries the chosen phase to its end. The phase, its
 * start and its duration are shared with AnimateExtra, which derives the staff, orb, light and
 * left arm poses from them and never changes the phase. Aiming and spawning are separate steps:
 * CalcAimDirection yields a direction, and FireProjectile turns it into a bolt. CurrentShot must
 * be emptied once before the first bolt of an attack and left alone until the last, since it is
 * what groups those bolts.
 */
#include "GlimmerFen/Enemies/GlimmerfenRangedEnemy.h"

#include "Core/Math/MathUtility.h"
#include "Object/Reflect.h"
#include "Framework/CharacterMovementComponent.h"
#include "Framework/CollisionTypes.h"
#include "Framework/PointLightComponent.h"
#include "Framework/StaticMeshComponent.h"
#include "Framework/World.h"
#include "GlimmerFen/Audio/GlimmerfenAudio.h"
#include "GlimmerFen/Enemies/GlimmerfenEnemyMath.h"
#include "GlimmerFen/Enemies/GlimmerfenEnemyProjectile.h"

#include <cmath>

GF_IMPLEMENT_CLASS(AGlimmerfenRangedEnemy, "/Script/GlimmerFen")

using GlimmerfenEnemyMath::BlendRotator;
using GlimmerfenEnemyMath::HorizontalNormal;

namespace
{
constexpr double Pi = 3.14159265358979323846;
const FLinearColor VolleyOrange(1.f, 0.45f, 0.05f, 1.f);
// Used both by the body table and by AnimateExtra, which adds its offsets to it, so the rest pose
// and the animated pose share one origin.
constexpr FVector StaffRest(30, 50, 42);  // cm, the staff pivot on the body

// What the caster adds to the enemy figure: robe, scarf, pointed hat, nose, and the staff on its
// pivot (13 parts), then the base parts it re-places.
using enum EGlimmerfenBodyShape;
using S = EEnemyColorSlot;
// The constructor looks up "StaffPivot" and "StaffOrb" by name, so renaming those rows means
// changing the lookups too.
constexpr FEnemyBodyRow CasterBody[] = {
    // name          shape     parent           location (cm)    rotation (deg) size (scale)         slot
    {"StaffPivot",   Pivot,    "BodyPivot",     StaffRest},
    {"Robe",         Cone,     "BodyPivot",     {0, 0, 22},      {},           {1.05, 1.05, 1.0},   S::Cloth},
    {"RobeHem",      Cylinder, "BodyPivot",     {0, 0, -26},     {},           {1.08, 1.08, 0.06},  S::Accent},
    {"Scarf",        Cylinder, "BodyPivot",     {0, 0, 96},      {},           {0.72, 0.72, 0.14},  S::Accent},
    {"ScarfTail",    Cube,     "BodyPivot",     {-30, 14, 78},   {-15, 0, 8},  {0.06, 0.14, 0.35},  S::Accent},
    {"HatBrim",      Cylinder, "HeadPivot",     {0, 0, 32},      {},           {1.1, 1.1, 0.05},    S::Cloth},
    {"HatCone",      Cone,     "HeadPivot",     {-6, 0, 72},     {14, 0, 0},   {0.72, 0.72, 0.85},  S::Cloth},
    {"HatTip",       Sphere,   "HeadPivot",     {-18, 0, 112},   {},           {0.12, 0.12, 0.12},  S::Accent},
    {"HatBand",      Cylinder, "HeadPivot",     {0, 0, 37},      {},           {0.7, 0.7, 0.07},    S::Accent},
    {"Nose",         Cone,     "HeadPivot",     {40, 0, 10},     {-90, 0, 0},  {0.1, 0.1, 0.18},    S::Skin},
    {"Mouth",        Sphere,   "HeadPivot",     {34, 4, -4},     {0, 0, -10},  {0.06, 0.14, 0.04},  S::Dark},
    {"StaffShaft",   Cylinder, "StaffPivot",    {0, 0, 20},      {},           {0.07, 0.07, 1.3},   S::Wood},
    {"StaffCrook",   Sphere,   "StaffPivot",    {0, 0, 82},      {},           {0.16, 0.16, 0.1},   S::Wood},
    {"StaffOrb",     Sphere,   "StaffPivot",    {0, 0, 98},      {},           {0.3, 0.3, 0.3},     S::Glow},
    // re-placed parts of the base figure: bigger eyes, smaller pupils, thinner arms and hands
    {"LeftEye",      Sphere,   "HeadPivot",     {31, -13, 20},   {},           {0.19, 0.19, 0.22},  S::EyeWhite},
    {"RightEye",     Sphere,   "HeadPivot",     {31, 13, 20},    {},           {0.19, 0.19, 0.22},  S::EyeWhite},
    {"LeftPupil",    Sphere,   "HeadPivot",     {38, -13, 20},   {},           {0.07, 0.07, 0.09},  S::Dark},
    {"RightPupil",   Sphere,   "HeadPivot",     {38, 13, 20},    {},           {0.07, 0.07, 0.09},  S::Dark},
    {"LeftArm",      Sphere,   "LeftShoulder",  {0, 0, -24},     {},           {0.18, 0.18, 0.5},   S::Skin},
    {"RightArm",     Sphere,   "RightShoulder", {0, 0, -24},     {},           {0.18, 0.18, 0.5},   S::Skin},
    {"LeftHand",     Sphere,   "LeftShoulder",  {0, 0, -52},     {},           {0.2, 0.2, 0.2},     S::Skin},
    {"RightHand",    Sphere,   "RightShoulder", {0, 0, -52},     {},           {0.2, 0.2, 0.2},     S::Skin},
};
}  // namespace

// The span points into a constexpr table at namespace scope, so it stays valid for the whole run
// and callers need not copy it.
std::span<const FEnemyBodyRow> AGlimmerfenRangedEnemy::GetBodyRows() { return CasterBody; }

// Order matters here: WalkSpeed is set before it is copied into the movement component, GlowColor
// before it tints the light, and the body is built before its parts are looked up by name.
AGlimmerfenRangedEnemy::AGlimmerfenRangedEnemy()
{
    ConfigureBody(36.f, 86.f, FVector(0.85, 0.85, 0.92));
    MaxHealth = 75.f;
    CurrentHealth = 75.f;
    StaggerDamageThreshold = 45.f;
    StaggerDuration = 0.5f;
    KnockbackStrength = 380.f;
    VoicePitch = 1.3f;
    WalkSpeed = 190.f;
    ChaseSpeed = 430.f;
    SightRange = 2400.f;
    SightHalfAngle = 75.f;
    SkinColor = FLinearColor(0.6f, 0.82f, 0.55f, 1.f);
    ClothColor = FLinearColor(0.34f, 0.16f, 0.55f, 1.f);
    AccentColor = FLinearColor(0.95f, 0.5f, 0.12f, 1.f);
    DarkColor = FLinearColor(0.06f, 0.04f, 0.08f, 1.f);
    EyeWhiteColor = FLinearColor(1.f, 0.95f, 0.35f, 1.f);
    GlowColor = FLinearColor(0.3f, 1.f, 0.45f, 1.f);
    WoodColor = FLinearColor(0.4f, 0.24f, 0.12f, 1.f);
    GetCharacterMovement()->MaxWalkSpeed = WalkSpeed;
    ProjectileClass = AGlimmerfenEnemyProjectile::StaticClass();

    BuildBody(CasterBody);
    StaffPivot = FindBodyComponent<USceneComponent>(*this, "StaffPivot");
    StaffOrb = FindBodyComponent<UStaticMeshComponent>(*this, "StaffOrb");
    StaffOrb->SetCastShadow(false);

    OrbLight = CreateDefaultSubobject<UPointLightComponent>("OrbLight");
    OrbLight->SetupAttachment(StaffPivot);
    // Same spot as the StaffOrb row in the table, so keep the two together. The light hangs on the
    // pivot, not on the orb, so it follows the staff's swings but is untouched by the orb's
    // pulsing scale.
    OrbLight->SetRelativeLocation(FVector(0, 0, 98));
    OrbLight->SetIntensityUnits(ELightUnits::Candelas);
    OrbLight->SetIntensity(OrbBaseIntensity);
    OrbLight->SetAttenuationRadius(320.f);
    OrbLight->SetLightColor(GlowColor, true);
    OrbLight->SetCastShadows(false);

}

// Registers the components and the tuning values; phases, timers and counters stay out. Tuning can
// be edited to zero or below, which is why the code that reads it has floors such as
// FMath::Max(BurstCount, 1) and tests such as VolleyEvery > 0.
void AGlimmerfenRangedEnemy::StaticReflect(UClass& C)
{
    constexpr uint64 Component = CPF_VisibleAnywhere | CPF_BlueprintVisible | CPF_BlueprintReadOnly | CPF_Instanced;
    C.AddProperty("StaffPivot", &ThisClass::StaffPivot, Component);
    C.AddProperty("StaffOrb", &ThisClass::StaffOrb, Component);
    C.AddProperty("OrbLight", &ThisClass::OrbLight, Component);
    constexpr uint64 Tuning = CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly;
    C.AddProperty("PreferredMinRange", &ThisClass::PreferredMinRange, Tuning);
    C.AddProperty("PreferredMaxRange", &ThisClass::PreferredMaxRange, Tuning);
    C.AddProperty("MaxAttackRange", &ThisClass::MaxAttackRange, Tuning);
    C.AddProperty("StrafeSpeedScale", &ThisClass::StrafeSpeedScale, Tuning);
    C.AddProperty("ProjectileClass", &ThisClass::ProjectileClass, Tuning);
    C.AddProperty("ProjectileDamage", &ThisClass::ProjectileDamage, Tuning);
    C.AddProperty("ProjectileSpeed", &ThisClass::ProjectileSpeed, Tuning);
    C.AddProperty("AttackWindUp", &ThisClass::AttackWindUp, Tuning);
    C.AddProperty("AttackCooldown", &ThisClass::AttackCooldown, Tuning);
    C.AddProperty("LeadAccuracy", &ThisClass::LeadAccuracy, Tuning);
    C.AddProperty("BurstEvery", &ThisClass::BurstEvery, Tuning);
    C.AddProperty("BurstCount", &ThisClass::BurstCount, Tuning);
    C.AddProperty("BurstSpreadDegrees", &ThisClass::BurstSpreadDegrees, Tuning);
    C.AddProperty("HomingStrength", &ThisClass::HomingStrength, Tuning);
    C.AddProperty("VolleyEvery", &ThisClass::VolleyEvery, Tuning);
    C.AddProperty("VolleyCount", &ThisClass::VolleyCount, Tuning);
    C.AddProperty("VolleyInterval", &ThisClass::VolleyInterval, Tuning);
    C.AddProperty("PanicRange", &ThisClass::PanicRange, Tuning);
    C.AddProperty("HopCooldown", &ThisClass::HopCooldown, Tuning);
    C.AddProperty("HopStrength", &ThisClass::HopStrength, Tuning);
}

void AGlimmerfenRangedEnemy::BeginPhase(uint8 Phase, float Duration)
{
    AttackPhase = Phase;
    PhaseStart = GetWorldSeconds();
    // The floor keeps CombatTick's division by PhaseDuration valid even when the wind-up is tuned
    // to 0.
    PhaseDuration = FMath::Max(Duration, 0.01f);
    PhaseEnd = PhaseStart + PhaseDuration;
    // The pitch follows the length of the wind-up: 0.55 s gives 0.6 / 0.55 = about 1.09. Below 0.4
    // s it stays at 1.5, above about 0.7 s at 0.85.
    if (Phase == PhaseWindUp)
        UGlimmerfenAudioSubsystem::PlaySoundAtLocation(this, EGlimmerfenSound::RangedWindUp, GetActorLocation(), 1.f,
                                                       FMath::Clamp(0.6f / PhaseDuration, 0.85f, 1.5f));
}

// Adds 1 because the count moves on only when the attack goes off: with VolleyEvery 4 and three
// attacks fired, (3 + 1) % 4 is 0 and a volley is due. Testing VolleyEvery > 0 first also avoids a
// modulo by zero.
bool AGlimmerfenRangedEnemy::IsVolleyDue() const { return VolleyEvery > 0 && (AttackCount + 1) % VolleyEvery == 0; }

// Taking the later time means that entering combat again cannot shorten a cooldown that is still
// running.
void AGlimmerfenRangedEnemy::OnEnterCombat() { NextAttackTime = FMath::Max(NextAttackTime, GetWorldSeconds() + 0.6); }

// AttackCount is left alone. A volley is counted when it starts, so one cancelled halfway loses
// its remaining bolts and is not repeated; the leftover volley fields are overwritten when the
// next volley begins.
void AGlimmerfenRangedEnemy::CancelAttack()
{
    AttackPhase = PhaseNone;
    NextAttackTime = GetWorldSeconds() + 0.5 * AttackCooldown;
}

// With no phase running, the order of the tests is the priority: lost sight, panic hop, attack,
// movement. Visibility is not tested again here after that, so a wind-up goes on to fire even if
// the hero slips behind cover.
void AGlimmerfenRangedEnemy::CombatTick(float DeltaSeconds)
{
    APawn* Pawn = Target.Get();
    if (!Pawn)
        return;
    const double Now = GetWorldSeconds();
    const FVector P = Pawn->GetActorLocation();
    const float Dist = GetDistanceToTarget2D();
    // A phase change inside the fight (no sound): start now, end after Duration.
    const auto SetPhase = [&](uint8 Phase, float Duration) {
        AttackPhase = Phase;
        PhaseStart = Now;
        PhaseDuration = Duration;
        PhaseEnd = PhaseStart + PhaseDuration;
    };

    switch (AttackPhase)
    {
    case PhaseNone:
        if (!bTargetVisible)
        {
            ChaseLastKnownLocation();
            return;
        }
        FaceTowards(P, DeltaSeconds, 420.f);
        // The hop is tried last in the condition, so its ground trace runs only when the hero is
        // close and the cooldown is over. If it fails, the caster can still attack or back away in
        // the same tick.
        if (Dist < PanicRange && Now >= NextHopTime && TryPanicHop(P))
            return;
        // The attack range reaches beyond the preferred band: at 1600 cm the caster shoots when
        // its cooldown is over and otherwise walks closer.
        if (Now >= NextAttackTime && Dist <= MaxAttackRange)
        {
            StopMoving();
            BeginPhase(PhaseWindUp, AttackWindUp);
            return;
        }
        Reposition(Dist, P);
        break;
    case PhaseWindUp:
    {
        StopMoving();
        FaceTowards(P, DeltaSeconds, 300.f);
        const float T = float((Now - PhaseStart) / PhaseDuration);
        // AttackCount does not change during the wind-up, so the gauge shown on each tick matches
        // the attack chosen at the end. A volley's gauge rises from 0.3 to 0.6 in orange, another
        // attack's from 0 to 0.25 in the glow colour.
        const bool bVolley = IsVolleyDue();
        if (bVolley)
            SetAlertGauge((T + 1.f) * 0.3f, VolleyOrange);
        else
            SetAlertGauge(T * 0.25f, GlowColor);
        if (Now >= PhaseEnd)
        {
            if (bVolley)
            {
                // The whole volley counts as one attack, whatever its number of bolts. FireAttack
                // does its own counting in the other branch.
                AttackCount += 1;
                // The first bolt is due at once but leaves on the next tick, when the volley case
                // runs.
                NextVolleyShotTime = Now;
                VolleyShotIndex = 0;
                VolleyShotsLeft = FMath::Max(VolleyCount, 1);
                CurrentShot.clear();
                // With the defaults this is 3 × 0.2 + 0.05 = 0.65 s. The volley case leaves when
                // no shots remain and does not look at PhaseEnd; the floor covers a negative
                // interval.
                SetPhase(PhaseVolley, FMath::Max(VolleyShotsLeft * VolleyInterval + 0.05f, 0.01f));
            }
            else
            {
                FireAttack(Pawn);
                SetPhase(PhaseRecovery, 0.35f);
            }
        }
        break;
    }
    case PhaseVolley:
        StopMoving();
        FaceTowards(P, DeltaSeconds, 600.f);
        SetAlertGauge(0.35f, VolleyOrange);
        // At most one bolt leaves per tick and the next is timed from now, so a long frame delays
        // the volley instead of releasing several bolts together.
        if (VolleyShotsLeft > 0 && Now >= NextVolleyShotTime)
        {
            // The first bolt goes where the hero is, the second where a steady run leads, the
            // third beyond that. LeadAccuracy plays no part, and the modulo repeats the pattern
            // for volleys of more than three.
            static constexpr float Leads[3] = {0.f, 1.f, 1.45f};
            const FVector O = StaffOrb->GetComponentLocation();
            const FVector D = CalcAimDirection(Pawn, O, Leads[VolleyShotIndex % 3]);
            FireProjectile(O + D * 25.0, D, Pawn);
            VolleyShotsLeft -= 1;
            VolleyShotIndex += 1;
            SquashAmount = 0.4f;
            NextVolleyShotTime = Now + VolleyInterval;
        }
        // Tested in the same tick as the last shot, so recovery starts with that bolt and not one
        // interval later.
        if (VolleyShotsLeft <= 0)
            SetPhase(PhaseRecovery, 0.45f);
        break;
    case PhaseRecovery:
        FaceTowards(P, DeltaSeconds, 300.f);
        if (Now >= PhaseEnd)
        {
            AttackPhase = PhaseNone;
            // Counted from the end of recovery. The factor runs from 0.85 to 1.2, so the default
            // 1.25 s becomes roughly 1.06 to 1.5 s.
            NextAttackTime = Now + AttackCooldown * (0.85 + 0.35 * FMath::FRand());
        }
        break;
    case PhaseHop:
        FaceTowards(P, DeltaSeconds, 420.f);
        // Both tests are needed: time alone could end the hop in mid-air, and the ground test
        // alone could end it before the launch has lifted the caster.
        if (Now >= PhaseEnd && GetCharacterMovement()->IsMovingOnGround())
        {
            AttackPhase = PhaseNone;
            // Brings the next attack forward to at most 0.25 s after landing; an attack due sooner
            // keeps its time.
            NextAttackTime = FMath::Min(NextAttackTime, Now + 0.25);
        }
        break;
    default: AttackPhase = PhaseNone; break;
    }
}

// Solves |D + L·t| = S·t for the flight time t, which gives the quadratic A·t² + B·t + Distance² =
// 0. Example: a hero 1100 cm away running sideways at 600 cm/s, lead 1, bolt 2200 cm/s gives t =
// 1100 / √(2200² − 600²) = about 0.52 s, so the aim is about 312 cm ahead of the hero.
FVector AGlimmerfenRangedEnemy::CalcAimDirection(const APawn* AimTarget, const FVector& Origin, float LeadFactor) const
{
    if (!AimTarget)
        return FVector::ZeroVector;
    const FVector T = AimTarget->GetActorLocation();
    const FVector V = AimTarget->GetVelocity();
    const FVector L = FVector(V.X, V.Y, 0.0) * double(LeadFactor);
    const double S = FMath::Max(double(ProjectileSpeed), 1.0);
    const FVector D = T - Origin;
    const double Distance = D.Size();
    // The straight-line flight time is the fallback whenever the equation below gives no usable
    // answer.
    double Time = Distance / S;
    const double A = L.SizeSquared() - S * S;
    // When the led speed equals the bolt speed, A is zero and the divisions by 2A would break
    // down.
    if (FMath::Abs(A) > 0.0001)
    {
        const double B = 2.0 * (L.X * D.X + L.Y * D.Y);
        const double Disc = B * B - 4.0 * A * Distance * Distance;
        if (Disc >= 0.0)
        {
            const double Root = std::sqrt(Disc);
            const double T1 = (-B - Root) / (2.0 * A);
            const double T2 = (Root - B) / (2.0 * A);
            // With a bolt faster than the led hero, A is negative and the roots have opposite
            // signs, so the larger one is the future meeting. With a faster hero both can be
            // positive, and the earlier one is taken; if both are negative the fallback stays.
            const double Pick = (T1 > 0.0 && T2 > 0.0) ? FMath::Min(T1, T2) : FMath::Max(T1, T2);
            if (Pick > 0.0)
                Time = Pick;
        }
    }
    // Keeps the aim point from running far ahead with slow bolts or when the two speeds are nearly
    // equal.
    Time = FMath::Min(Time, 2.5);
    const FVector Aim(T.X + L.X * Time, T.Y + L.Y * Time, T.Z);
    return (Aim - Origin).GetSafeNormal(1e-8);
}

void AGlimmerfenRangedEnemy::FireAttack(APawn* AimTarget)
{
    const FVector O = StaffOrb->GetComponentLocation();
    const float Lead = FMath::FRand() >= 0.25f ? LeadAccuracy : 0.f;  // one shot in four aims at where the hero is
    const FVector D = CalcAimDirection(AimTarget, O, Lead);
    // Counted before the burst test, so with BurstEvery 3 the third attack is a burst. Attack 12
    // would suit both rules, but CombatTick has already sent it down the volley path.
    AttackCount += 1;
    const int32 N = (BurstEvery > 0 && AttackCount % BurstEvery == 0) ? FMath::Max(BurstCount, 1) : 1;
    CurrentShot.clear();
    for (int32 I = 0; I < N; ++I)
    {
        // Spreads the bolts evenly from minus to plus the half-angle: five bolts at 11 degrees go
        // to -11, -5.5, 0, 5.5 and 11. A single bolt is handled apart because N - 1 would be zero.
        const double Angle = N == 1 ? 0.0 : (double(I) / double(N - 1)) * 2.0 * BurstSpreadDegrees - BurstSpreadDegrees;
        // Turning by yaw alone keeps the aim's vertical part, so the bolts of the fan all climb or
        // dive alike.
        const FVector Di = FRotator(0.0, Angle, 0.0).RotateVector(D);
        // For five bolts N / 2 is 2, the one at 0 degrees. An even count has no centre bolt: of
        // four, index 2 homes, at about +3.7 degrees.
        const bool bHoming = N == 1 || I == N / 2;
        FireProjectile(O + Di * 25.0, Di, bHoming ? AimTarget : nullptr);
    }
    SquashAmount = 0.5f;
}

AGlimmerfenEnemyProjectile* AGlimmerfenRangedEnemy::FireProjectile(const FVector& Location, const FVector& Direction, APawn* HomingTarget)
{
    UWorld* World = GetWorld();
    UClass* Class = ProjectileClass ? ProjectileClass.Get() : AGlimmerfenEnemyProjectile::StaticClass();
    if (!World || !Class)
        return nullptr;
    const FTransform Transform(Direction.Rotation(), Location);
    AGlimmerfenEnemyProjectile* Bolt =
        World->SpawnActorDeferred<AGlimmerfenEnemyProjectile>(Class, Transform, this, this, ESpawnActorCollisionHandlingMethod::AlwaysSpawn);
    if (!Bolt)
        return nullptr;
    // Damage, speed, colour and shot group are set between the deferred spawn and FinishSpawning,
    // so the bolt has them before it begins play.
    Bolt->InitProjectile(ProjectileDamage, ProjectileSpeed, GlowColor);
    Bolt->JoinShot(CurrentShot);
    Bolt->FinishSpawning(Transform);
    if (HomingTarget && HomingStrength > 0.f)
        Bolt->SetHomingTarget(HomingTarget->GetRootComponent(), HomingStrength);
    return Bolt;
}

// Returns true only when the hop has started. Being off the ground fails without touching the
// cooldown, so the next tick may try again.
bool AGlimmerfenRangedEnemy::TryPanicHop(const FVector& TargetLocation)
{
    UCharacterMovementComponent* Move = GetCharacterMovement();
    if (!Move->IsMovingOnGround())
        return false;
    const double Now = GetWorldSeconds();
    const FVector Here = GetActorLocation();
    // Away from the hero; with the hero straight above (on the caster's head) there is no away, and
    // the hop goes straight up rather than along a direction of zero length.
    const FVector Away = -HorizontalNormal(TargetLocation - Here);
    const FVector Behind = Here + Away * 380.0;
    FHitResult Hit;
    // Ignores the caster itself; with a zero Away the trace runs straight through its own
    // position.
    const FCollisionQueryParams Params(FName("RangedEnemyHop"), false, this);
    UWorld* World = GetWorld();
    // Looks for ground 380 cm behind, from 60 cm above to 400 cm below the caster's own position,
    // so it does not hop off a high ledge.
    if (!World || !World->LineTraceSingleByChannel(Hit, FVector(Behind.X, Behind.Y, Here.Z + 60.0), FVector(Behind.X, Behind.Y, Here.Z - 400.0),
                                                   ECC_Visibility, Params))
    {
        NextHopTime = Now + 1.0;  // no ground behind: try again in a second
        return false;
    }
    StopMoving();
    // Both flags replace the current velocity instead of adding to it, so the hop is equally
    // strong whichever way the caster was moving.
    LaunchCharacter(FVector(Away.X * HopStrength, Away.Y * HopStrength, 420.0), true, true);
    SquashAmount = -0.7f;
    AttackPhase = PhaseHop;
    PhaseStart = Now;
    PhaseDuration = 0.35f;
    PhaseEnd = Now + PhaseDuration;
    UGlimmerfenAudioSubsystem::PlaySoundAtLocation(this, EGlimmerfenSound::RangedHop, Here, 1.f, VoicePitch);
    NextHopTime = Now + HopCooldown;
    return true;
}

void AGlimmerfenRangedEnemy::Reposition(float Distance, const FVector& TargetLocation)
{
    const double Now = GetWorldSeconds();
    // Draws a side at random every 1.2 to 2.6 s; the draw may give the same side again.
    if (Now >= NextStrafeFlipTime)
    {
        StrafeDirection = FMath::FRand() < 0.5f ? -1.f : 1.f;
        LastStrafeFlipTime = Now;
        NextStrafeFlipTime = Now + 1.2 + 1.4 * FMath::FRand();
    }
    const FVector F = HorizontalNormal(TargetLocation - GetActorLocation());
    // F turned a quarter circle on the ground: facing (1, 0) gives the sideways direction (0, 1).
    const FVector S(-F.Y, F.X, 0.0);
    // Backing off mixes in half a share of strafe, so the retreat is diagonal. Walking in passes
    // 0.85 × 1300 = 1105 cm, a distance inside the preferred band and not on its edge, where the
    // caster would keep switching between walking and strafing.
    if (Distance < PreferredMinRange)
        MoveInDirection(S * (StrafeDirection * 0.5) - F, 1.f);
    else if (Distance > PreferredMaxRange)
        MoveToward(TargetLocation, 0.85f * PreferredMaxRange);
    else
    {
        MoveInDirection(S * double(StrafeDirection), StrafeSpeedScale);
        // The 0.4 s gives the caster time to pick up speed after a turn. Without it, the low speed
        // just after a flip would count as blocked and flip it again on the next tick.
        if (Now - LastStrafeFlipTime > 0.4 && GetVelocity().Size2D() < 30.0)
        {
            StrafeDirection = -StrafeDirection;  // a blocked strafe turns back
            LastStrafeFlipTime = Now;
        }
    }
}

void AGlimmerfenRangedEnemy::AnimateExtra(float DeltaSeconds)
{
    RightShoulder->SetRelativeRotation(FRotator(35.0, 0.0, -6.0));
    const double Now = GetWorldSeconds();
    const double Since = Now - PhaseStart;
    // Stays at 1 once the planned time is over, as in a hop that lasts until landing.
    const double T = PhaseDuration > 0.f ? FMath::Clamp(Since / PhaseDuration, 0.0, 1.0) : 1.0;
    // Smoothstep easing: 0, 0.5 and 1 map to themselves, with a soft start and stop.
    const double S = 3.0 * T * T - 2.0 * T * T * T;
    const double Time = float(Now);
    // Falls to 0 at each multiple of the interval and peaks halfway, giving about one staff swing
    // per bolt: with 0.2 s the first peak is at 0.1 s. The floor prevents division by zero.
    const double V = std::abs(std::sin(Pi * Since / FMath::Max(double(VolleyInterval), 0.05)));

    double StaffPitch = 3.0 * std::sin(1.5 * Time) - 6.0;
    FVector StaffOffset = FVector::ZeroVector;
    double OrbFactor = 1.0 + 0.06 * std::sin(4.0 * Time);
    double LightFactor = 1.0;
    bool bArmPose = true;
    FRotator ArmTarget = FRotator::ZeroRotator;
    switch (AttackPhase)
    {
    case PhaseWindUp:
        // Starts at -6 degrees, the middle of the idle sway, and tips to 22 as the light grows to
        // five times its base.
        StaffPitch = 28.0 * S - 6.0;
        StaffOffset = FVector(0, 0, 22.0 * S);
        OrbFactor = 1.0 + 0.9 * S + 0.12 * std::sin(45.0 * Time);
        LightFactor = 1.0 + 4.0 * S;
        ArmTarget = FRotator(95.0 * S, 0.0, 10.0);
        break;
    case PhaseVolley:
        StaffPitch = -10.0 - 40.0 * V;
        StaffOffset = FVector(14.0 * V, 0, 0);
        OrbFactor = 1.3 + 0.3 * V;
        LightFactor = 3.0;
        ArmTarget = FRotator(95.0, 0.0, 10.0);
        break;
    case PhaseRecovery:
        // Runs from -55 back to -6 degrees while orb, light and arm also return to their resting
        // values, so the change to idle has little visible jump.
        StaffPitch = 49.0 * T - 55.0;
        StaffOffset = FVector(18.0 * (1.0 - T), 0, 0);
        OrbFactor = 0.6 + 0.4 * T;
        LightFactor = 3.0 - 2.0 * T;
        ArmTarget = FRotator(95.0 * (1.0 - T), 0.0, 10.0);
        break;
    case PhaseHop:
        StaffPitch = -25.0;
        ArmTarget = FRotator(130.0, 0.0, 35.0 + 10.0 * std::sin(30.0 * Time));
        break;
    default: bArmPose = false; break;
    }

    // Set from the rest position every frame, so the offsets never add up over time.
    StaffPivot->SetRelativeLocationAndRotation(StaffRest + StaffOffset, FRotator(StaffPitch, 0.0, 0.0));
    // Replaces the scale from the body table, so OrbBaseScale has to match the StaffOrb row's 0.3.
    StaffOrb->SetRelativeScale3D(OrbBaseScale * OrbFactor);
    OrbLight->SetIntensity(float(OrbBaseIntensity * LightFactor));

    ArmPoseBlend = GlimmerfenEnemyMath::EaseWeight(ArmPoseBlend, bArmPose ? 1.f : 0.f, 14.f, DeltaSeconds);
    // Between attacks ArmTarget is zero, so the arm is left alone while the weight fades;
    // otherwise the fading weight would still pull it toward that zero rotation.
    if (ArmPoseBlend > 0.01f && bArmPose)
        LeftShoulder->SetRelativeRotation(BlendRotator(LeftShoulder->GetRelativeRotation(), ArmTarget, ArmPoseBlend));
}
