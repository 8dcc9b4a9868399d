// The hero in the play level, driven through the same input path the devices use.
#include "Shared/EngineFixture.h"

#include "GlimmerFen/GlimmerFenCharacter.h"
#include "Framework/CharacterMovementComponent.h"
#include "Framework/GameplayStatics.h"
#include "Framework/PlayerCameraManager.h"
#include "Framework/PlayerController.h"
#include "Input/PlayerInput.h"

namespace
{
// Reads the air-jump flip of the play level's own hero (a plain hero, not a test subclass).
struct FHeroFlip : AGlimmerFenCharacter
{
    static float Of(const AGlimmerFenCharacter& Hero) { return Hero.*(&FHeroFlip::FlipTime); }
};
}  // namespace

class HeroPlayTest : public FEngineFixture
{
protected:
    void SetUp() override
    {
        FEngineFixture::SetUp();
        ASSERT_TRUE(StartEngine("/Game/Maps/L_Play"));
        PC = UGameplayStatics::GetPlayerController(World(), 0);
        ASSERT_NE(PC, nullptr);
        Hero = Cast<AGlimmerFenCharacter>(PC->GetPawn());
        ASSERT_NE(Hero, nullptr) << "the play level's pawn is the hero";
        Input = UPlayerInput::ForController(PC);
        Tick(60);  // land on the beach
    }
    void Press(const FKey& Key) { Input->InputKey(Key, IE_Pressed); }
    void Release(const FKey& Key) { Input->InputKey(Key, IE_Released); }
    UCharacterMovementComponent* Move() const { return Hero->GetCharacterMovement(); }

    APlayerController* PC = nullptr;
    AGlimmerFenCharacter* Hero = nullptr;
    UPlayerInput* Input = nullptr;
};

TEST_F(HeroPlayTest, WalksJumpsDoubleJumpsAndDashesUnderInput)
{
    ASSERT_TRUE(Move()->IsMovingOnGround());
    const FVector Start = Hero->GetActorLocation();

    // W walks forward along the camera's yaw (0: +X) at up to 500 cm/s, turning the hero to face it.
    Press(EKeys::W);
    Tick(60);
    const FVector Walked = Hero->GetActorLocation() - Start;
    EXPECT_GT(Walked.X, 380.0);
    EXPECT_LT(Walked.X, 500.0);
    EXPECT_NEAR(Walked.Y, 0.0, 1.0);
    EXPECT_NEAR(Hero->GetVelocity().Size2D(), 500.0, 1.0);
    EXPECT_NEAR(Hero->GetActorRotation().Yaw, 0.0, 1.0);
    Release(EKeys::W);
    Tick(30);
    EXPECT_NEAR(Hero->GetVelocity().Size2D(), 0.0, 1e-3) << "braking stops the hero";

    // Space jumps; a second press in the air jumps again; the hero lands back on the floor.
    const double Ground = Hero->GetActorLocation().Z;
    Press(EKeys::SpaceBar);
    Tick(1);
    Release(EKeys::SpaceBar);
    EXPECT_TRUE(Move()->IsFalling());
    EXPECT_EQ(Hero->JumpCurrentCount, 1);
    Tick(20);
    Press(EKeys::SpaceBar);
    Tick(1);
    Release(EKeys::SpaceBar);
    EXPECT_EQ(Hero->JumpCurrentCount, 2);
    EXPECT_GE(FHeroFlip::Of(*Hero), 0.f) << "the air jump flips";
    double Apex = Ground;
    for (int32 I = 0; I < 180 && !Move()->IsMovingOnGround(); ++I)
    {
        Tick(1);
        Apex = FMath::Max(Apex, Hero->GetActorLocation().Z);
    }
    EXPECT_TRUE(Move()->IsMovingOnGround());
    EXPECT_GT(Apex - Ground, 138.0) << "more than one jump's apex (520²/2g)";
    EXPECT_NEAR(Hero->GetActorLocation().Z, Ground, 1.0);

    // E dashes along the facing: about 2600 cm/s for 0.2 s.
    const FVector BeforeDash = Hero->GetActorLocation();
    Press(EKeys::E);
    Tick(1);
    Release(EKeys::E);
    EXPECT_TRUE(Hero->IsDashing());
    Tick(14);
    EXPECT_FALSE(Hero->IsDashing());
    const double Dashed = (Hero->GetActorLocation() - BeforeDash).Size2D();
    EXPECT_GT(Dashed, 480.0);
    EXPECT_LT(Dashed, 600.0);
}

TEST_F(HeroPlayTest, TheMouseTurnsTheCameraAndWalkingFollowsIt)
{
    const double YawBefore = PC->GetControlRotation().Yaw;
    for (int32 I = 0; I < 10; ++I)
    {
        Input->InputAxis(EKeys::MouseX, 50.f, 1.f / 60.f);
        Tick(1);
    }
    const double Turned = FRotator::NormalizeAxis(PC->GetControlRotation().Yaw - YawBefore);
    EXPECT_GT(FMath::Abs(Turned), 10.0);

    const FVector Start = Hero->GetActorLocation();
    Press(EKeys::W);
    Tick(40);
    Release(EKeys::W);
    const FVector Moved = (Hero->GetActorLocation() - Start).GetSafeNormal2D();
    const FVector Expected = FRotator(0, PC->GetControlRotation().Yaw, 0).Vector();
    EXPECT_NEAR(Moved.X, Expected.X, 0.02);
    EXPECT_NEAR(Moved.Y, Expected.Y, 0.02);
    // The camera sits behind the hero, looking the way the controller looks.
    APlayerCameraManager* Camera = PC->PlayerCameraManager;
    ASSERT_NE(Camera, nullptr);
    const FVector ToHero = (Hero->GetActorLocation() - Camera->GetCameraLocation()).GetSafeNormal2D();
    EXPECT_GT(ToHero | Expected, 0.9);
}
