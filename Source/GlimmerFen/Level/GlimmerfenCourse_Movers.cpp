// AGlimmerfenCourse's per-frame movers and hazards: the motion of every mover record, the mushroom
// caps and the fire vents, then the hero against thorns, floes, hammers, vents and mushrooms, the
// safe-ground sample and the choice between a respawn and the boss encounter. Every hazard test is
// plain arithmetic over the small record arrays; none makes a collision query.
#include "GlimmerFen/Level/GlimmerfenCourse.h"

#include "GlimmerFen/Audio/GlimmerfenAudio.h"
#include "GlimmerFen/GlimmerFenCharacter.h"
#include "GlimmerFen/GlimmerfenCheckpoint.h"
#include "GlimmerFen/GlimmerfenFX.h"

#include "Core/Math/MathUtility.h"
#include "Framework/CapsuleComponent.h"
#include "Framework/CharacterMovementComponent.h"
#include "Framework/DamageType.h"
#include "Framework/GameplayStatics.h"
#include "Framework/PlayerStart.h"
#include "Framework/PointLightComponent.h"
#include "Framework/PrimitiveComponent.h"
#include "Framework/World.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float TwoPi = 6.28318530717958647692f;
const FLinearColor FloeColor(0.55f, 0.85f, 0.98f, 1.f);

// Vent cycle: 0 idle, 1 warning (from Period - 1.7 s), 2 burst (from Period - 1.1 s).
uint8 VentState(float CyclePosition, float Period)
{
    // The burst is tested first because its positions would also pass the warning test. With a
    // Period of 4 the warning runs from 2.3 to 2.9 and the burst from there to the end.
    if (CyclePosition >= Period - 1.1f)
        return 2;
    return CyclePosition >= Period - 1.7f ? 1 : 0;
}

// A vent's Phase is in seconds, unlike a mover's, which is in radians. Period must not be zero, as
// fmod would then give no number.
float VentCyclePosition(const FCourseFireVent& Vent, float T) { return std::fmod(T + Vent.Phase, Vent.Period); }

float HorizontalDistance(const FVector& A, const FVector& B)
{
    const float DX = float(A.X - B.X);
    const float DY = float(A.Y - B.Y);
    return std::sqrt(DX * DX + DY * DY);
}

// Hazards hurt with the course as the causer and no instigator.
float HurtHero(AGlimmerFenCharacter& Hero, float Damage, AActor* Course)
{
    // Returns the damage that was really dealt. Callers take zero or less as a hit that did not
    // count and leave out the effects and any launch.
    return UGameplayStatics::ApplyDamage(&Hero, Damage, nullptr, Course, UDamageType::StaticClass());
}

void FloatText(const UObject* Context, const FVector& Location, const char* Text, const FLinearColor& Color, float Size, float RiseSpeed)
{
    if (AGlimmerfenFX* FX = AGlimmerfenFX::SpawnFXActor(Context, Location, FRotator::ZeroRotator, nullptr))
        FX->AddFloatingText(Text, Color, Size, 0.8f, RiseSpeed);
}
}  // namespace

