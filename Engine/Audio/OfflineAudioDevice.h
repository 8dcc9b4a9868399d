// FOfflineAudioDevice: an audio device without a sound card. Nothing is mixed until the owner calls
// Render, which runs the mixer synchronously on the calling thread; tests read the samples back.
#pragma once

#include "Audio/AudioOutputDevice.h"
#include "Core/CoreTypes.h"

#include <vector>

class FOfflineAudioDevice : public IAudioOutputDevice
{
public:
    bool Open(FAudioMixer& Mixer, FString& OutError) override;
    void Close() override { Mixer = nullptr; }
    bool IsRealtime() const override { return false; }
    FString GetName() const override { return "offline"; }

    // Mixes Frames stereo frames and returns them interleaved (left, right); empty when closed.
    const std::vector<float>& Render(int32 Frames);
    // Mixes Frames frames in blocks of at most BlockFrames, discarding them (voices move on).
    void Advance(int32 Frames, int32 BlockFrames = 512);

private:
    FAudioMixer* Mixer = nullptr;  // not owned
    std::vector<float> Buffer;
};
