/*
 * Checks the hero's computed poses and visual effects by writing state straight into the probe and
 * reading back exact numbers. The pose functions take a time argument and UpdateAnimation takes a
 * delta, so most checks choose their own instant instead of stepping the world. Tests that need a
 * hero get it from SpawnHero and check it for null first. State set early in a test stays on that
 * hero, which is why later steps clear or overwrite what earlier ones left.
 */
#include "Shared/EngineFixture.h"

#include "GlimmerFen/GlimmerFenCharacter.h"
#include "Game/HeroProbe.h"
#include "Framework/CharacterMovementComponent.h"
#include "Framework/StaticMeshComponent.h"

namespace
{
class HeroAnimationTest : public FEngineFixture
{
protected:
    // The hero starts 3000 up, well clear of the origin. A failed engine start is only recorded by
    // EXPECT_TRUE and does not stop the helper.
    AHeroProbe* SpawnHero()
    {
        EXPECT_TRUE(StartEngine("/Game/Maps/L_Play"));
        Tick(1);
        return World()->SpawnActor<AHeroProbe>(FVector(0, 0, 3000), FRotator::ZeroRotator);
    }
    // Puts the hero at progress P of an action of the given length.
    void AtProgress(AHeroProbe& Hero, EHeroAction Action, float Duration, float P)
    {
        Hero.CurrentAction = Action;
        Hero.ActionDuration = Duration;
        // Progress is expressed by moving the start into the past: P = 0.5 of 0.42 s puts it 0.21
        // s before now. With a duration of 0, as for Dead, the action starts now.
        Hero.ActionStartTime = World()->GetTimeSeconds() - double(P) * Duration;
    }
};
}  // namespace

TEST_F(HeroAnimationTest, AnglesBlendTheShortWayRound)
{
    FHeroPose A, B;
    A.Body = FRotator(170, -10, 350);
    B.Body = FRotator(-170, 10, 10);
    A.BodyOffset = FVector(0, 0, 10);
    B.BodyOffset = FVector(0, 0, 20);
    const FHeroPose Half = AGlimmerFenCharacter::BlendPoses(A, B, 0.5f);
    // From 170 to -170 the short way is +20 degrees, so half way is 180, where a plain average
    // would give 0. Roll goes from 350 up to 370, and its midpoint stays 360: the result is not
    // wrapped back into range.
    EXPECT_DOUBLE_EQ(Half.Body.Pitch, 180.0);
    EXPECT_DOUBLE_EQ(Half.Body.Yaw, 0.0);
    EXPECT_DOUBLE_EQ(Half.Body.Roll, 360.0);
    EXPECT_DOUBLE_EQ(Half.BodyOffset.Z, 15.0);
    EXPECT_DOUBLE_EQ(AGlimmerFenCharacter::BlendPoses(A, B, 2.f).BodyOffset.Z, 30.0) << "alpha is not clamped";
}

