// Spring arm, camera component and player camera manager: the view a player gets from a pawn's
// camera, arm lag and pitch clamping.
#include "CameraTestFixture.h"

#include <cmath>

// The class is declared in a header that the probe test includes too, so this line stands in one
// source file only.
GF_IMPLEMENT_CLASS(ACameraTestCharacter, "/Script/MovementTest")

TEST_F(CameraTest, ThePlayerSeesFromThePawnsCameraAtTheEndOfTheArm)
{
    // The pawn starts off the origin on all three axes, so a camera placed relative to the world
    // instead of the pawn shows up at once.
    ACameraTestCharacter* C = SpawnViewed(FVector(100, 200, 300));
    ASSERT_NE(PC->PlayerCameraManager, nullptr);
    const FRotator Control(-20, 30, 0);
    PC->SetControlRotation(Control);
    Tick(1);
    // The camera sits 400 cm back along the view direction. Pitch -20, yaw 30 points along (0.814,
    // 0.470, -0.342), so for a pawn at (100, 200, 300) the result is about (-225.5, 12.1, 436.8):
    // looking down puts the camera above the pawn.
    const FVector Expected = C->GetActorLocation() - Control.Vector() * 400.0;
    EXPECT_TRUE(PC->PlayerCameraManager->GetCameraLocation().Equals(Expected, 1e-6)) << PC->PlayerCameraManager->GetCameraLocation().ToString();
    EXPECT_TRUE(PC->PlayerCameraManager->GetCameraRotation().Equals(Control, 1e-6));
    EXPECT_TRUE(C->Camera->GetComponentLocation().Equals(Expected, 1e-6)) << "the camera sits at the arm's socket";
    EXPECT_FLOAT_EQ(PC->PlayerCameraManager->GetFOVAngle(), C->Camera->FieldOfView);

    // The camera is placed after everything has moved this frame.
    C->GetCharacterMovement()->Velocity = FVector(0, 300, 0);
    // The pawn's position is read after the tick, so a camera updated before the movement would
    // trail by the distance moved in this frame and miss the 1e-6 tolerance.
    Tick(1);
    EXPECT_TRUE(PC->PlayerCameraManager->GetCameraLocation().Equals(C->GetActorLocation() - Control.Vector() * 400.0, 1e-6));
    // Kept for the turn check below. The velocity must be cleared after this, because a flying
    // character would keep drifting and the saved position would no longer apply.
    const FVector Expected2 = C->GetActorLocation() - Control.Vector() * 400.0;
    C->GetCharacterMovement()->StopMovementImmediately();

    // The character turning does not swing a camera that follows the control rotation.
    C->SetActorRotation(FRotator(0, 120, 0));
    // The arm follows the control rotation and the character ignores the controller's yaw, so yaw
    // 120 on the actor must leave the view where it was.
    Tick(1);
    EXPECT_TRUE(PC->PlayerCameraManager->GetCameraLocation().Equals(Expected2, 1e-6));
}

TEST_F(CameraTest, ViewTargetWithoutACameraGivesItsEyesAndADestroyedOneFallsBackToTheController)
{
    // ATestCharacter has no camera component, so the manager has to build the view from the pawn.
    // SpawnViewed would spawn the camera character, hence possession is done by hand here.
    auto* Plain = SpawnCharacter(FVector(0, 0, 500));
    Plain->GetCharacterMovement()->SetMovementMode(MOVE_Flying);
    PC = World()->GetFirstPlayerController();
    PC->Possess(Plain);
    PC->SetControlRotation(FRotator(10, 45, 0));
    Tick(1);
    EXPECT_TRUE(PC->PlayerCameraManager->GetCameraLocation().Equals(Plain->GetActorLocation() + FVector(0, 0, Plain->BaseEyeHeight), 1e-6));
    EXPECT_TRUE(PC->PlayerCameraManager->GetCameraRotation().Equals(FRotator(10, 45, 0), 1e-6));
    Plain->Destroy();
    // The view target is checked after another frame, which gives the manager an update in which
    // to notice that its pawn is gone.
    Tick(1);
    EXPECT_EQ(PC->PlayerCameraManager->GetViewTarget(), PC);
}

TEST_F(CameraTest, LookInputPitchIsClampedJustShortOfStraightUpAndDown)
{
    // Called for its side effects: it sets PC and gives the manager a pawn to view. The returned
    // character is not needed.
    SpawnViewed(FVector(0, 0, 500));
    // The third case shows the scale at work: -10 gives +25, a factor of -2.5. So -50 asks for 125
    // and is clamped to 89.9. An input of -1000 asks for 2500, which would wrap to -20 if the
    // angle were normalised before the clamp.
    struct FCase { float PitchInput; double Expected; };
    // InputPitchScale is negative: negative input looks up. Large inputs must not wrap past the limit.
    const FCase Cases[] = {{-50.f, 89.9}, {50.f, -89.9}, {-10.f, 25.0}, {-1000.f, 89.9}, {1000.f, -89.9}};
    for (const FCase& Case : Cases)
    {
        // Pitch input adds to the current rotation, so each case starts again from zero to stay
        // independent of the one before.
        PC->SetControlRotation(FRotator::ZeroRotator);
        PC->AddPitchInput(Case.PitchInput);
        Tick(1);
        EXPECT_NEAR(PC->GetControlRotation().Pitch, Case.Expected, 1e-4);
        // The limit has to reach the view as well as the controller, since the arm and its camera
        // take their rotation from the control rotation.
        EXPECT_NEAR(PC->PlayerCameraManager->GetCameraRotation().Pitch, Case.Expected, 1e-4);
    }
}

