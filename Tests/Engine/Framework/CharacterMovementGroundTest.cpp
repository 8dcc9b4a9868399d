// Character movement on level geometry ("BlockAll" boxes): acceleration and braking against their
// closed forms, jumps and landings, ledges, walls, steps, slopes and moving bases.
#include "CharacterMovementFixture.h"

#include "Core/Math/MathUtility.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float Dt = 1.f / 60.f;

// Horizontal speed only, so falling or hover corrections do not count.
double Speed2D(const ACharacter* C) { return C->GetCharacterMovement()->Velocity.Size2D(); }
}  // namespace

class CharacterMovementGroundTest : public FMovementFixture
{
protected:
    // The base SetUp must come first, since the floor needs a running world. Each test in this
    // class then has a floor with its top at height 0.
    void SetUp() override
    {
        FMovementFixture::SetUp();
        SpawnFloor(0.0);
    }
    // Spawns at hover height and ticks once, so that the movement component finds the floor before
    // the test acts. The check is an EXPECT because googletest's ASSERT macros need a function
    // returning void.
    ATestCharacter* SpawnStanding(double X = 0.0, double Y = 0.0)
    {
        ATestCharacter* C = SpawnCharacter(StandingOn(X, Y, 0.0));
        Tick(1);
        EXPECT_TRUE(C->GetCharacterMovement()->IsMovingOnGround());
        C->Events.clear();
        return C;
    }
};

TEST_F(CharacterMovementGroundTest, StandsOnTheFloorAtTheUsualHoverHeight)
{
    // The actor's location is the capsule's centre, 88 cm above its bottom. The 20 cm gap is
    // within the 45 cm step height, so the character can settle without falling.
    ATestCharacter* C = SpawnCharacter(FVector(0, 0, 88.0 + 20.0));  // 20 cm up: steps down onto it
    Tick(30);
    UCharacterMovementComponent* Move = C->GetCharacterMovement();
    EXPECT_TRUE(Move->IsMovingOnGround());
    EXPECT_NEAR(C->GetActorLocation().Z - 88.0, 2.15, 0.3);
    EXPECT_TRUE(Move->CurrentFloor.IsWalkableFloor());
    // The base that carries the character must be the very component its floor check hit, or it
    // would be moved along with the wrong object.
    EXPECT_EQ(Move->GetMovementBase(), Move->CurrentFloor.HitResult.GetComponent());
    EXPECT_NE(C->GetMovementBase(), nullptr);
}

TEST_F(CharacterMovementGroundTest, AccelerationReachesTheAnalogTopSpeedInClosedFormTime)
{
    // Top speed = MaxWalkSpeed × input length, never below MinAnalogWalkSpeed; acceleration = input ×
    // MaxAcceleration, so the time to top speed is top / acceleration.
    struct FCase { float MaxWalk; float MinAnalog; double Input; double Top; };
    const FCase Cases[] = {
        {500.f, 20.f, 1.0, 500.0},
        {600.f, 0.f, 1.0, 600.0},
        {500.f, 20.f, 0.5, 250.0},
        {500.f, 20.f, 0.02, 20.0},   // 10 cm/s asked, the analog floor gives 20
        {500.f, 20.f, 3.0, 500.0},   // longer input is clamped to 1
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(testing::Message() << "max " << Case.MaxWalk << " input " << Case.Input);
        ATestCharacter* C = SpawnStanding();
        UCharacterMovementComponent* Move = C->GetCharacterMovement();
        Move->MaxWalkSpeed = Case.MaxWalk;
        Move->MinAnalogWalkSpeed = Case.MinAnalog;
        // Input above 1 adds nothing, hence the clamp. Half input gives 1024 cm/s² toward 250
        // cm/s, which takes 0.244 s, so the top speed is seen at the end of frame 15.
        const double Accel = 2048.0 * std::min(Case.Input, 1.0);
        const double TTop = Case.Top / Accel;
        const FVector Start = C->GetActorLocation();
        int32 Frames = 0;
        // The frame limit ends the loop if the top speed is not reached; the time check below then
        // fails instead of the test hanging.
        while (Speed2D(C) < Case.Top - 1e-6 && Frames < 600)
        {
            Run(C, FVector(Case.Input, 0, 0), 1, Dt);
            ++Frames;
        }
        EXPECT_NEAR(Frames * double(Dt), TTop, Dt + 1e-9);
        // Distance while accelerating plus the rest of the last frame at top speed. For half input
        // that is 250² / 2048 = 30.5 cm, plus 250 × (0.25 - 0.2441) = 1.5 cm, about 32 cm in all.
        EXPECT_NEAR(C->GetActorLocation().X - Start.X, Case.Top * Case.Top / (2 * Accel) + Case.Top * (Frames * double(Dt) - TTop), 0.5);
        Run(C, FVector(Case.Input, 0, 0), 30, Dt);
        EXPECT_NEAR(Speed2D(C), Case.Top, 1e-6) << "holds the top speed";
        EXPECT_NEAR(C->GetActorLocation().Z, Start.Z, 0.3) << "stays on the floor";
        C->Destroy();
        // The next case spawns at the same spot, so the old character is removed and a frame
        // passes first.
        Tick(1);
    }
}

