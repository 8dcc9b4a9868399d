/*
 * Connects the mixer to an SDL playback device whose callback has the mixer write straight into
 * SDL's stream buffer. Open sets the mixer pointer before the device exists and unpauses last;
 * Close shuts the device before clearing the pointer, so the callback never runs while it changes.
 */
#include "Audio/SDLAudioDevice.h"

#include "Audio/AudioMixer.h"

#include <SDL.h>

#include <cstring>

bool FSDLAudioDevice::Open(FAudioMixer& InMixer, FString& OutError)
{
    // Releases an earlier device first, so that each successful subsystem start is matched by one
    // quit.
    Close();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    {
        OutError = FString::Printf("SDL audio could not start: %s", SDL_GetError());
        return false;
    }
    bSubsystemStarted = true;
    Mixer = &InMixer;
    SDL_AudioSpec Want{};
    Want.freq = FAudioMixer::SampleRate;
    Want.format = AUDIO_F32SYS;
    Want.channels = FAudioMixer::NumChannels;
    Want.samples = 512;
    Want.callback = &FSDLAudioDevice::Callback;
    Want.userdata = this;
    SDL_AudioSpec Have{};
    // No changes allowed: SDL converts if the card wants another format.
    DeviceId = SDL_OpenAudioDevice(nullptr, 0, &Want, &Have, 0);
    if (DeviceId == 0)
    {
        OutError = FString::Printf("no SDL audio device could be opened: %s", SDL_GetError());
        // Runs after the error text is built, since further SDL calls may replace the message; it
        // also gives back the subsystem started above.
        Close();
        return false;
    }
    if (const char* Driver = SDL_GetCurrentAudioDriver())
        DriverName = Driver;
    // SDL opens devices paused, so no blocks are pulled until this call.
    SDL_PauseAudioDevice(DeviceId, 0);
    return true;
}

void FSDLAudioDevice::Close()
{
    if (DeviceId != 0)
    {
        SDL_CloseAudioDevice(DeviceId);  // waits for the callback to return
        DeviceId = 0;
    }
    if (bSubsystemStarted)
    {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        bSubsystemStarted = false;
    }
    Mixer = nullptr;
}

FString FSDLAudioDevice::GetName() const { return DriverName.IsEmpty() ? FString("SDL") : FString("SDL (") + DriverName + ")"; }

void FSDLAudioDevice::Callback(void* UserData, uint8* Stream, int Length)
{
    auto* Self = static_cast<FSDLAudioDevice*>(UserData);
    // Length is in bytes, 8 per stereo frame: 4096 bytes are 512 frames.
    const int32 Frames = Length / int32(sizeof(float) * FAudioMixer::NumChannels);
    if (!Self->Mixer || Frames <= 0)
    {
        std::memset(Stream, 0, size_t(Length));
        return;
    }
    Self->Mixer->Render(reinterpret_cast<float*>(Stream), Frames);
}
