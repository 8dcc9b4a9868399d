/*
 * Plays sounds through audio components in a started engine and checks the result sample by
 * sample. The waves hold one constant value, so a rendered sample is simply that value times the
 * gains in force, which can be worked out by hand. Two clocks are moved separately: Render pulls
 * frames from the mixer, while Tick advances the game, where fades, attachment and
 * auto-destruction take effect. StartEngine has to succeed before a component is made, because
 * Create uses both the world and the audio device.
 */
#include "Shared/AudioFixture.h"

#include "Framework/Actor.h"
#include "Framework/Audio/AudioComponent.h"
#include "Framework/Audio/SoundAttenuation.h"
#include "Framework/Audio/SoundClass.h"
#include "Framework/Audio/SoundCue.h"
#include "Framework/Audio/SoundWave.h"
#include "Framework/GameplayStatics.h"
#include "Framework/PlayerCameraManager.h"
#include "Framework/PlayerController.h"
#include "Framework/SceneComponent.h"
#include "Object/ObjectLoading.h"
#include "Object/WeakObjectPtr.h"

namespace
{
// Square root of one half: the gain of each channel for a centred voice under constant-power
// panning, where the squares of left and right add up to 1.
constexpr float Centre = 0.70710678f;

// Builds a mono wave whose samples all equal Value, so a check does not depend on which frame it
// reads. At 48000 samples per second, a Count of 4800 lasts 0.1 s.
USoundWave* MakeWave(float Value, size_t Count, bool bLoop)
{
    auto* Wave = NewObject<USoundWave>();
    Wave->bLooping = bLoop;
    Wave->SetSamples(std::make_shared<const std::vector<float>>(Count, Value), 48000);
    return Wave;
}

class AAudioTestActor : public AActor
{
    GF_CLASS(AAudioTestActor, AActor)
public:
    // The root component gives the actor a location to move and a parent for the attachment test
    // to attach to.
    AAudioTestActor() { SetRootComponent(CreateDefaultSubobject<USceneComponent>("Root")); }
};
}  // namespace
GF_IMPLEMENT_CLASS(AAudioTestActor, "/Script/EngineTest")

class AudioComponentTest : public FAudioFixture
{
protected:
    // Goes through the device as game code would, so the result can be null, as when the world
    // disallows audio or Sound is null. bAutoDestroy is set in the parameters before creation, not
    // on the finished component.
    UAudioComponent* Create(USoundBase* Sound, AActor* Owner = nullptr, bool bAutoDestroy = false)
    {
        FAudioDevice::FCreateComponentParams Params(World(), Owner);
        Params.bAutoDestroy = bAutoDestroy;
        return FAudioDevice::Get()->CreateComponent(Sound, Params);
    }
};

TEST_F(AudioComponentTest, AOneShotPlaysOutAndAutoDestroys)
{
    ASSERT_TRUE(StartEngine("/Game/Maps/L_MainMenu"));
    UAudioComponent* C = Create(MakeWave(0.5f, 1000, false), nullptr, true);
    ASSERT_NE(C, nullptr);
    // A weak pointer lets the test see the component go without touching C after it may have been
    // destroyed.
    TWeakObjectPtr<UAudioComponent> Weak(C);
    C->SetVolumeMultiplier(0.5f);
    C->Play();
    EXPECT_TRUE(C->IsPlaying());
    // Wave 0.5 times component volume 0.5 is 0.25, then the centre gain brings each channel to
    // about 0.177.
    EXPECT_NEAR(Render(512)[0], 0.25f * Centre, 1e-5);
    // With the 512 frames above this makes 1536, well past the 1000 samples of the wave. The tick
    // that follows lets the game side notice the end and destroy the component.
    Render(1024);
    Tick();
    EXPECT_FALSE(Weak.IsValid());
}