TEST_F(CharacterMovementGroundTest, StoppingDistanceMatchesTheClosedFormAtAnyFrameRate)
{
    // Without input the speed obeys ds/dt = -(F s + D) with F = GroundFriction × BrakingFrictionFactor
    // and D = BrakingDecelerationWalking: it stops after T = ln((s0 + D/F) / (D/F)) / F having covered
    // s0/F - (D/F) T.
    struct FCase { float Speed; float Braking; float Friction; float Delta; };
    const FCase Cases[] = {
        {500.f, 2000.f, 8.f, 1.f / 60.f}, {500.f, 2000.f, 8.f, 1.f / 30.f}, {500.f, 2000.f, 8.f, 1.f / 144.f},
        {600.f, 2048.f, 8.f, 1.f / 60.f}, {600.f, 500.f, 2.f, 1.f / 60.f}, {600.f, 500.f, 2.f, 1.f / 20.f},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(testing::Message() << "v " << Case.Speed << " D " << Case.Braking << " friction " << Case.Friction << " dt " << Case.Delta);
        ATestCharacter* C = SpawnStanding();
        UCharacterMovementComponent* Move = C->GetCharacterMovement();
        Move->MaxWalkSpeed = Case.Speed;
        Move->BrakingDecelerationWalking = Case.Braking;
        Move->GroundFriction = Case.Friction;
        // About two seconds of input, far more than the 0.29 s that 600 cm/s needs at 2048 cm/s²,
        // so braking starts from a settled speed.
        Run(C, FVector(1, 0, 0), int32(2.0 / Case.Delta), Case.Delta);
        // An ASSERT, because the closed form below starts from this speed and would mean nothing
        // with another.
        ASSERT_NEAR(Speed2D(C), Case.Speed, 1e-6);
        const double X0 = C->GetActorLocation().X;
        int32 Frames = 0;
        while (Speed2D(C) > 0.0 && Frames < 1000)
        {
            Run(C, FVector::ZeroVector, 1, Case.Delta);
            ++Frames;
        }
        // The 2.0 stands for BrakingFrictionFactor, which is not set here, so the result depends
        // on that default.
        const double F = double(Case.Friction) * 2.0;
        const double K = double(Case.Braking) / F;
        const double T = std::log((Case.Speed + K) / K) / F;
        // Traced for the first case: F = 16 and K = 2000 / 16 = 125, so T = ln(625 / 125) / 16 =
        // 0.1006 s and the distance is 31.25 - 12.57 = 18.7 cm.
        const double Expected = Case.Speed / F - K * T;
        EXPECT_NEAR(C->GetActorLocation().X - X0, Expected, 0.03 * Expected + 0.2);
        // The stop is seen at a frame end, so the count may differ from the exact time by one
        // frame.
        EXPECT_NEAR(Frames * double(Case.Delta), T, Case.Delta + 1e-9);
        C->Destroy();
        Tick(1);
    }
}

TEST_F(CharacterMovementGroundTest, AboveTheTopSpeedItBrakesDownInsteadOfSnapping)
{
    ATestCharacter* C = SpawnStanding();
    UCharacterMovementComponent* Move = C->GetCharacterMovement();
    Move->MaxWalkSpeed = 600.f;
    Run(C, FVector(1, 0, 0), 90, Dt);
    // The limit drops while the input is still held, so the character is suddenly at twice its
    // allowed speed.
    Move->MaxWalkSpeed = 300.f;
    Run(C, FVector(1, 0, 0), 1, Dt);
    const double AfterOne = Speed2D(C);
    // The two bounds belong together: above 301 means that the speed did not snap to the new
    // limit, below 599 that braking began within one frame.
    EXPECT_GT(AfterOne, 300.0 + 1.0);
    EXPECT_LT(AfterOne, 600.0 - 1.0);
    double Lowest = AfterOne;
    for (int32 I = 0; I < 60; ++I)
    {
        Run(C, FVector(1, 0, 0), 1, Dt);
        // The minimum is taken over every frame, since a dip below 300 that recovers would not
        // show in the final speed.
        Lowest = std::min(Lowest, Speed2D(C));
    }
    EXPECT_NEAR(Speed2D(C), 300.0, 1e-6);
    EXPECT_GE(Lowest, 300.0 - 1e-6) << "never brakes below the top speed while the input holds";
}

TEST_F(CharacterMovementGroundTest, JumpReachesVSquaredOverTwoGAndLandsWithTheImpactSpeed)
{
    ATestCharacter* C = SpawnStanding();
    UCharacterMovementComponent* Move = C->GetCharacterMovement();
    Move->JumpZVelocity = 520.f;
    const double Z0 = C->GetActorLocation().Z;
    C->Jump();
    double Apex = Z0;
    // 180 frames at 120 Hz are 1.5 s, so the landing falls well inside the loop and the state
    // after it can be checked too.
    for (int32 I = 0; I < 180; ++I)  // the flight lasts 2 × 520 / 980 = 1.06 s
    {
        Run(C, FVector::ZeroVector, 1, 1.f / 120.f);
        Apex = std::max(Apex, C->GetActorLocation().Z);
    }
    // The rise is 520² / 1960 = 137.96 cm, measured from the hover height where the jump starts.
    EXPECT_NEAR(Apex - Z0, 520.0 * 520.0 / (2 * 980.0), 0.2);
    ASSERT_EQ(C->JumpCounts, std::vector<int32>({1})) << "the counter counts the jump when the notification runs";
    ASSERT_EQ(C->LandedVelocityZ.size(), 1u);
    // It left from its hover height, ~2.15 cm above the floor, and lands touching it.
    EXPECT_NEAR(C->LandedVelocityZ[0], -std::sqrt(520.0 * 520.0 + 2 * 980.0 * 2.15), 1.0) << "Landed sees the impact speed";
    // Mode 1 is walking and 3 is falling. The middle entry still reads 3, so a Landed override can
    // tell that the character was falling and can read its impact speed.
    const std::vector<std::string> Order = {"mode 1->3", "landed mode=3", "mode 3->1"};
    EXPECT_EQ(C->Events, Order) << "Landed runs before the switch to walking";
    EXPECT_EQ(C->JumpCurrentCount, 0);
    EXPECT_EQ(Move->Velocity.Z, 0.0);
    EXPECT_NEAR(C->GetActorLocation().Z, Z0, 0.3);
}

