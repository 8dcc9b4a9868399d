// Character movement without level geometry: falling, launching, jumping in the air, flying,
// rotation and the plane constraint, all against closed-form expectations.
#include "CharacterMovementFixture.h"

#include "Core/Math/MathUtility.h"
#include "Framework/PlayerController.h"

#include <algorithm>
#include <cmath>

namespace
{
// A float like the Delta parameter of Run, so expected values are computed with the very step that
// is simulated.
constexpr float Dt = 1.f / 60.f;
}

class CharacterMovementAirTest : public FMovementFixture
{
protected:
    // There is no geometry in this world, so a fall from here has nothing to land on. The longest
    // fall in these tests, about 13 s, stays far above the map's KillZ of -1000000.
    ATestCharacter* SpawnFalling(const FVector& Location = FVector(0, 0, 10000))
    {
        ATestCharacter* C = SpawnCharacter(Location);
        C->GetCharacterMovement()->SetMovementMode(MOVE_Falling);
        // Setting the mode may itself record an event, so the list is emptied to start each test
        // with a blank record.
        C->Events.clear();
        return C;
    }
};

TEST_F(CharacterMovementAirTest, FallingFollowsScaledGravityExactly)
{
    struct FCase { float GravityScale; float Seconds; float Delta; };
    // The cases vary scale, duration and step separately. With scale 0.5 over 1 s at 30 Hz, for
    // instance, the speed must be 490 cm/s and the drop 245 cm.
    const FCase Cases[] = {{1.f, 1.f, 1.f / 60.f}, {0.5f, 1.f, 1.f / 30.f}, {2.f, 0.5f, 1.f / 120.f}, {1.f, 1.f, 0.1f}};
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(testing::Message() << "scale " << Case.GravityScale << " dt " << Case.Delta);
        ATestCharacter* C = SpawnFalling();
        UCharacterMovementComponent* Move = C->GetCharacterMovement();
        Move->GravityScale = Case.GravityScale;
        EXPECT_FLOAT_EQ(Move->GetGravityZ(), -980.f * Case.GravityScale);
        const double Z0 = C->GetActorLocation().Z;
        const int32 Frames = int32(std::lround(Case.Seconds / Case.Delta));
        Run(C, FVector::ZeroVector, Frames, Case.Delta);
        const double T = double(Frames) * Case.Delta;
        const double G = 980.0 * Case.GravityScale;
        EXPECT_NEAR(Move->Velocity.Z, -G * T, 1e-2);
        // This pins how position is integrated. In the case with ten frames of 0.1 s, moving by
        // the speed at the end of each frame would drop 980 × 0.01 × 55 = 539 cm. The expected 490
        // cm needs the mean of each frame's old and new speed.
        EXPECT_NEAR(Z0 - C->GetActorLocation().Z, 0.5 * G * T * T, 0.05);
        EXPECT_TRUE(Move->IsFalling());
        C->Destroy();
    }
}

TEST_F(CharacterMovementAirTest, LaunchApexIsVSquaredOverTwoGWhateverTheFrameRate)
{
    struct FCase { float Speed; float GravityScale; float Delta; };
    const FCase Cases[] = {{520.f, 1.f, 1.f / 60.f}, {420.f, 1.f, 1.f / 30.f}, {800.f, 2.f, 1.f / 120.f}, {1200.f, 0.5f, 1.f / 60.f}};
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(testing::Message() << "v " << Case.Speed << " scale " << Case.GravityScale << " dt " << Case.Delta);
        ATestCharacter* C = SpawnFalling();
        C->GetCharacterMovement()->GravityScale = Case.GravityScale;
        C->LaunchCharacter(FVector(0, 0, Case.Speed), false, true);
        // Read after the launch call but before any update. The launch is still pending, so this
        // is the height the arc starts from.
        const double Z0 = C->GetActorLocation().Z;
        double Apex = Z0;
        // The slowest case to peak is 1200 cm/s at half gravity: 1200 / 490 = 2.45 s, or 147
        // frames at 60 Hz, so 400 frames are enough for each case.
        for (int32 I = 0; I < 400; ++I)
        {
            Run(C, FVector::ZeroVector, 1, Case.Delta);
            Apex = std::max(Apex, C->GetActorLocation().Z);
        }
        // The frame end closest to the apex is at most dt/2 away from it, and in that time the
        // character drops 0.5 × g × (dt/2)² = g dt²/8. At 30 Hz and full gravity that is 0.136 cm.
        const double G = 980.0 * Case.GravityScale;
        // Sampled at frame ends: the true apex is at most g dt² / 8 above the highest sample.
        EXPECT_NEAR(Apex - Z0, double(Case.Speed) * Case.Speed / (2.0 * G), G * Case.Delta * Case.Delta / 8.0 + 0.01);
        C->Destroy();
    }
}

