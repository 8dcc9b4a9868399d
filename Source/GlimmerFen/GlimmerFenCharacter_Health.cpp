// The hero's life: the heal on its cooldown, incoming damage with its grace window, death, and the
// reload 1.6 s later of this run's saved progress (or of the current level).
#include "GlimmerFen/GlimmerFenCharacter.h"

#include "GlimmerFen/Audio/GlimmerfenAudio.h"
#include "GlimmerFen/GlimmerfenFX.h"
#include "GlimmerFen/GlimmerfenGameInstance.h"
#include "Core/Math/MathUtility.h"
#include "Framework/CapsuleComponent.h"
#include "Framework/CharacterMovementComponent.h"
#include "Framework/GameplayStatics.h"
#include "Framework/World.h"

namespace
{
const FLinearColor HurtRed(1.f, 0.15f, 0.1f, 1.f);
constexpr float DeathReloadDelay = 1.6f;  // s of world time from death to the reload

float ScaledHalfHeight(const UCapsuleComponent* Capsule)
{
    return Capsule ? Capsule->GetUnscaledCapsuleHalfHeight() * float(Capsule->GetComponentScale().Z) : 0.f;
}

// Never negative: an end time of 12.5 gives 2.5 at 10.0 and 0 at 13.0, so 0 means ready.
float Remaining(double Until, double Now) { return float(FMath::Max(Until - Now, 0.0)); }
}  // namespace

void AGlimmerFenCharacter::Heal()
{
    // Refused at full health, so the cooldown is not wasted. Writing the range as a negated test
    // also rejects a health that is not a number.
    if (!GetWorld() || !(CurrentHealth > 0.f && CurrentHealth < MaxHealth) || HealAmount <= 0.f || bIsDashing ||
        CurrentAction == EHeroAction::ChargedSlash || CurrentAction == EHeroAction::Dead)
        return;
    const double Now = GetNow();
    if (Now < NextHealTime)
        return;
    bAttackBuffered = false;
    NextHealTime = Now + HealCooldown;
    const float OldHealth = CurrentHealth;
    // Capped at the maximum: 90 plus 40 with a maximum of 100 gives 100, and the text then shows
    // the 10 really gained.
    CurrentHealth = FMath::Clamp(OldHealth + HealAmount, 0.f, MaxHealth);
    SetAction(EHeroAction::Heal, 0.65f);
    UGlimmerfenAudioSubsystem::PlaySoundAtLocation(this, EGlimmerfenSound::Heal, GetActorLocation(), 1.f, 1.f);
    HealGlow = 1.f;
    Squash = -0.4f;
    PlayHealEffects(CurrentHealth - OldHealth);
}

