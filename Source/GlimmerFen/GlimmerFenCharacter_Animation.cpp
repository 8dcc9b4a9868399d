// The hero's procedural animation and its keyframed action poses (AGlimmerFenCharacter).
#include "GlimmerFen/GlimmerFenCharacter.h"

#include "GlimmerFen/Audio/GlimmerfenAudio.h"
#include "GlimmerFen/GlimmerfenFX.h"

#include "Core/Math/MathUtility.h"
#include "Framework/CapsuleComponent.h"
#include "Framework/CharacterMovementComponent.h"
#include "Framework/StaticMeshComponent.h"
#include "Framework/World.h"

#include <cmath>

namespace
{
float Clamp01(float X) { return FMath::Clamp(X, 0.f, 1.f); }
// Smoothstep of x clamped to 0..1.
float S(float X)
{
    const float Y = Clamp01(X);
    return Y * Y * (3.f - 2.f * Y);
}
// Ease-out cubic of x clamped to 0..1.
float E(float X)
{
    const float Y = 1.f - Clamp01(X);
    // Moves fastest at the start: an input of 0.5 already gives 0.875, which is why the strikes
    // use it while wind-ups use S.
    return 1.f - Y * Y * Y;
}
float Lerp(float A, float B, float Alpha) { return A + (B - A) * Alpha; }
// v eased toward target at rate (1/s) over dt; snaps once within 1e-4.
float Relax(float V, float Target, float Rate, float Dt)
{
    const float D = Target - V;
    // Clamping the step stops a long frame from overshooting: at rate 10, a 0.016 s tick covers
    // 16% of the gap and a tick of 0.1 s or more lands on the target.
    return D * D < 1e-8f ? Target : V + D * Clamp01(Dt * Rate);
}
// In × (1 − Out): fades in over [0, FadeIn] and out over [FadeOutStart, 1] of the progress.
float Fade(float P, float FadeIn, float FadeOutStart) { return S(P / FadeIn) * (1.f - S((P - FadeOutStart) / (1.f - FadeOutStart))); }

// Signed turn in degrees from A to B, above -180 and up to 180. From 170 to -170 the raw
// difference is -340, which becomes +20, so a limb crosses the wrap instead of going round.
double ShortestDelta(double A, double B)
{
    double D = B - A;
    // Drops whole turns but keeps the sign, so a single +360 is enough to bring a negative
    // remainder into 0..360.
    D -= std::trunc(D / 360.0) * 360.0;
    if (D < 0)
        D += 360.0;
    if (D > 180.0)
        D -= 360.0;
    return D;
}
// Blends each axis on its own. The sum is not wrapped: 170 to -170 at Alpha 1 passes on 190, the
// same rotation as -170.
FRotator BlendRotator(const FRotator& A, const FRotator& B, float Alpha)
{
    return FRotator(A.Pitch + Alpha * ShortestDelta(A.Pitch, B.Pitch), A.Yaw + Alpha * ShortestDelta(A.Yaw, B.Yaw), A.Roll + Alpha * ShortestDelta(A.Roll, B.Roll));
}
}  // namespace

// Alpha 0 gives A and 1 gives B. A pivot added to FHeroPose needs a line here and in ApplyPose;
// left out here, it would be zero in any blended pose.
FHeroPose AGlimmerFenCharacter::BlendPoses(const FHeroPose& A, const FHeroPose& B, float Alpha)
{
    FHeroPose R;
    R.LeftShoulder = BlendRotator(A.LeftShoulder, B.LeftShoulder, Alpha);
    R.RightShoulder = BlendRotator(A.RightShoulder, B.RightShoulder, Alpha);
    R.Sword = BlendRotator(A.Sword, B.Sword, Alpha);
    R.LeftHip = BlendRotator(A.LeftHip, B.LeftHip, Alpha);
    R.RightHip = BlendRotator(A.RightHip, B.RightHip, Alpha);
    R.Body = BlendRotator(A.Body, B.Body, Alpha);
    R.Head = BlendRotator(A.Head, B.Head, Alpha);
    R.ScarfTail = BlendRotator(A.ScarfTail, B.ScarfTail, Alpha);
    R.BodyOffset = A.BodyOffset + (B.BodyOffset - A.BodyOffset) * double(Alpha);
    return R;
}

