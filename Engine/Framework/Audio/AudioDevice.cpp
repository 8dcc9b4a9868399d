/*
 * Keeps the single device instance and the list that links mixer voices to components and worlds.
 * StartVoice adds an entry, ReleaseVoice clears only its component link, and ProcessEndedVoices or
 * StopWorld removes it. An extension hooked into a world calls UpdateWorld, which sets the
 * listener and pause state, settles ended voices, updates components and, in Headless mode,
 * advances the offline output. Components are held weakly, because they can be destroyed while
 * their voice still plays.
 */
#include "Framework/Audio/AudioDevice.h"

#include "Audio/OfflineAudioDevice.h"
#include "Framework/Actor.h"
#include "Framework/Audio/AudioComponent.h"
#include "Framework/Audio/SoundAttenuation.h"
#include "Framework/Audio/SoundBase.h"
#include "Framework/GameplayStatics.h"
#include "Framework/PlayerCameraManager.h"
#include "Framework/PlayerController.h"
#include "Framework/World.h"

#include <algorithm>

DEFINE_LOG_CATEGORY(LogAudio);

namespace
{
std::unique_ptr<FAudioDevice> GAudioDevice;

// The world's audio hook: updates after the actor ticks, stops everything at teardown.
class FAudioWorldExtension : public IWorldExtension
{
public:
    void StepAfterActorTicks(UWorld& World) override
    {
        if (FAudioDevice* Device = FAudioDevice::Get())
            Device->UpdateWorld(World);
    }
    void OnWorldTearDown(UWorld& World) override
    {
        if (FAudioDevice* Device = FAudioDevice::Get())
            Device->StopWorld(World);
    }
    bool bAllowAudioPlayback = true;
};
}  // namespace

FAudioDevice* FAudioDevice::Get() { return GAudioDevice.get(); }

bool FAudioDevice::Startup(EAudioDeviceMode Mode, FString* OutError, std::unique_ptr<IAudioOutputDevice> SoundCard)
{
    // The running device goes first, so a Startup that then fails leaves no device at all.
    Shutdown();
    std::unique_ptr<FAudioDevice> Device(new FAudioDevice());
    Device->Mode = Mode;
    Device->Mixer = std::make_unique<FAudioMixer>();
    if (Mode == EAudioDeviceMode::Speakers)
        Device->Output = std::move(SoundCard);
    else
        Device->Output = std::make_unique<FOfflineAudioDevice>();
    // Only Speakers mode can get here without an output, when the caller passed no SoundCard.
    if (!Device->Output)
    {
        if (OutError)
            *OutError = "no sound card output was given";
        return false;
    }
    FString Error;
    if (!Device->Output->Open(*Device->Mixer, Error))
    {
        if (OutError)
            *OutError = Error;
        return false;
    }
    // Published only once the output is open, so Get does not hand out a device that failed to
    // start.
    GAudioDevice = std::move(Device);
    return true;
}

FString FAudioDevice::GetOutputName() const { return Output ? Output->GetName() : FString("none"); }

void FAudioDevice::Shutdown()
{
    if (GAudioDevice && GAudioDevice->Output)
        GAudioDevice->Output->Close();  // the mixer thread stops before the mixer goes
    // The pointer is cleared before the destructor runs, so Get already returns null while the
    // destructor notifies components.
    GAudioDevice.reset();
}

FAudioDevice::~FAudioDevice()
{
    // Also covers a device whose output failed to open, which is destroyed without passing through
    // Shutdown.
    if (Output)
        Output->Close();
    // Components that outlive the device find no device and do nothing.
    for (FTrackedVoice& T : Tracked)
        if (UAudioComponent* C = T.Component.Get())
            C->OnVoiceEnded(false);
}

FOfflineAudioDevice* FAudioDevice::GetOfflineDevice() const { return dynamic_cast<FOfflineAudioDevice*>(Output.get()); }

void FAudioDevice::HookWorld(UWorld* World)
{
    // Each world gets one extension, so repeated calls change nothing.
    if (World && !World->GetExtension<FAudioWorldExtension>())
        World->AddExtension(std::make_unique<FAudioWorldExtension>());
}

void FAudioDevice::SetAllowAudioPlayback(UWorld* World, bool bAllow)
{
    if (!World)
        return;
    // The switch is stored in the extension, so it is added here even if the world has not used
    // audio yet.
    if (!World->GetExtension<FAudioWorldExtension>())
        World->AddExtension(std::make_unique<FAudioWorldExtension>());
    World->GetExtension<FAudioWorldExtension>()->bAllowAudioPlayback = bAllow;
}

bool FAudioDevice::AllowsAudioPlayback(const UWorld* World)
{
    // A world being torn down is refused, so code that runs during teardown cannot start new
    // sounds.
    if (!World || World->IsTearingDown())
        return false;
    const auto* Extension = World->GetExtension<FAudioWorldExtension>();
    return !Extension || Extension->bAllowAudioPlayback;
}