void AGlimmerFenCharacter::PlayHealEffects(float Healed)
{
    const float HalfHeight = ScaledHalfHeight(GetCapsuleComponent());
    // 4 cm above the bottom of the capsule, so the ring does not sink into the floor.
    const FVector Feet = GetActorLocation() - FVector(0, 0, HalfHeight - 4.f);
    if (AGlimmerfenFX* FX = AGlimmerfenFX::SpawnFXActor(this, Feet, FRotator::ZeroRotator, this))
    {
        for (int32 I = 0; I < 16; ++I)
        {
            const float Angle = FMath::FRandRange(0.f, 2.f * PI);
            const float Radius = FMath::FRandRange(25.f, 60.f);
            FGlimmerfenFXParticleParams Mote;
            Mote.Shape = EGlimmerfenFXShape::Cube;
            // A random angle and a radius of 25 to 60 cm place the motes around the body rather
            // than inside its axis.
            Mote.Offset = FVector(Radius * FMath::Cos(Angle), Radius * FMath::Sin(Angle), FMath::FRandRange(0.f, 60.f));
            Mote.Rotation = FRotator(45.f, FMath::FRandRange(0.f, 90.f), 45.f);
            Mote.Velocity = FVector(0, 0, FMath::FRandRange(90.f, 180.f));
            Mote.Spin = FRotator(0, 300, 0);
            const float S = FMath::FRandRange(0.05f, 0.09f);
            Mote.Scale = FVector(S, S, S);
            Mote.EndScale = FVector::ZeroVector;
            Mote.StartColor = FLinearColor::White;
            Mote.EndColor = HealColor;
            Mote.Lifetime = FMath::FRandRange(0.7f, 1.1f);
            Mote.Delay = FMath::FRandRange(0.f, 0.35f);
            Mote.Gravity = 120.f;  // upward
            Mote.ScaleEaseOut = 1.f;
            FX->AddParticle(Mote);
        }
        for (int32 K = 0; K < 3; ++K)
        {
            // Three plus signs stand 120 degrees apart, each shifted by up to 0.3 radians (about
            // 17 degrees). They start at heights of 60, 85 and 110 cm, 0.08 s after one another.
            const float A = FMath::DegreesToRadians(120.f * K) + FMath::FRandRange(-0.3f, 0.3f);
            for (int32 J = 0; J < 2; ++J)
            {
                FGlimmerfenFXParticleParams Bar;
                Bar.Shape = EGlimmerfenFXShape::Cube;
                Bar.Offset = FVector(55.f * FMath::Cos(A), 55.f * FMath::Sin(A), 60.f + 25.f * K);
                Bar.Rotation = FRotator(0, FMath::RadiansToDegrees(A), 0);
                Bar.Velocity = FVector(0, 0, 110);
                // The first bar is wide and the second tall; crossing at the same point, they form
                // the plus.
                Bar.Scale = J == 0 ? FVector(0.04, 0.2, 0.06) : FVector(0.04, 0.06, 0.2);
                // Every axis shrinks to a fifth, 0.04 to 0.008 for the thickness, so the bars keep
                // their shape.
                Bar.EndScale = FVector(0.008, 0.2 * Bar.Scale.Y, 0.2 * Bar.Scale.Z);
                Bar.StartColor = HealColor;
                Bar.EndColor = HealColor + (FLinearColor::White - HealColor) * 0.5f;
                Bar.Lifetime = 0.9f;
                Bar.Delay = 0.08f * K;
                Bar.ScaleEaseOut = 0.f;
                FX->AddParticle(Bar);
            }
        }
        FX->SetLight(HealColor, 140.f, 500.f, 0.6f, FVector(0, 0, 90));
    }
    AGlimmerfenFX::SpawnRing(this, Feet, HealColor, 20.f, 150.f, 0.45f, 0.14f, 20, FRotator::ZeroRotator);
    AGlimmerfenFX::SpawnRing(this, Feet + FVector(0, 0, 40), HealColor + (FLinearColor::White - HealColor) * 0.4f, 60.f, 20.f, 0.4f, 0.08f, 14,
                             FRotator::ZeroRotator);
    if (AGlimmerfenFX* Text = AGlimmerfenFX::SpawnFXActor(this, GetActorLocation() + FVector(0, 0, HalfHeight + 40.f), FRotator::ZeroRotator, nullptr))
        Text->AddFloatingText(FString::Printf("+%d", int32(FMath::RoundToInt(Healed))), HealColor, 44.f, 1.f, 120.f);
}

float AGlimmerFenCharacter::TakeDamage(float DamageAmount, const FDamageEvent& DamageEvent, AController* EventInstigator, AActor* DamageCauser)
{
    const double Now = GetNow();
    // Refused hits return 0 before the base class sees them. The grace window also covers a second
    // hit in the same frame, since the first one moves InvulnerableUntil ahead.
    if (DamageAmount <= 0.f || CurrentHealth <= 0.f || bIsDashing || Now < InvulnerableUntil || CurrentAction == EHeroAction::Dead)
        return 0.f;
    // Limited to the health left, so the return value is the health really lost: a hit of 30 at 20
    // health returns 20.
    const float Taken = FMath::Clamp(APawn::TakeDamage(DamageAmount, DamageEvent, EventInstigator, DamageCauser), 0.f, CurrentHealth);
    if (Taken <= 0.f)
        return 0.f;

    HurtFlash = 1.f;
    CurrentHealth = FMath::Clamp(CurrentHealth - Taken, 0.f, MaxHealth);
    HurtAmount = 1.f;
    Squash = 0.7f;
    HurtFlashColor = HurtRed;
    AddCameraShake(0.7f);
    InvulnerableUntil = Now + HurtInvulnerability;
    // Charging is the one action a non-fatal hit breaks here; slashes, casts and heals carry on.
    if (CurrentAction == EHeroAction::Charging)
    {
        // A hit cancels the charge for good: the input must be pressed again.
        bChargeHeld = false;
        EndAction();
    }

    const FVector Location = GetActorLocation();
    AGlimmerfenFX::SpawnBurst(this, Location + FVector(0, 0, 20), HurtRed, 10, 420.f, 0.08f, 0.35f, -900.f, 0.4f, EGlimmerfenFXShape::Cube);
    AGlimmerfenFX::SpawnDamageNumber(this, Location + FVector(0, 0, 110), Taken, HurtRed, 38.f);
    if (CurrentHealth > 0.f)
        UGlimmerfenAudioSubsystem::PlaySoundAtLocation(this, EGlimmerfenSound::HeroHurt, Location + FVector(0, 0, 20), 1.f, 1.f);
    else
        Die();
    return Taken;
}

