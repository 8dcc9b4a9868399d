// ISoundGenerator: a source of mono samples that the mixer pulls on its own thread.
//
// The mixer calls OnGenerateAudio and IsFinished from the mixer thread only, one call at a time per
// generator. A generator must therefore touch nothing but its own members and data that no other
// thread writes (prepared sample arrays); it must not lock, allocate or call into game objects.
#pragma once

#include "Core/CoreTypes.h"

#include <memory>

// What the mixer tells a generator about the voice it feeds (the generator may ignore it).
struct FSoundGeneratorInitParams
{
    int32 SampleRate = 48000;    // Hz, the rate the mixer expects the samples at
    int32 NumChannels = 1;       // the mixer feeds voices mono samples
    int32 NumFramesPerCallback = 512;
};

class ISoundGenerator
{
public:
    virtual ~ISoundGenerator() = default;
    // Writes up to NumSamples mono samples into OutAudio and returns how many were written; the
    // mixer treats samples not written as silence. Mixer thread.
    virtual int32 OnGenerateAudio(float* OutAudio, int32 NumSamples) = 0;
    // True once the generator has nothing more to give: the mixer ends the voice after the call to
    // OnGenerateAudio that made it true. Mixer thread.
    virtual bool IsFinished() const { return false; }
};

using ISoundGeneratorPtr = std::shared_ptr<ISoundGenerator>;
