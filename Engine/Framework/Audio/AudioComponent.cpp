/*
 * Each component drives at most one mixer voice at a time. Play turns the sound into a source,
 * gathers the gains into voice parameters and has the device start the voice; the id kept in Voice
 * is the playing state, with 0 meaning idle. Fades change only FaderLevel, which UpdateAudio
 * advances and PushParams sends to the mixer. Stop and the device's report of an ended voice both
 * finish in OnVoiceEnded, which resets the fader and may destroy the component.
 */
#include "Framework/Audio/AudioComponent.h"

#include "Object/Reflect.h"
#include "Framework/Audio/AudioDevice.h"
#include "Framework/Audio/SoundAttenuation.h"
#include "Framework/Audio/SoundBase.h"
#include "Framework/Audio/SoundClass.h"

#include <algorithm>
#include <cmath>

GF_IMPLEMENT_CLASS(UAudioComponent, "/Script/Engine")

void UAudioComponent::StaticReflect(UClass& C)
{
    C.AddProperty("Sound", &UAudioComponent::Sound, CPF_Edit);
    C.AddProperty("VolumeMultiplier", &UAudioComponent::VolumeMultiplier, CPF_Edit);
    C.AddProperty("PitchMultiplier", &UAudioComponent::PitchMultiplier, CPF_Edit);
    C.AddProperty("bAllowSpatialization", &UAudioComponent::bAllowSpatialization, CPF_Edit);
    C.AddProperty("bIsUISound", &UAudioComponent::bIsUISound, CPF_Edit);
    C.AddProperty("bAutoDestroy", &UAudioComponent::bAutoDestroy, CPF_Edit);
}

// Passing null while playing stops the old voice and leaves the component idle, because Play drops
// the running voice before it checks Sound.
void UAudioComponent::SetSound(USoundBase* NewSound)
{
    const bool bWasPlaying = IsPlaying();
    Sound = NewSound;
    // Play replaces the running voice without ending (or auto-destroying) the component.
    if (bWasPlaying)
        Play();
}

const FSoundAttenuationSettings* UAudioComponent::GetAttenuationSettingsToApply() const
{
    // The override wins even when an AttenuationSettings asset is set. A null result means the
    // voice is not spatialised.
    if (bOverrideAttenuation)
        return &AttenuationOverrides;
    return AttenuationSettings ? &AttenuationSettings->Attenuation : nullptr;
}

FAudioVoiceParams UAudioComponent::BuildVoiceParams() const
{
    FAudioVoiceParams P;
    const USoundClass* Class = SoundClassOverride ? SoundClassOverride : (Sound ? Sound->SoundClassObject : nullptr);
    const float SoundVolume = Sound ? Sound->VolumeMultiplier : 1.f;
    const float SoundPitch = Sound ? Sound->PitchMultiplier : 1.f;
    // Only the finished product is clamped. With a component volume of 0.5, a fader at 0.5, a
    // sound volume of 0.8 and no class, the voice gets 0.2.
    P.Volume = std::max(0.f, VolumeMultiplier * FaderLevel * SoundVolume * (Class ? Class->Volume : 1.f));
    P.Pitch = PitchMultiplier * SoundPitch * (Class ? Class->Pitch : 1.f);
    P.bIsUISound = bIsUISound;
    if (const FSoundAttenuationSettings* Settings = GetAttenuationSettingsToApply(); Settings && bAllowSpatialization)
    {
        P.bSpatialize = true;
        P.Attenuation = *Settings;
        P.Location = GetComponentLocation();
    }
    return P;
}

void UAudioComponent::Play(float StartTime)
{
    if (IsPlaying())
    {
        // Restarting: the old voice goes without destroying the component.
        if (FAudioDevice* Device = FAudioDevice::Get())
        {
            Device->GetMixer().Stop(Voice);
            // Releasing cuts the tracked entry's link to this component, so when the mixer reports
            // the old voice as ended, OnVoiceEnded is not called and bAutoDestroy does not fire
            // during a restart.
            Device->ReleaseVoice(Voice);
        }
        // Cleared before the checks below, so a restart that fails leaves the component idle and
        // not holding a dead id.
        Voice = 0;
    }
    FAudioDevice* Device = FAudioDevice::Get();
    if (!Device || !Sound || IsGarbage())
        return;
    FSoundSource Source;
    if (!Sound->CreateSource(Source))
        return;
    // Seconds become a sample index: 1.5 s at 48000 Hz gives 72000. The product is taken in double
    // because a float cannot hold every whole number above 16777216, about 350 s at that rate.
    if (Source.PCM && StartTime > 0.f)
        Source.StartSample = int64(double(StartTime) * Source.SampleRate);
    // An attached component refreshes its transform first, since BuildVoiceParams reads the world
    // location for the voice's first parameters.
    if (GetAttachParent())
        UpdateComponentToWorld();
    // StartVoice returns 0 when the world does not allow audio, and the component then simply
    // stays idle.
    Voice = Device->StartVoice(this, std::move(Source), BuildVoiceParams());
}

void UAudioComponent::Stop()
{
    if (!IsPlaying())
        return;
    if (FAudioDevice* Device = FAudioDevice::Get())
    {
        Device->GetMixer().Stop(Voice);
        Device->ReleaseVoice(Voice);
    }
    // May destroy the component, so callers should do no more work on it after Stop returns.
    OnVoiceEnded();
}

