// IAudioOutputDevice: where the mixer's blocks go. A real-time device pulls blocks from its own
// thread (the mixer thread); the offline device renders only when its owner asks.
#pragma once

#include "Core/String.h"

class FAudioMixer;

class IAudioOutputDevice
{
public:
    virtual ~IAudioOutputDevice() = default;
    // Starts feeding Mixer, which must outlive Close. False (with Error set) when the device cannot
    // be opened.
    virtual bool Open(FAudioMixer& Mixer, FString& OutError) = 0;
    // Stops pulling; after it returns the mixer is no longer called.
    virtual void Close() = 0;
    // True when a thread of the device pulls blocks on its own.
    virtual bool IsRealtime() const = 0;
    virtual FString GetName() const = 0;
};
