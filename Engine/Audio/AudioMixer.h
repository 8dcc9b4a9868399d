// FAudioMixer: the audio server. It mixes mono voices into 48 kHz interleaved stereo float blocks.
//
// The game thread starts, updates and stops voices by handle; each call only appends a command to a
// queue under a short lock, so the game thread never waits for a block to be mixed. The mixer
// thread (the device's callback, or the caller of an offline device) takes the whole queue at the
// start of each block, applies it, and renders: each voice is resampled by linear interpolation
// (source rate × pitch), attenuated and panned against the listener, with gains ramped over the
// block. Voices that end (played out, stopped, stolen) are handed back to the game thread, which
// frees them, so the mixer thread never frees sample arrays or generators.
#pragma once

#include "Audio/AudioSpatializer.h"
#include "Audio/SoundAttenuationSettings.h"
#include "Audio/SoundSource.h"
#include "Core/CoreTypes.h"

#include <memory>
#include <mutex>
#include <unordered_set>
#include <vector>

// A voice handle; 0 is never a voice.
using FAudioVoiceId = uint32;

// Per-voice values the game thread sets; sent whole on every change.
struct FAudioVoiceParams
{
    float Volume = 1.f;          // linear gain, 0 or more (volume, fades and sound class together)
    float Pitch = 1.f;           // playback rate factor; the mixer clamps it to [MinPitch, MaxPitch]
    bool bSpatialize = false;    // attenuate and pan against the listener
    FVector Location = FVector::ZeroVector;  // cm, world; used when spatialised
    FSoundAttenuationSettings Attenuation;
    bool bIsUISound = false;     // keeps playing while the mixer is paused
};

class FAudioMixer
{
public:
    static constexpr int32 SampleRate = 48000;  // Hz, output
    static constexpr int32 NumChannels = 2;     // interleaved left, right
    static constexpr float MinPitch = 0.125f;   // pitch factors are clamped to this range
    static constexpr float MaxPitch = 8.f;

    // MaxVoices: voices heard at once; starting one more steals the quietest playing voice.
    explicit FAudioMixer(int32 MaxVoices = 128);
    ~FAudioMixer();
    FAudioMixer(const FAudioMixer&) = delete;
    FAudioMixer& operator=(const FAudioMixer&) = delete;

    // ----- game thread -----
    // Starts a voice; 0 (and nothing queued) when the source has nothing to play.
    FAudioVoiceId Play(FSoundSource Source, const FAudioVoiceParams& Params);
    void SetParams(FAudioVoiceId Voice, const FAudioVoiceParams& Params);
    void Stop(FAudioVoiceId Voice);
    void StopAll();
    void SetListener(const FAudioListener& Listener);
    // While paused only UI voices play; the others hold their position and are silent.
    void SetPaused(bool bPaused);
    // Voices that ended since the last call (played out, stopped or stolen), in the order they
    // ended; frees what the mixer handed back. A voice counts as active until it is reported here.
    void CollectEnded(std::vector<FAudioVoiceId>& OutEnded);
    bool IsActive(FAudioVoiceId Voice) const { return Active.count(Voice) != 0; }
    int32 GetNumActive() const { return int32(Active.size()); }

    // ----- mixer thread -----
    // Mixes Frames stereo frames into Out (2 × Frames floats, overwritten).
    void Render(float* Out, int32 Frames);
    // Voices mixed in the last block (mixer thread view).
    int32 GetNumMixedVoices() const { return NumMixed; }

private:
    struct FVoice;
    struct FCommand;
    void ApplyCommands();
    void StartVoice(std::unique_ptr<FVoice> Voice);
    void EndVoice(size_t Slot);
    bool MixVoice(FVoice& Voice, int32 Frames);

    const int32 MaxVoices;

    // Game thread to mixer thread.
    std::mutex CommandMutex;
    std::vector<FCommand> Commands;
    // Mixer thread to game thread.
    std::mutex EndedMutex;
    std::vector<std::unique_ptr<FVoice>> Ended;

    // Game thread only.
    FAudioVoiceId NextVoiceId = 1;
    std::unordered_set<FAudioVoiceId> Active;
    std::vector<std::unique_ptr<FVoice>> EndedScratch;

    // Mixer thread only.
    std::vector<FCommand> Applying;
    std::vector<std::unique_ptr<FVoice>> Voices;
    FAudioListener Listener;
    bool bPaused = false;
    int32 NumMixed = 0;
    float* MixTarget = nullptr;  // the block being rendered
};
