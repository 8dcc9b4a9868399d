// One game-thread frame with 200 live effect actors of 12 mesh particles each (a busy fight: bursts,
// rings and arcs at once), headless on the play map. Every particle moves, spins, rescales and
// recolours each frame. Target: at most 0.5 ms per frame.
#include "GlimmerFen/GlimmerfenFX.h"
#include "Core/Log.h"
#include "Core/Paths.h"
#include "Framework/GameEngine.h"
#include "Framework/World.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace
{
constexpr int32 NumEffects = 200;
constexpr int32 ParticlesPerEffect = 12;
constexpr float FrameDelta = 1.f / 60.f;  // s

void SpawnEffects(UWorld* World)
{
    for (int32 E = 0; E < NumEffects; ++E)
    {
        AGlimmerfenFX* FX = AGlimmerfenFX::SpawnFXActor(World, FVector(100.0 * (E % 20), 100.0 * (E / 20), 100.0), FRotator::ZeroRotator, nullptr);
        FX->SetLifeSpan(0.f);  // the run outlasts the 8 s life span; keep every effect live
        for (int32 I = 0; I < ParticlesPerEffect; ++I)
        {
            FGlimmerfenFXParticleParams P;
            P.Shape = static_cast<EGlimmerfenFXShape>(I % 4);
            P.Offset = FVector(6.0 * I, 0.0, 0.0);
            P.Velocity = FVector(200.0, 40.0 * I, 300.0);
            P.Spin = FRotator(90.0, 180.0, 0.0);
            P.Scale = FVector(0.2, 0.2, 0.2);
            P.StartColor = FLinearColor(1.f, 0.8f, 0.4f, 1.f);
            P.EndColor = FLinearColor(1.f, 0.2f, 0.f, 0.f);
            P.Lifetime = 1e6f;  // never ends within the run
            P.Gravity = -900.f;
            P.Drag = 2.5f;
            P.bFaceVelocity = (I % 3) == 0;
            FX->AddParticle(P);
        }
    }
}
}  // namespace

static void BM_EffectsTick(benchmark::State& State)
{
    const auto UserDir = std::filesystem::temp_directory_path() / "gf_bench_effects";
    std::filesystem::create_directories(UserDir);
    FPaths::SetUserDir(UserDir.string());
    UGameEngine* Engine = NewObject<UGameEngine>(nullptr);
    if (!Engine->Start("/Game/Maps/L_Play"))
    {
        State.SkipWithError("could not open the play map");
        return;
    }
    SpawnEffects(Engine->GetCurrentWorld());
    Engine->Tick(FrameDelta);  // first tick of the new effects

    for (auto _ : State)
        Engine->Tick(FrameDelta);

    int32 Live = 0;
    for (TActorIterator<AGlimmerfenFX> It(Engine->GetCurrentWorld()); It; ++It)
        Live += int32(It->Particles.size());
    State.counters["particles"] = Live;
    Engine->Shutdown();
    Engine->ConditionalDestroy();
    std::error_code Ec;
    std::filesystem::remove_all(UserDir, Ec);
}
BENCHMARK(BM_EffectsTick)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