TEST_F(CharacterMovementGroundTest, DoubleJumpGivesTwoFullImpulsesAndNoThird)
{
    ATestCharacter* C = SpawnStanding();
    C->JumpMaxCount = 2;
    C->GetCharacterMovement()->JumpZVelocity = 520.f;
    for (int32 Press = 0; Press < 3; ++Press)
    {
        C->Jump();
        Run(C, FVector::ZeroVector, 1, Dt);
        // By the second press, 11 frames of gravity have brought the speed from 520 down to about
        // 340. A result of 503.67 shows that the jump sets the speed to 520 before this frame's
        // gravity; adding the impulse would give about 844.
        if (Press == 1)
        {
            EXPECT_NEAR(C->GetCharacterMovement()->Velocity.Z, 520.0 - 980.0 * Dt, 1e-6) << "the air jump gives the full impulse";
        }
        C->StopJumping();
        Run(C, FVector::ZeroVector, 10, Dt);
    }
    EXPECT_EQ(C->JumpCounts, std::vector<int32>({1, 2}));
    // Two seconds are enough to come down from the second jump, and landing is what resets the
    // counter.
    Run(C, FVector::ZeroVector, 120, Dt);
    EXPECT_TRUE(C->GetCharacterMovement()->IsMovingOnGround());
    EXPECT_EQ(C->JumpCurrentCount, 0);
    C->Jump();
    Run(C, FVector::ZeroVector, 1, Dt);
    EXPECT_EQ(C->JumpCounts, std::vector<int32>({1, 2, 1})) << "landing gives both jumps back";
}

TEST_F(CharacterMovementGroundTest, WalkingOffALedgeLeavesExactlyOneJump)
{
    // A raised platform ending at x = 200, 300 cm above the floor.
    SpawnBlock(FVector(-300, 0, 450), FVector(500, 500, 150));
    // The platform spans x from -800 to 200 and its top is at 450 + 150 = 600, the height passed
    // to StandingOn.
    ATestCharacter* C = SpawnCharacter(StandingOn(0, 0, 600.0));
    C->JumpMaxCount = 2;
    Tick(2);
    ASSERT_TRUE(C->GetCharacterMovement()->IsMovingOnGround());
    int32 Frames = 0;
    while (!C->GetCharacterMovement()->IsFalling() && Frames < 300)
    {
        Run(C, FVector(1, 0, 0), 1, Dt);
        ++Frames;
    }
    // An ASSERT, because the loop above also ends at its frame limit, and the jumps below mean
    // something only in the air.
    ASSERT_TRUE(C->GetCharacterMovement()->IsFalling());
    EXPECT_GT(C->GetActorLocation().X, 200.0) << "walks until the capsule is past the edge";
    // The latest possible point is the edge plus the capsule radius of 34, with 10 cm of slack for
    // the distance covered in a frame.
    EXPECT_LT(C->GetActorLocation().X, 200.0 + 34.0 + 10.0);
    for (int32 Press = 0; Press < 3; ++Press)
    {
        C->Jump();
        Run(C, FVector::ZeroVector, 1, Dt);
        C->StopJumping();
        Run(C, FVector::ZeroVector, 3, Dt);
    }
    // Leaving the ground without jumping forfeits the first jump, so the first press counts as 2
    // and the other two presses are refused.
    EXPECT_EQ(C->JumpCounts, std::vector<int32>({2}));
}

TEST_F(CharacterMovementGroundTest, WithoutWalkingOffLedgesItStopsAtTheEdgeWithNearZeroVelocity)
{
    SpawnBlock(FVector(-300, 0, 450), FVector(500, 500, 150));
    ATestCharacter* C = SpawnCharacter(StandingOn(0, 0, 600.0));
    C->GetCharacterMovement()->bCanWalkOffLedges = false;
    Tick(2);
    // The input is held for two seconds, so the character keeps pressing toward the edge and has
    // to be stopped again in each update.
    Run(C, FVector(1, 0, 0), 120, Dt);
    EXPECT_TRUE(C->GetCharacterMovement()->IsMovingOnGround());
    // It may round over the edge a little (standing on the edge with its lower hemisphere), never below it.
    EXPECT_LE(C->GetActorLocation().Z, 690.15 + 0.3);
    // The centre of the capsule's lower hemisphere is 88 - 34 = 54 cm below the actor. At a height
    // of 654 it would be level with the platform's top, so anything lower means slipping past the
    // edge.
    EXPECT_GT(C->GetActorLocation().Z, 600.0 + 88.0 - 34.0);
    EXPECT_GT(C->GetActorLocation().X, 200.0 - 34.0 - 12.0) << "gets to the edge";
    EXPECT_LT(C->GetActorLocation().X, 200.0 + 34.0);
    // The speed must come from the motion really made: the input is still held, yet the character
    // stands.
    EXPECT_LT(Speed2D(C), 1.0);
}

