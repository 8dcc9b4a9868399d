// Start-up synthesis: all 62 effects and the boss music, as the audio subsystem builds them.
#include "GlimmerFen/Audio/GlimmerfenAudio.h"

#include <benchmark/benchmark.h>

static void BM_SynthesizeAllSounds(benchmark::State& State)
{
    // One buffer serves every sound and the music, and it lives outside the loop so its capacity
    // can be reused.
    std::vector<float> Samples;
    size_t Total = 0;
    for (auto _ : State)
    {
        // Restarted in each iteration, so the counter reports the samples of one full pass and not
        // a sum that grows with the iteration count.
        Total = 0;
        for (int32 Id = 0; Id < GlimmerfenSoundCount; ++Id)
        {
            GlimmerfenSynth::SynthesizeSound(Id, GlimmerfenSynthRate, Samples);
            Total += Samples.size();
        }
        GlimmerfenSynth::BuildBossMusic(GlimmerfenSynthRate, Samples);
        Total += Samples.size();
        benchmark::DoNotOptimize(Samples.data());
    }
    State.counters["samples"] = double(Total);
}
BENCHMARK(BM_SynthesizeAllSounds)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