TEST_F(CameraTest, CameraLagClosesTheGapExponentiallyWhateverTheFrameRate)
{
    // Teleport the pawn 100 cm and watch the arm's origin catch up: the gap after t seconds is
    // 100 × e^(-speed × t) at any frame rate.
    for (const float Delta : {1.f / 30.f, 1.f / 60.f, 1.f / 144.f})
    {
        SCOPED_TRACE(testing::Message() << "dt " << Delta);
        ACameraTestCharacter* C = SpawnViewed(FVector(0, 0, 500));
        C->Boom->bEnableCameraLag = true;
        C->Boom->CameraLagSpeed = 14.f;
        PC->SetControlRotation(FRotator::ZeroRotator);
        // These frames let the lagged origin settle on the pawn, so that the gap starts at exactly
        // the 100 cm of the teleport.
        Tick(2, Delta);
        // The arm runs along X at zero control rotation, so a shift along Y shows up as lag alone,
        // with no part of the arm's length in it.
        C->SetActorLocation(C->GetActorLocation() + FVector(0, 100, 0));
        // Rounding matters: 1/30 as a float is slightly too large, so 0.2 / Delta comes out just
        // under 6 and a plain cast would give 5.
        const int32 Frames = int32(std::lround(0.2 / Delta));
        Tick(Frames, Delta);
        // Time is rebuilt from whole frames because 0.2 s is not a multiple of 1/144: 29 frames
        // are 0.2014 s. The gap left is then about 5.96 cm, against 6.08 cm after 0.2 s.
        const double T = Frames * double(Delta);
        const double Gap = C->GetActorLocation().Y - C->Camera->GetComponentLocation().Y;
        EXPECT_NEAR(Gap, 100.0 * std::exp(-14.0 * T), 1e-3);
        C->Destroy();
    }
}

TEST_F(CameraTest, TheArmPointsAlongTheControlRotationOrItsOwnAndKeepsAxesItDoesNotInherit)
{
    // In the second case only the pitch is refused, so the arm keeps its own -30 and takes yaw 60
    // from the controller. In the third the controller is ignored, and the character's yaw 90
    // combines with the arm's relative pitch.
    struct FCase { bool bPawnControl; bool bInheritPitch; FRotator Expected; };
    // Control rotation (20, 60, 0); the character faces yaw 90; the arm's relative pitch is -30.
    const FCase Cases[] = {
        {true, true, FRotator(20, 60, 0)},
        {true, false, FRotator(-30, 60, 0)},
        {false, true, FRotator(-30, 90, 0)},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(testing::Message() << "pawn control " << Case.bPawnControl << " inherit pitch " << Case.bInheritPitch);
        ACameraTestCharacter* C = SpawnViewed(FVector(0, 0, 500));
        C->Boom->bUsePawnControlRotation = Case.bPawnControl;
        C->Boom->bInheritPitch = Case.bInheritPitch;
        C->Boom->SetRelativeRotation(FRotator(-30, 0, 0));
        C->SetActorRotation(FRotator(0, 90, 0));
        PC->SetControlRotation(FRotator(20, 60, 0));
        Tick(1);
        EXPECT_TRUE(C->Boom->GetTargetRotation().Equals(Case.Expected, 1e-6)) << C->Boom->GetTargetRotation().ToString().Str();
        // The third case points along (0, 0.866, -0.5), which puts the camera 346.4 cm toward -Y
        // and 200 cm above the pawn.
        const FVector Expected = C->GetActorLocation() - Case.Expected.Vector() * 400.0;
        EXPECT_TRUE(PC->PlayerCameraManager->GetCameraLocation().Equals(Expected, 1e-4)) << PC->PlayerCameraManager->GetCameraLocation().ToString().Str();
        EXPECT_TRUE(PC->PlayerCameraManager->GetCameraRotation().Equals(Case.Expected, 1e-4));
        C->Destroy();
        Tick(1);
    }
}

TEST_F(CameraTest, ACameraWithPawnControlRotationLooksAlongTheControlRotation)
{
    ACameraTestCharacter* C = SpawnViewed(FVector(0, 0, 500));
    // The two flags are set opposite to each other, so that the view's rotation and its position
    // come from different sources and a mix-up of the two is visible.
    C->Camera->bUsePawnControlRotation = true;
    C->Boom->bUsePawnControlRotation = false;
    C->SetActorRotation(FRotator(0, -45, 0));
    PC->SetControlRotation(FRotator(-10, 170, 0));
    Tick(1);
    EXPECT_TRUE(PC->PlayerCameraManager->GetCameraRotation().Equals(FRotator(-10, 170, 0), 1e-4));
    // Yaw -45 puts the camera at about (-282.8, 282.8, 500), although it looks along yaw 170.
    EXPECT_TRUE(PC->PlayerCameraManager->GetCameraLocation().Equals(C->GetActorLocation() - FRotator(0, -45, 0).Vector() * 400.0, 1e-4))
        << "the arm still follows the character";
}
