// USoundWave: a sound made of samples. A plain wave plays the mono sample array given to SetSamples;
// procedural waves (USoundWaveProcedural) make a generator per playing voice instead.
#pragma once

#include "Framework/Audio/SoundBase.h"

#include <memory>
#include <vector>

enum class EVirtualizationMode : uint8
{
    Disabled,        // a voice that is stolen or out of range ends
    PlayWhenSilent,  // keeps its position while inaudible
    Restart,         // starts again from the beginning when it becomes audible
};

class USoundWave : public USoundBase
{
    GF_CLASS(USoundWave, USoundBase)
public:
    bool bLooping = false;              // plays until stopped, end to end without a gap
    bool bCanProcessAsync = false;      // its generators may run off the game thread
    int32 NumChannels = 1;              // the mixer plays mono sources
    int32 SampleRate = 48000;           // Hz
    float Duration = 0.f;               // seconds; 10000 for a loop
    EVirtualizationMode VirtualizationMode = EVirtualizationMode::Disabled;

    // Shares a read-only mono sample array (nobody may write it afterwards).
    void SetSamples(std::shared_ptr<const std::vector<float>> InSamples, int32 InSampleRate);
    const std::shared_ptr<const std::vector<float>>& GetSamples() const { return Samples; }

    bool IsLooping() const override { return bLooping; }
    float GetDuration() const override { return Duration; }
    bool CreateSource(FSoundSource& OutSource) override;

private:
    std::shared_ptr<const std::vector<float>> Samples;
};
