// FSoundSource: what a voice plays, handed to the mixer when the voice starts: either a shared
// array of mono samples that nobody writes any more, or a generator pulled on the mixer thread.
#pragma once

#include "Audio/SoundGenerator.h"
#include "Core/CoreTypes.h"

#include <memory>
#include <vector>

struct FSoundSource
{
    // Mono samples, nominally in [-1, 1]; never written after the voice starts (shared, read-only).
    std::shared_ptr<const std::vector<float>> PCM;
    // Used instead of PCM when set.
    ISoundGeneratorPtr Generator;
    int32 SampleRate = 48000;  // Hz of the source samples; the mixer resamples to its own rate
    bool bLoop = false;        // PCM only: play the array end to end without a gap until stopped
    int64 StartSample = 0;     // PCM only: first sample played

    bool IsValid() const { return Generator != nullptr || (PCM != nullptr && SampleRate > 0); }
};
