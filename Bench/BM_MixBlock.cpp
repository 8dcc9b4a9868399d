// The mixer's cost per block: 64 active voices (half spatialised, mixed pitches and sources),
// 512 frames of 48 kHz stereo. The budget is 2 % of one core: 213 µs per 10.7 ms block.
#include "Audio/AudioMixer.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{
// A sound source that never ends: it repeats one shared, read-only buffer. Each generator keeps
// its own cursor, so many voices can read the same samples independently.
class FLoopGenerator : public ISoundGenerator
{
public:
    explicit FLoopGenerator(std::shared_ptr<const std::vector<float>> InPCM) : PCM(std::move(InPCM)) {}
    int32 OnGenerateAudio(float* Out, int32 N) override
    {
        for (int32 I = 0; I < N; ++I)
        {
            Out[I] = (*PCM)[Cursor];
            // The cursor wraps at the end of the buffer, which must not be empty, as the modulo
            // would then divide by zero.
            Cursor = (Cursor + 1) % PCM->size();
        }
        return N;
    }

private:
    std::shared_ptr<const std::vector<float>> PCM;
    size_t Cursor = 0;
};
}  // namespace

static void BM_MixBlock(benchmark::State& State)
{
    constexpr int32 Voices = 64;
    constexpr int32 Frames = 512;
    // One second of a sine at 48 kHz; 0.05 radians per sample is about 382 Hz.
    auto PCM = std::make_shared<std::vector<float>>(48000);
    for (size_t I = 0; I < PCM->size(); ++I)
        (*PCM)[I] = float(std::sin(double(I) * 0.05));
    FAudioMixer Mixer(128);
    for (int32 V = 0; V < Voices; ++V)
    {
        FSoundSource Source;
        // Of the 64 voices 16 use a generator, 16 loop the buffer at 24 kHz and 32 loop it at 48
        // kHz.
        if (V % 4 == 0)
            Source.Generator = std::make_shared<FLoopGenerator>(PCM);
        else
        {
            Source.PCM = PCM;
            Source.bLoop = true;
            Source.SampleRate = V % 3 == 0 ? 24000 : 48000;
        }
        FAudioVoiceParams P;
        P.Volume = 0.1f + 0.01f * V;
        // Pitch runs from 0.8 to 1.43, so voices play both slower and faster than recorded.
        P.Pitch = 0.8f + 0.01f * V;
        // Even voices are spatialised, which includes every generator voice, since those are
        // multiples of four.
        P.bSpatialize = V % 2 == 0;
        P.Location = FVector(100.0 * V, 50.0 * (V - 32), 0);
        P.Attenuation.DistanceAlgorithm = EAttenuationDistanceModel::NaturalSound;
        P.Attenuation.NonSpatializedRadiusStart = 250;
        P.Attenuation.NonSpatializedRadiusEnd = 80;
        Mixer.Play(Source, P);
    }
    // Two floats per frame for stereo, 1024 in all.
    std::vector<float> Out(size_t(Frames) * 2);
    // One block is rendered untimed, so that first-use work stays out of the measurement.
    Mixer.Render(Out.data(), Frames);
    for (auto _ : State)
    {
        Mixer.Render(Out.data(), Frames);
        benchmark::DoNotOptimize(Out.data());
    }
    State.counters["voices"] = double(Mixer.GetNumMixedVoices());
    // Share of one core at 48 kHz: time per block over the block's duration.
    State.counters["core_share"] = benchmark::Counter(double(Frames) / 48000.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MixBlock)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
