// The hero's action timeline, sword and bolt: the combo and charged slash with their hit windows,
// the sector and blade queries, the hit-stop, and the cast that releases the arcane bolt.
#include "GlimmerFen/GlimmerFenCharacter.h"

#include "GlimmerFen/Enemies/GlimmerfenEnemyBase.h"
#include "GlimmerFen/Enemies/GlimmerfenEnemyProjectile.h"

#include "GlimmerFen/Audio/GlimmerfenAudio.h"
#include "GlimmerFen/GlimmerfenFX.h"
#include "GlimmerFen/GlimmerfenProjectile.h"
#include "Core/Math/MathUtility.h"
#include "Core/Math/RotationMatrix.h"
#include "Framework/CameraComponent.h"
#include "Framework/CapsuleComponent.h"
#include "Framework/CharacterMovementComponent.h"
#include "Framework/Controller.h"
#include "Framework/DamageType.h"
#include "Framework/GameplayStatics.h"
#include "Framework/PrimitiveComponent.h"
#include "Framework/StaticMeshComponent.h"
#include "Framework/World.h"

#include <limits>

namespace
{
// Linear RGBA. StrikeChargedSlash also uses this as the zero-power end of its blend towards
// ChargeGlowColor, so changing it recolours weak charged slashes as well as the combo arcs.
const FLinearColor SlashArcColor(0.75f, 0.92f, 1.f, 1.f);
const FLinearColor SparkGold(1.f, 0.85f, 0.35f, 1.f);
const FLinearColor NormalNumberColor(1.f, 0.92f, 0.3f, 1.f);
const FLinearColor HeavyNumberColor(1.f, 0.55f, 0.1f, 1.f);
// Share of normal speed at which the world runs during a hit-stop: 0.09 s of real time then passes
// as about 0.0054 s of game time.
constexpr float HitStopDilation = 0.06f;
constexpr float BladeSweepRadius = 32.f;  // cm

// The horizontal unit direction from From to To; zero when they share a vertical line.
FVector HorizontalDirection(const FVector& From, const FVector& To)
{
    FVector D = To - From;
    D.Z = 0;
    const double LengthSquared = D.SizeSquared();
    // The limit is on the squared length, so offsets up to 0.0001 cm count as none. Callers must
    // cope with the zero result: StartSlash falls back to the forward vector, and FindTarget gets
    // a dot product of 0.
    return LengthSquared > 1e-8 ? D / FMath::Sqrt(LengthSquared) : FVector::ZeroVector;
}

// The object types the sword strikes.
FCollisionObjectQueryParams SwordObjectTypes()
{
    FCollisionObjectQueryParams Types;
    Types.AddObjectTypesToQuery(ECC_WorldDynamic);
    Types.AddObjectTypesToQuery(ECC_Pawn);
    Types.AddObjectTypesToQuery(ECC_PhysicsBody);
    return Types;
}

// Half the capsule's height with its Z scale applied, used to find the ground under the hero.
// Without a capsule it gives 0, so ground effects land near the actor's centre instead.
float ScaledHalfHeight(const UCapsuleComponent* Capsule)
{
    return Capsule ? Capsule->GetUnscaledCapsuleHalfHeight() * float(Capsule->GetComponentScale().Z) : 0.f;
}
}  // namespace

// ----- timeline -----