void AGlimmerFenCharacter::ApplyPose(const FHeroPose& Pose)
{
    if (LeftShoulder)
        LeftShoulder->SetRelativeRotation(Pose.LeftShoulder);
    if (RightShoulder)
        RightShoulder->SetRelativeRotation(Pose.RightShoulder);
    if (SwordPivot)
        SwordPivot->SetRelativeRotation(Pose.Sword);
    if (LeftHip)
        LeftHip->SetRelativeRotation(Pose.LeftHip);
    if (RightHip)
        RightHip->SetRelativeRotation(Pose.RightHip);
    if (HeadPivot)
        HeadPivot->SetRelativeRotation(Pose.Head);
    if (ScarfTailPivot)
        ScarfTailPivot->SetRelativeRotation(Pose.ScarfTail);
    // Pose offsets are relative to the body pivot's rest height of 35 cm, so a zero BodyOffset has
    // to end up at z = 35.
    if (BodyPivot)
        BodyPivot->SetRelativeLocationAndRotation(Pose.BodyOffset + FVector(0, 0, 35), Pose.Body);
}

// Builds the ground pose from RunAmount and RunPhase, which UpdateAnimation must advance first,
// then blends the airborne pose over it. It also eases AirAmount, so a second call in the same
// tick would advance the air blend twice.
FHeroPose AGlimmerFenCharacter::ComputeLocomotionPose(float T)
{
    const float R = RunAmount;
    const float Sn = FMath::Sin(RunPhase);
    const float B = FMath::Sin(2.4f * T);
    FHeroPose G;
    // Each arm swings against the leg on its own side, and all swings scale with R, so they vanish
    // at rest and leave only the slow breathing term B.
    G.LeftShoulder = FRotator(4 - 42 * Sn * R, 0, 10 + 8 * R + 2 * B);
    G.RightShoulder = FRotator(20 + 18 * Sn * R, 0, -12 - 4 * R - 2 * B);
    // R can reach 1.3, so it is clamped here: the sword goes from 15 at rest to -160 at a full run
    // and turns no further.
    G.Sword = FRotator(15 - 175 * Clamp01(R), 0, 0);
    G.LeftHip = FRotator(38 * Sn * R, 0, 0);
    G.RightHip = FRotator(-38 * Sn * R, 0, 0);
    G.Body = FRotator(-9 * R, 6 * Sn * R, 4.5 * Sn * R);
    G.Head = FRotator(2 * FMath::Sin(1.3f * T) + 4 * R, 5 * FMath::Sin(0.7f * T) * (1 - R), -2.5 * Sn * R);
    // The 0.3 keeps a flutter of about 2 degrees when standing; the mean angle falls from -12 at
    // rest to -67 at R = 1.
    G.ScarfTail = FRotator(7 * (R + 0.3f) * FMath::Sin(13.f * T) - (55 * R + 12), 0, 6 * R * FMath::Sin(9.f * T));
    // The absolute sine lifts the body twice per cycle, once for each step.
    G.BodyOffset = FVector(0, 0, 6 * FMath::Abs(Sn) * R + 1.2f * B);

    const UCharacterMovementComponent* Move = GetCharacterMovement();
    const float AirTarget = Move && Move->IsFalling() && !bIsDashing ? 1.f : 0.f;
    const UWorld* World = GetWorld();
    // Takes about a tenth of a second to ease in or out. Without a world the step is 0 and
    // AirAmount keeps its value.
    AirAmount = Relax(AirAmount, AirTarget, 10.f, World ? World->GetDeltaSeconds() : 0.f);
    if (AirAmount <= 0.01f)
        return G;

    const float J = FMath::Sin(17.f * T);
    const float Vz = Move ? float(Move->Velocity.Z) : 0.f;
    FHeroPose A;
    A.LeftShoulder = FRotator(35 + 25 * J, 0, 60 + 10 * J);
    A.RightShoulder = FRotator(45 - 12 * J, 0, -45);
    A.Sword = FRotator(10, 0, 0);
    A.LeftHip = FRotator(35, 0, 6);
    A.RightHip = FRotator(-22, 0, -6);
    // Body and head lean opposite ways with vertical speed, within limits. Rising at 500 cm/s
    // gives body -7.5, head 10 and a scarf swinging around 0; falling at 500 gives body 7.5, head
    // -10 and a scarf around -60.
    A.Body = FRotator(FMath::Clamp(-0.015f * Vz, -14.f, 14.f), 0, 0);
    A.Head = FRotator(FMath::Clamp(0.02f * Vz, -12.f, 12.f), 0, 0);
    A.ScarfTail = FRotator(FMath::Clamp(0.06f * Vz, -70.f, 50.f) + 10 * J - 30, 0, 0);
    return BlendPoses(G, A, AirAmount);
}

