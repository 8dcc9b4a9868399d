// The combat sample from its map, driven through the launcher's frame loop: the first spawner's
// enemies fall one after another and the waiting spawner starts a second after the last of them;
// the player walks through the checkpoint into the lava, dies there and comes back at the checkpoint.
#include "Launch/EngineLoop.h"
#include "Shared/EngineFixture.h"
#include "Shared/ScreenshotRun.h"

#include "Framework/GameplayStatics.h"
#include "Framework/PlayerController.h"
#include "GlimmerFen/Variant_Combat/AI/CombatEnemy.h"
#include "GlimmerFen/Variant_Combat/CombatCharacter.h"
#include "GlimmerFen/Variant_Combat/CombatPlayerController.h"
#include "Input/PlayerInput.h"

#include "Framework/SkeletalMeshComponent.h"
#include "Framework/CharacterMovementComponent.h"
#include "UI/WidgetComponent.h"
#include "GlimmerFen/Variant_Combat/UI/CombatLifeBar.h"


#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>

namespace
{
// What the script saw of one enemy.
struct FEnemySeen
{
    int64 SpawnFrame = 0;
    bool bNorth = false;  // spawned by the first (north-east) spawner
    std::optional<int64> DeathFrame;
};
// Pixels of the picture that pass a colour test; -1 when it cannot be read.
int32 CountPixels(const std::string& Path, const std::function<bool(int R, int G, int B)>& Test)
{
    int W = 0, H = 0, Channels = 0;
    stbi_uc* Image = stbi_load(Path.c_str(), &W, &H, &Channels, 4);
    if (!Image)
        return -1;
    int32 Count = 0;
    for (int I = 0; I < W * H; ++I)
        if (Test(Image[I * 4], Image[I * 4 + 1], Image[I * 4 + 2]))
            ++Count;
    stbi_image_free(Image);
    return Count;
}
}  // namespace

class CombatSamplePlayTest : public FEngineFixture
{
protected:
    // L_Combat for Frames frames of 1/60 s, with the test's user folder.
    FLaunchOptions CombatOptions(int32 Frames) const
    {
        FLaunchOptions Options;
        Options.UserDir = FString(UserDir.string());
        Options.MapPath = FString("L_Combat");
        Options.FixedDeltaSeconds = 1.0 / 60.0;
        Options.Frames = Frames;
        return Options;
    }
    // Runs L_Combat in the window (offscreen) for Frames frames and writes the last one to Shot;
    // Script runs before each frame. False with bNoDisplay when there is no OpenGL context.
    bool RunWithShot(int32 Frames, const std::string& Shot, const std::function<void(UWorld*, int64)>& Script)
    {
        FLaunchOptions Options = CombatOptions(Frames);
        Options.ResolutionX = 960;
        Options.ResolutionY = 540;
        Options.ScreenshotPath = FString((UserDir / Shot).string());
        FEngineLoop Loop;
        Loop.OnBeforeFrame = Script;
        const int32 Code = RunLaunchLoop(Loop, Options, bNoDisplay);
        // GF_KEEP_SHOTS=DIR keeps a copy of the picture to look at.
        if (const char* Keep = std::getenv("GF_KEEP_SHOTS"); Keep && Code == 0)
        {
            std::error_code Ec;
            std::filesystem::copy_file(UserDir / Shot, std::filesystem::path(Keep) / Shot, std::filesystem::copy_options::overwrite_existing, Ec);
        }
        return Code == 0;
    }
    // An enemy of the map's content class in front of the player, facing it.
    static ACombatEnemy* SpawnEnemyAhead(UWorld* World, double Distance)
    {
        auto* Hero = Cast<ACombatCharacter>(UGameplayStatics::GetPlayerPawn(World, 0));
        UClass* EnemyClass = UClass::FindClass("/Game/Variant_Combat/Blueprints/BP_CombatEnemy");
        if (!Hero || !EnemyClass)
            return nullptr;
        const FVector At = Hero->GetActorLocation() + Hero->GetActorForwardVector() * Distance;
        return World->SpawnActor<ACombatEnemy>(EnemyClass, At, (Hero->GetActorLocation() - At).Rotation());
    }
    std::string Shot(const std::string& Name) const { return (UserDir / Name).string(); }
    bool bNoDisplay = false;
};