void AGlimmerFenCharacter::UpdateAction(float DeltaSeconds)
{
    // Each case compares Progress with fixed fractions of the action, and one-shot events are
    // latched by flags because the same fraction is passed on many frames.
    const double Now = GetNow();
    const float Progress = GetActionProgress();
    switch (CurrentAction)
    {
    case EHeroAction::Slash1:
    case EHeroAction::Slash2:
    case EHeroAction::Slash3:
    {
        // Kept in a local because StartSlash and EndAction can change CurrentAction while this
        // case is still deciding what follows the swing.
        const EHeroAction Slash = CurrentAction;
        const bool bFinisher = Slash == EHeroAction::Slash3;
        // Fractions of the lengths set in StartSlash: 0.2 to 0.5 of 0.42 s is 0.084 to 0.21 s, and
        // the finisher's 0.38 to 0.56 of 0.62 s is about 0.24 to 0.35 s.
        const float WindowStart = bFinisher ? 0.38f : 0.2f;
        const float WindowEnd = bFinisher ? 0.56f : 0.5f;
        if (Progress >= WindowStart && Progress <= WindowEnd)
        {
            // The sector strike, sound and arc happen on the first frame inside the window. The
            // blade sweep below runs on every frame in it, and HitActorsThisSwing keeps the two
            // from hitting the same actor twice.
            if (!bActionEventFired)
            {
                bActionEventFired = true;
                const FVector Location = GetActorLocation();
                UGlimmerfenAudioSubsystem::PlaySoundAtLocation(this, bFinisher ? EGlimmerfenSound::SwordSwingFinisher : EGlimmerfenSound::SwordSwing, Location, 1.f, Slash == EHeroAction::Slash2 ? 1.12f : 1.f);
                SectorSlash(SlashRange, bFinisher ? 45.f : 70.f, bFinisher ? FinisherDamage : SlashDamage, bFinisher ? 650.f : 0.f);
                const FVector Forward = GetActorForwardVector();
                if (Slash == EHeroAction::Slash1)
                {
                    AGlimmerfenFX::SpawnArc(this, Location + FVector(0, 0, 12), GetActorRotation(), 125.f, 100.f, -85.f, SlashArcColor, 34.f, 0.2f, 0.07f);
                }
                else if (Slash == EHeroAction::Slash2)
                {
                    // The right vector tilted 22 degrees up.
                    const FVector TiltedRight = (GetActorRightVector() * 0.9271838665 + FVector(0, 0, 1) * 0.3746065795).GetSafeNormal();
                    AGlimmerfenFX::SpawnArc(this, Location + FVector(0, 0, 12), FRotationMatrix::MakeFromXY(Forward, TiltedRight).Rotator(), 125.f, -95.f, 95.f,
                                            SlashArcColor, 34.f, 0.2f, 0.07f);
                }
                else
                {
                    AGlimmerfenFX::SpawnArc(this, Location + FVector(0, 0, 32), FRotationMatrix::MakeFromXY(Forward, FVector(0, 0, 1)).Rotator(), 120.f, 150.f,
                                            -55.f, SlashArcColor, 40.f, 0.22f, 0.07f);
                }
            }
            SweepSword();
        }
        // Tested outside the window block with its own flag, so a frame that jumps past 0.56 still
        // plays the slam.
        if (bFinisher && !bFinisherSlamFired && Progress >= 0.5f)
        {
            bFinisherSlamFired = true;
            PlayFinisherSlam();
        }
        // The first two slashes can be cut short from 0.48 on, just before their window closes at
        // 0.5. A buffered attack wins over a held charge, and the finisher has to play out.
        if (!bFinisher && Progress >= 0.48f)
        {
            if (bAttackBuffered)
            {
                // Steps count from 0, so 1 starts Slash2 and 2 starts Slash3. The return matters:
                // Progress still belongs to the old slash, and a value of 1 or more would reach
                // EndAction and stop the new one.
                StartSlash(Slash == EHeroAction::Slash1 ? 1 : 2);
                return;
            }
            if (bChargeHeld)
            {
                EndAction();
                return;
            }
        }
        if (Progress >= 1.f)
        {
            // A slash that runs to its end leaves the combo open for 0.45 s. If Slash1 ends at
            // 10.0, an attack at 10.4 starts Slash2, while one at 10.5 starts again at Slash1. The
            // finisher sets step 0, so the combo wraps.
            NextComboStep = Slash == EHeroAction::Slash1 ? 1 : Slash == EHeroAction::Slash2 ? 2 : 0;
            ComboContinueUntil = bFinisher ? Now : Now + 0.45;
            EndAction();
        }
        break;
    }
    case EHeroAction::Charging:
    {
        FaceControlRotation(false, DeltaSeconds);
        const float Charge = GetChargePercent();
        if (Now >= NextSparkTime)
        {
            // The gap between sparks shrinks as the charge grows: 0.12 s at 0, 0.08 s at half and
            // 0.04 s at full.
            NextSparkTime = Now + 0.12 - 0.08 * Charge;
            PlayChargeSparks(Charge);
        }
        // Charge can stay at full for as long as the input is held, so the flag limits the cue to
        // once per charge. StartChargeAttack rearms it.
        if (!bFullChargeReached && Charge >= 1.f)
        {
            bFullChargeReached = true;
            PlayFullChargeCue();
        }
        // Catches a bChargeHeld that was cleared without going through ReleaseChargeAttack. After
        // a normal release the action is already ChargedSlash, so this case is not reached and the
        // slash is not started twice.
        if (!bChargeHeld)
            PerformChargedSlash();
        break;
    }
    case EHeroAction::ChargedSlash:
        // 0.18 of the 0.6 s set in PerformChargedSlash puts the strike about 0.11 s after the
        // release.
        if (!bActionEventFired && Progress >= 0.18f)
        {
            bActionEventFired = true;
            StrikeChargedSlash();
        }
        if (Progress >= 1.f)
            EndAction();
        break;
    case EHeroAction::Cast:
        // The bolt leaves the hand about 0.12 s into the 0.38 s cast. If another action replaces
        // the cast before that, no bolt is spawned.
        if (!bActionEventFired && Progress >= 0.32f)
        {
            bActionEventFired = true;
            SpawnBolt();
        }
        if (Progress >= 1.f)
            EndAction();
        break;
    case EHeroAction::Heal:
        if (Progress >= 1.f)
            EndAction();
        break;
    case EHeroAction::None:
    case EHeroAction::Dash:
    case EHeroAction::Dead: break;
    }
}