// Not walking off ledges refuses only the step off an edge: a character with no floor at all under
// it falls, with or without input, and lands on what is below.
TEST_F(CharacterMovementGroundTest, WithoutWalkingOffLedgesACharacterWithNoFloorStillFalls)
{
    // Three ways of having no floor within reach, none of them by walking over an edge.
    enum class ECase { FloorDestroyed, SpawnedHigh, MovedOverTheVoid };
    struct FCase
    {
        const char* Name;
        ECase Case;
        FVector Input;
        double LandsOnZ;  // top of the surface it must end up standing on
    };
    const FCase Cases[] = {
        {"floor destroyed, standing still", ECase::FloorDestroyed, FVector::ZeroVector, 0.0},
        {"floor destroyed, walking", ECase::FloorDestroyed, FVector(0, 0.2, 0), 0.0},
        {"spawned 60 cm above the platform", ECase::SpawnedHigh, FVector::ZeroVector, 600.0},
        {"spawned 140 cm above the platform, walking", ECase::SpawnedHigh, FVector(0, 0.2, 0), 600.0},
        {"moved over the void", ECase::MovedOverTheVoid, FVector::ZeroVector, 0.0},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        // A platform (top at 600) over the fixture's floor (top at 0).
        ATestBlock* Platform = SpawnBlock(FVector(-300, 0, 450), FVector(500, 500, 150));
        // Destroying the platform may free it, which would leave the raw pointer dangling. The
        // weak pointer tells the cleanup whether there is still something to destroy.
        const TWeakObjectPtr<ATestBlock> PlatformLeft(Platform);
        // Both heights are above the 45 cm step limit, so the character cannot simply step down
        // onto the platform and has to fall.
        const double Above = Case.Case == ECase::SpawnedHigh ? (Case.Input.IsZero() ? 60.0 : 140.0) : 0.0;
        ATestCharacter* C = SpawnCharacter(StandingOn(-300, 0, 600.0) + FVector(0, 0, Above));
        C->GetCharacterMovement()->bCanWalkOffLedges = false;
        // The character first has to stand on the platform, so that the next step takes away a
        // floor it was really using.
        Tick(2);
        if (Case.Case == ECase::FloorDestroyed)
            Platform->Destroy();
        else if (Case.Case == ECase::MovedOverTheVoid)
            C->SetActorLocation(StandingOn(1000, 0, 600.0), false, nullptr, ETeleportType::TeleportPhysics);
        // 150 frames are 2.5 s, while a fall of 600 cm takes sqrt(1200 / 980) = 1.1 s, so there is
        // time left to land and settle.
        Run(C, Case.Input, 150, Dt);
        EXPECT_TRUE(C->GetCharacterMovement()->IsMovingOnGround());
        // Only the height of StandingOn is used; its x and y play no part, as the character may
        // have walked.
        EXPECT_NEAR(C->GetActorLocation().Z, StandingOn(0, 0, Case.LandsOnZ).Z, 1.0);
        C->Destroy();
        if (ATestBlock* Left = PlatformLeft.Get())  // destroyed (and freed) in the first case
            Left->Destroy();
        Tick(1);
    }
}

TEST_F(CharacterMovementGroundTest, AWallBlocksHeadOnWithNearZeroVelocityAndIsSlidAlongAtAnAngle)
{
    SpawnBlock(FVector(350, 0, 200), FVector(50, 2000, 200));  // face at x = 300
    ATestCharacter* C = SpawnStanding();
    Run(C, FVector(1, 0, 0), 120, Dt);
    // The capsule's axis stops one radius, 34 cm, in front of the wall face, at x = 266.
    EXPECT_NEAR(C->GetActorLocation().X, 300.0 - 34.0, 0.5);
    EXPECT_LT(C->GetCharacterMovement()->Velocity.Size(), 1.0) << "the velocity is what was really moved";

    const double Y0 = C->GetActorLocation().Y;
    // The part of the input that points into the wall is blocked, and the part along Y remains and
    // carries the character sideways.
    Run(C, FVector(1, 1, 0), 60, Dt);
    EXPECT_NEAR(C->GetActorLocation().X, 300.0 - 34.0, 0.5) << "does not go into the wall";
    EXPECT_GT(C->GetActorLocation().Y - Y0, 150.0) << "slides along it";
    // The blocked part must not stay in the velocity, or the character would shoot forward as soon
    // as the wall ended.
    EXPECT_LT(std::abs(C->GetCharacterMovement()->Velocity.X), 1.0);
    EXPECT_GT(C->GetCharacterMovement()->Velocity.Y, 100.0);
}

TEST_F(CharacterMovementGroundTest, TwoWallCornerStopsWithoutJitter)
{
    SpawnBlock(FVector(350, 0, 200), FVector(50, 2000, 200));   // x = 300 face
    SpawnBlock(FVector(0, 350, 200), FVector(2000, 50, 200));   // y = 300 face
    ATestCharacter* C = SpawnStanding();
    // Sliding along one wall leads straight into the other. The move has to end at rest, not
    // alternate between the two, so both coordinates settle at 300 - 34 = 266.
    Run(C, FVector(1, 1, 0), 180, Dt);
    EXPECT_NEAR(C->GetActorLocation().X, 266.0, 0.5);
    EXPECT_NEAR(C->GetActorLocation().Y, 266.0, 0.5);
    EXPECT_LT(C->GetCharacterMovement()->Velocity.Size(), 1.0);
}

