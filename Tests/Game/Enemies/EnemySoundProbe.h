// The enemy fixture with sound: the offline audio device in manual mode, the audio subsystem's
// minimum-interval clock under the test's control, and a list of the catalogue sounds a step
// started (id, volume relative to the catalogue's, and where).
#pragma once

#include "EnemyTestFixture.h"

#include "Audio/OfflineAudioDevice.h"
#include "Framework/Audio/AudioComponent.h"
#include "Framework/Audio/AudioDevice.h"
#include "GlimmerFen/Audio/GlimmerfenAudio.h"

#include <algorithm>
#include <functional>

struct FStartedSound
{
    EGlimmerfenSound Id;
    float Volume;  // relative to the catalogue's volume
    FVector Location;
};

class FEnemySoundTest : public FEnemyTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FAudioDevice::Startup(EAudioDeviceMode::Manual));
        FEnemyTest::SetUp();
        Audio = UGlimmerfenAudioSubsystem::Get(World());
        ASSERT_NE(Audio, nullptr);
        Audio->SetClock([this] { return Clock; });
    }
    void TearDown() override
    {
        FEnemyTest::TearDown();
        FAudioDevice::Shutdown();
    }

    // The catalogue sounds Run started, in order; the clock first moves clear of every minimum interval.
    std::vector<FStartedSound> SoundsOf(const std::function<void()>& Run)
    {
        Clock += 10.0;
        const std::vector<UAudioComponent*> Before = FAudioDevice::Get()->GetPlayingComponents(World());
        Run();
        std::vector<FStartedSound> Out;
        const auto& Sfx = Audio->GetSfxSounds();
        for (UAudioComponent* C : FAudioDevice::Get()->GetPlayingComponents(World()))
        {
            if (std::find(Before.begin(), Before.end(), C) != Before.end())
                continue;
            const auto It = std::find(Sfx.begin(), Sfx.end(), C->Sound);
            if (It == Sfx.end())
                continue;  // a layered voice outside the catalogue
            const EGlimmerfenSound Id = EGlimmerfenSound(It - Sfx.begin());
            Out.push_back({Id, C->VolumeMultiplier / UGlimmerfenAudioSubsystem::GetSoundSettings(Id).Volume, C->GetComponentLocation()});
        }
        return Out;
    }
    static int32 CountOf(const std::vector<FStartedSound>& Sounds, EGlimmerfenSound Id)
    {
        return int32(std::count_if(Sounds.begin(), Sounds.end(), [Id](const FStartedSound& S) { return S.Id == Id; }));
    }

    UGlimmerfenAudioSubsystem* Audio = nullptr;
    double Clock = 0.0;
};