TEST_F(CombatSamplePlayTest, SpawnersHandOverAfterTheirEnemiesFallAndLavaSendsThePlayerBackToTheCheckpoint)
{
    FLaunchOptions Options = CombatOptions(1500);
    Options.bHeadless = true;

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

TEST_F(CombatSamplePlayTest, WalkingIntoTheSouthGateStartsTheWaitingSpawnerAtOnce)
{
    FLaunchOptions Options = CombatOptions(900);
    Options.bHeadless = true;
    // Forward (east) to the middle, then strafe left (south) into the gate; the first spawner's
    // enemy is struck down at once, so only the gate can start the second.
    std::optional<int64> InGate, SouthSpawn;
    std::set<std::string> North;  // the first spawner's enemies seen so far (by name)
    size_t NorthBeforeSouth = 0;
    bool bStrafing = false;
    FEngineLoop Loop;
    Loop.OnBeforeFrame = [&](UWorld* World, int64 Frame) {
        auto* Hero = Cast<ACombatCharacter>(UGameplayStatics::GetPlayerPawn(World, 0));
        UPlayerInput* Input = UPlayerInput::ForController(UGameplayStatics::GetPlayerController(World, 0));
        if (!Hero || !Input)
            return;
        std::vector<ACombatEnemy*> Enemies;
        World->GetAllActorsOfClass(Enemies);
        for (ACombatEnemy* Enemy : Enemies)
            if (Enemy->GetActorLocation().Y < 0.0 && !SouthSpawn)
            {
                SouthSpawn = Frame;
                NorthBeforeSouth = North.size();
            }
            else if (Enemy->GetActorLocation().Y > 0.0 && Enemy->CurrentHP > 0.f)
            {
                North.insert(Enemy->GetName().Str());
                Enemy->ApplyDamage(100.f, Hero, Enemy->GetActorLocation(), FVector::ZeroVector);
            }
        if (Frame == 10)
            Input->InputKey(EKeys::W, IE_Pressed);
        if (!bStrafing && Hero->GetActorLocation().X > 0.0)
        {
            Input->InputKey(EKeys::W, IE_Released);
            Input->InputKey(EKeys::A, IE_Pressed);
            bStrafing = true;
        }
        if (!InGate && Hero->GetActorLocation().Y < -1100.0 + 35.0)
            InGate = Frame;
        if (InGate && Hero->GetActorLocation().Y < -1400.0)
            Input->InputKey(EKeys::A, IE_Released);
    };
    ASSERT_EQ(Loop.Run(Options), 0);
    ASSERT_TRUE(InGate.has_value()) << "the script never reached the gate";
    ASSERT_TRUE(SouthSpawn.has_value()) << "the gate started nothing";
    EXPECT_LE(*SouthSpawn - *InGate, 2) << "the waiting spawner spawns on activation, without delay";
    EXPECT_LT(NorthBeforeSouth, 3u) << "the first spawner (three enemies) had not run out";
}

TEST_F(CombatSamplePlayTest, AHitReactionShowsTheLifeBarsAndADeadEnemyFallsAsARagdoll)
{
    // A hit on each side: the enemy's bar drops to two thirds, the player's to four fifths, and both
    // reel (partial ragdoll).
    TWeakObjectPtr<ACombatEnemy> Enemy;
    bool bReacting = false, bBarShown = false;
    const bool bHitRun = RunWithShot(84, "hit.png", [&](UWorld* World, int64 Frame) {
        auto* Hero = Cast<ACombatCharacter>(UGameplayStatics::GetPlayerPawn(World, 0));
        if (Frame == 5)
            Enemy = SpawnEnemyAhead(World, 260.0);
        if (Frame == 70 && Hero && Enemy.IsValid())
        {
            Enemy->ApplyDamage(1.f, Hero, Enemy->GetActorLocation(), Hero->GetActorForwardVector() * 250.0 + FVector(0, 0, 300));
            Hero->ApplyDamage(1.f, Enemy.Get(), Hero->GetActorLocation(), FVector(0, 0, 200));
        }
        if (Frame == 83 && Enemy.IsValid())
        {
            bReacting = Hero && Hero->CurrentHP > 0.f && Hero->GetMesh()->GetPhysicsBlendWeight() > 0.f && Enemy->CurrentHP > 0.f &&
                        Enemy->GetMesh()->GetPhysicsBlendWeight() > 0.f;
            const UUserWidget* Bar = Enemy->GetLifeBar()->GetUserWidgetObject();
            bBarShown = Bar && !Bar->IsLeftOutOfFrame();
        }
    });
    if (bNoDisplay)
        GTEST_SKIP() << "no OpenGL 3.3 context on this machine";
    ASSERT_TRUE(bHitRun);
    EXPECT_TRUE(bReacting) << "both reel with their pelvis animated";
    // The enemy's red bar above its head, the player's green one above its own.
    EXPECT_TRUE(bBarShown);
    EXPECT_GT(CountPixels(Shot("hit.png"), [](int R, int G, int B) { return R > 200 && G < 150 && B < 140 && R > G + 80; }), 60);
    EXPECT_GT(CountPixels(Shot("hit.png"), [](int R, int G, int B) { return G > 150 && R < 150 && B < 160 && G > R + 60; }), 60);

    // A dead enemy lies on the floor as a ragdoll a second later.
    double PelvisHeight = 1000.0;
    bool bRagdoll = false;
    const bool bDeathRun = RunWithShot(100, "ragdoll.png", [&](UWorld* World, int64 Frame) {
        auto* Hero = Cast<ACombatCharacter>(UGameplayStatics::GetPlayerPawn(World, 0));
        if (Frame == 5)
        {
            Enemy = SpawnEnemyAhead(World, 350.0);
            // Looking down at where it will fall.
            if (APlayerController* PC = UGameplayStatics::GetPlayerController(World, 0))
                PC->SetControlRotation(FRotator(-25, 0, 0));
        }
        if (Frame == 30 && Hero && Enemy.IsValid())
            Enemy->ApplyDamage(100.f, Hero, Enemy->GetActorLocation(), Hero->GetActorForwardVector() * 250.0 + FVector(0, 0, 300));
        if (Frame == 99 && Enemy.IsValid())
        {
            bRagdoll = Enemy->GetMesh()->IsSimulatingPhysics();
            PelvisHeight = Enemy->GetMesh()->GetSocketLocation(FName("pelvis")).Z;
        }
    });
    ASSERT_TRUE(bDeathRun);
    EXPECT_TRUE(bRagdoll);
    EXPECT_LT(PelvisHeight, 40.0) << "fallen to the floor";
}