TEST_F(AudioComponentTest, SetSoundRestartsAPlayingComponentWithoutEndingIt)
{
    ASSERT_TRUE(StartEngine("/Game/Maps/L_MainMenu"));
    UAudioComponent* C = Create(MakeWave(0.5f, 48000, true), nullptr, true);
    TWeakObjectPtr<UAudioComponent> Weak(C);
    C->Play();
    // The component auto-destroys, so if swapping the sound counted as an end of playback, the
    // next tick would remove it and Weak would be invalid.
    C->SetSound(MakeWave(0.25f, 48000, true));
    Tick();
    EXPECT_TRUE(Weak.IsValid());
    EXPECT_TRUE(C->IsPlaying());
    EXPECT_NEAR(Render(64)[0], 0.25f * Centre, 1e-6);
}

TEST_F(AudioComponentTest, FadesRunOnRealTimeAndAFadeOutStops)
{
    ASSERT_TRUE(StartEngine("/Game/Maps/L_MainMenu"));
    UAudioComponent* C = Create(MakeWave(1.f, 48000, true));
    ASSERT_NE(C, nullptr);
    C->FadeIn(1.f);
    EXPECT_TRUE(C->IsPlaying());
    EXPECT_FLOAT_EQ(C->GetFaderLevel(), 0.f);
    // Half the fade, with the game paused: fades keep going on real time.
    World()->SetPaused(true);
    // 30 ticks of 1/60 s are 0.5 s, half of the one-second fade, so the level must be 0.5 although
    // the game was paused throughout.
    Tick(30, 1.f / 60.f);
    World()->SetPaused(false);
    EXPECT_NEAR(C->GetFaderLevel(), 0.5f, 1e-4);
    // This tick moves the fade on a little further, which is why the rendered sample is compared
    // with the current fader level and not with 0.5.
    Tick(1);
    const std::vector<float>& Out = Render(256);
    // Index 510 is the left sample of the last of the 256 frames. Gains ramp within a block, so
    // the target level is reached only at its end.
    EXPECT_NEAR(Out[510], C->GetFaderLevel() * Centre, 1e-4);

    // A duration of 0 jumps to the new level at once, cutting off the fade-in that was still
    // running.
    C->AdjustVolume(0.f, 0.25f);
    EXPECT_TRUE(C->IsPlaying());
    EXPECT_FLOAT_EQ(C->GetFaderLevel(), 0.25f);
    C->FadeOut(0.5f, 0.f);
    // 29 ticks are about 0.483 s of the 0.5 s fade and two more make about 0.517 s. The checks
    // avoid tick 30, where rounding of the summed time could decide the result.
    Tick(29, 1.f / 60.f);
    EXPECT_TRUE(C->IsPlaying());
    Tick(2, 1.f / 60.f);
    EXPECT_FALSE(C->IsPlaying());
    Render(256);
    EXPECT_EQ(RenderPeak(), 0.f);
}

TEST_F(AudioComponentTest, OnlyUISoundsPlayWhileTheGameIsPaused)
{
    ASSERT_TRUE(StartEngine("/Game/Maps/L_MainMenu"));
    UAudioComponent* Game = Create(MakeWave(0.5f, 48000, true));
    UAudioComponent* Menu = Create(MakeWave(0.25f, 48000, true));
    Menu->bIsUISound = true;
    Game->Play();
    Menu->Play();
    World()->SetPaused(true);
    Tick();
    // Only the menu sound's 0.25 is left. Once unpaused, the game sound adds its 0.5 again, giving
    // 0.75.
    EXPECT_NEAR(Render(128)[0], 0.25f * Centre, 1e-5);
    World()->SetPaused(false);
    Tick();
    EXPECT_NEAR(Render(128)[0], 0.75f * Centre, 1e-5);
}