UAudioComponent* FAudioDevice::CreateComponent(USoundBase* Sound, const FCreateComponentParams& Params)
{
    if (!Sound || !Params.World || !AllowsAudioPlayback(Params.World))
        return nullptr;
    HookWorld(Params.World);
    // An invalid actor is treated as none, and the world becomes the outer object instead.
    AActor* Actor = IsValid(Params.Actor) ? Params.Actor : nullptr;
    auto* Component = NewObject<UAudioComponent>(Actor ? static_cast<UObject*>(Actor) : static_cast<UObject*>(Params.World));
    if (!Component)
        return nullptr;
    Component->Sound = Sound;
    Component->bAutoDestroy = Params.bAutoDestroy;
    Component->bStopWhenOwnerDestroyed = Params.bStopWhenOwnerDestroyed;
    Component->AttenuationSettings = Params.AttenuationSettings;
    if (Actor)
        Component->RegisterComponent();
    // The location is set before Play so that the voice's first parameters already carry it.
    if (Params.bLocationSet)
        Component->SetWorldLocation(Params.Location);
    // The component is returned even if the sound did not start; IsPlaying tells the two cases
    // apart.
    if (Params.bPlay)
        Component->Play();
    return Component;
}

FAudioVoiceId FAudioDevice::StartVoice(UAudioComponent* Component, FSoundSource Source, const FAudioVoiceParams& Params)
{
    UWorld* World = Component ? Component->GetWorld() : nullptr;
    if (!World || !AllowsAudioPlayback(World))
        return 0;
    HookWorld(World);
    ProcessEndedVoices();
    const FAudioVoiceId Voice = Mixer->Play(std::move(Source), Params);
    // Appending keeps the list in start order, which GetPlayingComponents relies on. A voice the
    // mixer did not start is not tracked.
    if (Voice != 0)
        Tracked.push_back({Voice, World, Component});
    return Voice;
}

std::vector<UAudioComponent*> FAudioDevice::GetPlayingComponents(const UWorld* World) const
{
    std::vector<UAudioComponent*> Out;
    for (const FTrackedVoice& T : Tracked)
        if (UAudioComponent* C = T.Component.Get(); C && T.World == World && C->IsPlaying())
            Out.push_back(C);
    return Out;
}

void FAudioDevice::ReleaseVoice(FAudioVoiceId Voice)
{
    // The entry itself stays, so StopWorld can still stop a voice that has outlived its component.
    for (FTrackedVoice& T : Tracked)
        if (T.Voice == Voice)
            T.Component.Reset();
}

void FAudioDevice::ProcessEndedVoices()
{
    Mixer->CollectEnded(EndedScratch);
    for (const FAudioVoiceId Voice : EndedScratch)
    {
        const auto It = std::find_if(Tracked.begin(), Tracked.end(), [Voice](const FTrackedVoice& T) { return T.Voice == Voice; });
        // Voices already removed by StopWorld have no entry left and are skipped.
        if (It == Tracked.end())
            continue;
        // The component is taken out and the entry erased before the callback, because
        // OnVoiceEnded can destroy the component and so lead to other changes in the list.
        UAudioComponent* Component = It->Component.Get();
        Tracked.erase(It);
        // The ids are compared so that a late report cannot end a newer voice: if voice 7 ended
        // but the component now holds 8, nothing happens.
        if (Component && Component->GetVoiceId() == Voice)
            Component->OnVoiceEnded();
    }
}

void FAudioDevice::UpdateWorld(UWorld& World)
{
    // Without a camera the listener keeps its previous position.
    if (APlayerCameraManager* Camera = UGameplayStatics::GetPlayerCameraManager(&World, 0))
    {
        Listener.Location = Camera->GetCameraLocation();
        Listener.Rotation = FQuat(Camera->GetCameraRotation());
        Mixer->SetListener(Listener);
    }
    Mixer->SetPaused(World.IsPaused());
    // Runs before the updates, so components whose voice has just ended are not updated this
    // frame.
    ProcessEndedVoices();
    // Components may stop, destroy themselves or start sounds while being updated: walk a copy.
    std::vector<TWeakObjectPtr<UAudioComponent>> Components;
    for (const FTrackedVoice& T : Tracked)
        if (T.World == &World && T.Component.IsValid())
            Components.push_back(T.Component);
    // Each weak pointer is checked again here, since an earlier update in this loop may have
    // destroyed the component.
    for (const auto& Weak : Components)
        if (UAudioComponent* C = Weak.Get())
            C->UpdateAudio(World.GetRealDeltaSeconds());
    if (Mode == EAudioDeviceMode::Headless)
    {
        // The fraction of a frame is carried over so that mixing keeps pace with real time. At a
        // rate of 48000, a delta of 0.0166 s owes 796.8 frames: 796 are mixed now and 0.8 is added
        // to the next update.
        PendingFrames += double(World.GetRealDeltaSeconds()) * FAudioMixer::SampleRate;
        const int32 Frames = int32(PendingFrames);
        PendingFrames -= Frames;
        GetOfflineDevice()->Advance(Frames);
    }
}

void FAudioDevice::StopWorld(UWorld& World)
{
    std::vector<FTrackedVoice> Stopping;
    for (const FTrackedVoice& T : Tracked)
        if (T.World == &World)
            Stopping.push_back(T);
    // Entries leave the list before any component is called, so the callbacks cannot disturb the
    // walk. Matching by world also catches voices whose component has been released.
    Tracked.erase(std::remove_if(Tracked.begin(), Tracked.end(), [&World](const FTrackedVoice& T) { return T.World == &World; }), Tracked.end());
    for (const FTrackedVoice& T : Stopping)
    {
        Mixer->Stop(T.Voice);
        // Passing false prevents auto-destroy, so teardown only marks the component as idle.
        if (UAudioComponent* C = T.Component.Get())
            C->OnVoiceEnded(false);
    }
}
