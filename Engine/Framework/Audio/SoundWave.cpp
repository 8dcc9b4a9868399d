/*
 * Stores a shared mono sample array and offers it to each new voice as its source.
 */
#include "Framework/Audio/SoundWave.h"

GF_IMPLEMENT_CLASS(USoundWave, "/Script/Engine")

void USoundWave::SetSamples(std::shared_ptr<const std::vector<float>> InSamples, int32 InSampleRate)
{
    Samples = std::move(InSamples);
    SampleRate = InSampleRate;
    NumChannels = 1;
    // Computed once from the current bLooping, so set that first. 96000 samples at 48000 Hz give 2
    // seconds.
    Duration = bLooping ? 10000.f : (Samples && InSampleRate > 0 ? float(double(Samples->size()) / InSampleRate) : 0.f);
}

bool USoundWave::CreateSource(FSoundSource& OutSource)
{
    if (!Samples || SampleRate <= 0)
        return false;
    OutSource.PCM = Samples;
    OutSource.SampleRate = SampleRate;
    OutSource.bLoop = bLooping;
    return true;
}