void AGlimmerFenCharacter::PlayFinisherSlam()
{
    // A point 120 cm ahead and 6 cm above the bottom of the capsule. With a scaled half height of
    // 90, that is 84 cm below the actor's centre.
    const FVector Ground = GetActorLocation() + GetActorForwardVector() * 120.0 - FVector(0, 0, ScaledHalfHeight(GetCapsuleComponent()) - 6.f);
    AGlimmerfenFX::SpawnRing(this, Ground, FLinearColor(1.f, 0.95f, 0.8f, 1.f), 20.f, 170.f, 0.3f, 0.16f, 18, FRotator::ZeroRotator);
    AGlimmerfenFX::SpawnDust(this, Ground, 8, 0.26f);
    AGlimmerfenFX::SpawnBurst(this, Ground, FLinearColor(1.f, 0.85f, 0.35f, 1.f), 8, 450.f, 0.08f, 0.35f, -1200.f, 0.9f, EGlimmerfenFXShape::Cube);
    UGlimmerfenAudioSubsystem::PlaySoundAtLocation(this, EGlimmerfenSound::GroundSlam, Ground, 0.8f, 1.15f);
    AddCameraShake(0.55f);
}

// The charge level is ignored here; UpdateAction expresses it through the time between calls.
void AGlimmerFenCharacter::PlayChargeSparks(float)
{
    const FVector BladeLocation = SwordBlade ? SwordBlade->GetComponentLocation() : GetActorLocation();
    AGlimmerfenFX* FX = AGlimmerfenFX::SpawnFXActor(this, BladeLocation, FRotator::ZeroRotator, nullptr);
    if (!FX)
        return;
    for (int32 Spark = 0; Spark < 2; ++Spark)
    {
        // A uniform direction: points in the unit ball, away from its centre.
        FVector D;
        double LengthSquared = 0;
        do
        {
            D = FVector(FMath::FRandRange(-1.f, 1.f), FMath::FRandRange(-1.f, 1.f), FMath::FRandRange(-1.f, 1.f));
            // Points outside the ball are drawn again because the corners of the cube would favour
            // diagonal directions. Points closer than 0.01 to the centre are rejected too, so the
            // division below stays well away from zero.
            LengthSquared = D.SizeSquared();
        } while (LengthSquared > 1.0 || LengthSquared < 1e-4);
        D /= FMath::Sqrt(LengthSquared);
        FGlimmerfenFXParticleParams P;
        P.Shape = EGlimmerfenFXShape::Cube;
        P.Offset = D * 90.0;
        P.Rotation = D.Rotation();
        // Offset, speed and lifetime depend on each other: 409.0909 cm/s for 0.22 s covers the 90
        // cm of the offset. Change one and the others must follow.
        P.Velocity = D * -409.0909;  // reaches the blade as it dies
        P.Scale = FVector(0.12, 0.03, 0.03);
        P.EndScale = FVector(0.02, 0.02, 0.02);
        P.StartColor = FLinearColor::White;
        P.EndColor = ChargeGlowColor;
        P.Lifetime = 0.22f;
        P.ScaleEaseOut = 0.f;
        P.bFaceVelocity = true;
        FX->AddParticle(P);
    }
}

void AGlimmerFenCharacter::PlayFullChargeCue()
{
    const FVector Location = GetActorLocation();
    const FVector BladeLocation = SwordBlade ? SwordBlade->GetComponentLocation() : Location;
    UGlimmerfenAudioSubsystem::PlaySoundAtLocation(this, EGlimmerfenSound::ChargeFull, Location, 1.f, 1.f);
    AGlimmerfenFX::SpawnFlash(this, BladeLocation, ChargeGlowColor, 250.f, 600.f, 0.25f);
    AGlimmerfenFX::SpawnBurst(this, BladeLocation, ChargeGlowColor, 10, 380.f, 0.08f, 0.3f, 0.f, 0.f, EGlimmerfenFXShape::Cube);
    AGlimmerfenFX::SpawnRing(this, Location - FVector(0, 0, 86), ChargeGlowColor, 30.f, 120.f, 0.25f, 0.12f, 16, FRotator::ZeroRotator);
    Squash = -0.35f;
    AddCameraShake(0.2f);
}