TEST_F(CharacterMovementGroundTest, StepsUpToMaxStepHeightAndNotAbove)
{
    struct FCase { double Height; bool bClimbs; };
    // 45 and 46 sit on either side of the step limit: a step of exactly the limit is climbed, 1 cm
    // more is a wall.
    const FCase Cases[] = {{10.0, true}, {30.0, true}, {44.0, true}, {45.0, true}, {46.0, false}, {60.0, false}};
    // The result must not depend on the frame time. At 0.1 s the character covers a long stretch
    // in one move and still has to find the step.
    for (const float Delta : {1.f / 30.f, 1.f / 60.f, 1.f / 144.f, 0.1f})
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(testing::Message() << "step " << Case.Height << " dt " << Delta);
        // Half the height serves as both centre and half size, so the block stands on the floor
        // with its top at exactly Height.
        ATestBlock* Step = SpawnBlock(FVector(600, 0, Case.Height * 0.5), FVector(400, 400, Case.Height * 0.5));  // from x = 200
        ATestCharacter* C = SpawnStanding();
        Run(C, FVector(1, 0, 0), int32(std::lround(1.5 / Delta)), Delta);
        if (Case.bClimbs)
        {
            EXPECT_GT(C->GetActorLocation().X, 300.0);
            // Standing height above the step's top: 88 for half the capsule plus 2.15 of hover.
            EXPECT_NEAR(C->GetActorLocation().Z, Case.Height + 90.15, 0.5);
        }
        else
        {
            // A step that is too high acts as a wall, and the capsule stops one radius before its
            // face at x = 200.
            EXPECT_NEAR(C->GetActorLocation().X, 200.0 - 34.0, 1.0);
            EXPECT_NEAR(C->GetActorLocation().Z, 90.15, 0.5);
            EXPECT_LT(Speed2D(C), 1.0);
        }
        EXPECT_TRUE(C->GetCharacterMovement()->IsMovingOnGround());
        C->Destroy();
        // The step must go before the next case puts another one in the same place.
        Step->Destroy();
        Tick(1);
    }
}

TEST_F(CharacterMovementGroundTest, WalksUpSlopesUpToTheWalkableAngleAndNotSteeper)
{
    // Ties the cases to the default limit: 44.5 is the last slope below 44.765 and 45.5 the first
    // above it.
    EXPECT_NEAR(GetDefault<UCharacterMovementComponent>()->GetWalkableFloorAngle(), 44.765f, 1e-3);
    struct FCase { double Angle; bool bClimbs; };
    const FCase Cases[] = {{10.0, true}, {30.0, true}, {44.0, true}, {44.5, true}, {45.5, false}, {46.0, false}, {60.0, false}};
    for (const float Delta : {1.f / 30.f, 1.f / 60.f, 1.f / 144.f})
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(testing::Message() << "slope " << Case.Angle << " dt " << Delta);
        // A ramp whose top face rises from (200, y, 0) along +X.
        const FRotator Tilt(Case.Angle, 0, 0);
        const FVector Start(200, 0, 0);
        // Goes 1000 cm, the half length, up the slope and then 20 cm, the half thickness, down
        // along the normal, so the top face passes through Start. At 30° the centre is about
        // (1076, 0, 482.7).
        const FVector Center = Start + Tilt.Vector() * 1000.0 - Tilt.GetUpVector() * 20.0;
        ATestBlock* Ramp = SpawnBlock(Center, FVector(1000, 400, 20), Tilt);
        ATestCharacter* C = SpawnStanding();
        Run(C, FVector(1, 0, 0), int32(std::lround(2.0 / Delta)), Delta);
        if (Case.bClimbs)
        {
            // The height gained must match at least 100 cm of horizontal progress on the ramp:
            // 57.7 cm at 30°.
            EXPECT_GT(C->GetActorLocation().Z, 90.15 + 100.0 * std::tan(FMath::DegreesToRadians(Case.Angle)));
            EXPECT_TRUE(C->GetCharacterMovement()->IsMovingOnGround());
        }
        else
        {
            // Being on the ground is not required here. The bounds leave 45 cm at the foot of the
            // ramp, the same size as the step limit, but no real climb.
            EXPECT_LT(C->GetActorLocation().Z, 90.15 + 45.0);
            EXPECT_LT(C->GetActorLocation().X, 200.0 + 45.0);
        }
        C->Destroy();
        Ramp->Destroy();
        Tick(1);
    }
}

TEST_F(CharacterMovementGroundTest, RidesAMovingAndTurningPlatform)
{
    // Platform motion (cm/s, degrees/s), each with the platform ticking before and after the character.
    struct FCase { FVector Velocity; float YawRate; };
    // Level motion with a turn, straight up, straight down, and a climb with a turn the other way.
    // Going down is the case in which a character that is not carried would lose its floor.
    const FCase Cases[] = {{FVector(120, 60, 0), 45.f}, {FVector(0, 0, 150), 0.f}, {FVector(0, 0, -150), 0.f}, {FVector(100, 0, 60), -90.f}};
    for (const FCase& Case : Cases)
        for (const bool bPlatformFirst : {true, false})
        {
            SCOPED_TRACE(testing::Message() << "velocity " << Case.Velocity.ToString().Str() << " yaw rate " << Case.YawRate
                                            << (bPlatformFirst ? ", platform ticks first" : ", platform ticks after the character"));
            ATestBlock* Platform = nullptr;
            // Spawned before the character in one pass and after it in the other, which gives the
            // two tick orders.
            if (bPlatformFirst)
                Platform = SpawnBlock(FVector(0, 0, 300), FVector(300, 300, 50));
            ATestCharacter* C = SpawnCharacter(StandingOn(100, 0, 350.0));
            if (!bPlatformFirst)
                Platform = SpawnBlock(FVector(0, 0, 300), FVector(300, 300, 50));
            Tick(2);
            // An ASSERT, since without this base nothing below measures being carried.
            ASSERT_EQ(C->GetMovementBase(), Platform->Box);
            // The offset is expressed in the platform's own frame. If the character is carried
            // correctly, this offset stays the same however the platform moves and turns.
            const FVector LocalBefore = Platform->GetActorQuat().UnrotateVector(C->GetActorLocation() - Platform->GetActorLocation());
            const double YawBefore = C->GetActorRotation().Yaw;

            Platform->Velocity = Case.Velocity;
            Platform->YawRate = Case.YawRate;
            Tick(60);
            EXPECT_EQ(C->GetMovementBase(), Platform->Box);
            EXPECT_TRUE(C->GetCharacterMovement()->IsMovingOnGround());
            // When the platform ticks after the character, the character is one frame behind.
            // Stopping the platform and ticking twice lets it catch up before the offsets are
            // compared.
            Platform->Velocity = FVector::ZeroVector;
            Platform->YawRate = 0.f;
            Tick(2);

            const FVector LocalAfter = Platform->GetActorQuat().UnrotateVector(C->GetActorLocation() - Platform->GetActorLocation());
            EXPECT_NEAR(LocalAfter.X, LocalBefore.X, 0.5);
            EXPECT_NEAR(LocalAfter.Y, LocalBefore.Y, 0.5);
            EXPECT_NEAR(LocalAfter.Z, LocalBefore.Z, 0.5);
            // The platform moved for one second, so the yaw change equals the rate, for example
            // 45°. Normalising keeps the difference correct when the yaw crosses ±180.
            EXPECT_NEAR(FRotator::NormalizeAxis(C->GetActorRotation().Yaw - YawBefore), double(Case.YawRate), 0.5) << "the base's yaw turns the character";
            EXPECT_NEAR(C->GetCharacterMovement()->Velocity.Size(), 0.0, 1e-6) << "being carried is not the character's own velocity";
            // A landing would mean that the character had lost the platform and dropped back onto
            // it, even if the final offset still matched.
            EXPECT_TRUE(C->LandedVelocityZ.empty()) << "never left the platform";
            C->Destroy();
            Platform->Destroy();
            Tick(1);
        }
}

