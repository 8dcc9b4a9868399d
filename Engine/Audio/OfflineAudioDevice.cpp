/*
 * Runs the mixer on the caller's thread into one reused buffer, so the reference Render returns
 * shows only the latest block.
 */
#include "Audio/OfflineAudioDevice.h"

#include "Audio/AudioMixer.h"

#include <algorithm>

bool FOfflineAudioDevice::Open(FAudioMixer& InMixer, FString& OutError)
{
    Mixer = &InMixer;
    return true;
}

const std::vector<float>& FOfflineAudioDevice::Render(int32 Frames)
{
    Buffer.assign(Mixer && Frames > 0 ? size_t(Frames) * FAudioMixer::NumChannels : 0, 0.f);
    if (Mixer && Frames > 0)
        Mixer->Render(Buffer.data(), Frames);
    return Buffer;
}

void FOfflineAudioDevice::Advance(int32 Frames, int32 BlockFrames)
{
    BlockFrames = std::max(1, BlockFrames);
    while (Mixer && Frames > 0)
    {
        // The last block may be shorter: 1200 frames at 512 become 512, 512 and 176.
        const int32 N = std::min(Frames, BlockFrames);
        Render(N);
        Frames -= N;
    }
}
