// The platforming character: coyote time, the air jump, wall jumps and the montage-driven dash.
#include "Game/Variants/VariantTestFixture.h"

#include "Animation/AnimInstance.h"
#include "Animation/AnimMontage.h"
#include "Core/Log.h"
#include "Core/LogCapture.h"
#include "Framework/CharacterMovementComponent.h"
#include "Framework/SkeletalMeshComponent.h"
#include "Framework/TrailComponent.h"
#include "GlimmerFen/Variant_Platforming/PlatformingCharacter.h"

namespace
{
// Records the jump trail's switches.
class ATrailRecordingCharacter : public APlatformingCharacter
{
    GF_CLASS(ATrailRecordingCharacter, APlatformingCharacter)
public:
    void SetJumpTrailState(bool bEnabled) override { Trail.push_back(bEnabled); }
    std::vector<bool> Trail;
};
}  // namespace
GF_IMPLEMENT_CLASS(ATrailRecordingCharacter, "/Script/Tests")

class PlatformingCharacterTest : public FVariantFixture
{
protected:
    void SetUp() override
    {
        FVariantFixture::SetUp();
        ASSERT_TRUE(StartVariantMap("PlatformingGameMode", "/Game/Variant_Platforming/Blueprints/BP_PlatformingCharacter",
                                    "/Game/Variant_Platforming/Blueprints/BP_PlatformingPlayerController"));
        Hero = PlayerPawn<APlatformingCharacter>();
        ASSERT_NE(Hero, nullptr);
        Tick(30);
        ASSERT_TRUE(Move()->IsMovingOnGround());
    }
    UCharacterMovementComponent* Move() const { return Hero->GetCharacterMovement(); }
    // Puts the character high in the air, falling from now on.
    void Launch(double Height = 1500.0)
    {
        Hero->SetActorLocation(FVector(0, 0, Height));
        Move()->Velocity = FVector::ZeroVector;
        Move()->SetMovementMode(MOVE_Falling);
    }
    APlatformingCharacter* Hero = nullptr;
};

TEST_F(PlatformingCharacterTest, ContentGivesTheCharacterItsActionsMontageAndMannequin)
{
    EXPECT_NE(Hero->DashMontage, nullptr);
    EXPECT_NE(Hero->JumpAction, nullptr);
    EXPECT_NE(Hero->DashAction, nullptr);
    EXPECT_NE(Cast<UAnimInstance>(Hero->GetMesh()->GetAnimInstance()), nullptr);
    EXPECT_GT(Hero->GetMesh()->GetNumBones(), 10);
    EXPECT_FLOAT_EQ(Move()->GravityScale, 2.5f);
    EXPECT_FLOAT_EQ(Move()->NavAgentProps.AgentRadius, 42.f);
}

TEST_F(PlatformingCharacterTest, CoyoteTimeAt015ButNotAt017Seconds)
{
    struct FCase
    {
        int32 FramesAfterFall;  // at 1/100 s
        bool bCoyote;
    };
    for (const FCase Case : {FCase{15, true}, FCase{17, false}})
    {
        SCOPED_TRACE(Case.FramesAfterFall);
        Launch();
        Tick(Case.FramesAfterFall, 0.01f);
        FLogCapture Log;
        Hero->DoJumpStart();
        EXPECT_EQ(Log.Contains(LogTemp, ELogVerbosity::Warning, "Coyote Jump"), Case.bCoyote);
        EXPECT_EQ(Hero->HasDoubleJumped(), !Case.bCoyote) << "a coyote jump keeps the air jump";
        Tick(2, 0.01f);
        EXPECT_GT(Move()->Velocity.Z, 0.0);
        // One air jump, then nothing.
        Tick(30, 0.01f);
        Hero->DoJumpStart();
        EXPECT_TRUE(Hero->HasDoubleJumped());
        const int32 Jumps = Hero->JumpCurrentCount;
        Tick(2, 0.01f);
        Hero->DoJumpStart();
        Tick(2, 0.01f);
        EXPECT_EQ(Hero->JumpCurrentCount, Jumps);
        Hero->SetActorLocation(FVector(0, 0, 92));
        Tick(60);
        ASSERT_TRUE(Move()->IsMovingOnGround());
        EXPECT_FALSE(Hero->HasDoubleJumped()) << "landing gives the air jump back";
    }
}