TEST_F(CharacterMovementGroundTest, JumpingOffAMovingBaseDoesNotAddItsVelocity)
{
    ATestBlock* Platform = SpawnBlock(FVector(0, 0, 50), FVector(300, 300, 50));
    ATestCharacter* C = SpawnCharacter(StandingOn(0, 0, 100.0));
    Tick(2);
    Platform->Velocity = FVector(200, 0, 0);
    // The character is carried for some frames first, so that there is a base motion that could
    // leak into the jump.
    Tick(10);
    C->Jump();
    Tick(1);
    EXPECT_TRUE(C->GetCharacterMovement()->IsFalling());
    // Stays 0 instead of taking on the platform's 200 cm/s, so a jump from a moving platform falls
    // behind it.
    EXPECT_NEAR(C->GetCharacterMovement()->Velocity.X, 0.0, 1e-6);
    // Without clearing the base, the character would go on being carried while in the air.
    EXPECT_EQ(C->GetMovementBase(), nullptr);
}

TEST_F(CharacterMovementGroundTest, AMoverThatMovesIntoTheCapsulePushesItOut)
{
    ATestBlock* Mover = SpawnBlock(FVector(-200, 0, 100), FVector(50, 100, 100));
    ATestCharacter* C = SpawnStanding();
    // The block moves without a sweep, so nothing stops it at the capsule. It ends up overlapping
    // the character, whose own update has to resolve that.
    Mover->Velocity = FVector(300, 0, 0);
    Tick(60);  // the mover's face ends at x = 150
    Mover->Velocity = FVector::ZeroVector;
    Tick(2);
    // The capsule must be a full radius clear of the face, at 150 + 34 = 184, less half a
    // centimetre of tolerance.
    EXPECT_GE(C->GetActorLocation().X, 150.0 + 34.0 - 0.5);
    EXPECT_NEAR(C->GetActorLocation().Z, 90.15, 1.0);
    // The test capsule is half a centimetre smaller than the real 34 × 88 one, so mere contact
    // with the mover or the floor does not count as overlap. The character itself is ignored.
    EXPECT_FALSE(World()->OverlapBlockingTestByChannel(C->GetActorLocation(), FQuat::Identity, ECC_Pawn, FCollisionShape::MakeCapsule(33.5f, 87.5f),
                                                       FCollisionQueryParams(FName("Test"), false, C)));
}

TEST_F(CharacterMovementGroundTest, FallingOntoTheFloorLandsWithTheImpactSpeed)
{
    // The capsule's bottom starts 300 cm above the floor, so the fall takes 0.78 s and the 120
    // ticks leave time to settle.
    ATestCharacter* C = SpawnCharacter(FVector(0, 0, 88.0 + 300.0));
    C->GetCharacterMovement()->SetMovementMode(MOVE_Falling);
    Tick(120);
    ASSERT_EQ(C->LandedVelocityZ.size(), 1u);
    // sqrt(2 × 980 × 300) is about 766.8 cm/s.
    EXPECT_NEAR(C->LandedVelocityZ[0], -std::sqrt(2.0 * 980.0 * 300.0), 2.0) << "the speed at the moment of impact";
    EXPECT_TRUE(C->GetCharacterMovement()->IsMovingOnGround());
    EXPECT_NEAR(C->GetActorLocation().Z, 90.15, 0.3);
}