void AGlimmerFenCharacter::StrikeChargedSlash()
{
    const float Power = ChargedSlashPower;
    // Radius and damage go linearly from minimum to maximum with the stored power. With radii of
    // 200 and 400, for example, a power of 0.5 would give 300.
    const float Radius = ChargedMinRadius + (ChargedMaxRadius - ChargedMinRadius) * Power;
    const float Damage = ChargedMinDamage + (ChargedMaxDamage - ChargedMinDamage) * Power;
    // A half angle of 180 degrees makes the minimum dot product -1, which turns the sector into a
    // full circle. Knockback runs from 500 to 1100.
    SectorSlash(Radius, 180.f, Damage, 500.f + 600.f * Power);

    const FVector Location = GetActorLocation();
    const FVector Above = Location + FVector(0, 0, 10);
    const FVector Ground = Location - FVector(0, 0, ScaledHalfHeight(GetCapsuleComponent()) - 6.f);
    const FLinearColor Color = SlashArcColor + (ChargeGlowColor - SlashArcColor) * Power;
    AGlimmerfenFX::SpawnArc(this, Above, GetActorRotation(), Radius * 0.6f, 90.f, -280.f, Color, 50.f + 30.f * Power, 0.3f, 0.2f);
    AGlimmerfenFX::SpawnRing(this, Ground, Color, 40.f, Radius, 0.35f, 0.2f, 24, FRotator::ZeroRotator);
    AGlimmerfenFX::SpawnDust(this, Ground, 10, 0.3f);
    UGlimmerfenAudioSubsystem::PlaySoundAtLocation(this, EGlimmerfenSound::ChargedSlash, Above, 0.6f + 0.4f * Power, 1.15f - 0.2f * Power);
    AddCameraShake(0.4f + 0.6f * Power);
    // Reserved for a full charge: a wider white ring, a burst and a flash on top of the effects
    // that scale with power.
    if (Power >= 1.f)
    {
        AGlimmerfenFX::SpawnRing(this, Ground + FVector(0, 0, 14), FLinearColor::White, 60.f, 1.3f * Radius, 0.45f, 0.14f, 28, FRotator::ZeroRotator);
        AGlimmerfenFX::SpawnBurst(this, Above, ChargeGlowColor, 22, 700.f, 0.1f, 0.5f, -500.f, 0.5f, EGlimmerfenFXShape::Cube);
        AGlimmerfenFX::SpawnFlash(this, Above, ChargeGlowColor, 400.f, 900.f, 0.3f);
    }
}

// ----- melee -----

void AGlimmerFenCharacter::LightAttack()
{
    if (CurrentHealth <= 0.f || CurrentAction == EHeroAction::Dead)
        return;
    switch (CurrentAction)
    {
    // Once the combo time has passed, the stored step is ignored and the combo starts from the
    // first slash.
    case EHeroAction::None: StartSlash(GetNow() > ComboContinueUntil ? 0 : NextComboStep); break;
    // Presses while charging or dashing are dropped, not buffered.
    case EHeroAction::Charging:
    case EHeroAction::Dash: break;
    // Reached during slashes, the charged slash, a cast or a heal. UpdateAction takes up the
    // buffered press from 0.48 of Slash1 and Slash2.
    default: bAttackBuffered = true; break;
    }
}

void AGlimmerFenCharacter::StartSlash(int32 Step)
{
    const EHeroAction Slash = Step <= 0 ? EHeroAction::Slash1 : Step == 1 ? EHeroAction::Slash2 : EHeroAction::Slash3;
    bAttackBuffered = false;
    // Each swing starts with an empty list, so an enemy struck by Slash1 can be struck again by
    // Slash2.
    HitActorsThisSwing.clear();
    // Without this, the first sweep would run from the blade's last position in an earlier swing
    // and could hit things far from the new arc.
    bHasPrevSwordPoints = false;
    bFinisherSlamFired = false;

    // The facing comes from the movement input if there is any, then from the yaw of the control
    // rotation, then from the hero's current forward vector. Target search starts from this
    // direction.
    FVector Direction = GetLastMovementInputVector();
    Direction.Z = 0;
    Direction = Direction.SizeSquared() >= 1e-8 ? Direction.GetSafeNormal() : FVector::ZeroVector;
    auto IsTiny = [](const FVector& V) { return FMath::Abs(V.X) <= 1e-4 && FMath::Abs(V.Y) <= 1e-4 && FMath::Abs(V.Z) <= 1e-4; };
    if (IsTiny(Direction))
        if (const AController* TheController = GetController())
            Direction = FRotator(0, TheController->GetControlRotation().Yaw, 0).Vector().GetSafeNormal();
    if (IsTiny(Direction))
        Direction = GetActorForwardVector();

    // The largest double stands for no target, so the distance test at the end passes and the hero
    // still lunges.
    double Distance = std::numeric_limits<double>::max();
    // Aim assist: the swing turns to an enemy within 520 cm and 75 degrees either side of the
    // wanted direction.
    if (const APawn* Target = FindTarget(Direction, 520.f, 75.f))
    {
        const FVector Offset(Target->GetActorLocation().X - GetActorLocation().X, Target->GetActorLocation().Y - GetActorLocation().Y, 0);
        Distance = Offset.Size();
        Direction = HorizontalDirection(GetActorLocation(), Target->GetActorLocation());
        if (IsTiny(Direction))
            Direction = GetActorForwardVector();
    }
    // Turned before the action starts, because SectorSlash and the arcs read the forward vector
    // when the hit window opens.
    SetActorRotation(Direction.Rotation());
    SetAction(Slash, Slash == EHeroAction::Slash3 ? 0.62f : 0.42f);

    UCharacterMovementComponent* Move = GetCharacterMovement();
    // The lunge replaces the current velocity. It is skipped in the air and when the target is
    // within 140 cm, where it would push the hero into or past the enemy.
    if (Move && Move->IsMovingOnGround() && Distance > 140.0)
        Move->Velocity = Direction * (Slash == EHeroAction::Slash3 ? 1500.0 : 1100.0);
}