TEST_F(CharacterMovementAirTest, LaunchIsAppliedAtTheNextUpdateAxisByAxis)
{
    const FVector Start(120, -40, -200);
    const FVector Launch(300, 0, 400);
    struct FCase { bool bXY; bool bZ; FVector Expected; };
    // An axis that is not overridden adds the launch to the current velocity, an overridden one
    // replaces it. Overriding XY alone gives X = 300 and Y = 0, while Z becomes -200 + 400 = 200.
    const FCase Cases[] = {
        {false, false, Start + Launch},
        {true, false, FVector(300, 0, 200)},
        {false, true, FVector(420, -40, 400)},
        {true, true, Launch},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(testing::Message() << "override xy " << Case.bXY << " z " << Case.bZ);
        ATestCharacter* C = SpawnFalling();
        UCharacterMovementComponent* Move = C->GetCharacterMovement();
        Move->Velocity = Start;
        C->LaunchCharacter(Launch, Case.bXY, Case.bZ);
        // Exact equality holds because the launch is only stored until the update; code that reads
        // the velocity right after launching still sees the old one.
        EXPECT_EQ(Move->Velocity, Start) << "nothing changes before the movement update";
        Run(C, FVector::ZeroVector, 1, Dt);
        // One frame of gravity on top of the launch; no lateral braking while falling by default.
        const FVector Expected = Case.Expected + FVector(0, 0, -980.0 * Dt);
        EXPECT_NEAR(Move->Velocity.X, Expected.X, 1e-3);
        EXPECT_NEAR(Move->Velocity.Y, Expected.Y, 1e-3);
        EXPECT_NEAR(Move->Velocity.Z, Expected.Z, 1e-3);
        EXPECT_TRUE(Move->IsFalling());
        C->Destroy();
    }
}

TEST_F(CharacterMovementAirTest, AFirstJumpBegunWhileFallingCountsAsTwo)
{
    // Each row: JumpMaxCount, then how many air jumps happen when jump is pressed five times.
    struct FCase { int32 MaxCount; std::vector<int32> Counts; };
    // A jump begun in the air takes the counter from 0 straight to 2, as if the ground jump had
    // been spent. A maximum of 1 therefore allows none, and a maximum of 3 allows two, seen as 2
    // and 3.
    const FCase Cases[] = {{1, {}}, {2, {2}}, {3, {2, 3}}};
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(testing::Message() << "JumpMaxCount " << Case.MaxCount);
        ATestCharacter* C = SpawnFalling();
        C->JumpMaxCount = Case.MaxCount;
        for (int32 Press = 0; Press < 5; ++Press)
        {
            C->Jump();
            Run(C, FVector::ZeroVector, 2, Dt);
            // The button is released between presses, so that each Jump call is a fresh press and
            // not one long hold.
            C->StopJumping();
            Run(C, FVector::ZeroVector, 2, Dt);
        }
        EXPECT_EQ(C->JumpCounts, Case.Counts);
        C->Destroy();
    }
}

TEST_F(CharacterMovementAirTest, AJumpSetsTheVerticalSpeedToAtLeastJumpZVelocity)
{
    struct FCase { double StartZ; double Expected; };
    // Rising faster than the jump keeps that speed; falling or rising slower gets the jump speed.
    const FCase Cases[] = {{-600.0, 520.0}, {100.0, 520.0}, {900.0, 900.0}};
    for (const FCase& Case : Cases)
    {
        ATestCharacter* C = SpawnFalling();
        // Starting in the air counts as the second jump, so the maximum must be at least 2 for the
        // jump to happen at all.
        C->JumpMaxCount = 3;
        C->GetCharacterMovement()->JumpZVelocity = 520.f;
        // Without gravity the speed after the frame is exactly what the jump set, which allows the
        // tight tolerance.
        C->GetCharacterMovement()->GravityScale = 0.f;
        C->GetCharacterMovement()->Velocity = FVector(0, 0, Case.StartZ);
        C->Jump();
        Run(C, FVector::ZeroVector, 1, Dt);
        EXPECT_NEAR(C->GetCharacterMovement()->Velocity.Z, Case.Expected, 1e-6) << "start " << Case.StartZ;
        C->Destroy();
    }
}