TEST_F(AudioComponentTest, VolumeCombinesComponentSoundAndClassAndTheOverrideWins)
{
    ASSERT_TRUE(StartEngine("/Game/Maps/L_MainMenu"));
    USoundWave* Wave = MakeWave(1.f, 48000, true);
    auto* Quiet = NewObject<USoundClass>();
    Quiet->Volume = 0.5f;
    auto* Loud = NewObject<USoundClass>();
    Loud->Volume = 0.8f;
    Wave->SoundClassObject = Quiet;
    Wave->VolumeMultiplier = 0.5f;
    UAudioComponent* C = Create(Wave);
    C->SetVolumeMultiplier(0.5f);
    // Component 0.5 times wave 0.5 times class 0.5 is 0.125.
    EXPECT_FLOAT_EQ(C->BuildVoiceParams().Volume, 0.125f);
    C->SoundClassOverride = Loud;
    // The override replaces the wave's own class instead of multiplying with it: 0.5 * 0.5 * 0.8 =
    // 0.2, where using both classes would give 0.1.
    EXPECT_FLOAT_EQ(C->BuildVoiceParams().Volume, 0.2f);
    C->Play();
    EXPECT_NEAR(Render(64)[0], 0.2f * Centre, 1e-5);
}

TEST_F(AudioComponentTest, AnAttachedComponentFollowsItsParent)
{
    ASSERT_TRUE(StartEngine("/Game/Maps/L_MainMenu"));
    auto* Actor = World()->SpawnActor<AAudioTestActor>(FVector(100, 0, 0));
    auto* Attenuation = NewObject<USoundAttenuation>();
    UAudioComponent* C = Create(MakeWave(1.f, 48000, true), Actor);
    C->AttenuationSettings = Attenuation;
    C->AttachToComponent(Actor->GetRootComponent(), FAttachmentTransformRules::SnapToTargetNotIncludingScale);
    C->Play();
    // The actor moves after Play, so the voice location must come from the current transform of
    // the parent and not from where playback began.
    Actor->SetActorLocation(FVector(300, 400, 50));
    Tick();
    const FAudioVoiceParams P = C->BuildVoiceParams();
    EXPECT_TRUE(P.bSpatialize);
    EXPECT_NEAR(P.Location.X, 300, 1e-6);
    EXPECT_NEAR(P.Location.Y, 400, 1e-6);
    // Turning this flag off wins even though attenuation settings are still assigned.
    C->bAllowSpatialization = false;
    EXPECT_FALSE(C->BuildVoiceParams().bSpatialize);
}

TEST_F(AudioComponentTest, TheListenerIsPlayerCameraZero)
{
    ASSERT_TRUE(StartEngine("/Game/Maps/L_MainMenu"));
    UAudioComponent* C = Create(MakeWave(1.f, 48000, true));
    C->Play();
    Tick(2);
    APlayerCameraManager* Camera = UGameplayStatics::GetPlayerCameraManager(World(), 0);
    ASSERT_NE(Camera, nullptr);
    const FVector Expected = Camera->GetCameraLocation();
    const FAudioListener& L = FAudioDevice::Get()->GetListener();
    EXPECT_NEAR(L.Location.X, Expected.X, 1e-6);
    EXPECT_NEAR(L.Location.Z, Expected.Z, 1e-6);
}

TEST_F(AudioComponentTest, AOneShotOutlivesItsOwnerOnlyWhenAskedTo)
{
    ASSERT_TRUE(StartEngine("/Game/Maps/L_MainMenu"));
    for (const bool bStop : {true, false})
    {
        SCOPED_TRACE(bStop ? "stops with its owner" : "plays out");
        auto* Actor = World()->SpawnActor<AAudioTestActor>(FVector::ZeroVector);
        // 4800 samples far outlast the 64 frames before the destruction and the 256 measured after
        // it, so silence there can only come from stopping.
        UAudioComponent* C = Create(MakeWave(0.5f, 4800, false), Actor, true);
        C->bStopWhenOwnerDestroyed = bStop;
        C->Play();
        Render(64);
        Actor->Destroy();
        Tick();
        EXPECT_EQ(RenderPeak(256) > 0.f, !bStop);
        // Plays past the end of the wave, so that a one-shot which survived its owner is finished
        // before the test moves on.
        Render(4800);
    }
}