// The same dash, grace and death conditions that TakeDamage tests; keep the two in step.
bool AGlimmerFenCharacter::IsInvulnerable() const { return bIsDashing || GetNow() < InvulnerableUntil || CurrentAction == EHeroAction::Dead; }

void AGlimmerFenCharacter::FellOutOfWorld(const UDamageType&)
{
    // The hero actor stays: death reloads the level instead.
    if (CurrentHealth > 0.f)
    {
        // Set directly rather than through TakeDamage, so neither a dash nor the grace window can
        // prevent this death.
        CurrentHealth = 0.f;
        Die();
    }
}

void AGlimmerFenCharacter::Die()
{
    // A second call would repeat the effects and restart the reload timer.
    if (CurrentAction == EHeroAction::Dead)
        return;
    UWorld* World = GetWorld();
    // Cleared before the dash ends, so that ending it starts no charge or attack.
    bAttackBuffered = false;
    bChargeHeld = false;
    // EndDash is called directly below, so the pending timer must not call it again after death.
    if (World)
        World->GetTimerManager().ClearTimer(DashTimerHandle);
    if (bIsDashing)
        EndDash();
    if (bHitStopActive)
    {
        // Timers run on the slowed clock. Left at the hit-stop's 0.06, the 1.6 s before the reload
        // would take nearly 27 s.
        UGameplayStatics::SetGlobalTimeDilation(this, 1.f);
        bHitStopActive = false;
    }
    // Set after EndDash, so whatever ending the dash does to the action cannot replace Dead.
    // UpdateMovementForAction then works from the new state.
    CurrentAction = EHeroAction::Dead;
    DeathTime = GetNow();
    UpdateMovementForAction();
    if (UCharacterMovementComponent* Move = GetCharacterMovement())
    {
        Move->StopMovementImmediately();
        Move->DisableMovement();
    }

    const FVector Location = GetActorLocation();
    AGlimmerfenFX::SpawnBurst(this, Location, FLinearColor::White, 16, 500.f, 0.1f, 0.5f, -900.f, 0.5f, EGlimmerfenFXShape::Sphere);
    UGlimmerfenAudioSubsystem::PlaySoundAtLocation(this, EGlimmerfenSound::HeroHurt, Location, 1.f, 0.8f);
    UGlimmerfenAudioSubsystem::PlaySound2D(this, EGlimmerfenSound::HeroDeath, 1.f, 1.f);
    AddCameraShake(1.f);
    if (World)
        World->GetTimerManager().SetTimer(DeathTimerHandle, this, &ThisClass::FinishDeath, DeathReloadDelay, false);
}

void AGlimmerFenCharacter::FinishDeath()
{
    // LoadProgress opens the saved level itself; it refuses (opening nothing) a missing, damaged or
    // foreign record and one naming a level that no longer exists, so the hero is never left dead.
    UGlimmerfenGameInstance* Instance = Cast<UGlimmerfenGameInstance>(UGameplayStatics::GetGameInstance(this));
    // The order matters: LoadProgress is tried only for a checkpoint from this run, and any
    // failure falls through to reopening the current level.
    if (IsValid(Instance) && Instance->HasCheckpointThisRun() && Instance->LoadProgress())
        return;
    UGameplayStatics::OpenLevel(this, FName(UGameplayStatics::GetCurrentLevelName(this, true)), true, FString());
}

// A maximum of 0 or less gives 0 instead of a division by zero.
float AGlimmerFenCharacter::GetHealthPercent() const { return MaxHealth <= 0.f ? 0.f : FMath::Clamp(CurrentHealth / MaxHealth, 0.f, 1.f); }
float AGlimmerFenCharacter::GetDashCooldownRemaining() const { return Remaining(NextDashTime, GetNow()); }
float AGlimmerFenCharacter::GetHealCooldownRemaining() const { return Remaining(NextHealTime, GetNow()); }
float AGlimmerFenCharacter::GetProjectileCooldownRemaining() const { return Remaining(NextProjectileTime, GetNow()); }