TEST_F(CharacterMovementAirTest, AirControlScalesLateralAccelerationAndFallingBrakesWithoutInput)
{
    ATestCharacter* C = SpawnFalling();
    UCharacterMovementComponent* Move = C->GetCharacterMovement();
    Move->GravityScale = 0.f;
    Move->AirControl = 0.4f;
    Move->Velocity = FVector(100, 0, 0);  // above the boost threshold
    // The acceleration is 2048, which no line here sets, scaled by the air control: 2048 × 0.4 =
    // 819.2 cm/s². Six frames are 0.1 s, so the speed rises from 100 to 181.92.
    Run(C, FVector(1, 0, 0), 6, Dt);
    EXPECT_NEAR(Move->Velocity.X, 100.0 + 2048.0 * 0.4 * 6 * Dt, 1e-3);

    Move->BrakingDecelerationFalling = 1500.f;
    const double V0 = Move->Velocity.X;
    // Three frames at 1500 cm/s² take 75 cm/s off the lateral speed. Gravity is still off, so the
    // vertical speed can be compared with zero.
    Run(C, FVector::ZeroVector, 3, Dt);
    EXPECT_NEAR(Move->Velocity.X, V0 - 1500.0 * 3 * Dt, 1e-3) << "lateral braking without input";
    EXPECT_NEAR(Move->Velocity.Z, 0.0, 1e-9) << "braking leaves the vertical speed alone";
}

TEST_F(CharacterMovementAirTest, FlyingHasNoGravityReachesMaxFlySpeedAndBrakesToAClosedFormStop)
{
    ATestCharacter* C = SpawnCharacter(FVector(0, 0, 500));
    UCharacterMovementComponent* Move = C->GetCharacterMovement();
    Move->SetMovementMode(MOVE_Flying);
    Move->MaxFlySpeed = 900.f;
    // At 2048 cm/s² the top speed of 900 is reached after 0.44 s, about 27 frames; the rest of the
    // second shows that it is held and not exceeded.
    Run(C, FVector(0, 1, 0), 60, Dt);
    EXPECT_NEAR(Move->Velocity.Y, 900.0, 1e-6);
    EXPECT_NEAR(C->GetActorLocation().Z, 500.0, 1e-6);

    // No braking deceleration and no input: the speed is kept (a dash relies on this).
    Run(C, FVector::ZeroVector, 30, Dt);
    EXPECT_NEAR(Move->Velocity.Y, 900.0, 1e-6);

    // With braking D and no friction in flight the stop takes v/D and covers v²/(2D).
    Move->BrakingDecelerationFlying = 3000.f;
    const double Y0 = C->GetActorLocation().Y;
    // The stop takes 900 / 3000 = 0.3 s, or 18 frames, and covers 135 cm. The remaining frames
    // check that the character stays at rest, with a velocity of exactly zero.
    Run(C, FVector::ZeroVector, 60, Dt);
    EXPECT_EQ(Move->Velocity, FVector::ZeroVector);
    EXPECT_NEAR(C->GetActorLocation().Y - Y0, 900.0 * 900.0 / (2 * 3000.0), 2.0);
}

TEST_F(CharacterMovementAirTest, OrientRotationToMovementTurnsAtTheRateOnlyWhileThereIsInput)
{
    ATestCharacter* C = SpawnCharacter(FVector(0, 0, 500));
    UCharacterMovementComponent* Move = C->GetCharacterMovement();
    // Leaves the yaw to the movement component, so that the turn rate measured below is its own.
    C->bUseControllerRotationYaw = false;
    Move->SetMovementMode(MOVE_Flying);
    Move->bOrientRotationToMovement = true;
    Move->RotationRate = FRotator(0, 360, 0);
    // 360°/s is 6° a frame, so nine frames give 54°. The 36° left need six more frames, and the
    // run after this one is much longer, which shows that the turn ends at 90 without passing it.
    Run(C, FVector(0, 1, 0), 9, Dt);  // 0.15 s at 360°/s
    EXPECT_NEAR(C->GetActorRotation().Yaw, 54.0, 1e-3);
    Run(C, FVector(0, 1, 0), 30, Dt);
    EXPECT_NEAR(C->GetActorRotation().Yaw, 90.0, 1e-3) << "stops at the input direction";
    Run(C, FVector::ZeroVector, 30, Dt);
    EXPECT_NEAR(C->GetActorRotation().Yaw, 90.0, 1e-3) << "no input, no turn, though it still moves";
    Run(C, FVector(-1, 0, 0), 15, Dt);  // toward yaw 180, the short way
    EXPECT_NEAR(C->GetActorRotation().Yaw, 180.0 - 0.0, 1e-3);
    EXPECT_NEAR(C->GetActorRotation().Pitch, 0.0, 1e-9);
}