bool AGlimmerFenCharacter::IsTargetableEnemy(const AActor& Actor) const
{
    const APawn* Pawn = Cast<const APawn>(&Actor);
    // Dead enemies are ruled out explicitly because their actor can still exist. Pawns of other
    // classes pass as well, if they can be damaged and no player controls them.
    if (const auto* Enemy = Cast<const AGlimmerfenEnemyBase>(&Actor); Enemy && Enemy->IsDead())
        return false;
    return Pawn && Pawn != this && !Pawn->IsActorBeingDestroyed() && Pawn->CanBeDamaged() && !Pawn->IsPlayerControlled();
}

APawn* AGlimmerFenCharacter::FindTarget(const FVector& Direction, float Range, float HalfAngle) const
{
    const UWorld* World = GetWorld();
    if (!World)
        return nullptr;
    const FVector Here = GetActorLocation();
    // For the 75 degrees StartSlash passes, this is about 0.26. A pawn straight above or below the
    // hero has a zero direction, so its dot product of 0 fails the test.
    const float MinDot = FMath::Cos(FMath::DegreesToRadians(HalfAngle));
    APawn* Best = nullptr;
    double BestScore = std::numeric_limits<double>::max();
    for (TActorIterator<APawn> It(World); It; ++It)
    {
        APawn* Candidate = *It;
        if (!IsTargetableEnemy(*Candidate))
            continue;
        const FVector There = Candidate->GetActorLocation();
        const double Horizontal = FVector(There.X - Here.X, There.Y - Here.Y, 0).Size();
        if (Horizontal > Range || FMath::Abs(There.Z - Here.Z) > 200.0)
            continue;
        const float Dot = float(FVector::DotProduct(HorizontalDirection(Here, There), Direction));
        if (Dot < MinDot)
            continue;
        // Lower is better, and being off to the side costs up to one extra distance at 90 degrees.
        // An enemy 300 cm straight ahead scores 300, but one 180 cm away at 60 degrees scores 1.5
        // * 180 = 270 and wins.
        const double Score = (2.0 - Dot) * Horizontal;
        if (Score < BestScore)
        {
            BestScore = Score;
            Best = Candidate;
        }
    }
    return Best;
}

void AGlimmerFenCharacter::StartChargeAttack()
{
    // Recorded before the checks, so a press during a slash is remembered and lets UpdateAction
    // end that slash early.
    bChargeHeld = true;
    if (CurrentHealth <= 0.f || CurrentAction != EHeroAction::None)
        return;
    bAttackBuffered = false;
    ChargeStartTime = GetNow();
    bFullChargeReached = false;
    // Zero lies in the past, so the first sparks come with the first update of the charge.
    NextSparkTime = 0;
    // The length is a placeholder: the Charging case does not test Progress, and the charge lasts
    // until it is released or interrupted.
    SetAction(EHeroAction::Charging, 999.f);
    UGlimmerfenAudioSubsystem::PlaySoundAtLocation(this, EGlimmerfenSound::ChargeStart, GetActorLocation(), 1.f, 1.f);
}

void AGlimmerFenCharacter::ReleaseChargeAttack()
{
    // Cleared whatever the action is, so a press and release within a slash leaves no charge
    // waiting.
    bChargeHeld = false;
    if (CurrentAction == EHeroAction::Charging)
        PerformChargedSlash();
}