// Bob, Spin, Swing and Drift are worked out afresh from the world time and gather no error. Gates,
// floes and mushroom caps carry state from frame to frame and advance by DeltaSeconds.
void AGlimmerfenCourse::UpdateMovers(float DeltaSeconds, double Now)
{
    const float T = float(Now);
    for (FCourseMover& M : Movers)
    {
        USceneComponent* C = M.Component.Get();
        if (!C)
            continue;
        // The swing value for Bob, Swing and Drift, between -1 and 1. With a Period of 4 s and no
        // Phase it is 0 at T = 0 and 1 at T = 1.
        const float S = std::sin(TwoPi * T / M.Period + M.Phase);
        switch (M.Type)
        {
        case ECourseMoverType::Bob:
            C->SetRelativeLocationAndRotation(M.BaseLocation + M.MoveOffset * S, C->GetRelativeRotation());
            break;
        case ECourseMoverType::Spin:
            // For Spin, RotateOffset is a speed in degrees per second. For Swing it is the largest
            // deflection to either side.
            C->SetRelativeRotation(M.BaseRotation + M.RotateOffset * T);
            break;
        case ECourseMoverType::Swing:
            C->SetRelativeRotation(M.BaseRotation + M.RotateOffset * S);
            break;
        case ECourseMoverType::Drift:
        {
            FVector L = M.BaseLocation + M.MoveOffset * S;
            // Height runs at twice the rate, so the component rises and falls twice during one
            // sideways swing.
            L.Z = M.BaseLocation.Z + M.MoveOffset.Z * std::sin(2.f * TwoPi * T / M.Period + M.Phase);
            C->SetRelativeLocationAndRotation(L, C->GetRelativeRotation());
            break;
        }
        case ECourseMoverType::Gate:
        {
            // Kept to notice the frame in which the gate crosses into fully open.
            const float OldProgress = M.Progress;
            const float Gap = M.Target - M.Progress;
            if (Gap * Gap >= 1e-8f)
            {
                // Speed is in whole travels per second, so 0.5 takes 2 s from end to end. Clamping
                // the gap to one step lets the gate stop on its target without overshooting, in
                // either direction.
                const float Step = DeltaSeconds * M.Speed;
                M.Progress += FMath::Clamp(Gap, -Step, Step);
            }
            else
                M.Progress = M.Target;
            const float A = FMath::Clamp(M.Progress, 0.f, 1.f);
            // Eases both ends of the travel: a progress of 0.25 gives about 0.16, while 0.5 stays
            // 0.5.
            const float E = A * A * (3.f - 2.f * A);
            C->SetRelativeLocationAndRotation(M.BaseLocation + M.MoveOffset * E, M.BaseRotation + M.RotateOffset * E);
            // Dust and sound mark only the arrival at the fully active pose. A gate returning to
            // its base pose stops silently.
            if (!M.bArrived && OldProgress < 1.f && M.Progress >= 1.f)
            {
                M.bArrived = true;
                const FVector Where = C->GetComponentLocation();
                AGlimmerfenFX::SpawnDust(this, Where, 14, 0.45f);
                UGlimmerfenAudioSubsystem::PlaySoundAtLocation(this, EGlimmerfenSound::GateStop, Where);
            }
            break;
        }
        case ECourseMoverType::Floe:
        {
            // A floe rests while both timers are negative, shakes once StandTime runs and falls
            // once SinkTime runs. SinkTime is tested first because StandTime stays set during the
            // fall.
            UPrimitiveComponent* Body = M.FloeBody.Get();
            if (M.SinkTime >= 0.f)
            {
                M.SinkTime += DeltaSeconds;
                // Computed from the base and the time since the break: 800 cm down after 1 s and
                // 3200 cm after 2 s.
                const FVector Sunk(M.BaseLocation.X, M.BaseLocation.Y, M.BaseLocation.Z - 800.f * M.SinkTime * M.SinkTime);
                const FRotator Tilt(M.BaseRotation.Pitch + 25.f * M.SinkTime, M.BaseRotation.Yaw, M.BaseRotation.Roll + 18.f * M.SinkTime);
                C->SetRelativeLocationAndRotation(Sunk, Tilt);
                if (M.SinkTime > 3.f)
                {
                    // Back at its base, regrowing from a fifth of its size.
                    C->SetRelativeLocationAndRotation(M.BaseLocation, M.BaseRotation);
                    // Both timers must go back to -1, or the floe could not be stepped on again.
                    M.SinkTime = -1.f;
                    M.StandTime = -1.f;
                    C->SetRelativeScale3D(M.BaseScale * 0.2);
                    if (Body)
                        Body->SetCollisionEnabled(ECollisionEnabled::QueryAndPhysics);
                    AGlimmerfenFX::SpawnBurst(this, C->GetComponentLocation(), FloeColor, 12, 300.f, 0.12f, 0.5f, 0.f, 0.2f, EGlimmerfenFXShape::Sphere);
                }
            }
            else if (M.StandTime >= 0.f)
            {
                M.StandTime += DeltaSeconds;
                // The shaking grows evenly to 9 cm, which it reaches at 0.75 s, just as the floe
                // breaks.
                const float Amplitude = FMath::Min(M.StandTime * 4.f / 3.f, 1.f) * 9.f;
                const FVector Shaken(M.BaseLocation.X + Amplitude * std::sin(70.f * T), M.BaseLocation.Y + Amplitude * std::cos(63.f * T), M.BaseLocation.Z);
                C->SetRelativeLocationAndRotation(Shaken, C->GetRelativeRotation());
                if (M.StandTime > 0.75f)
                {
                    M.SinkTime = 0.f;
                    // Turning off the collision is what drops the hero. The mesh stays and is seen
                    // falling.
                    if (Body)
                        Body->SetCollisionEnabled(ECollisionEnabled::NoCollision);
                    const FVector Where = C->GetComponentLocation();
                    AGlimmerfenFX::SpawnBurst(this, Where, FloeColor, 16, 450.f, 0.14f, 0.6f, -900.f, 0.3f, EGlimmerfenFXShape::Cube);
                    UGlimmerfenAudioSubsystem::PlaySoundAtLocation(this, EGlimmerfenSound::FloeBreak, Where);
                }
            }
            if (M.SinkTime < 0.f)
            {
                // Grows the floe back after a fall, starting in the frame of its return. Within
                // 0.001 of the base scale it is left alone, so a resting floe is not rescaled each
                // frame.
                const FVector Scale = C->GetRelativeScale3D();
                if (!Scale.Equals(M.BaseScale, 0.001))
                    C->SetRelativeScale3D(FMath::VInterpTo(Scale, M.BaseScale, DeltaSeconds, 8.f));
            }
            break;
        }
        }
    }

    for (FCourseMushroom& Mushroom : Mushrooms)
    {
        USceneComponent* Cap = Mushroom.Cap.Get();
        if (!Cap)
            continue;
        // Fades the wobble by a share of what is left, about 10 percent per frame at 60 frames a
        // second. The clamp makes a very long frame end at 0 instead of swinging below it.
        if (Mushroom.Squash * Mushroom.Squash >= 1e-8f)
            Mushroom.Squash -= Mushroom.Squash * FMath::Clamp(6.f * DeltaSeconds, 0.f, 1.f);
        else
            Mushroom.Squash = 0.f;
        const float W = std::sin(30.f * T) * Mushroom.Squash;
        // The cap widens as it flattens: W = 1 would give 1.25 across and 0.6 in height.
        Cap->SetRelativeScale3D(FVector(1.f + 0.25f * W, 1.f + 0.25f * W, 1.f - 0.4f * W));
    }

    for (FCourseFireVent& Vent : FireVents)
    {
        const uint8 State = VentState(VentCyclePosition(Vent, T), Vent.Period);
        // Sounds play on a change of state, once per warning and once per burst. Going back to
        // idle is silent.
        if (State != Vent.State)
        {
            if (State != 0)
                UGlimmerfenAudioSubsystem::PlaySoundAtLocation(this, State == 1 ? EGlimmerfenSound::VentWarning : EGlimmerfenSound::VentBurst,
                                                               LocalToWorld(Vent.Location + FVector(0, 0, 80)));
            Vent.State = State;
        }
        // Idle values: the flame shrinks to a hundredth, so its scale never becomes zero, and the
        // light goes dark.
        float Size = 0.01f;
        float Intensity = 0.f;
        if (State == 2)
        {
            Size = 1.f + 0.1f * std::sin(40.f * T);
            Intensity = 40000.f;
        }
        else if (State == 1)
        {
            Size = 0.25f + 0.08f * std::sin(50.f * T);
            Intensity = 8000.f;
        }
        if (USceneComponent* Flame = Vent.Flame.Get())
        {
            const float Wide = FMath::Max(Size, 0.01f);
            Flame->SetRelativeScale3D(FVector(Wide, Wide, State == 2 ? 4.f * Size : Size));
        }
        if (UPointLightComponent* Light = Vent.Light.Get())
            Light->SetIntensity(Intensity);
    }
}