TEST_F(CharacterMovementAirTest, ControllerDesiredRotationTurnsTowardTheControlRotation)
{
    ATestCharacter* C = SpawnCharacter(FVector(0, 0, 500));
    UCharacterMovementComponent* Move = C->GetCharacterMovement();
    Move->SetMovementMode(MOVE_Flying);
    C->bUseControllerRotationYaw = false;
    Move->bUseControllerDesiredRotation = true;
    // Yaw and pitch have separate rates, and each axis stops at its own target. After 45 frames,
    // 0.75 s, the yaw could have turned 135° and the pitch 67.5°, yet they stand at -90 and 30.
    Move->RotationRate = FRotator(90, 180, 0);
    APlayerController* PC = World()->GetFirstPlayerController();
    ASSERT_NE(PC, nullptr);
    // The control rotation belongs to the controller, so the character has to be possessed before
    // it can turn toward it.
    PC->Possess(C);
    PC->SetControlRotation(FRotator(30, -90, 0));
    Run(C, FVector::ZeroVector, 15, Dt);  // 0.25 s at 180°/s
    EXPECT_NEAR(C->GetActorRotation().Yaw, -45.0, 1e-3);
    Run(C, FVector::ZeroVector, 30, Dt);
    EXPECT_NEAR(C->GetActorRotation().Yaw, -90.0, 1e-3);
    EXPECT_NEAR(C->GetActorRotation().Pitch, 30.0, 1e-3) << "flying characters take the pitch too, at its own rate";
}

TEST_F(CharacterMovementAirTest, PlaneConstraintRemovesMotionAlongItsNormal)
{
    ATestCharacter* C = SpawnCharacter(FVector(0, 0, 500));
    UCharacterMovementComponent* Move = C->GetCharacterMovement();
    Move->SetMovementMode(MOVE_Flying);
    Move->SetPlaneConstraintEnabled(true);
    Move->SetPlaneConstraintNormal(FVector(0, 1, 0));
    Run(C, FVector(1, 1, 0), 30, Dt);
    // Input and launch both have a part along the blocked Y axis, so each way of gaining velocity
    // is tested against the constraint.
    C->LaunchCharacter(FVector(0, 500, 300), false, false);
    Run(C, FVector::ZeroVector, 10, Dt);
    EXPECT_NEAR(C->GetActorLocation().Y, 0.0, 1e-9);
    EXPECT_NEAR(Move->Velocity.Y, 0.0, 1e-9);
    // Guards against a trivial pass: Y would also stay 0 if the character did not move at all.
    EXPECT_GT(C->GetActorLocation().X, 50.0);
}

TEST_F(CharacterMovementAirTest, ImpulsesStopAndDisable)
{
    ATestCharacter* C = SpawnFalling();
    UCharacterMovementComponent* Move = C->GetCharacterMovement();
    Move->GravityScale = 0.f;
    // The two calls differ in the second argument. The first impulse gives 1000 / 100 = 10 cm/s
    // along X, while the second adds its 50 cm/s along Y whatever the mass.
    Move->AddImpulse(FVector(1000, 0, 0));             // divided by the 100 kg mass
    Move->AddImpulse(FVector(0, 50, 0), true);         // a velocity change
    EXPECT_EQ(Move->Velocity, FVector::ZeroVector) << "impulses wait for the update";
    Run(C, FVector::ZeroVector, 1, Dt);
    EXPECT_NEAR(Move->Velocity.X, 10.0, 1e-9);
    EXPECT_NEAR(Move->Velocity.Y, 50.0, 1e-9);

    Move->StopMovementImmediately();
    EXPECT_EQ(Move->Velocity, FVector::ZeroVector);

    // Set by hand, without a jump, so that the reset to 0 below can come from the mode change
    // alone.
    C->JumpCurrentCount = 1;
    Move->Velocity = FVector(0, 0, -300);
    const FVector Before = C->GetActorLocation();
    Move->DisableMovement();
    EXPECT_EQ(Move->MovementMode, MOVE_None);
    EXPECT_EQ(C->JumpCurrentCount, 0) << "entering a mode other than falling resets the jump counter";
    // A launch and input are both queued after the mode is off. If either were applied, or the
    // -300 set above were still integrated, the exact position check would fail.
    C->LaunchCharacter(FVector(0, 0, 1000), true, true);
    C->AddMovementInput(FVector(1, 0, 0));
    Run(C, FVector(1, 0, 0), 10, Dt);
    EXPECT_EQ(C->GetActorLocation(), Before) << "a disabled character does not move, nor launch";
}