// Fills Out with a shared combat stance, then each action overrides only what differs; Slash1, for
// example, keeps the stance's sword and hips. The poses are functions of progress and time alone,
// so nothing is stored between ticks.
bool AGlimmerFenCharacter::ComputeActionPose(float T, FHeroPose& Out, float& OutWeight) const
{
    const float P = GetActionProgress();
    OutWeight = 0.f;
    Out = FHeroPose();
    Out.LeftShoulder = FRotator(35, 0, 35);
    Out.RightShoulder = FRotator(80, 0, -10);
    Out.Sword = FRotator(-90, 0, 0);
    Out.LeftHip = FRotator(22, 0, 6);
    Out.RightHip = FRotator(-18, 0, -6);
    Out.ScarfTail = FRotator(10 * FMath::Sin(15.f * T) - 45, 0, 0);

    switch (CurrentAction)
    {
    case EHeroAction::Slash1:
    {
        // A is the wind-up over the first 20% of the action, Ev the strike from 20% to 50%. Both
        // are clamped, so each holds its end value outside its window.
        const float A = S(P / 0.2f), Ev = E((P - 0.2f) / 0.3f);
        // The arm's yaw starts at 40, winds up to 105 and cuts across to -85; the 65 * A inside
        // the Ev term cancels the wind-up so the end point is exact.
        Out.RightShoulder = FRotator(60 + 22 * A, 40 + 65 * A - (125 + 65 * A) * Ev, -12);
        Out.LeftShoulder = FRotator(30 + 20 * Ev, 0, 40);
        Out.Body = FRotator(-8 * Ev, 28 * A - (30 + 28 * A) * Ev, 0);
        // Takes back 60% of the body's turn so the face stays nearer the front: body 28 gives head
        // -16.8.
        Out.Head = FRotator(0, -0.6 * Out.Body.Yaw, 0);
        Out.BodyOffset = FVector(0, 0, -5 * Ev);
        // Full weight between 12% and 60% of the action, then down to 0 at its end, so locomotion
        // takes over without a jump.
        OutWeight = Fade(P, 0.12f, 0.6f);
        return true;
    }
    case EHeroAction::Slash2:
    {
        const float A = S(P / 0.2f), Ev = E((P - 0.2f) / 0.3f);
        // Wind-up angles for arm and body. The arm pulls back from -60 to -100 and then sweeps to
        // 95, the opposite direction to Slash1.
        const float K = -60 - 40 * A, M = -26 * A;
        Out.RightShoulder = FRotator(62 + 46 * Ev, Lerp(K, 95, Ev), -8);
        Out.Sword = FRotator(-90, 0, 30);
        Out.LeftShoulder = FRotator(25, 0, 45 - 15 * Ev);
        Out.Body = FRotator(-6, Lerp(M, 32, Ev), 0);
        Out.Head = FRotator(0, -0.6 * Out.Body.Yaw, 0);
        Out.BodyOffset = FVector(0, 0, 6 * Ev - 4);
        Out.LeftHip = FRotator(-15, 0, 6);
        Out.RightHip = FRotator(25, 0, -6);
        OutWeight = Fade(P, 0.12f, 0.6f);
        return true;
    }
    case EHeroAction::Slash3:
    {
        const float A = S(P / 0.38f);
        const float C0 = Clamp01((P - 0.38f) / 0.14f);
        // Squaring makes the chop accelerate into its end at 52% of the action, unlike the side
        // slashes, which start fast and slow down.
        const float C = C0 * C0;
        // Shared by both arms so they move together: it rises to 135 overhead and drops to -20,
        // taking the right shoulder from 205 to 50.
        const float F = Lerp(135 * A, -20, C);
        Out.RightShoulder = FRotator(F + 70, 12, -6);
        Out.LeftShoulder = FRotator(F + 62, -14, 8);
        Out.Sword = FRotator(-90, 0, 90);
        Out.Body = FRotator(Lerp(14 * A, -26, C), 0, 0);
        Out.Head = FRotator(Lerp(8 * A, 14, C), 0, 0);
        Out.BodyOffset = FVector(0, 0, Lerp(7 * A, -13, C));
        Out.LeftHip = FRotator(32 * C, 0, 8);
        Out.RightHip = FRotator(-26 * C, 0, -8);
        OutWeight = Fade(P, 0.1f, 0.64f);
        return true;
    }
    case EHeroAction::Charging:
    {
        const float C = GetChargePercent();
        // The tremble grows with the charge, from an amplitude of 0.5 when empty to 3 when full.
        const float J = FMath::Sin(60.f * T) * (0.5f + 2.5f * C);
        Out.RightShoulder = FRotator(35, 118, -12);
        Out.Sword = FRotator(-90, 0, 0);
        Out.LeftShoulder = FRotator(72, -28, 18 + J);
        Out.Body = FRotator(-12, 30 + 0.5f * J, 0);
        Out.Head = FRotator(-4, -26, 0);
        Out.BodyOffset = FVector(0, 0, 0.6f * J - (12 + 3 * C));
        Out.LeftHip = FRotator(28, 0, 12);
        Out.RightHip = FRotator(-22, 0, -12);
        // Weighted by seconds since the start, not by progress: full after 0.15 s and with no
        // fade-out, so the pose holds for as long as the charge does.
        OutWeight = S(float((GetNow() - ActionStartTime) / 0.15));
        return true;
    }
    // A fixed pose; the turning itself is done by UpdateAnimation on ModelRoot.
    case EHeroAction::ChargedSlash:
        Out.RightShoulder = FRotator(88, 88, -8);
        Out.Sword = FRotator(-90, 0, 0);
        Out.LeftShoulder = FRotator(70, -70, 40);
        Out.Body = FRotator(-14, 0, 8);
        Out.Head = FRotator(-6, 0, 0);
        Out.BodyOffset = FVector(0, 0, -8);
        Out.LeftHip = FRotator(25, 0, 16);
        Out.RightHip = FRotator(-25, 0, -16);
        OutWeight = Fade(P, 0.06f, 0.78f);
        return true;
    case EHeroAction::Cast:
    {
        // The arm extends between 18% and 34% of the cast. The bolt leaves at 0.1216 of 0.38 s,
        // which is 32%, when Ev is about 0.998 and the hand is practically at full reach.
        const float Ev = E((P - 0.18f) / 0.16f);
        Out.LeftShoulder = FRotator(40 + 55 * Ev, 25 - 29 * Ev, 30 - 24 * Ev);
        Out.RightShoulder = FRotator(20, 0, -25);
        Out.Sword = FRotator(-150, 0, 0);
        Out.Body = FRotator(-4 * Ev, 32 * Ev - 10, 0);
        Out.Head = FRotator(0, -0.8 * Out.Body.Yaw, 0);
        Out.LeftHip = FRotator(18, 0, 4);
        Out.RightHip = FRotator(-12, 0, -4);
        OutWeight = Fade(P, 0.15f, 0.62f);
        return true;
    }
    case EHeroAction::Heal:
    {
        // Half a sine wave: 0 at both ends and 1 in the middle, so the body rises 10 cm and
        // settles again.
        const float H = FMath::Sin(float(PI) * P);
        Out.LeftShoulder = FRotator(165, 0, 32 + 8 * H);
        Out.RightShoulder = FRotator(165, 0, -32 - 8 * H);
        Out.Sword = FRotator(-90, 0, 0);
        Out.Body = FRotator(10, 0, 0);
        Out.Head = FRotator(22, 0, 0);
        Out.BodyOffset = FVector(0, 0, 10 * H);
        Out.LeftHip = FRotator(8, 0, 4);
        Out.RightHip = FRotator(-8, 0, -4);
        Out.ScarfTail = FRotator(12 * FMath::Sin(10.f * T) - 20, 0, 0);
        OutWeight = Fade(P, 0.15f, 0.72f);
        return true;
    }
    // Full weight from the first tick; the only softening is the smoothing of CurrentPose in
    // UpdateAnimation.
    case EHeroAction::Dash:
        Out.LeftShoulder = FRotator(-70, 0, 25);
        Out.RightShoulder = FRotator(-60, 0, -25);
        Out.Sword = FRotator(-40, 0, 0);
        Out.Body = FRotator(-34, 0, 0);
        Out.Head = FRotator(18, 0, 0);
        Out.BodyOffset = FVector(0, 0, -6);
        Out.LeftHip = FRotator(35, 0, 0);
        Out.RightHip = FRotator(-45, 0, 0);
        Out.ScarfTail = FRotator(6 * FMath::Sin(30.f * T) - 85, 0, 0);
        OutWeight = 1.f;
        return true;
    // Body stays at zero here because the fall is a tilt of the whole model in UpdateAnimation;
    // adding a body pitch would stack with it.
    case EHeroAction::Dead:
        Out.LeftShoulder = FRotator(10, 0, 70);
        Out.RightShoulder = FRotator(10, 0, -70);
        Out.Sword = FRotator(0, 0, 0);
        Out.Head = FRotator(10, 0, 15);
        Out.LeftHip = FRotator(20, 0, 10);
        Out.RightHip = FRotator(-10, 0, -10);
        OutWeight = 1.f;
        return true;
    // There is no default case: an action without a case of its own ends up here too and shows
    // locomotion only.
    case EHeroAction::None: break;
    }
    return false;
}