TEST_F(CharacterMovementGroundTest, PerchRadiusSetsHowFarPastTheEdgeItWalksBeforeFalling)
{
    // The capsule (radius 34) stands on an edge until the contact is PerchRadiusThreshold inside its
    // rim: it starts falling once its axis is 34 - threshold past the edge at x = 200.
    struct FCase { float Threshold; };
    const FCase Cases[] = {{0.f}, {15.f}, {30.f}, {40.f}};
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(testing::Message() << "perch radius " << Case.Threshold);
        ATestBlock* Ledge = SpawnBlock(FVector(-300, 0, 450), FVector(500, 500, 150));
        ATestCharacter* C = SpawnCharacter(StandingOn(150, 0, 600.0));
        UCharacterMovementComponent* Move = C->GetCharacterMovement();
        Move->PerchRadiusThreshold = Case.Threshold;
        // The fall is noticed at a frame end, so slow walking keeps the overshoot near 1 cm and
        // within the tolerance of 2.
        Move->MaxWalkSpeed = 60.f;  // 1 cm a frame
        Tick(2);
        int32 Frames = 0;
        while (!Move->IsFalling() && Frames < 600)
        {
            Run(C, FVector(1, 0, 0), 1, Dt);
            ++Frames;
        }
        ASSERT_TRUE(Move->IsFalling());
        // Clamped at both ends. Threshold 15 gives 200 + 19 = 219. Threshold 0 is treated as 0.15
        // and gives 233.85. Threshold 40 exceeds the radius, so the character falls as soon as its
        // axis passes the edge at 200.
        const double Expected = 200.0 + std::max(0.0, 34.0 - std::max(0.15, double(Case.Threshold)));
        EXPECT_NEAR(C->GetActorLocation().X, Expected, 2.0);
        C->Destroy();
        Ledge->Destroy();
        Tick(1);
    }
}

TEST_F(CharacterMovementGroundTest, StepsDownWithoutFallingUpToMaxStepHeight)
{
    // A platform ending at x = 200 above the floor by Drop: walking off it steps down (no landing)
    // when the drop is within MaxStepHeight, and falls otherwise.
    struct FCase { double Drop; bool bFalls; };
    const FCase Cases[] = {{20.0, false}, {40.0, false}, {60.0, true}, {120.0, true}};
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(testing::Message() << "drop " << Case.Drop);
        // The block reaches from the floor up to Drop, so its top is the height that StandingOn is
        // given.
        ATestBlock* Ledge = SpawnBlock(FVector(-300, 0, Case.Drop * 0.5), FVector(500, 500, Case.Drop * 0.5));
        ATestCharacter* C = SpawnCharacter(StandingOn(100, 0, Case.Drop));
        Tick(2);
        C->Events.clear();
        Run(C, FVector(1, 0, 0), 60, Dt);
        EXPECT_TRUE(C->GetCharacterMovement()->IsMovingOnGround());
        EXPECT_NEAR(C->GetActorLocation().Z, 90.15, 0.5);
        // The end height is the same either way, so a recorded landing is what tells a fall from a
        // step down.
        EXPECT_EQ(C->LandedVelocityZ.empty(), !Case.bFalls);
        C->Destroy();
        Ledge->Destroy();
        Tick(1);
    }
}

TEST_F(CharacterMovementGroundTest, AFlyingCharacterIsStoppedByWallsAndReportsTheDistanceMoved)
{
    SpawnBlock(FVector(550, 0, 500), FVector(50, 2000, 500));  // face at x = 500
    ATestCharacter* C = SpawnCharacter(FVector(0, 0, 400));
    UCharacterMovementComponent* Move = C->GetCharacterMovement();
    Move->SetMovementMode(MOVE_Flying);
    Move->MaxFlySpeed = 2600.f;
    Move->Velocity = FVector(2600, 0, 0);
    // Half a second at 2600 cm/s would cover 1300 cm, far beyond the wall, so the stop comes from
    // the hit and not from the end of the run.
    Run(C, FVector::ZeroVector, 30, Dt);
    EXPECT_NEAR(C->GetActorLocation().X, 500.0 - 34.0, 0.5);
    // No braking or input is involved: the velocity drops because it is recomputed from the
    // distance really moved.
    EXPECT_LT(Move->Velocity.Size(), 1.0);
    EXPECT_NEAR(C->GetActorLocation().Z, 400.0, 1e-6) << "no gravity in flight";
}

TEST_F(CharacterMovementGroundTest, ARequestedMoveWalksLikeInputTowardIt)
{
    ATestCharacter* C = SpawnStanding();
    UCharacterMovementComponent* Move = C->GetCharacterMovement();
    Move->MaxWalkSpeed = 400.f;
    for (int32 I = 0; I < 60; ++I)
    {
        // Requested again before each tick, because a request is used up by one update just like
        // input.
        Move->RequestDirectMove(FVector(0, 200, 0), false);
        Tick(1);
    }
    EXPECT_NEAR(Move->Velocity.Y, 200.0, 1e-6) << "half the top speed asked, half given";
    for (int32 I = 0; I < 60; ++I)
    {
        // With the second argument true, the vector gives the direction only: its length of 10 is
        // ignored and the character goes at MaxWalkSpeed.
        Move->RequestDirectMove(FVector(0, 10, 0), true);
        Tick(1);
    }
    EXPECT_NEAR(Move->Velocity.Y, 400.0, 1e-6) << "asked to move at the top speed";
    // Without a new request the character brakes as it does without input and comes to rest.
    Tick(60);
    EXPECT_EQ(Move->Velocity, FVector::ZeroVector) << "a request lasts one update";
}

