// The combat sample from its map, driven through the launcher's frame loop: the first spawner's
// enemies fall one after another and the waiting spawner starts a second after the last of them;
// the player walks through the checkpoint into the lava, dies there and comes back at the checkpoint.
#include "Launch/EngineLoop.h"
#include "Shared/EngineFixture.h"

#include "Framework/GameplayStatics.h"
#include "Framework/PlayerController.h"
#include "GlimmerFen/Variant_Combat/AI/CombatEnemy.h"
#include "GlimmerFen/Variant_Combat/CombatCharacter.h"
#include "GlimmerFen/Variant_Combat/CombatPlayerController.h"
#include "Input/PlayerInput.h"

#include <map>
#include <optional>

namespace
{
// What the script saw of one enemy.
struct FEnemySeen
{
    int64 SpawnFrame = 0;
    bool bNorth = false;  // spawned by the first (north-east) spawner
    std::optional<int64> DeathFrame;
};
}  // namespace

class CombatSamplePlayTest : public FEngineFixture
{
};

TEST_F(CombatSamplePlayTest, SpawnersHandOverAfterTheirEnemiesFallAndLavaSendsThePlayerBackToTheCheckpoint)
{
    FLaunchOptions Options;
    Options.UserDir = FString(UserDir.string());
    Options.MapPath = FString("L_Combat");
    Options.bHeadless = true;
    Options.FixedDeltaSeconds = 1.0 / 60.0;
    Options.Frames = 1500;

    // By name: a removed enemy's memory may be reused by a later one.
    std::map<std::string, FEnemySeen> Enemies;
    enum class EPhase
    {
        Fighting,    // until the second spawner's first enemy
        ToCheckpoint,
        ToLava,
        Respawning,
        Done
    } Phase = EPhase::Fighting;
    std::optional<int64> SecondSpawnerStart;
    FVector Checkpoint, DeathPlace, Respawned;
    int32 Deaths = 0;
    const ACombatCharacter* FirstHero = nullptr;

    FEngineLoop Loop;
    Loop.OnBeforeFrame = [&](UWorld* World, int64 Frame) {
        APlayerController* PC = UGameplayStatics::GetPlayerController(World, 0);
        auto* Hero = Cast<ACombatCharacter>(UGameplayStatics::GetPlayerPawn(World, 0));
        UPlayerInput* Input = UPlayerInput::ForController(PC);
        if (!Hero || !Input)
            return;
        if (!FirstHero)
            FirstHero = Hero;
        // Each enemy falls half a second after it appears, as if struck down by the player.
        std::vector<ACombatEnemy*> Alive;
        World->GetAllActorsOfClass(Alive);
        for (ACombatEnemy* Enemy : Alive)
        {
            auto [It, bNew] = Enemies.try_emplace(Enemy->GetName().Str(), FEnemySeen{Frame, Enemy->GetActorLocation().Y > 0.0, {}});
            FEnemySeen& Seen = It->second;
            if (bNew && !Seen.bNorth && !SecondSpawnerStart)
                SecondSpawnerStart = Frame;
            if (!Seen.DeathFrame && Frame - Seen.SpawnFrame >= 30)
            {
                Enemy->ApplyDamage(100.f, Hero, Enemy->GetActorLocation(), FVector(0, 0, 300));
                Seen.DeathFrame = Frame;
            }
        }
        switch (Phase)
        {
        case EPhase::Fighting:
            if (SecondSpawnerStart)
            {
                Input->InputKey(EKeys::W, IE_Pressed);
                Phase = EPhase::ToCheckpoint;
            }
            break;
        case EPhase::ToCheckpoint:
            if (Hero->GetActorLocation().X > -250.0)
            {
                Checkpoint = Cast<ACombatPlayerController>(PC)->RespawnTransform.GetLocation();
                Input->InputKey(EKeys::W, IE_Released);
                Input->InputKey(EKeys::D, IE_Pressed);  // strafe right: north, toward the lava
                Phase = EPhase::ToLava;
            }
            break;
        case EPhase::ToLava:
            if (Hero->CurrentHP <= 0.f)
            {
                ++Deaths;
                DeathPlace = Hero->GetActorLocation();
                Input->InputKey(EKeys::D, IE_Released);
                Phase = EPhase::Respawning;
            }
            break;
        case EPhase::Respawning:
            if (Hero != FirstHero)
            {
                Respawned = Hero->GetActorLocation();
                Phase = EPhase::Done;
            }
            break;
        case EPhase::Done:
            if (Hero->CurrentHP <= 0.f)
                ++Deaths;
            break;
        }
    };
    ASSERT_EQ(Loop.Run(Options), 0);

    // The first spawner: three enemies, each RespawnDelay (3 s) after the last one's death.
    std::vector<FEnemySeen> North;
    for (const auto& [Enemy, Seen] : Enemies)
        if (Seen.bNorth)
            North.push_back(Seen);
    std::sort(North.begin(), North.end(), [](const FEnemySeen& A, const FEnemySeen& B) { return A.SpawnFrame < B.SpawnFrame; });
    ASSERT_EQ(North.size(), 3u);
    EXPECT_NEAR(double(North[0].SpawnFrame), 120.0, 2.0) << "the first after InitialSpawnDelay (2 s)";
    for (size_t I = 1; I < North.size(); ++I)
        EXPECT_NEAR(double(North[I].SpawnFrame - *North[I - 1].DeathFrame), 180.0, 2.0);
    // The second spawner starts ActivationDelay (1 s) after the first's last enemy fell.
    ASSERT_TRUE(SecondSpawnerStart.has_value()) << "the waiting spawner never started";
    EXPECT_NEAR(double(*SecondSpawnerStart - *North.back().DeathFrame), 60.0, 2.0);

    // The lava killed the player, who came back where it entered the checkpoint.
    ASSERT_EQ(Phase, EPhase::Done);
    EXPECT_EQ(Deaths, 1);
    EXPECT_GT(DeathPlace.Y, 1350.0) << "died on the lava strip";
    EXPECT_GT(Checkpoint.X, -400.0) << "the checkpoint (from X = -300) moved the respawn point from the start (X = -1400)";
    EXPECT_LT(FVector::Dist2D(Respawned, Checkpoint), 10.0);
}
