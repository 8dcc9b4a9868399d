// Test fixture: a headless engine with the offline audio device in manual mode, so a test mixes
// blocks itself and reads the samples back.
#pragma once

#include "Shared/EngineFixture.h"

#include "Audio/OfflineAudioDevice.h"
#include "Framework/Audio/AudioDevice.h"

#include <cmath>

class FAudioFixture : public FEngineFixture
{
protected:
    void SetUp() override
    {
        FEngineFixture::SetUp();
        ASSERT_TRUE(FAudioDevice::Startup(EAudioDeviceMode::Manual));
    }
    void TearDown() override
    {
        FEngineFixture::TearDown();
        FAudioDevice::Shutdown();
    }

    // Mixes Frames frames and returns the largest sample magnitude in them.
    static float RenderPeak(int32 Frames = 512)
    {
        const std::vector<float>& Out = FAudioDevice::Get()->GetOfflineDevice()->Render(Frames);
        float Peak = 0.f;
        for (float S : Out)
            Peak = std::max(Peak, std::abs(S));
        return Peak;
    }
    static const std::vector<float>& Render(int32 Frames) { return FAudioDevice::Get()->GetOfflineDevice()->Render(Frames); }
};
