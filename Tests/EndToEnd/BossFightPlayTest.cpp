// The summit fight in the play level, through the player's input path: from Summit Camp the hero
// walks into the arena, the crystal ring rises and the king wakes; strikes take it to phase two,
// where the hero dodges round the arena through its rings, bolt fans and summoned brutes, then
// strikes it down; the ring sinks, the chest opens and the end screen is asked for once, four
// seconds after the victory. The hero's blade is made stronger and its health deep enough for a
// long scripted fight; the boss keeps all of its own values.
#include "Shared/EngineFixture.h"

#include "Core/Math/MathUtility.h"
#include "Framework/CharacterMovementComponent.h"
#include "Framework/GameplayStatics.h"
#include "Framework/PlayerController.h"
#include "GlimmerFen/Enemies/GlimmerfenBoss.h"
#include "GlimmerFen/Enemies/GlimmerfenEnemyProjectile.h"
#include "GlimmerFen/GlimmerFenCharacter.h"
#include "GlimmerFen/GlimmerfenCheckpoint.h"
#include "GlimmerFen/GlimmerfenEndScreenHook.h"
#include "GlimmerFen/Level/GlimmerfenCourse.h"
#include "Input/PlayerInput.h"

#include <cmath>

namespace
{
class BossFightPlayTest : public FEngineFixture
{
protected:
    void SetUp() override
    {
        FEngineFixture::SetUp();
        Previous = FGlimmerfenEndScreenHook::SetHandler([this](APlayerController*, float, int32, int32) { EndScreenTimes.push_back(World()->GetTimeSeconds()); });
    }
    void TearDown() override
    {
        FGlimmerfenEndScreenHook::SetHandler(std::move(Previous));
        FEngineFixture::TearDown();
    }
    // Turns the view toward a world point and holds W (or lets go of it).
    void RunToward(const FVector& Point, bool bRun = true)
    {
        const FVector D = Point - Hero->GetActorLocation();
        Controller->SetControlRotation(FRotator(0, FMath::RadiansToDegrees(std::atan2(D.Y, D.X)), 0));
        if (bRun != bRunning)
            Input->InputKey(EKeys::W, bRun ? IE_Pressed : IE_Released);
        bRunning = bRun;
    }
    void Click(const FKey& Key)
    {
        Input->InputKey(Key, IE_Pressed);
        Input->InputKey(Key, IE_Released);
    }
    float GateTarget(int32 Id) const
    {
        for (const FCourseMover& M : Course->Movers)
            if (M.Id == Id)
                return M.Target;
        return -1.f;
    }

    AGlimmerFenCharacter* Hero = nullptr;
    APlayerController* Controller = nullptr;
    UPlayerInput* Input = nullptr;
    AGlimmerfenCourse* Course = nullptr;
    bool bRunning = false;
    std::vector<double> EndScreenTimes;

private:
    FGlimmerfenEndScreenHandler Previous;
};
}  // namespace

TEST_F(BossFightPlayTest, FromSummitCampIntoTheArenaThroughPhaseTwoToTheVictoryAndTheEndScreen)
{
    ASSERT_TRUE(StartEngine("/Game/Maps/L_Play"));
    Tick(30);
    Hero = Cast<AGlimmerFenCharacter>(UGameplayStatics::GetPlayerCharacter(World(), 0));
    Controller = UGameplayStatics::GetPlayerController(World(), 0);
    ASSERT_TRUE(Hero && Controller);
    Input = UPlayerInput::ForController(Controller);
    TActorIterator<AGlimmerfenCourse> It(World());
    ASSERT_TRUE(It);
    Course = *It;
    TWeakObjectPtr<AGlimmerfenBoss> Boss = Course->GetSpawnedBoss();
    ASSERT_TRUE(Boss.IsValid());
    AGlimmerfenCheckpoint* Camp = nullptr;
    for (TActorIterator<AGlimmerfenCheckpoint> C(World()); C; ++C)
        if (C->CheckpointName.ToString() == FString("Summit Camp"))
            Camp = *C;
    ASSERT_NE(Camp, nullptr);

    Hero->SlashDamage = 90.f;
    Hero->FinisherDamage = 150.f;
    Hero->MaxHealth = Hero->CurrentHealth = 1e6f;
    const FTransform Start = Camp->GetRespawnTransform();
    Hero->TeleportTo(Start.GetLocation(), Start.Rotator());
    Tick(30);
    ASSERT_TRUE(Hero->GetCharacterMovement()->IsMovingOnGround());

    // Walk into the arena: the ring rises and the king engages.
    const FVector Centre = Course->LocalToWorld(Course->ArenaCenter);
    int32 Frames = 0;
    for (; Frames < 60 * 20 && !Boss->IsEngaged(); ++Frames)
    {
        RunToward(Centre);
        Tick(1);
    }
    ASSERT_TRUE(Boss->IsEngaged()) << "the hero reached the arena: " << *Hero->GetActorLocation().ToString();
    EXPECT_FLOAT_EQ(GateTarget(100), 1.f);
    EXPECT_FLOAT_EQ(GateTarget(101), 0.f);

    // Strike until phase two; then dodge round the arena until it has shown its rings, fans and
    // minions; then strike it down.
    bool bSawRing = false, bSawFan = false, bSawMinions = false;
    double Angle = 0.0;
    for (Frames = 0; Frames < 60 * 150 && Boss.IsValid() && !Boss->IsDead(); ++Frames)
    {
        bSawRing |= Boss->IsPhaseTwo() && !Boss->GetShockwaves().empty();
        bSawMinions |= Boss->IsPhaseTwo() && Boss->CountLivingMinions() > 0;
        for (TActorIterator<AGlimmerfenEnemyProjectile> Bolt(World()); Bolt; ++Bolt)
            bSawFan |= Boss->IsPhaseTwo() && Bolt->GetOwner() == Boss.Get();
        const bool bDodging = Boss->IsPhaseTwo() && !(bSawRing && bSawFan && bSawMinions);
        if (bDodging)
        {
            Angle += 0.012;
            RunToward(Centre + FVector(1000.0 * std::cos(Angle), 1000.0 * std::sin(Angle), 0.0));
            if (Frames % 50 == 0)
                Click(EKeys::SpaceBar);
        }
        else
        {
            const bool bClose = FVector::Dist2D(Hero->GetActorLocation(), Boss->GetActorLocation()) < 400.0;
            RunToward(Boss->GetActorLocation(), !bClose);
            if (Frames % 12 == 0)
                Click(EKeys::LeftMouseButton);
        }
        Tick(1);
    }
    RunToward(Centre, false);
    EXPECT_TRUE(bSawRing && bSawFan && bSawMinions) << bSawRing << bSawFan << bSawMinions;
    ASSERT_TRUE(!Boss.IsValid() || Boss->IsDead()) << "health left " << (Boss.IsValid() ? Boss->CurrentHealth : 0.f);

    // The victory: next course frame.
    Tick(1);
    const double VictoryAt = World()->GetTimeSeconds();
    EXPECT_FLOAT_EQ(GateTarget(100), 0.f) << "the ring sinks";
    EXPECT_FLOAT_EQ(GateTarget(101), 1.f) << "the chest opens";
    EXPECT_FLOAT_EQ(Hero->CurrentHealth, Hero->MaxHealth);
    EXPECT_TRUE(EndScreenTimes.empty());
    Tick(60 * 6);
    ASSERT_EQ(EndScreenTimes.size(), 1u);
    EXPECT_NEAR(EndScreenTimes[0] - VictoryAt, 4.0, 2.0 / 60.0);
}

