// FAudioDevice: the engine's one audio device. It owns the mixer and the output (the sound card
// through SDL, or the offline device), makes audio components for worlds, and once per world frame
// sets the listener to player camera manager 0's camera, mirrors the world's pause, updates the
// world's playing components and hands ended voices back to them.
//
// Every audio component of a world stops when the world is torn down (level change or exit), so no
// sound started in one level is heard in the next. With no device started (Get() is null) the
// engine does not use sound: no component is made and nothing plays.
#pragma once

#include "Audio/AudioMixer.h"
#include "Core/Log.h"
#include "Core/Math/Vector.h"
#include "Object/WeakObjectPtr.h"

#include <memory>
#include <vector>

DECLARE_LOG_CATEGORY_EXTERN(LogAudio, Log, All);

class AActor;
class FOfflineAudioDevice;
class IAudioOutputDevice;
class UAudioComponent;
class USoundAttenuation;
class USoundBase;
class UWorld;

enum class EAudioDeviceMode : uint8
{
    Manual,    // offline device; nothing is mixed until someone calls GetOfflineDevice()->Render
    Headless,  // offline device mixing as much as each world frame's real delta, into nothing
    Speakers,  // the sound card through SDL
};

class FAudioDevice
{
public:
    struct FCreateComponentParams
    {
        FCreateComponentParams(UWorld* InWorld, AActor* InActor = nullptr) : World(InWorld), Actor(InActor) {}
        void SetLocation(const FVector& InLocation) { Location = InLocation; bLocationSet = true; }

        UWorld* World = nullptr;
        AActor* Actor = nullptr;  // the owner; the component belongs to it (else to the world)
        bool bAutoDestroy = true;
        bool bStopWhenOwnerDestroyed = true;
        bool bPlay = false;
        bool bLocationSet = false;
        FVector Location = FVector::ZeroVector;  // cm, world
        USoundAttenuation* AttenuationSettings = nullptr;
    };

    // The running device, or null when sound is off.
    static FAudioDevice* Get();
    // Starts the device (replacing a running one). Manual and Headless make the offline device;
    // Speakers plays through SoundCard, the output the launcher picked (the engine's framework never
    // names a device backend). False, with nothing started, when the output is missing or cannot be
    // opened.
    static bool Startup(EAudioDeviceMode Mode, FString* OutError = nullptr, std::unique_ptr<IAudioOutputDevice> SoundCard = nullptr);
    // The name of the running output ("offline", "SDL: ..."), for the launcher's log line.
    FString GetOutputName() const;
    static void Shutdown();

    ~FAudioDevice();

    // A component for the world (null without a world, when the world does not allow audio, or
    // without a sound). Placed at the location when one is set; played when bPlay is set.
    UAudioComponent* CreateComponent(USoundBase* Sound, const FCreateComponentParams& Params);

    // Per-world switch; worlds allow audio unless told otherwise.
    static void SetAllowAudioPlayback(UWorld* World, bool bAllow);
    static bool AllowsAudioPlayback(const UWorld* World);

    FAudioMixer& GetMixer() { return *Mixer; }
    // The offline output (Manual and Headless modes), else null.
    FOfflineAudioDevice* GetOfflineDevice() const;
    EAudioDeviceMode GetMode() const { return Mode; }
    // The listener the mixer was last given.
    const FAudioListener& GetListener() const { return Listener; }

    // The components of a world with a voice in the mixer, in the order they started.
    std::vector<UAudioComponent*> GetPlayingComponents(const UWorld* World) const;

    // Component side.
    FAudioVoiceId StartVoice(UAudioComponent* Component, FSoundSource Source, const FAudioVoiceParams& Params);
    // Forgets the component's link to its voice without stopping it (the sound plays out).
    void ReleaseVoice(FAudioVoiceId Voice);

    // World side (the world's audio hook).
    void UpdateWorld(UWorld& World);
    void StopWorld(UWorld& World);
    // Hands ended voices back to their components.
    void ProcessEndedVoices();

private:
    FAudioDevice() = default;
    void HookWorld(UWorld* World);

    struct FTrackedVoice
    {
        FAudioVoiceId Voice = 0;
        const UWorld* World = nullptr;  // compared only, never dereferenced
        TWeakObjectPtr<UAudioComponent> Component;
    };

    EAudioDeviceMode Mode = EAudioDeviceMode::Manual;
    std::unique_ptr<FAudioMixer> Mixer;
    std::unique_ptr<IAudioOutputDevice> Output;
    std::vector<FTrackedVoice> Tracked;
    std::vector<FAudioVoiceId> EndedScratch;
    FAudioListener Listener;
    double PendingFrames = 0.0;  // Headless: frames owed to the offline device
};