TEST_F(CharacterMovementGroundTest, WalksDownAWalkableSlopeWithoutLeavingIt)
{
    for (const double Angle : {15.0, 30.0, 44.0})
    {
        SCOPED_TRACE(testing::Message() << "slope " << Angle);
        // The ramp is 1000 cm long, so with this height its lower end meets the floor. At 30° it
        // drops 500 cm and ends about 866 cm further along X.
        const double Height = 1000.0 * std::sin(FMath::DegreesToRadians(Angle));
        ATestBlock* Top = SpawnBlock(FVector(-300, 0, Height * 0.5), FVector(500, 500, Height * 0.5));  // ends at x = 200
        const FRotator Tilt(-Angle, 0, 0);
        const FVector Start(200, 0, Height);
        // Half the ramp's length down the slope, then half its thickness along the normal, so the
        // top face starts at the platform's edge.
        ATestBlock* Ramp = SpawnBlock(Start + Tilt.Vector() * 500.0 - Tilt.GetUpVector() * 20.0, FVector(500, 500, 20), Tilt);
        ATestCharacter* C = SpawnCharacter(StandingOn(100, 0, Height));
        Tick(2);
        C->Events.clear();
        Run(C, FVector(1, 0, 0), 150, Dt);
        // If the character moved straight ahead at the edge or on the slope, it would leave the
        // surface and land again, and each such hop would add an entry here.
        EXPECT_TRUE(C->LandedVelocityZ.empty()) << "never in the air";
        EXPECT_TRUE(C->GetCharacterMovement()->IsMovingOnGround());
        EXPECT_NEAR(C->GetActorLocation().Z, 90.15, 0.5) << "down on the floor";
        C->Destroy();
        Top->Destroy();
        Ramp->Destroy();
        Tick(1);
    }
}

TEST_F(CharacterMovementGroundTest, ALaunchFromTheGroundFliesABallisticArc)
{
    // Launched from its hover height (2.15 cm up), it lands touching the floor after
    // t = (vz + sqrt(vz² + 2 g 2.15)) / g, having covered vx × t with no air braking.
    struct FCase { FVector Launch; };
    const FCase Cases[] = {{FVector(300, 0, 400)}, {FVector(0, -250, 800)}, {FVector(600, 0, 0)}};
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(testing::Message() << "launch " << Case.Launch.ToString().Str());
        ATestCharacter* C = SpawnStanding();
        const FVector Start = C->GetActorLocation();
        // Both overrides are on, so the launch alone sets the velocity and the closed form needs
        // no starting speed.
        C->LaunchCharacter(Case.Launch, true, true);
        Run(C, FVector::ZeroVector, 1, 1.f / 120.f);
        // This holds even for the third launch, which has no upward part: the character leaves the
        // ground mode all the same.
        EXPECT_TRUE(C->GetCharacterMovement()->IsFalling()) << "a launch always enters falling";
        // Starts at 1 because one frame was run above; starting at 0 would shift the flight time
        // by a frame.
        int32 Frames = 1;
        while (C->LandedVelocityZ.empty() && Frames < 1000)
        {
            Run(C, FVector::ZeroVector, 1, 1.f / 120.f);
            ++Frames;
        }
        ASSERT_EQ(C->LandedVelocityZ.size(), 1u);
        const double G = 980.0;
        // The first launch flies (400 + sqrt(160000 + 4214)) / 980 = 0.822 s and covers 246.5 cm.
        // The level one has just the 2.15 cm to fall: 0.066 s and about 39.7 cm.
        const double T = (Case.Launch.Z + std::sqrt(Case.Launch.Z * Case.Launch.Z + 2 * G * 2.15)) / G;
        const FVector Landing = C->GetActorLocation() - Start;
        // Landing happens within the frame of impact; after it the ground brakes the rest of that frame.
        EXPECT_NEAR(Landing.X, Case.Launch.X * T, std::abs(Case.Launch.X) / 120.0 + 0.5);
        EXPECT_NEAR(Landing.Y, Case.Launch.Y * T, std::abs(Case.Launch.Y) / 120.0 + 0.5);
        EXPECT_NEAR(Frames / 120.0, T, 1.0 / 120.0 + 1e-9);
        C->Destroy();
        Tick(1);
    }
}

TEST_F(CharacterMovementGroundTest, ACapsuleStartingInsideTheFloorIsPushedOutAndStands)
{
    for (const double Depth : {1.0, 10.0, 40.0})
    {
        SCOPED_TRACE(testing::Message() << "depth " << Depth);
        // The capsule's bottom starts Depth below the floor's top. At 40 cm it is deep inside the
        // 50 cm slab, and the way out must still be up, not through the bottom.
        ATestCharacter* C = SpawnCharacter(FVector(0, 0, 88.0 - Depth));
        Tick(3);
        EXPECT_TRUE(C->GetCharacterMovement()->IsMovingOnGround());
        EXPECT_NEAR(C->GetActorLocation().Z, 90.15, 0.5);
        C->Destroy();
        Tick(1);
    }
}

TEST_F(CharacterMovementGroundTest, NotANumberInputOrVelocityIsRefusedWithAWarning)
{
    ATestCharacter* C = SpawnStanding();
    const double Nan = std::nan("");
    // Created before the bad input, so that the warnings it causes are captured.
    FLogCapture Log;
    C->AddMovementInput(FVector(Nan, 0, 0));
    Tick(1);
    // Exactly one: the bad value must be dropped when it is refused, or it would be reported again
    // in later updates.
    EXPECT_EQ(Log.Count(FName("LogCharacterMovement"), ELogVerbosity::Warning, "movement input is not a number"), 1);
    // One bad component is enough to refuse the launch, although the Z part alone would be valid.
    C->LaunchCharacter(FVector(0, Nan, 500), false, false);
    Tick(1);
    EXPECT_EQ(Log.Count(FName("LogCharacterMovement"), ELogVerbosity::Warning, "velocity is not a number"), 1);
    // A NaN spreads through all further arithmetic, so if one had reached the velocity or the
    // location, it would still be there after these frames.
    Tick(60);
    EXPECT_FALSE(C->GetActorLocation().ContainsNaN());
    EXPECT_FALSE(C->GetCharacterMovement()->Velocity.ContainsNaN());
    EXPECT_TRUE(C->GetCharacterMovement()->IsMovingOnGround());
    EXPECT_NEAR(C->GetActorLocation().Z, 90.15, 0.5);
}