TEST_F(HeroAnimationTest, ActionPosesHitTheirKeyValues)
{
    AHeroProbe* Hero = SpawnHero();
    ASSERT_NE(Hero, nullptr);
    FHeroPose Pose;
    // Starting at -1 shows that the call writes 0 even when it returns false for a hero with no
    // action.
    float Weight = -1.f;
    EXPECT_FALSE(Hero->ComputeActionPose(0.f, Pose, Weight));
    EXPECT_EQ(Weight, 0.f);

    struct FCase
    {
        const char* Name;
        EHeroAction Action;
        float Duration;
        float P;
        float Weight;
        FRotator RightShoulder;
        double BodyPitch, BodyYaw, OffsetZ;
    };
    // At the end of slash1 the pose still holds its struck angles; only the weight has dropped to
    // 0. The blend back therefore comes from the weight, not from the keys.
    const FCase Cases[] = {
        {"slash1 start", EHeroAction::Slash1, 0.42f, 0.f, 0.f, FRotator(60, 40, -12), 0, 0, 0},
        {"slash1 wound up", EHeroAction::Slash1, 0.42f, 0.2f, 1.f, FRotator(82, 105, -12), 0, 28, 0},
        {"slash1 struck", EHeroAction::Slash1, 0.42f, 0.5f, 1.f, FRotator(82, -85, -12), -8, -30, -5},
        {"slash1 end", EHeroAction::Slash1, 0.42f, 1.f, 0.f, FRotator(82, -85, -12), -8, -30, -5},
        {"slash3 raised", EHeroAction::Slash3, 0.62f, 0.38f, 1.f, FRotator(205, 12, -6), 14, 0, 7},
        {"slash3 chopped", EHeroAction::Slash3, 0.62f, 0.52f, 1.f, FRotator(50, 12, -6), -26, 0, -13},
        {"heal peak", EHeroAction::Heal, 0.65f, 0.5f, 1.f, FRotator(165, 0, -40), 10, 0, 10},
        {"dash", EHeroAction::Dash, 0.2f, 0.f, 1.f, FRotator(-60, 0, -25), -34, 0, -6},
        {"dead", EHeroAction::Dead, 0.f, 0.f, 1.f, FRotator(10, 0, -70), 0, 0, 0},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        AtProgress(*Hero, Case.Action, Case.Duration, Case.P);
        ASSERT_TRUE(Hero->ComputeActionPose(0.f, Pose, Weight));
        EXPECT_NEAR(Weight, Case.Weight, 1e-4);
        EXPECT_NEAR(Pose.RightShoulder.Pitch, Case.RightShoulder.Pitch, 1e-3);
        EXPECT_NEAR(Pose.RightShoulder.Yaw, Case.RightShoulder.Yaw, 1e-3);
        EXPECT_NEAR(Pose.RightShoulder.Roll, Case.RightShoulder.Roll, 1e-3);
        EXPECT_NEAR(Pose.Body.Pitch, Case.BodyPitch, 1e-3);
        EXPECT_NEAR(Pose.Body.Yaw, Case.BodyYaw, 1e-3);
        EXPECT_NEAR(Pose.BodyOffset.Z, Case.OffsetZ, 1e-3);
    }
    // Slash1 fades in by 0.12 and out from 0.6.
    for (const auto& [P, W] : std::vector<std::pair<float, float>>{{0.06f, 0.5f}, {0.12f, 1.f}, {0.6f, 1.f}, {0.8f, 0.5f}})
    {
        // At 0.06 the fade-in is half done (0.06 / 0.12), and at 0.8 half of the fade-out is left
        // ((1 - 0.8) / 0.4).
        AtProgress(*Hero, EHeroAction::Slash1, 0.42f, P);
        Hero->ComputeActionPose(0.f, Pose, Weight);
        EXPECT_NEAR(Weight, W, 1e-3) << P;
    }
    // A full charge crouches by 15 cm and trembles by up to 3 degrees.
    Hero->CurrentAction = EHeroAction::Charging;
    // Five seconds of holding stands for a full charge. The time argument of 0 below makes the
    // sine 0, so the crouch is read without any tremble.
    Hero->ChargeStartTime = World()->GetTimeSeconds() - 5.0;
    Hero->ActionStartTime = Hero->ChargeStartTime;
    Hero->ComputeActionPose(0.f, Pose, Weight);
    EXPECT_NEAR(Pose.BodyOffset.Z, -15.0, 1e-4);
    EXPECT_NEAR(Weight, 1.f, 1e-6);
    const float Quarter = float(PI) / 120.f;  // sin(60 t) = 1
    Hero->ComputeActionPose(Quarter, Pose, Weight);
    EXPECT_NEAR(Pose.LeftShoulder.Roll, 21.0, 1e-3);
}