TEST_F(CharacterMovementAirTest, AHeldJumpKeepsItsSpeedForTheHoldTimeAndCountsOnce)
{
    ATestCharacter* C = SpawnFalling();
    UCharacterMovementComponent* Move = C->GetCharacterMovement();
    C->JumpMaxCount = 3;
    // The jump button is not released anywhere in this test; the hold ends because its time runs
    // out.
    C->JumpMaxHoldTime = 0.2f;  // 12 frames at 60 Hz
    Move->JumpZVelocity = 500.f;
    C->Jump();
    for (int32 Frame = 1; Frame <= 12; ++Frame)
    {
        Run(C, FVector::ZeroVector, 1, Dt);
        // In each held frame the speed is set back to 500 and then one step of gravity is taken,
        // 980 / 60 = 16.33. So every frame ends at 483.67 and the loss does not build up.
        EXPECT_NEAR(Move->Velocity.Z, 500.0 - 980.0 * Dt, 1e-6) << "frame " << Frame;
    }
    Run(C, FVector::ZeroVector, 3, Dt);
    // The last held frame already holds one step of gravity and three free frames add three more:
    // 500 - 4 × 16.33 = 434.67.
    EXPECT_NEAR(Move->Velocity.Z, 500.0 - 4 * 980.0 * Dt, 1e-6) << "gravity takes over once the hold time is used";
    EXPECT_EQ(C->JumpCounts, std::vector<int32>({2})) << "begun in the air, counted once";
    // The press is cleared by the expired hold time, without a StopJumping call.
    EXPECT_FALSE(C->bPressedJump);
}

TEST_F(CharacterMovementAirTest, AnAirDashInFlightKeepsItsHeightAndTheFallAfterItLeavesOneAirJump)
{
    // The hero's dash: flying at a set speed with no braking, then falling at a lower speed.
    ATestCharacter* C = SpawnFalling();
    UCharacterMovementComponent* Move = C->GetCharacterMovement();
    C->JumpMaxCount = 2;
    Move->BrakingDecelerationFalling = 1500.f;
    // Begun in the air, this jump counts as 2 and uses up the maximum of 2, so the dash starts
    // with no jump left.
    C->Jump();
    Run(C, FVector::ZeroVector, 1, Dt);
    C->StopJumping();
    EXPECT_EQ(C->JumpCurrentCount, 2) << "both jumps used";

    Move->SetMovementMode(MOVE_Flying);
    Move->MaxFlySpeed = 2600.f;
    Move->BrakingDecelerationFlying = 0.f;
    // Set after the mode and MaxFlySpeed, so the dash starts at a speed equal to its limit and is
    // not braked down. With no braking deceleration it is kept without input.
    Move->Velocity = FVector(2600, 0, 0);
    EXPECT_EQ(C->JumpCurrentCount, 0) << "flying is a mode other than falling";
    const FVector Start = C->GetActorLocation();
    // Twelve frames at 2600 cm/s cover 520 cm. The height check shows that the vertical speed left
    // from the jump was replaced and that gravity is off.
    Run(C, FVector::ZeroVector, 12, Dt);  // 0.2 s
    EXPECT_NEAR(C->GetActorLocation().X - Start.X, 2600.0 * 0.2, 1e-3);
    EXPECT_NEAR(C->GetActorLocation().Z, Start.Z, 1e-9);

    // The counter was reset to 0 by flying and stays 0 on the return to falling. The next press is
    // therefore a first jump in the air, which counts as 2.
    Move->SetMovementMode(MOVE_Falling);
    Move->Velocity = FVector(600, 0, 0);
    // Six frames are 0.1 s: braking takes the lateral speed from 600 to 450, and gravity brings
    // the vertical speed to -98.
    Run(C, FVector::ZeroVector, 6, Dt);
    EXPECT_NEAR(Move->Velocity.X, 600.0 - 1500.0 * 0.1, 1e-3) << "falling brakes the lateral speed without input";
    EXPECT_NEAR(Move->Velocity.Z, -980.0 * 0.1, 1e-3);
    for (int32 Press = 0; Press < 2; ++Press)
    {
        C->Jump();
        Run(C, FVector::ZeroVector, 1, Dt);
        C->StopJumping();
        Run(C, FVector::ZeroVector, 1, Dt);
    }
    // The first 2 is the jump before the dash, the other the single jump after it. The second
    // press in the loop finds the counter at the maximum and adds nothing.
    EXPECT_EQ(C->JumpCounts, std::vector<int32>({2, 2})) << "one air jump after the dash, counted as the second";
}
