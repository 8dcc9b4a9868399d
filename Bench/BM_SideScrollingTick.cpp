// One game-thread frame of the side-scrolling sample: its map with the runner going back and forth,
// 20 NPCs following it through their state trees, 10 soft platforms, 6 jump pads, 4 moving
// platforms (kept moving by interactions), 40 pickups, the posed mannequins and the side camera.
// Target: at most 0.3 ms per frame.
#include "Core/Paths.h"
#include "Framework/GameEngine.h"
#include "Framework/GameplayStatics.h"
#include "Framework/World.h"
#include "GlimmerFen/Variant_SideScrolling/SideScrollingCharacter.h"
#include "GlimmerFen/Variant_SideScrolling/SideScrollingMovingPlatform.h"
#include "GlimmerFen/Variant_SideScrolling/SideScrollingNPC.h"
#include "GlimmerFen/Variant_SideScrolling/SideScrollingPickup.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

namespace
{
// Fixed step handed to every tick, warm-up and timed alike, so the simulated time does not depend
// on how fast the machine runs.
constexpr float FrameDelta = 1.f / 60.f;  // s
constexpr int32 NumNPCs = 20;
constexpr int32 NumPickups = 40;

void BM_SideScrollingTick(benchmark::State& State)
{
    const std::filesystem::path UserDir = std::filesystem::temp_directory_path() / "gf_bench_sidescrolling";
    std::filesystem::create_directories(UserDir);
    FPaths::SetUserDir(UserDir.string());
    auto* Engine = NewObject<UGameEngine>(nullptr);
    if (!Engine->Start("/Game/Maps/L_SideScrolling"))
    {
        State.SkipWithError("the side-scrolling map did not start");
        return;
    }
    UWorld* World = Engine->GetCurrentWorld();
    std::vector<AActor*> Found;
    UGameplayStatics::GetAllActorsOfClass(World, ASideScrollingNPC::StaticClass(), Found);
    UClass* NPCClass = UClass::FindClass("/Game/Variant_SideScrolling/Blueprints/BP_SideScrollingNPC");
    for (int32 I = int32(Found.size()); I < NumNPCs; ++I)
        if (auto* NPC = World->SpawnActor<ASideScrollingNPC>(NPCClass, FVector(200.0 + 260.0 * I, 0, 120), FRotator::ZeroRotator))
            NPC->SpawnDefaultController();
    UGameplayStatics::GetAllActorsOfClass(World, ASideScrollingPickup::StaticClass(), Found);
    UClass* PickupClass = UClass::FindClass("/Game/Variant_SideScrolling/Blueprints/BP_SideScrollingPickup");
    // Topped up the same way, in a row 170 apart: with 10 found, the first new pickup is at X =
    // -400 + 1700 = 1300.
    for (int32 I = int32(Found.size()); I < NumPickups; ++I)
        World->SpawnActor<ASideScrollingPickup>(PickupClass, FVector(-400.0 + 170.0 * I, 0, 900), FRotator::ZeroRotator);
    std::vector<AActor*> Movers;
    UGameplayStatics::GetAllActorsOfClass(World, ASideScrollingMovingPlatform::StaticClass(), Movers);

    int64 Frame = 0;
    // The warm-up and the timed loop share this step and its frame counter, so timing continues
    // the same run instead of restarting the pattern.
    const auto Step = [&] {
        auto* Runner = Cast<ASideScrollingCharacter>(UGameplayStatics::GetPlayerPawn(World, 0));
        // The direction flips every 240 frames, which is 4 s at 60 Hz: frames 0 to 239 go one way,
        // 240 to 479 the other.
        if (Runner)
            Runner->DoMove((Frame / 240) % 2 == 0 ? 1.f : -1.f);
        // Every 2 s of game time. The list was gathered once before the first frame, so each entry
        // is checked for validity before use.
        if (Frame % 120 == 0)
            for (AActor* Mover : Movers)
                if (IsValid(Mover))
                    Cast<ASideScrollingMovingPlatform>(Mover)->Interaction(Runner);
        Engine->Tick(FrameDelta);
        ++Frame;
    };
    // Two seconds of game time that are not measured. Frame is 120 afterwards, so the first timed
    // frame also triggers the platforms.
    for (int32 I = 0; I < 120; ++I)
        Step();  // everyone settles
    for (auto _ : State)
        Step();
    State.SetLabel("frames at 60 Hz with 20 NPCs, 40 pickups");
    Engine->Shutdown();
    Engine->ConditionalDestroy();
    std::error_code Ec;
    std::filesystem::remove_all(UserDir, Ec);
}
// The iteration count is fixed so that each run covers the same 25 s of play, frames 120 to 1619,
// with 13 rounds of platform interactions.
BENCHMARK(BM_SideScrollingTick)->Unit(benchmark::kMillisecond)->Iterations(1500);
}  // namespace

BENCHMARK_MAIN();