void AGlimmerFenCharacter::PerformChargedSlash()
{
    // Stored now because the strike comes later in the action, and StrikeChargedSlash must use the
    // power held at release.
    ChargedSlashPower = GetChargePercent();
    HitActorsThisSwing.clear();
    // Yaw alone is taken, so looking up or down does not tilt the hero.
    if (const AController* TheController = GetController())
        SetActorRotation(FRotator(0, TheController->GetControlRotation().Yaw, 0));
    SetAction(EHeroAction::ChargedSlash, 0.6f);
    Squash = -0.4f;
}

void AGlimmerFenCharacter::SectorSlash(float Radius, float HalfAngle, float Damage, float Knockback)
{
    UWorld* World = GetWorld();
    if (!World)
        return;
    std::vector<FOverlapResult> Overlaps;
    const FCollisionQueryParams Params(FName("HeroSlashSector"), false, this);
    const FVector Here = GetActorLocation();
    // The sphere finds actors by their collision shapes, while the tests below use their centres.
    // An actor with several overlapping components can appear more than once; HitActor drops the
    // repeats.
    World->OverlapMultiByObjectType(Overlaps, Here, FQuat::Identity, SwordObjectTypes(), FCollisionShape::MakeSphere(Radius), Params);
    const FVector Forward = GetActorForwardVector();
    const float MinDot = FMath::Cos(FMath::DegreesToRadians(HalfAngle));
    for (const FOverlapResult& Overlap : Overlaps)
    {
        // Read through the result's weak pointer: an earlier hit may have destroyed this actor.
        AActor* Actor = Overlap.GetActor();
        if (!IsValid(Actor) || Actor->IsActorBeingDestroyed())
            continue;
        const FVector There = Actor->GetActorLocation();
        if (FMath::Abs(There.Z - Here.Z) > 170.0)
            continue;
        const double Dx = There.X - Here.X;
        const double Dy = There.Y - Here.Y;
        const double S = Dx * Dx + Dy * Dy;
        // Within 70 cm horizontally (70 squared is 4900) the angle is not tested, so an enemy
        // pressed against the hero is hit even from behind. It also keeps the division away from a
        // zero length.
        if (S > 4900.0)
        {
            const double Root = FMath::Sqrt(S);
            if (float((Dx / Root) * Forward.X + (Dy / Root) * Forward.Y) < MinDot)
                continue;
        }
        const FVector Towards = There - Here;
        const double Length = Towards.Size();
        // The hit point lies 30 cm from the actor's centre towards the hero, or at the centre when
        // the two positions coincide.
        const FVector HitPoint = There - (Length >= 1e-4 ? Towards / Length : FVector::ZeroVector) * 30.0;
        HitActor(Actor, Damage, HitPoint, Knockback);
    }
}

void AGlimmerFenCharacter::GetBladePoints(std::vector<FVector>& OutPoints) const
{
    OutPoints.clear();
    const FTransform Pivot = SwordPivot ? SwordPivot->GetComponentTransform() : GetActorTransform();
    // Distances along the pivot's X axis. Neighbours are at most 38 cm apart at unit scale, less
    // than the 64 cm width of the swept spheres, so the blade has no gaps.
    for (double Along : {25.0, 62.0, 100.0})
        OutPoints.push_back(Pivot.TransformPosition(FVector(Along, 0, 0)));
}

void AGlimmerFenCharacter::SweepSword()
{
    std::vector<FVector> Points;
    GetBladePoints(Points);
    UWorld* World = GetWorld();
    // The first call of a swing has no earlier points and just records the current ones; sweeping
    // starts with the second.
    if (World && bHasPrevSwordPoints && PrevSwordPoints.size() == Points.size())
    {
        const bool bFinisher = CurrentAction == EHeroAction::Slash3;
        // Damage and knockback repeat what UpdateAction passes to SectorSlash. Keep them equal,
        // since whichever query reaches an actor first decides its hit.
        const float Damage = bFinisher ? FinisherDamage : SlashDamage;
        const float Knockback = bFinisher ? 650.f : 0.f;
        const FCollisionQueryParams Params(FName("HeroSwordSweep"), false, this);
        const FCollisionObjectQueryParams Types = SwordObjectTypes();
        std::vector<FHitResult> Hits;
        for (size_t I = 0; I < Points.size(); ++I)
        {
            Hits.clear();
            // Sweeping from last frame's point to the current one catches what a fast blade would
            // pass between frames.
            World->SweepMultiByObjectType(Hits, PrevSwordPoints[I], Points[I], FQuat::Identity, Types, FCollisionShape::MakeSphere(BladeSweepRadius), Params);
            for (const FHitResult& Hit : Hits)
                HitActor(Hit.GetActor(), Damage, Hit.ImpactPoint, Knockback);
        }
    }
    PrevSwordPoints = std::move(Points);
    bHasPrevSwordPoints = true;
}