TEST_F(PlatformingCharacterTest, WallJumpsBounceOffTheWallFaceAwayAndLockSteeringFor01Seconds)
{
    // A wall just in front (+X) of a falling character that has used its air jump.
    Block(FVector(80, 0, 1500), FVector(20, 500, 800));
    Launch();
    Hero->SetActorRotation(FRotator(0, 0, 0));
    Tick(30, 0.01f);
    Hero->DoJumpStart();  // the wall face 60 cm ahead is within the 50 cm probe of radius 25
    EXPECT_TRUE(Hero->HasWallJumped()) << "a wall within the probe takes the press";
    EXPECT_FALSE(Hero->HasDoubleJumped()) << "a wall jump keeps the air jump";
    Tick(1, 0.01f);
    EXPECT_NEAR(Hero->GetActorRotation().Yaw, 180.0, 1.0) << "faces along the wall's normal";
    EXPECT_NEAR(Move()->Velocity.X, -800.0, 30.0);
    EXPECT_GT(Move()->Velocity.Z, 800.0);
    // Move input is ignored and a second wall jump refused until the delay is over.
    Hero->DoMove(0.f, 1.f);
    EXPECT_TRUE(Hero->GetPendingMovementInputVector().IsNearlyZero());
    Tick(5, 0.01f);
    EXPECT_TRUE(Hero->HasWallJumped());
    Tick(6, 0.01f);
    EXPECT_FALSE(Hero->HasWallJumped());
}

TEST_F(PlatformingCharacterTest, OneDashPerAirTimeGravityBackAtEndDashAndJumpsIgnoredMeanwhile)
{
    Launch();
    Tick(10);
    const FVector Start = Hero->GetActorLocation();
    Hero->DoDash();
    EXPECT_TRUE(Hero->IsDashing());
    EXPECT_FLOAT_EQ(Move()->GravityScale, 0.f);
    Hero->DoJumpStart();
    EXPECT_FALSE(Hero->HasDoubleJumped()) << "jump is ignored during a dash";
    Tick(12);  // 0.2 s: the root motion carries it forward without falling
    EXPECT_GT(Hero->GetActorLocation().X - Start.X, 150.0);
    EXPECT_NEAR(Hero->GetActorLocation().Z, Start.Z, 1.0);
    Tick(12);  // past the End Dash notify at 0.35 s
    EXPECT_FALSE(Hero->IsDashing());
    EXPECT_FLOAT_EQ(Move()->GravityScale, 2.5f);
    EXPECT_TRUE(Hero->HasDashed());
    Hero->DoDash();
    EXPECT_FALSE(Hero->IsDashing()) << "one dash per air time";
    Hero->SetActorLocation(FVector(0, 0, 92));
    Tick(60);
    EXPECT_FALSE(Hero->HasDashed()) << "landing gives the dash back";
}

TEST_F(PlatformingCharacterTest, ADashThatCannotPlayOrIsStoppedEndsAtOnce)
{
    // No montage: the dash ends at once instead of leaving the character floating.
    Launch();
    UAnimMontage* Saved = Hero->DashMontage;
    Hero->DashMontage = nullptr;
    Hero->DoDash();
    EXPECT_FALSE(Hero->IsDashing());
    EXPECT_FLOAT_EQ(Move()->GravityScale, 2.5f);
    EXPECT_TRUE(Hero->HasDashed());

    // A dash montage stopped by something else ends the dash when its blend-out is over.
    Hero->DashMontage = Saved;
    Hero->SetActorLocation(FVector(0, 0, 92));
    Tick(60);
    Launch();
    Hero->DoDash();
    ASSERT_TRUE(Hero->IsDashing());
    Cast<UAnimInstance>(Hero->GetMesh()->GetAnimInstance())->Montage_Stop(0.05f);
    Tick(6);
    EXPECT_FALSE(Hero->IsDashing());
    EXPECT_FLOAT_EQ(Move()->GravityScale, 2.5f);
}

TEST_F(PlatformingCharacterTest, TheJumpTrailFollowsJumpsAndLandings)
{
    auto* Trail = World()->SpawnActor<ATrailRecordingCharacter>(FVector(500, 0, 92), FRotator::ZeroRotator);
    PC()->Possess(Trail);
    Tick(10);
    Trail->DoJumpStart();
    Tick(90);
    ASSERT_TRUE(Trail->GetCharacterMovement()->IsMovingOnGround());
    ASSERT_GE(Trail->Trail.size(), 2u);
    EXPECT_TRUE(Trail->Trail.front());
    EXPECT_FALSE(Trail->Trail.back());
}

// The sample's content draws the trail: on from the take-off, puffs left behind while airborne, off
// again at the landing.
TEST_F(PlatformingCharacterTest, TheContentTrailShowsFromTheJumpToTheLanding)
{
    EXPECT_EQ(Hero->FindComponentByClass<UTrailComponent>(), nullptr) << "no trail before the first jump";
    Hero->DoJumpStart();
    Tick(10);
    auto* Trail = Hero->FindComponentByClass<UTrailComponent>();
    ASSERT_NE(Trail, nullptr);
    EXPECT_TRUE(Trail->IsTrailActive());
    EXPECT_GT(Trail->GetLivePuffCount(), 3);
    Tick(120);
    ASSERT_TRUE(Move()->IsMovingOnGround());
    EXPECT_FALSE(Trail->IsTrailActive());
    EXPECT_EQ(Trail->GetLivePuffCount(), 0) << "the last puffs have faded";
}
