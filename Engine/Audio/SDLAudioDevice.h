// FSDLAudioDevice: the sound card through SDL. SDL's audio thread calls the mixer for every block
// (48 kHz stereo float, 512 frames); that thread is the mixer thread.
#pragma once

#include "Audio/AudioOutputDevice.h"
#include "Core/CoreTypes.h"

class FSDLAudioDevice : public IAudioOutputDevice
{
public:
    ~FSDLAudioDevice() override { Close(); }
    bool Open(FAudioMixer& Mixer, FString& OutError) override;
    void Close() override;
    bool IsRealtime() const override { return true; }
    FString GetName() const override;

private:
    static void Callback(void* UserData, uint8* Stream, int Length);
    FAudioMixer* Mixer = nullptr;  // not owned
    uint32 DeviceId = 0;
    bool bSubsystemStarted = false;
    FString DriverName;
};
