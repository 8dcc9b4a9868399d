#include "Audio/AudioMixer.h"
#include "Audio/SDLAudioDevice.h"
#include "Framework/Audio/AudioDevice.h"
#include "Launch/EngineLoop.h"

#include <gtest/gtest.h>

#include <cstdlib>

// SDL's dummy driver stands in for a sound card: the device opens, feeds the mixer and closes.
TEST(SDLAudioDevice, OpensAndClosesOnTheDummyDriver)
{
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    FAudioMixer Mixer;
    FSDLAudioDevice Device;
    FString Error;
    ASSERT_TRUE(Device.Open(Mixer, Error)) << *Error;
    EXPECT_TRUE(Device.IsRealtime());
    Mixer.Play(FSoundSource{std::make_shared<const std::vector<float>>(100, 0.5f), nullptr, 48000, false, 0}, FAudioVoiceParams{});
    Device.Close();
    Device.Close();  // closing twice is harmless
}

TEST(AudioDevice, StartupModesAndShutdown)
{
    ASSERT_TRUE(FAudioDevice::Startup(EAudioDeviceMode::Manual));
    ASSERT_NE(FAudioDevice::Get(), nullptr);
    EXPECT_NE(FAudioDevice::Get()->GetOfflineDevice(), nullptr);
    ASSERT_TRUE(FAudioDevice::Startup(EAudioDeviceMode::Headless));  // replaces the running one
    EXPECT_FALSE(FAudioDevice::Startup(EAudioDeviceMode::Speakers));  // the sound card must be given
    EXPECT_EQ(FAudioDevice::Get(), nullptr);
    ASSERT_TRUE(FAudioDevice::Startup(EAudioDeviceMode::Headless));
    EXPECT_EQ(FAudioDevice::Get()->GetMode(), EAudioDeviceMode::Headless);
    FAudioDevice::Shutdown();
    EXPECT_EQ(FAudioDevice::Get(), nullptr);
    StartAudioForLaunch(true);
    ASSERT_NE(FAudioDevice::Get(), nullptr);
    EXPECT_EQ(FAudioDevice::Get()->GetMode(), EAudioDeviceMode::Headless);
    FAudioDevice::Shutdown();
}