bool AGlimmerFenCharacter::HitActor(AActor* Actor, float Damage, const FVector& HitPoint, float Knockback)
{
    if (!IsValid(Actor) || Actor->IsActorBeingDestroyed() || Actor == this)
        return false;
    // Weak pointers to destroyed actors resolve to null and match nothing here.
    for (const TWeakObjectPtr<AActor>& Struck : HitActorsThisSwing)
        if (Struck.Get() == Actor)
            return false;
    if (Cast<AGlimmerfenEnemyProjectile>(Actor))
    {
        // The blade cuts an enemy bolt out of the air: no damage, no shake, no effect of the bolt's own.
        HitActorsThisSwing.emplace_back(Actor);
        const FVector BoltLocation = Actor->GetActorLocation();
        AGlimmerfenFX::SpawnBurst(this, BoltLocation, FLinearColor::White, 10, 420.f, 0.08f, 0.3f, -400.f, 0.3f, EGlimmerfenFXShape::Cube);
        AGlimmerfenFX::SpawnFlash(this, BoltLocation, SparkGold, 120.f, 400.f, 0.12f);
        UGlimmerfenAudioSubsystem::PlaySoundAtLocation(this, EGlimmerfenSound::ProjectileCut, BoltLocation, 1.f, 1.f);
        Actor->Destroy();
        HitStop(0.04f);
        return true;
    }
    UPrimitiveComponent* RootPrimitive = Cast<UPrimitiveComponent>(Actor->GetRootComponent());
    const bool bIsPawn = Cast<APawn>(Actor) != nullptr;
    // SwordObjectTypes also finds world-dynamic objects. Apart from enemy bolts, which are handled
    // above, a non-pawn counts only if its root is a physics body.
    if (!bIsPawn && !(RootPrimitive && RootPrimitive->GetCollisionObjectType() == ECC_PhysicsBody))
        return false;
    if (!Actor->CanBeDamaged())
        return false;
    if (const auto* Enemy = Cast<AGlimmerfenEnemyBase>(Actor); Enemy && Enemy->IsDead())
        return false;
    // Recorded before the damage call, and not for refused actors, which a later sweep of the same
    // swing may test again.
    HitActorsThisSwing.emplace_back(Actor);

    const FVector ActorLocation = Actor->GetActorLocation();
    const FVector Dir = HorizontalDirection(GetActorLocation(), ActorLocation);
    FHitResult Hit;
    Hit.bBlockingHit = true;
    Hit.HitActor = Actor;
    Hit.Component = RootPrimitive;
    Hit.Location = Hit.ImpactPoint = HitPoint;
    Hit.Normal = Hit.ImpactNormal = -Dir;
    // Read up front, like ActorLocation, because the actor may be gone once damage has been
    // applied.
    const bool bIsCharacter = Cast<ACharacter>(Actor) != nullptr;

    // The receiver may die and destroy itself inside the damage call: afterwards it is only read
    // through a weak pointer.
    const TWeakObjectPtr<AActor> Target(Actor);
    const float Applied = UGameplayStatics::ApplyPointDamage(Actor, Damage, Dir, Hit, GetController(), this, UDamageType::StaticClass());

    AActor* Survivor = Target.Get();
    if (Knockback > 0.f && IsValid(Survivor) && !Survivor->IsActorBeingDestroyed())
    {
        if (!bIsCharacter)
        {
            UPrimitiveComponent* Body = Cast<UPrimitiveComponent>(Survivor->GetRootComponent());
            // The false makes this a true impulse, divided by mass: a knockback of 650 gives
            // 32500, which moves a 50 kg body at 650 cm/s.
            if (Body && Body->IsSimulatingPhysics())
                Body->AddImpulse(Dir * (double(Knockback) * 50.0), FName(), false);
        }
        else if (Survivor->CanBeDamaged())  // a character that died from the hit is not thrown
        {
            const double K = Knockback;
            // A knockback of 650 adds an upward speed of 227.5. Both flags are true, so the launch
            // replaces the character's velocity instead of adding to it.
            Cast<ACharacter>(Survivor)->LaunchCharacter(FVector(Dir.X * K, Dir.Y * K, 0.35 * K), true, true);
        }
    }

    const bool bHeavy = CurrentAction == EHeroAction::Slash3 || CurrentAction == EHeroAction::ChargedSlash;
    AGlimmerfenFX::SpawnBurst(this, HitPoint, SparkGold, bHeavy ? 14 : 9, bHeavy ? 650.f : 480.f, 0.075f, 0.3f, -900.f, 0.4f, EGlimmerfenFXShape::Cube);
    AGlimmerfenFX::SpawnBurst(this, HitPoint, FLinearColor::White, 4, 200.f, 0.14f, 0.15f, 0.f, 0.f, EGlimmerfenFXShape::Sphere);
    AGlimmerfenFX::SpawnFlash(this, HitPoint, SparkGold, 90.f, 350.f, 0.1f);
    UGlimmerfenAudioSubsystem::PlaySoundAtLocation(this, bHeavy ? EGlimmerfenSound::HeavyHit : EGlimmerfenSound::MeleeHit, HitPoint, 1.f, 1.f);
    // The number shows what the receiver reported as taken, at the position saved before the call.
    // Sparks, sound and hit-stop play even when that is 0.
    if (Applied > 0.f && bIsPawn)
        AGlimmerfenFX::SpawnDamageNumber(this, ActorLocation + FVector(0, 0, 95), Applied, bHeavy ? HeavyNumberColor : NormalNumberColor, bHeavy ? 46.f : 36.f);
    HitStop(bHeavy ? 0.09f : 0.05f);
    AddCameraShake(bHeavy ? 0.5f : 0.25f);
    return true;
}