// Runs the hero through every hazard in turn, then samples the ground and finally either respawns
// him or updates the boss encounter. P and L are taken once at the start, so a launch by one
// hazard does not shift the tests after it.
void AGlimmerfenCourse::UpdatePlayerInteractions(float DeltaSeconds, double Now)
{
    auto* Hero = Cast<AGlimmerFenCharacter>(UGameplayStatics::GetPlayerCharacter(this, 0));
    // A dead hero skips all of it, including the recording of the start, which waits for a living
    // one.
    if (!Hero || Hero->CurrentHealth <= 0.f)
        return;
    const float T = float(Now);
    const FVector P = Hero->GetActorLocation();
    const UCapsuleComponent* Capsule = Hero->GetCapsuleComponent();
    const double HalfHeight = Capsule ? double(Capsule->GetScaledCapsuleHalfHeight()) : 0.0;
    const FVector L = WorldToLocal(P);
    // Height of the feet in course-local space. Without a capsule the half height is 0 and the
    // hero's centre stands in for the feet.
    const double FeetZ = L.Z - HalfHeight;
    const FRotator CourseRotation = GetActorRotation();

    if (!bStartRecorded)
    {
        // A hero who starts the level at a campfire (a reloaded save) finds it burning and returns there.
        bStartRecorded = true;
        // Gives the fall test below a reference height before the first ground sample.
        LastSafeLocation = P;
        if (TActorIterator<APlayerStart> Start(GetWorld()); Start)
        {
            // Only the yaw of the player start is kept, so a tilted start does not tilt the hero.
            // Without a player start, StartTransform keeps the value it had.
            StartTransform = FTransform(FRotator(0.0, Start->GetActorRotation().Yaw, 0.0), Start->GetActorLocation(), FVector::OneVector);
            bStartTransformIsWorld = true;
        }
        AGlimmerfenCheckpoint* Nearest = nullptr;
        // Only a campfire whose respawn point is less than 700 cm away counts, and the nearest of
        // those wins.
        double NearestDistance = 700.0;
        for (const TWeakObjectPtr<AActor>& Entry : SpawnedActors)
            if (auto* Campfire = Cast<AGlimmerfenCheckpoint>(Entry.Get()))
            {
                const double Distance = FVector::Dist(Campfire->GetRespawnTransform().GetLocation(), P);
                if (Distance < NearestDistance)
                {
                    Nearest = Campfire;
                    NearestDistance = Distance;
                }
            }
        if (Nearest)
        {
            Nearest->Activate();
            RespawnCampfire = Nearest;
        }
    }

    for (FCourseThornPatch& Patch : ThornPatches)
    {
        if (L.X < Patch.Min.X || L.X > Patch.Max.X || L.Y < Patch.Min.Y || L.Y > Patch.Max.Y || FeetZ < Patch.Min.Z || FeetZ > Patch.Max.Z || Now < Patch.NextHitTime)
            continue;
        // Set before the damage is tried, so a hit that deals nothing also uses up the 0.65 s
        // pause. The hammers and vents work the same way.
        Patch.NextHitTime = Now + 0.65;
        if (HurtHero(*Hero, Patch.Damage, this) > 0.f)
        {
            UGlimmerfenAudioSubsystem::PlaySoundAtLocation(this, EGlimmerfenSound::Thorns, P);
            AGlimmerfenFX::SpawnBurst(this, FVector(P.X, P.Y, P.Z - 0.6 * HalfHeight), FLinearColor(0.7f, 0.3f, 0.75f, 1.f), 8, 300.f, 0.08f, 0.35f, -600.f, 0.6f,
                                      EGlimmerfenFXShape::Cone);
        }
    }

    const UCharacterMovementComponent* Movement = Hero->GetCharacterMovement();
    const UPrimitiveComponent* Base = Movement ? Movement->GetMovementBase() : nullptr;
    for (FCourseMover& M : Movers)
    {
        // Only a resting floe reacts, so standing on it does not restart the countdown. The check
        // on Base is needed because a missing base would otherwise equal a floe body that is gone.
        if (M.Type == ECourseMoverType::Floe && M.StandTime < 0.f && M.SinkTime < 0.f && Base && Base == M.FloeBody.Get())
        {
            M.StandTime = 0.f;
            const FVector Feet(P.X, P.Y, P.Z - HalfHeight);
            AGlimmerfenFX::SpawnBurst(this, Feet, FLinearColor(0.93f, 0.96f, 1.f, 1.f), 6, 200.f, 0.08f, 0.35f, -400.f, 0.5f, EGlimmerfenFXShape::Sphere);
            UGlimmerfenAudioSubsystem::PlaySoundAtLocation(this, EGlimmerfenSound::FloeStep, Feet);
        }
        if (M.Type != ECourseMoverType::Swing || Now < M.NextHitTime)
            continue;
        // A swinging mover without a hammer head is only scenery and hurts nobody.
        const USceneComponent* Head = M.HammerHead.Get();
        if (!Head)
            continue;
        const FVector H = Head->GetComponentLocation();
        // Measured in three dimensions from the hero's centre. The 40 cm allow for his body: a
        // HammerRadius of 60 hits below 100.
        if (FVector::Dist(P, H) >= double(M.HammerRadius) + 40.0)
            continue;
        M.NextHitTime = Now + 0.9;
        if (HurtHero(*Hero, 15.f, this) <= 0.f)
            continue;
        FVector D(P.X - H.X, P.Y - H.Y, 0.0);
        // With the hero straight above or below the head there is no sideways direction, so he is
        // pushed along the course's own +Y.
        if (std::abs(D.X) <= 0.0001 && std::abs(D.Y) <= 0.0001)
            D = CourseRotation.RotateVector(FVector(0, 1, 0));
        D = D.SizeSquared() < 1e-8 ? FVector::ZeroVector : D.GetSafeNormal();
        // D is level, so the push is 1100 sideways and exactly 520 upwards. Both flags replace his
        // current speed, so every hit throws him equally far.
        Hero->LaunchCharacter(FVector(1100.0 * D.X, 1100.0 * D.Y, 1100.0 * D.Z + 520.0), true, true);
        UGlimmerfenAudioSubsystem::PlaySoundAtLocation(this, EGlimmerfenSound::HeavyStrike, P);
        AGlimmerfenFX::SpawnBurst(this, P, FLinearColor::White, 12, 500.f, 0.12f, 0.4f, -600.f, 0.4f, EGlimmerfenFXShape::Cube);
        FloatText(this, P + FVector(0, 0, 120), "BONK!", FLinearColor(1.f, 0.6f, 0.2f, 1.f), 60.f, 120.f);
    }

    for (FCourseFireVent& Vent : FireVents)
    {
        const float Height = float(FeetZ - Vent.Location.Z);
        // Uses the same cycle position and the same 1.1 s as VentState, so the vent burns only
        // while its burst is shown. The feet must be less than 150 cm from it sideways, and
        // between 20 cm below and 420 cm above its location.
        if (VentCyclePosition(Vent, T) < Vent.Period - 1.1f || Now < Vent.NextHitTime || HorizontalDistance(Vent.Location, L) >= 150.f || Height <= -20.f ||
            Height >= 420.f)
            continue;
        Vent.NextHitTime = Now + 0.8;
        if (HurtHero(*Hero, 15.f, this) <= 0.f)
            continue;
        // Only the vertical speed is replaced, so a running hero is thrown up but keeps his way.
        Hero->LaunchCharacter(FVector(0, 0, 750), false, true);
        AGlimmerfenFX::SpawnBurst(this, P, FLinearColor(1.f, 0.65f, 0.1f, 1.f), 14, 450.f, 0.12f, 0.5f, 300.f, 0.8f, EGlimmerfenFXShape::Sphere);
    }

    for (FCourseMushroom& Mushroom : Mushrooms)
    {
        const float Height = float(FeetZ - Mushroom.Top.Z);
        // A hero rising faster than 50 is let through, so jumping up past the cap does not trigger
        // it. Landing or walking onto it does.
        if (Now < Mushroom.NextBounceTime || HorizontalDistance(Mushroom.Top, L) >= Mushroom.Radius || Height <= -40.f || Height >= 45.f ||
            Hero->GetVelocity().Z > 50.0)
            continue;
        Mushroom.Squash = 1.f;
        Mushroom.NextBounceTime = Now + 0.5;
        // LaunchVelocity is course-local and has to be turned into world space. It replaces the
        // hero's speed in full, so a long fall does not weaken the bounce.
        Hero->LaunchCharacter(CourseRotation.RotateVector(Mushroom.LaunchVelocity), true, true);
        const FVector W = LocalToWorld(Mushroom.Top);
        UGlimmerfenAudioSubsystem::PlaySoundAtLocation(this, EGlimmerfenSound::Mushroom, W);
        AGlimmerfenFX::SpawnRing(this, W, FLinearColor(0.92f, 0.16f, 0.12f, 1.f), 60.f, 380.f, 0.4f, 0.2f, 20, FRotator::ZeroRotator);
        AGlimmerfenFX::SpawnBurst(this, W, FLinearColor(1.f, 0.93f, 0.8f, 1.f), 12, 500.f, 0.1f, 0.5f, -800.f, 0.9f, EGlimmerfenFXShape::Sphere);
        FloatText(this, W + FVector(0, 0, 120), "BOING!", FLinearColor(1.f, 0.45f, 0.6f, 1.f), 64.f, 160.f);
    }

    // While the hero is in the air the timer keeps running down, so the first frame back on the
    // ground samples at once.
    SafeGroundTimer -= DeltaSeconds;
    if (SafeGroundTimer <= 0.f && Movement && Movement->IsMovingOnGround())
    {
        // At most five samples a second while he walks.
        SafeGroundTimer = 0.2f;
        LastSafeLocation = P;
    }

    // He counts as in the water once his feet are less than 20 cm above WaterHeight.
    const bool bWater = double(WaterHeight) + 20.0 > FeetZ;
    // The depth is measured from the last ground sample, not from a fixed height, so it works all
    // the way up the mountain: with a depth of 1500 and a sample at 3000 he respawns below 1500.
    // RespawnBlockedUntil holds off another respawn until its time has come.
    if (Now >= RespawnBlockedUntil && (bWater || P.Z < LastSafeLocation.Z - double(FallRespawnDepth)))
    {
        RespawnPlayer(Hero, bWater);
        // L still holds the place he fell from, so the boss encounter is left out for this frame.
        return;
    }
    UpdateBossEncounter(Hero, L);
}

// Sets the target for every gate with this Id, and UpdateMovers does the moving. Calling it in
// mid-travel turns the gate round from where it stands.
void AGlimmerfenCourse::SetMoverActive(int32 Id, bool bActive)
{
    const float Target = bActive ? 1.f : 0.f;
    for (FCourseMover& M : Movers)
    {
        if (M.Type != ECourseMoverType::Gate || M.Id != Id)
            continue;
        // The sound is left out when the gate is already at its target, and before play has begun.
        if (std::abs(Target - M.Progress) > 1e-8f && bBegunPlay)
            if (USceneComponent* C = M.Component.Get())
                UGlimmerfenAudioSubsystem::PlaySoundAtLocation(this, EGlimmerfenSound::GateMove, C->GetComponentLocation());
        M.Target = Target;
        // Lets the next full arrival raise dust again. A gate that is already fully open stays
        // quiet, because its progress no longer crosses 1.
        M.bArrived = false;
    }
}
