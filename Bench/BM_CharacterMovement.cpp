// One character walking in circles and jumping among 500 static boxes on a floor: the cost of a
// world frame, which is almost all the character's movement update (floor sweeps, moves, slides,
// step-ups), reported per frame.
#include "Core/Math/RandomStream.h"
#include "Core/Paths.h"
#include "Framework/BoxComponent.h"
#include "Framework/Character.h"
#include "Framework/CharacterMovementComponent.h"
#include "Framework/GameEngine.h"
#include "Framework/World.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <unistd.h>

// Measures one scripted character on a floor strewn with blocks. Each benchmark builds its own
// FBenchWorld, which starts an engine on an empty map in a temporary copy of the content folder,
// places the blocks from a fixed seed and shuts down when it leaves scope. Both feed the same
// input by frame number, before the tick that uses it; one then ticks just the movement component,
// the other the whole engine.
class ABenchBlock : public AActor
{
    GF_CLASS(ABenchBlock, AActor)
public:
    ABenchBlock()
    {
        Box = CreateDefaultSubobject<UBoxComponent>("Box");
        Box->SetCollisionProfileName(FName("BlockAll"), false);
        SetRootComponent(Box);
    }
    UBoxComponent* Box = nullptr;
};
GF_IMPLEMENT_CLASS(ABenchBlock, "/Script/MovementBench")

namespace
{
struct FBenchWorld
{
    UGameEngine* Engine = nullptr;
    ACharacter* Character = nullptr;
    std::filesystem::path Dir;
    // Kept so the destructor can point back to the real content; otherwise the next benchmark in
    // the process would copy from a deleted folder.
    FString SavedContent;

    FBenchWorld()
    {
        SavedContent = FPaths::ContentDir();
        Dir = std::filesystem::temp_directory_path() / ("gf_bench_move_" + std::to_string(::getpid()));
        // The process id is the same for both benchmarks of a run, so they share this path, and
        // the copy below fails on files that already exist.
        std::filesystem::remove_all(Dir);
        std::filesystem::create_directories(Dir);
        std::filesystem::copy(SavedContent.Str(), Dir / "Content", std::filesystem::copy_options::recursive);
        // The temporary stream closes at the end of this statement, so the map is complete on disk
        // before the engine starts.
        std::ofstream(Dir / "Content" / "Maps" / "L_Bench.json")
            << R"({ "WorldSettings": { "DefaultGameMode": "GameModeBase", "KillZ": -1e15 },
                   "GameMode": { "DefaultPawnClass": "Pawn", "PlayerControllerClass": "PlayerController" }, "Actors": [] })";
        FPaths::SetContentDir((Dir / "Content").string());
        FPaths::SetUserDir(Dir.string());
        Engine = NewObject<UGameEngine>(nullptr);
        Engine->Start("/Game/Maps/L_Bench");
        UWorld* World = Engine->GetCurrentWorld();

        // The box reaches 25 cm above its centre at -25, so the floor's top is at height 0, where
        // the blocks stand.
        auto* Floor = World->SpawnActor<ABenchBlock>(FVector(0, 0, -25), FRotator::ZeroRotator);
        Floor->Box->SetBoxExtent(FVector(5000, 5000, 25), false);
        // 500 boxes over a 6000 cm square: low ones to step on, taller ones to slide along.
        FRandomStream Random(1234);
        for (int32 I = 0; I < 500; ++I)
        {
            const FVector Center(Random.FRandRange(-3000.0, 3000.0), Random.FRandRange(-3000.0, 3000.0), 0.0);
            const bool bLow = Random.FRand() < 0.4f;
            // Extents are half sizes: low blocks are 10 to 44 cm tall, the others 120 to 400 cm.
            const FVector Extent(Random.FRandRange(30.0, 120.0), Random.FRandRange(30.0, 120.0), bLow ? Random.FRandRange(5.0, 22.0) : Random.FRandRange(60.0, 200.0));
            auto* Block = World->SpawnActor<ABenchBlock>(FVector(Center.X, Center.Y, Extent.Z), FRotator(0, Random.FRandRange(0.0, 90.0), 0));
            Block->Box->SetBoxExtent(Extent, false);
        }
        FActorSpawnParameters Params;
        // A tall block may cover the start point, and the lines below need the character to exist
        // regardless.
        Params.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
        Character = World->SpawnActor<ACharacter>(ACharacter::StaticClass(), FVector(0, 0, 200), FRotator::ZeroRotator, Params);
        Character->bUseControllerRotationYaw = false;
        Character->JumpMaxCount = 2;
        Character->GetCharacterMovement()->bOrientRotationToMovement = true;
        Character->GetCharacterMovement()->RotationRate = FRotator(0, 720, 0);
        Character->GetCharacterMovement()->MaxWalkSpeed = 500.f;
    }

    ~FBenchWorld()
    {
        Engine->Shutdown();
        Engine->ConditionalDestroy();
        FPaths::SetContentDir(SavedContent);
        // With an error code the removal reports failure instead of throwing, which in a
        // destructor would end the program.
        std::error_code Ec;
        std::filesystem::remove_all(Dir, Ec);
    }
};
}  // namespace

namespace
{
// This frame's input: a slowly turning circle, a jump every half second.
void FeedInput(ACharacter& Character, int64 Frame)
{
    // 0.01 rad a frame is a full turn in about 628 frames, 10.5 s at 60 Hz; at 500 cm/s that is a
    // circle of roughly 830 cm radius, well inside the blocks' square.
    const double Angle = double(Frame) * 0.01;
    Character.AddMovementInput(FVector(std::cos(Angle), std::sin(Angle), 0.0));
    if (Frame % 30 == 0)
        Character.Jump();
    else if (Frame % 30 == 5)
        Character.StopJumping();
}
}  // namespace

// The character's own update alone: what one character costs per frame.
static void BM_CharacterMovementUpdate(benchmark::State& State)
{
    FBenchWorld Bench;
    constexpr float Dt = 1.f / 60.f;
    UCharacterMovementComponent* Move = Bench.Character->GetCharacterMovement();
    // One whole frame first; after it the loop advances just the movement component, not the
    // world.
    Bench.Engine->Tick(Dt);
    int64 Frame = 0;
    for (auto _ : State)
    {
        FeedInput(*Bench.Character, Frame++);
        Move->TickComponent(Dt, LEVELTICK_All, &Move->PrimaryComponentTick);
    }
    // Sampled once after the last iteration, so 0 may only mean that the run ended in mid-jump.
    State.counters["walking"] = Move->IsMovingOnGround() ? 1 : 0;
    State.counters["dist_from_start"] = Bench.Character->GetActorLocation().Size2D();
}
BENCHMARK(BM_CharacterMovementUpdate)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// A whole world frame with the character and the 501 boxes in it (world bookkeeping included).
static void BM_WorldFrameWithCharacter(benchmark::State& State)
{
    FBenchWorld Bench;
    constexpr float Dt = 1.f / 60.f;
    int64 Frame = 0;
    for (auto _ : State)
    {
        FeedInput(*Bench.Character, Frame++);
        Bench.Engine->Tick(Dt);
    }
}
BENCHMARK(BM_WorldFrameWithCharacter)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

BENCHMARK_MAIN();