// Works in two layers: a smoothed pose on the limb pivots, then whole-model rotation and scale set
// directly on AnimRoot and ModelRoot. The run cycle must come before the pose that reads it.
void AGlimmerFenCharacter::UpdateAnimation(float Dt)
{
    const UCharacterMovementComponent* Move = GetCharacterMovement();
    const double Now = GetNow();
    const float T = float(Now);

    // Run cycle.
    const FVector Velocity = GetVelocity();
    const float Speed = bIsDashing ? 0.f : float(FVector(Velocity.X, Velocity.Y, 0).Size());
    const bool bGrounded = Move && Move->IsMovingOnGround();
    // Normalised by the walk speed, with at least 1 as divisor: 650 cm/s at a base of 500 gives
    // the maximum of 1.3. In the air the target is 0, so the stride fades out.
    const float RunTarget = bGrounded ? FMath::Clamp(Speed / FMath::Max(BaseWalkSpeed, 1.f), 0.f, 1.3f) : 0.f;
    RunAmount = Relax(RunAmount, RunTarget, 9.f, Dt);
    // At 500 cm/s the phase gains 14.5 rad/s, about 0.43 s per cycle. The constant 4 keeps it
    // running at rest, where RunAmount hides the swing; wrapping keeps the float precise.
    RunPhase = float(std::fmod(double(RunPhase) + double((0.021f * Speed + 4.f) * Dt), TWO_PI));
    const float RunSine = FMath::Sin(RunPhase);
    const float StepSign = RunSine > 0.f ? 1.f : (RunSine < 0.f ? -1.f : 0.f);
    // A step falls where the sine changes sign, twice per cycle. A previous sign of 0 is excluded,
    // so neither the first tick nor the one after an exact zero adds a step.
    if (bGrounded && RunAmount > 0.75f && StepSign != LastStepSign && LastStepSign != 0.f)
    {
        const UCapsuleComponent* Capsule = GetCapsuleComponent();
        const double Half = Capsule ? double(Capsule->GetUnscaledCapsuleHalfHeight()) * Capsule->GetComponentScale().Z : 0.0;
        // 2 cm above the bottom of the capsule and 15 cm to one side, alternating with the sign.
        const FVector Foot = GetActorLocation() - FVector(0, 0, Half - 2.0) + GetActorRightVector() * (StepSign > 0.f ? -15.0 : 15.0);
        AGlimmerfenFX::SpawnDust(this, Foot, 2, 0.14f);
        UGlimmerfenAudioSubsystem::PlaySoundAtLocation(this, EGlimmerfenSound::Footstep, Foot, FMath::Clamp(RunAmount, 0.6f, 1.2f), 1.f);
    }
    // Stored in the air and at low speed too, so the next comparison uses the previous tick and
    // not a stale sign.
    LastStepSign = StepSign;

    // Target pose: locomotion, the action's pose over it, then the flinch.
    FHeroPose Target = ComputeLocomotionPose(T);
    FHeroPose ActionPose;
    float Weight = 0.f;
    if (ComputeActionPose(T, ActionPose, Weight) && Weight > 0.f)
        Target = BlendPoses(Target, ActionPose, Weight);
    // Added after the action blend, so the flinch shows in full whatever the action's weight.
    HurtAmount = Relax(HurtAmount, 0.f, 6.f, Dt);
    Target.Body.Pitch += 16.0 * HurtAmount;
    Target.Head.Pitch += 20.0 * HurtAmount;
    Target.LeftShoulder.Roll += 30.0 * HurtAmount;
    Target.RightShoulder.Roll -= 30.0 * HurtAmount;
    // The first pose is taken as it is; otherwise the figure would visibly swing up from the
    // all-zero pose.
    if (!bPoseInitialized)
    {
        CurrentPose = Target;
        bPoseInitialized = true;
    }
    const bool bFast = CurrentAction == EHeroAction::Slash1 || CurrentAction == EHeroAction::Slash2 || CurrentAction == EHeroAction::Slash3 ||
                       CurrentAction == EHeroAction::ChargedSlash || CurrentAction == EHeroAction::Dash;
    // The exponential makes the smoothing independent of frame rate: two 8 ms ticks close the same
    // gap as one of 16 ms. At 60 ticks per second it covers about 28% per tick, or 47% for fast
    // actions, which would otherwise lag behind their keyframes.
    CurrentPose = BlendPoses(CurrentPose, Target, 1.f - FMath::Exp((bFast ? -38.f : -20.f) * Dt));
    ApplyPose(CurrentPose);

    // Whole-model motion: the air-jump flip, the charged spin, the death tilt, squash and stretch.
    float FlipAngle = 0.f;
    if (FlipTime >= 0.f)
    {
        FlipTime += Dt;
        const float P = Clamp01(FlipTime / 0.45f);
        // A finished flip returns to angle 0, which looks the same as the -360 it was approaching,
        // so nothing jumps.
        if (P >= 1.f)
            FlipTime = -1.f;
        else
            FlipAngle = -360.f * S(P);
    }
    if (AnimRoot)
        AnimRoot->SetRelativeRotation(FRotator(FlipAngle, 0, 0));
    float SpinYaw = 0.f;
    if (CurrentAction == EHeroAction::ChargedSlash)
    {
        // One full turn between 8% and 62% of the action, fast at first: halfway through that
        // window it has reached -315. It ends on -360, so resetting to 0 after the action is not
        // visible.
        const float U = Clamp01((GetActionProgress() - 0.08f) / 0.54f);
        SpinYaw = -360.f * (1.f - (1.f - U) * (1.f - U) * (1.f - U));
    }
    float TiltPitch = 0.f;
    if (CurrentAction == EHeroAction::Dead)
    {
        // Falls to 85 degrees within 0.45 s of DeathTime and stays there while the action is Dead.
        const float D = Clamp01(float((Now - DeathTime) / 0.45));
        TiltPitch = 85.f * (1.f - (1.f - D) * (1.f - D) * (1.f - D));
    }
    Squash = Relax(Squash, 0.f, 9.f, Dt);
    if (ModelRoot)
    {
        ModelRoot->SetRelativeRotation(FRotator(TiltPitch, SpinYaw, 0));
        // Scales from the base each tick so the effect never accumulates: Squash 1 gives 1.14 in
        // width and depth and 0.82 in height.
        ModelRoot->SetRelativeScale3D(FVector(BaseModelScale.X * (1 + 0.14 * Squash), BaseModelScale.Y * (1 + 0.14 * Squash), BaseModelScale.Z * (1 - 0.18 * Squash)));
    }

    // Eyes: a blink every 2 to 5 s, squinting while charging or hurt, nearly shut when dead.
    if (Now >= NextBlinkTime)
    {
        BlinkEndTime = Now + 0.12;
        // The masked random number gives a fraction from 0 to 1, hence a wait of 2 to 5 s counted
        // from the start of this blink.
        NextBlinkTime = Now + 2.0 + 3.0 * double(FMath::Rand() & 32767) / 32767.0;
    }
    float Open = Now >= BlinkEndTime ? 1.f : 0.12f;
    // Taking the minimum lets a blink still close the eyes further while squinting; death below
    // overrides both.
    if (CurrentAction == EHeroAction::Charging)
        Open = FMath::Min(Open, 0.55f);
    if (HurtAmount > 0.3f)
        Open = FMath::Min(Open, 0.2f);
    if (CurrentAction == EHeroAction::Dead)
        Open = 0.1f;
    const FVector EyeScale(BaseEyeScale.X, BaseEyeScale.Y, BaseEyeScale.Z * Open);
    const FVector PupilScale(BasePupilScale.X, BasePupilScale.Y, BasePupilScale.Z * Open);
    for (UStaticMeshComponent* Eye : {LeftEye, RightEye})
        if (Eye)
            Eye->SetRelativeScale3D(EyeScale);
    for (UStaticMeshComponent* Pupil : {LeftPupil, RightPupil})
        if (Pupil)
            Pupil->SetRelativeScale3D(PupilScale);

    // Blinking while invulnerable after a hit.
    const bool bVisible = Now >= InvulnerableUntil || bIsDashing || CurrentAction == EHeroAction::Dead || HurtFlash >= 0.5f || std::fmod(18.f * T, 1.f) > 0.35f;
    // The model is hidden only while invulnerable, not dashing, not dead and with the hurt flash
    // below 0.5, for the first 35% of each 1/18 s. Visibility is passed down to the children only
    // when it changes.
    if (bVisible != bModelVisible)
    {
        bModelVisible = bVisible;
        if (AnimRoot)
            AnimRoot->SetVisibility(bVisible, true);
    }
}