void UAudioComponent::OnVoiceEnded(bool bAllowDestroy)
{
    // The id is cleared before DestroyComponent, so a BeginDestroy that follows finds no voice
    // left to stop.
    Voice = 0;
    FadeDuration = 0.f;
    bStopWhenFadeDone = false;
    FaderLevel = 1.f;
    if (bAllowDestroy && bAutoDestroy && !IsGarbage())
        DestroyComponent();
}

void UAudioComponent::StartFade(float Duration, float Target, EAudioFaderCurve Curve, bool bStopAtEnd)
{
    // The fade starts from the current level, so interrupting another fade causes no jump: a
    // fade-in cut off at 0.4 by FadeOut goes down from 0.4.
    FadeFrom = FaderLevel;
    FadeTo = std::max(0.f, Target);
    FadeCurve = Curve;
    FadeElapsed = 0.f;
    bStopWhenFadeDone = bStopAtEnd;
    FadeDuration = std::max(0.f, Duration);
    // UpdateAudio skips fades whose duration is 0, so an instant fade has to set its level, and
    // stop if asked, right here.
    if (FadeDuration <= 0.f)
    {
        FaderLevel = FadeTo;
        if (bStopAtEnd)
        {
            Stop();
            return;
        }
    }
    PushParams();
}

void UAudioComponent::FadeIn(float FadeInDuration, float FadeVolumeLevel, float StartTime, EAudioFaderCurve Curve)
{
    // Set before Play because the voice's first parameters already include the fader. FadeIn(2,
    // 0.8) starts silent and, with the linear curve, reaches 0.4 after one second.
    FaderLevel = FadeInDuration > 0.f ? 0.f : std::max(0.f, FadeVolumeLevel);
    Play(StartTime);
    FaderLevel = FadeInDuration > 0.f ? 0.f : std::max(0.f, FadeVolumeLevel);
    if (IsPlaying())
        StartFade(FadeInDuration, FadeVolumeLevel, Curve, false);
}

void UAudioComponent::FadeOut(float FadeOutDuration, float FadeVolumeLevel, EAudioFaderCurve Curve)
{
    if (IsPlaying())
        StartFade(FadeOutDuration, FadeVolumeLevel, Curve, true);
}

void UAudioComponent::AdjustVolume(float AdjustVolumeDuration, float AdjustVolumeLevel, EAudioFaderCurve Curve)
{
    if (IsPlaying())
        StartFade(AdjustVolumeDuration, AdjustVolumeLevel, Curve, false);
}

void UAudioComponent::SetVolumeMultiplier(float NewVolumeMultiplier)
{
    VolumeMultiplier = NewVolumeMultiplier;
    PushParams();
}

void UAudioComponent::SetPitchMultiplier(float NewPitchMultiplier)
{
    PitchMultiplier = NewPitchMultiplier;
    PushParams();
}

void UAudioComponent::PushParams()
{
    if (!IsPlaying())
        return;
    if (FAudioDevice* Device = FAudioDevice::Get())
        Device->GetMixer().SetParams(Voice, BuildVoiceParams());
}

void UAudioComponent::UpdateAudio(float RealDeltaSeconds)
{
    if (!IsPlaying())
        return;
    if (FadeDuration > 0.f)
    {
        FadeElapsed += std::max(0.f, RealDeltaSeconds);
        // Capped at 1 so that a long frame lands on the target without overshooting it.
        const float Alpha = std::min(1.f, FadeElapsed / FadeDuration);
        float Shaped = Alpha;
        // The curves bend progress while still running from 0 to 1. Halfway through, Linear and
        // SCurve give 0.5, Logarithmic 0.75 and Sin about 0.71.
        switch (FadeCurve)
        {
        case EAudioFaderCurve::Linear: break;
        case EAudioFaderCurve::Logarithmic: Shaped = 1.f - (1.f - Alpha) * (1.f - Alpha); break;
        case EAudioFaderCurve::SCurve: Shaped = Alpha * Alpha * (3.f - 2.f * Alpha); break;
        case EAudioFaderCurve::Sin: Shaped = std::sin(Alpha * 1.5707963f); break;
        }
        FaderLevel = FadeFrom + (FadeTo - FadeFrom) * Shaped;
        if (Alpha >= 1.f)
        {
            FadeDuration = 0.f;
            if (bStopWhenFadeDone)
            {
                // Stop resets the fader and may destroy the component, so the update ends here
                // without pushing parameters.
                Stop();
                return;
            }
        }
    }
    if (GetAttachParent())
        UpdateComponentToWorld();
    // Pushed on every update, even without a fade, so that movement and direct writes to the
    // public fields reach the voice.
    PushParams();
}

void UAudioComponent::BeginDestroy()
{
    if (IsPlaying())
    {
        if (FAudioDevice* Device = FAudioDevice::Get())
        {
            // When the flag is off, the voice is only released: it plays on with the last
            // parameters it was given, until it ends or its world is torn down.
            if (bStopWhenOwnerDestroyed)
                Device->GetMixer().Stop(Voice);
            Device->ReleaseVoice(Voice);
        }
        Voice = 0;
    }
    Super::BeginDestroy();
}