void AGlimmerFenCharacter::HitStop(float Duration)
{
    const UWorld* World = GetWorld();
    if (!World || Duration <= 0.f)
        return;
    // Measured in real time because the world's own clock is slowed. The later end wins: with a
    // stop lasting until 10.09, a 0.05 s hit at 10.02 does not shorten it.
    HitStopEndRealTime = FMath::Max(World->GetRealTimeSeconds() + double(Duration), HitStopEndRealTime);
    if (!bHitStopActive)
    {
        bHitStopActive = true;
        UGameplayStatics::SetGlobalTimeDilation(this, HitStopDilation);
    }
}

// Shakes add up but stop at 1.5, so many hits in one frame cannot throw the camera about without
// limit.
void AGlimmerFenCharacter::AddCameraShake(float Amount) { CameraShake = FMath::Clamp(CameraShake + Amount, 0.f, 1.5f); }

// ----- arcane bolt -----

void AGlimmerFenCharacter::FireProjectile()
{
    // Slashes, charging and healing are not in this list, so a cast interrupts them.
    if (!GetWorld() || CurrentHealth <= 0.f || bIsDashing || CurrentAction == EHeroAction::ChargedSlash || CurrentAction == EHeroAction::Cast ||
        CurrentAction == EHeroAction::Dead)
        return;
    const double Now = GetNow();
    if (Now < NextProjectileTime)
        return;
    bAttackBuffered = false;
    // The cooldown starts with the cast, not with the bolt, so a cast interrupted before its
    // release still uses it up.
    NextProjectileTime = Now + ProjectileCooldown;
    FaceControlRotation(true, 0.f);
    SetAction(EHeroAction::Cast, 0.38f);
}

void AGlimmerFenCharacter::SpawnBolt()
{
    UWorld* World = GetWorld();
    if (!World)
        return;
    // Without a camera, the hero's own position and forward vector serve as the view, and ToHero
    // becomes 0.
    const FVector CameraLocation = FollowCamera ? FollowCamera->GetComponentLocation() : GetActorLocation();
    const FVector View = FollowCamera ? FollowCamera->GetForwardVector() : GetActorForwardVector();
    const double ToHero = (GetActorLocation() - CameraLocation).Size();

    // From the point of the view line level with the hero, so nothing between camera and hero is aimed at.
    const FVector TraceEnd = CameraLocation + View * 20000.0;
    FHitResult Aim;
    const FCollisionQueryParams Params(FName("HeroAim"), false, this);
    // If the trace hits nothing, the bolt aims at the far end of the line, 200 m past the camera.
    const FVector Target =
        World->LineTraceSingleByChannel(Aim, CameraLocation + View * ToHero, TraceEnd, ECC_Visibility, Params) ? Aim.ImpactPoint : TraceEnd;

    const FVector Hand = LeftHand ? LeftHand->GetComponentLocation() : GetActorLocation();
    const FVector SpawnPoint = Hand + GetActorForwardVector() * 30.0;
    FVector Direction = Target - SpawnPoint;
    // A target less than 150 cm ahead of the spawn point along the view would bend the bolt
    // sharply sideways or even backwards, so it flies parallel to the view instead.
    if (FVector::DotProduct(Direction, View) < 150.0)
        Direction = View;

    FActorSpawnParameters SpawnParams;
    SpawnParams.Owner = this;
    SpawnParams.Instigator = this;
    // Spawns the bolt even when the hand is touching a wall or an enemy.
    SpawnParams.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
    World->SpawnActor<AGlimmerfenProjectile>(SpawnPoint, Direction.Rotation(), SpawnParams);

    UGlimmerfenAudioSubsystem::PlaySoundAtLocation(this, EGlimmerfenSound::BoltCast, SpawnPoint, 1.f, 1.f);
    Squash = 0.3f;
    AddCameraShake(0.12f);
}
