// UAudioComponent: plays one sound at a time, in the world or non-spatialised.
//
// A component is made by FAudioDevice::CreateComponent for a world and (optionally) an owning
// actor. Play hands a voice to the mixer; the device updates playing components once per world
// frame (after the actor ticks): fades advance on real time, the location follows the component
// (and whatever it is attached to), and a voice that has ended marks the component as not playing
// and, with bAutoDestroy, destroys it. Volume sent to the mixer = VolumeMultiplier × fader level ×
// the sound's VolumeMultiplier × the sound class volume (SoundClassOverride, else the sound's).
#pragma once

#include "Audio/AudioMixer.h"
#include "Audio/SoundAttenuationSettings.h"
#include "Framework/SceneComponent.h"

class USoundAttenuation;
class USoundBase;
class USoundClass;

enum class EAudioFaderCurve : uint8
{
    Linear,       // level moves evenly with time
    Logarithmic,  // fast at first, slow at the end
    SCurve,       // smoothstep
    Sin,          // quarter sine
};

class UAudioComponent : public USceneComponent
{
    GF_CLASS(UAudioComponent, USceneComponent)
public:
    static void StaticReflect(UClass& C);

    USoundBase* Sound = nullptr;
    float VolumeMultiplier = 1.f;  // linear gain, 0 or more
    float PitchMultiplier = 1.f;   // playback rate factor (the mixer clamps the final pitch)
    // Spatialised only when this is set and attenuation settings with bSpatialize apply; otherwise
    // the sound is centred at full gain.
    bool bAllowSpatialization = true;
    bool bIsUISound = false;               // keeps playing while the game is paused
    bool bAutoDestroy = false;             // destroy the component when its sound ends or is stopped
    bool bStopWhenOwnerDestroyed = true;   // off: a playing sound outlives the component and plays out
    bool bOverrideAttenuation = false;     // use AttenuationOverrides instead of AttenuationSettings
    USoundAttenuation* AttenuationSettings = nullptr;
    FSoundAttenuationSettings AttenuationOverrides;
    USoundClass* SoundClassOverride = nullptr;  // replaces the sound's own class when set

    // Changes the sound; a playing component restarts with the new one.
    void SetSound(USoundBase* NewSound);
    // Starts the sound from StartTime seconds (sample sounds; generators always start at their
    // beginning). A playing sound is stopped first. Nothing plays without an audio device, without
    // a sound, or when the sound has nothing to play.
    void Play(float StartTime = 0.f);
    // Stops at once; with bAutoDestroy the component is destroyed.
    void Stop();
    // Plays with the fader rising from 0 to FadeVolumeLevel over FadeInDuration seconds.
    void FadeIn(float FadeInDuration, float FadeVolumeLevel = 1.f, float StartTime = 0.f, EAudioFaderCurve FadeCurve = EAudioFaderCurve::Linear);
    // Moves the fader to FadeVolumeLevel over FadeOutDuration seconds, then stops (at once when the
    // duration is 0 or less).
    void FadeOut(float FadeOutDuration, float FadeVolumeLevel, EAudioFaderCurve FadeCurve = EAudioFaderCurve::Linear);
    // Moves the fader to AdjustVolumeLevel over AdjustVolumeDuration seconds and keeps playing.
    void AdjustVolume(float AdjustVolumeDuration, float AdjustVolumeLevel, EAudioFaderCurve FadeCurve = EAudioFaderCurve::Linear);
    void SetVolumeMultiplier(float NewVolumeMultiplier);
    void SetPitchMultiplier(float NewPitchMultiplier);
    // True from Play until the voice ends, is stopped or the world is torn down.
    bool IsPlaying() const { return Voice != 0; }

    // The fader's current level (1 when not fading).
    float GetFaderLevel() const { return FaderLevel; }
    // The values the mixer gets for this component now.
    FAudioVoiceParams BuildVoiceParams() const;
    const FSoundAttenuationSettings* GetAttenuationSettingsToApply() const;
    FAudioVoiceId GetVoiceId() const { return Voice; }

    // Device side: advance fades and push the voice's values; the voice ended.
    void UpdateAudio(float RealDeltaSeconds);
    void OnVoiceEnded(bool bAllowDestroy = true);

    void BeginDestroy() override;

private:
    void StartFade(float Duration, float Target, EAudioFaderCurve Curve, bool bStopAtEnd);
    void PushParams();

    FAudioVoiceId Voice = 0;
    float FaderLevel = 1.f;
    float FadeFrom = 1.f;
    float FadeTo = 1.f;
    float FadeDuration = 0.f;  // seconds; 0 when not fading
    float FadeElapsed = 0.f;
    EAudioFaderCurve FadeCurve = EAudioFaderCurve::Linear;
    bool bStopWhenFadeDone = false;
};