TEST_F(HeroAnimationTest, StandingBreathesAndRunningCapsItsAmount)
{
    AHeroProbe* Hero = SpawnHero();
    ASSERT_NE(Hero, nullptr);
    Hero->RunAmount = 0.f;
    Hero->RunPhase = 0.f;
    // 2.4 * PI / 4.8 is PI / 2, the top of the breath, so the expected values are the extremes of
    // the motion.
    const float T = float(PI) / 4.8f;  // sin(2.4 t) = 1
    const FHeroPose Still = Hero->ComputeLocomotionPose(T);
    EXPECT_NEAR(Still.LeftShoulder.Roll, 12.0, 1e-4);
    EXPECT_NEAR(Still.RightShoulder.Roll, -14.0, 1e-4);
    EXPECT_NEAR(Still.BodyOffset.Z, 1.2, 1e-4);
    EXPECT_NEAR(Still.Sword.Pitch, 15.0, 1e-4);

    Hero->RunAmount = 1.f;
    EXPECT_NEAR(Hero->ComputeLocomotionPose(T).Sword.Pitch, -160.0, 1e-4) << "the blade trails while running";

    // Far above the walk speed the run amount settles at 1.3.
    Hero->GetCharacterMovement()->SetMovementMode(MOVE_Walking);
    Hero->GetCharacterMovement()->Velocity = FVector(5000, 0, 0);
    for (int32 I = 0; I < 200; ++I)
    {
        // Mode and velocity are written again before each update so that the input stays constant.
        // The 200 updates cover about 3.3 s, time enough for the smoothed amount to settle.
        Hero->GetCharacterMovement()->SetMovementMode(MOVE_Walking);
        Hero->GetCharacterMovement()->Velocity = FVector(5000, 0, 0);
        Hero->UpdateAnimation(1.f / 60.f);
    }
    EXPECT_NEAR(Hero->RunAmount, 1.3f, 1e-3f);
}

TEST_F(HeroAnimationTest, FlipSquashBlinkAndInvulnerabilityFlicker)
{
    AHeroProbe* Hero = SpawnHero();
    ASSERT_NE(Hero, nullptr);
    Hero->FlipTime = 0.f;
    Hero->UpdateAnimation(0.225f);
    EXPECT_NEAR(Hero->AnimRoot->GetRelativeRotation().Pitch, -180.0, 1e-3) << "half way through the somersault";
    // The flip lasts 0.45 s. This step brings the total to 0.475 s, past its end, so FlipTime
    // returns to its idle value of -1 and the rotation to exactly zero.
    Hero->UpdateAnimation(0.25f);
    EXPECT_FLOAT_EQ(Hero->FlipTime, -1.f);
    EXPECT_EQ(Hero->AnimRoot->GetRelativeRotation(), FRotator::ZeroRotator);

    Hero->Squash = 1.f;
    // A delta of 0 applies the squash before it can decay.
    Hero->UpdateAnimation(0.f);
    EXPECT_NEAR(Hero->ModelRoot->GetRelativeScale3D().X, 0.88 * 1.14, 1e-6);
    EXPECT_NEAR(Hero->ModelRoot->GetRelativeScale3D().Z, 0.88 * 0.82, 1e-6);

    // A hit squints the eyes while HurtAmount is above 0.3.
    Hero->HurtAmount = 1.f;
    // A far-off blink time keeps the ordinary blink from closing the eye as well.
    Hero->NextBlinkTime = 1e9;
    Hero->UpdateAnimation(0.f);
    EXPECT_NEAR(Hero->LeftEye->GetRelativeScale3D().Z, 0.21 * 0.2, 1e-6);

    // While invulnerable (and not flashing, dashing or dead) the model flickers at 18 Hz.
    Hero->HurtAmount = 0.f;
    Hero->InvulnerableUntil = World()->GetTimeSeconds() + 10.0;
    Hero->HurtFlash = 0.f;
    int32 Hidden = 0;
    for (int32 I = 0; I < 60; ++I)
    {
        // Sixty steps of 1/240 s span 0.25 s, or 4.5 periods at 18 Hz with about 13 samples in
        // each. The bounds below are loose because the starting phase is not fixed.
        Tick(1, 1.f / 240.f);
        Hidden += Hero->bModelVisible ? 0 : 1;
    }
    EXPECT_GT(Hidden, 5);
    EXPECT_LT(Hidden, 40);
    Hero->HurtFlash = 1.f;
    Hero->UpdateAnimation(0.f);
    EXPECT_TRUE(Hero->bModelVisible) << "no flicker while the hurt flash is strong";
}