TEST_F(AudioComponentTest, ALoopStartedInOneLevelIsSilentAfterALevelChange)
{
    // The level opened next starts no sound of its own.
    WriteContentFile("Maps/L_Quiet.json", R"({ "GameMode": { "DefaultPawnClass": "None" }, "Actors": [] })");
    ASSERT_TRUE(StartEngine("/Game/Maps/L_MainMenu"));
    UAudioComponent* C = Create(MakeWave(0.5f, 48000, true));
    TWeakObjectPtr<UAudioComponent> Weak(C);
    C->Play();
    Tick();
    EXPECT_GT(RenderPeak(), 0.f);
    UGameplayStatics::OpenLevel(World(), FName("L_Quiet"));
    Tick();
    EXPECT_EQ(World()->GetMapName(), FString("L_Quiet"));
    EXPECT_EQ(RenderPeak(), 0.f);
    // Both outcomes are accepted: the component went with its level, or it lives on without
    // playing. Validity is tested first so that Get() is not dereferenced when the object is gone.
    EXPECT_TRUE(!Weak.IsValid() || !Weak.Get()->IsPlaying());
    FAudioDevice::Get()->ProcessEndedVoices();  // collects the voice the mixer ended
    EXPECT_EQ(FAudioDevice::Get()->GetMixer().GetNumActive(), 0);
}

TEST_F(AudioComponentTest, NoComponentWhenTheWorldDoesNotAllowAudio)
{
    ASSERT_TRUE(StartEngine("/Game/Maps/L_MainMenu"));
    FAudioDevice::SetAllowAudioPlayback(World(), false);
    EXPECT_EQ(Create(MakeWave(1.f, 10, false)), nullptr);
    FAudioDevice::SetAllowAudioPlayback(World(), true);
    EXPECT_NE(Create(MakeWave(1.f, 10, false)), nullptr);
    // Audio is allowed again here, so this null comes from the missing sound and not from the
    // world setting.
    EXPECT_EQ(Create(nullptr), nullptr);
}

TEST_F(AudioComponentTest, SoundCuesDecodeTheirFileAndBrokenOnesWarnAndStaySilent)
{
    // Three ways for a cue to fail: a path that climbs out of its folder, a file that does not
    // exist, and a file whose bytes are not audio.
    WriteContentFile("Audio/Test/BadName_Cue.json", R"({"Class": "SoundCue", "Properties": {"SoundFile": "../../Config/DefaultGame.ini"}})");
    WriteContentFile("Audio/Test/Missing_Cue.json", R"({"Class": "SoundCue", "Properties": {"SoundFile": "Nowhere.wav"}})");
    WriteContentFile("Audio/Test/NotAudio_Cue.json", R"({"Class": "SoundCue", "Properties": {"SoundFile": "Text.wav"}})");
    WriteContentFile("Audio/Test/Text.wav", "not a sound");
    ASSERT_TRUE(StartEngine("/Game/Maps/L_MainMenu"));

    auto* Fire = LoadObject<USoundCue>(nullptr, "/Game/StarterContent/Audio/Fire01_Cue.Fire01_Cue");
    ASSERT_NE(Fire, nullptr);
    EXPECT_TRUE(Fire->IsLooping());
    FSoundSource Source;
    ASSERT_TRUE(Fire->CreateSource(Source));
    EXPECT_EQ(Source.SampleRate, 24000);
    EXPECT_TRUE(Source.bLoop);
    // More than 24000 samples at 24000 per second means that over a second of sound was decoded.
    EXPECT_GT(Source.PCM->size(), 24000u);

    for (const char* Path : {"/Game/Audio/Test/BadName_Cue", "/Game/Audio/Test/Missing_Cue", "/Game/Audio/Test/NotAudio_Cue"})
    {
        SCOPED_TRACE(Path);
        // A fresh capture for each path, opened before the load, so the count of exactly one
        // warning covers loading and both Play calls of this cue alone.
        FLogCapture Log;
        auto* Cue = LoadObject<USoundCue>(nullptr, Path);
        // A broken cue still loads as an object; the failure shows when it is played.
        ASSERT_NE(Cue, nullptr);
        UAudioComponent* C = Create(Cue);
        C->Play();
        EXPECT_FALSE(C->IsPlaying());
        C->Play();  // the second try does not warn again
        EXPECT_EQ(Log.Count(LogAudio, ELogVerbosity::Warning), 1);
    }
}
