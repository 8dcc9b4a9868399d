// The spring arm's probe: the arm shortens in front of what blocks the camera channel.
#include "CameraTestFixture.h"

TEST_F(CameraTest, TheArmShortensToTheFirstBlockingHitOfItsProbe)
{
    ACameraTestCharacter* C = SpawnViewed(FVector(0, 0, 500));
    PC->SetControlRotation(FRotator::ZeroRotator);  // the camera sits behind, toward -X
    // A wall 150 cm behind the pawn, its face at x = -150.
    SpawnBlock(FVector(-200, 0, 500), FVector(50, 500, 500));
    Tick(2);
    const double ProbeRadius = C->Boom->ProbeSize;
    EXPECT_TRUE(C->Boom->IsCollisionFixApplied());
    EXPECT_NEAR(C->Camera->GetComponentLocation().X, -150.0 + ProbeRadius, 0.5);
    EXPECT_NEAR(PC->PlayerCameraManager->GetCameraLocation().X, -150.0 + ProbeRadius, 0.5);
    EXPECT_NEAR(C->Boom->GetUnfixedCameraPosition().X, -400.0, 1e-6);

    // Turned away from the wall the full length comes back at once.
    PC->SetControlRotation(FRotator(0, 180, 0));
    Tick(1);
    EXPECT_FALSE(C->Boom->IsCollisionFixApplied());
    EXPECT_NEAR(C->Camera->GetComponentLocation().X, 400.0, 1e-6);

    // A pawn never blocks its own camera, and the "Camera" channel is what the probe asks.
    C->Boom->ProbeChannel = ECC_Camera;
    auto* Other = SpawnCharacter(FVector(200, 0, 500));
    Other->GetCharacterMovement()->SetMovementMode(MOVE_Flying);
    Tick(1);
    EXPECT_TRUE(C->Boom->IsCollisionFixApplied()) << "another pawn's capsule blocks the camera channel";
}
