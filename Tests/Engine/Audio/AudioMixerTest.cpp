/*
 * Tests the mixer on its own, with no engine or sound card: voices go in through Play, Render
 * fills interleaved stereo buffers, and CollectEnded tells which voices are over. Sources are
 * mostly constant, so an output sample equals the sum of value times volume times pan gain.
 * Playback time is counted in rendered frames, which makes the block size part of many expected
 * numbers. Stopping a voice completes in steps: the command, a Render, then CollectEnded.
 */
#include "Audio/AudioMixer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

namespace
{
// Gain of each channel for a voice panned to the centre, the square root of one half.
constexpr float Centre = 0.70710678f;

FSoundSource Constant(float Value, size_t Count, int32 Rate = 48000, bool bLoop = false)
{
    FSoundSource S;
    S.PCM = std::make_shared<const std::vector<float>>(Count, Value);
    S.SampleRate = Rate;
    S.bLoop = bLoop;
    return S;
}

// Parameters of a voice that is neither spatialised nor a UI sound, so only volume and pitch shape
// the output.
FAudioVoiceParams Flat(float Volume = 1.f, float Pitch = 1.f)
{
    FAudioVoiceParams P;
    P.Volume = Volume;
    P.Pitch = Pitch;
    return P;
}

// Renders blocks until the voice is reported ended; returns the frames rendered (or -1).
int32 FramesUntilEnded(FAudioMixer& Mixer, FAudioVoiceId Voice, int32 Block = 64, int32 Limit = 48000 * 4)
{
    std::vector<float> Out(size_t(Block) * 2);
    std::vector<FAudioVoiceId> Ended;
    // The end is noticed only between blocks, so the result is a multiple of Block. Limit, four
    // seconds at 48 kHz, keeps a voice that does not end from hanging the test.
    for (int32 Frames = 0; Frames < Limit; Frames += Block)
    {
        Mixer.Render(Out.data(), Block);
        Mixer.CollectEnded(Ended);
        for (FAudioVoiceId E : Ended)
            if (E == Voice)
                return Frames + Block;
    }
    return -1;
}

// A generator with a fixed supply of samples. With a Total of 100 and blocks of 64 it gives 64,
// then 36, and counts as finished from then on. The short count tells the mixer how much of the
// buffer was filled.
class FCountingGenerator : public ISoundGenerator
{
public:
    explicit FCountingGenerator(int32 InTotal) : Total(InTotal) {}
    int32 OnGenerateAudio(float* Out, int32 N) override
    {
        const int32 Give = std::min(N, Total - Given);
        for (int32 I = 0; I < Give; ++I)
            Out[I] = 0.25f;
        Given += Give;
        ++Calls;
        return Give;
    }
    bool IsFinished() const override { return Given >= Total; }
    int32 Total;
    int32 Given = 0;
    int32 Calls = 0;
};
}  // namespace

TEST(AudioMixer, MixesAVoiceCentredAtItsVolumeAndEndsWhenPlayedOut)
{
    FAudioMixer Mixer;
    const FAudioVoiceId Voice = Mixer.Play(Constant(0.5f, 1000), Flat(0.8f));
    ASSERT_NE(Voice, 0u);
    EXPECT_TRUE(Mixer.IsActive(Voice));
    std::vector<float> Out(2 * 256);
    Mixer.Render(Out.data(), 256);
    EXPECT_NEAR(Out[0], 0.5f * 0.8f * Centre, 1e-6);
    // Index 511 is the right sample of the last frame, so the two checks cover both channels and
    // both ends of the block.
    EXPECT_NEAR(Out[511], 0.5f * 0.8f * Centre, 1e-6);
    // 1000 samples at pitch 1: the voice ends in the block that passes sample 1000.
    EXPECT_EQ(FramesUntilEnded(Mixer, Voice, 256), 1024 - 256);
    EXPECT_FALSE(Mixer.IsActive(Voice));
    Mixer.Render(Out.data(), 256);
    // The buffer still held sound from before, so zeros here also show that Render overwrites it
    // when no voice plays.
    for (float S : Out)
        EXPECT_EQ(S, 0.f);
}

TEST(AudioMixer, PitchAndSourceRateSetThePlaybackSpeedAndPitchIsClamped)
{
    struct FCase
    {
        const char* Name;
        float Pitch;
        int32 SourceRate;
        int32 ExpectedFrames;  // frames to play 960 source samples, in blocks of 64
    };
    // Frames needed are 960 * 48000 / (pitch * source rate): pitch 2 takes 480, which rounds up to
    // 512, and a 24 kHz source takes 1920. The clamped low cases take 7680, meaning a minimum
    // pitch of 0.125.
    const FCase Cases[] = {
        {"pitch 1", 1.f, 48000, 960 + 64},
        {"pitch 2", 2.f, 48000, 512},
        {"24 kHz source", 1.f, 24000, 1920 + 64},
        {"pitch 0 clamps to the minimum", 0.f, 48000, 7680 + 64},
        {"negative pitch clamps to the minimum", -3.f, 48000, 7680 + 64},
        {"pitch 100 clamps to the maximum", 100.f, 48000, 128},
    };
    for (const FCase& C : Cases)
    {
        SCOPED_TRACE(C.Name);
        FAudioMixer Mixer;
        const FAudioVoiceId Voice = Mixer.Play(Constant(0.5f, 960, C.SourceRate), Flat(1.f, C.Pitch));
        const int32 Frames = FramesUntilEnded(Mixer, Voice);
        // One block of tolerance, because 960 is exactly 15 blocks of 64 and the end may be
        // reported in that block or in the next.
        EXPECT_NEAR(Frames, C.ExpectedFrames, 64);
    }
}

TEST(AudioMixer, ResamplingInterpolatesLinearly)
{
    FAudioMixer Mixer;
    FSoundSource Ramp;
    std::vector<float> Samples(100);
    // Each sample encodes its own position, so the output shows where the voice was reading: frame
    // 3 is at position 1.5 and must give 0.015, halfway between samples 1 and 2.
    for (size_t I = 0; I < Samples.size(); ++I)
        Samples[I] = float(I) / 100.f;
    Ramp.PCM = std::make_shared<const std::vector<float>>(Samples);
    Ramp.SampleRate = 24000;  // every output frame moves half a sample
    Mixer.Play(Ramp, Flat());
    std::vector<float> Out(2 * 8);
    Mixer.Render(Out.data(), 8);
    for (int32 F = 0; F < 8; ++F)
        EXPECT_NEAR(Out[2 * F] / Centre, float(F) * 0.5f / 100.f, 1e-6) << F;
}

TEST(AudioMixer, LoopsPlayEndToEndUntilStopped)
{
    FAudioMixer Mixer;
    FSoundSource Loop;
    // Three distinct samples expose a wrap that drops or repeats one: frames 0 to 3 must read 0.1,
    // 0.2, 0.3, 0.1.
    Loop.PCM = std::make_shared<const std::vector<float>>(std::vector<float>{0.1f, 0.2f, 0.3f});
    Loop.bLoop = true;
    const FAudioVoiceId Voice = Mixer.Play(Loop, Flat());
    std::vector<float> Out(2 * 10);
    Mixer.Render(Out.data(), 10);
    for (int32 F = 0; F < 10; ++F)
        EXPECT_NEAR(Out[2 * F] / Centre, 0.1f * float(F % 3 + 1), 1e-6) << F;
    // Another 1000 frames, over 300 passes of the loop, without the voice being reported as ended.
    for (int32 I = 0; I < 100; ++I)
        Mixer.Render(Out.data(), 10);
    std::vector<FAudioVoiceId> Ended;
    Mixer.CollectEnded(Ended);
    EXPECT_TRUE(Ended.empty());
    Mixer.Stop(Voice);
    Mixer.Render(Out.data(), 10);
    // The very first sample after Stop is already silent; there is no fade-out tail.
    EXPECT_EQ(Out[0], 0.f);
    Mixer.CollectEnded(Ended);
    ASSERT_EQ(Ended.size(), 1u);
    EXPECT_EQ(Ended[0], Voice);
}

TEST(AudioMixer, AFullMixerStealsTheQuietestVoice)
{
    // Room for three voices, so the fourth Play has to displace one.
    FAudioMixer Mixer(3);
    const FAudioVoiceId Loud = Mixer.Play(Constant(1.f, 48000), Flat(0.9f));
    const FAudioVoiceId Quiet = Mixer.Play(Constant(1.f, 48000), Flat(0.1f));
    const FAudioVoiceId Middle = Mixer.Play(Constant(1.f, 48000), Flat(0.5f));
    std::vector<float> Out(2 * 64);
    Mixer.Render(Out.data(), 64);
    const FAudioVoiceId Newest = Mixer.Play(Constant(1.f, 48000), Flat(0.3f));
    Mixer.Render(Out.data(), 64);
    std::vector<FAudioVoiceId> Ended;
    Mixer.CollectEnded(Ended);
    ASSERT_EQ(Ended.size(), 1u);
    EXPECT_EQ(Ended[0], Quiet);
    EXPECT_TRUE(Mixer.IsActive(Loud) && Mixer.IsActive(Middle) && Mixer.IsActive(Newest));
    // The sum is about 1.2, so this also shows that Render does not clip at 1.
    EXPECT_NEAR(Out[0], (0.9f + 0.5f + 0.3f) * Centre, 1e-5);
}

TEST(AudioMixer, PauseSilencesAndHoldsAllButUIVoices)
{
    FAudioMixer Mixer;
    // 128 samples are two blocks. If the paused voice kept advancing, the ten blocks below would
    // use it up and it would be reported as ended.
    const FAudioVoiceId Game = Mixer.Play(Constant(0.5f, 128), Flat());
    FAudioVoiceParams UI = Flat(1.f);
    UI.bIsUISound = true;
    const FAudioVoiceId Menu = Mixer.Play(Constant(0.25f, 48000), UI);
    Mixer.SetPaused(true);
    std::vector<float> Out(2 * 64);
    for (int32 I = 0; I < 10; ++I)
        Mixer.Render(Out.data(), 64);
    EXPECT_NEAR(Out[0], 0.25f * Centre, 1e-6);  // only the UI voice
    std::vector<FAudioVoiceId> Ended;
    Mixer.CollectEnded(Ended);
    EXPECT_TRUE(Ended.empty());  // the game voice held its place
    Mixer.SetPaused(false);
    Mixer.Render(Out.data(), 64);
    EXPECT_NEAR(Out[0], (0.5f + 0.25f) * Centre, 1e-6);
    EXPECT_TRUE(Mixer.IsActive(Game) && Mixer.IsActive(Menu));
}

TEST(AudioMixer, GeneratorVoicesEndAfterTheCallThatFinishedThem)
{
    FAudioMixer Mixer;
    auto Generator = std::make_shared<FCountingGenerator>(100);
    FSoundSource Source;
    Source.Generator = Generator;
    // Moving the source leaves two owners of the generator, this test and the mixer, which is what
    // makes the final use count of 1 meaningful.
    const FAudioVoiceId Voice = Mixer.Play(std::move(Source), Flat());
    std::vector<float> Out(2 * 64);
    Mixer.Render(Out.data(), 64);
    EXPECT_NEAR(Out[0], 0.25f * Centre, 1e-6);
    // The first block took 64 of the 100 samples and the second takes the remaining 36, so one
    // more block ends the voice.
    EXPECT_EQ(FramesUntilEnded(Mixer, Voice), 64);
    EXPECT_TRUE(Generator->IsFinished());
    // The mixer released its reference when the game thread collected the ended voice.
    EXPECT_EQ(Generator.use_count(), 1);
}

TEST(AudioMixer, SpatialVoicesFollowTheListener)
{
    FAudioMixer Mixer;
    FAudioVoiceParams P = Flat();
    P.bSpatialize = true;
    P.Attenuation.DistanceAlgorithm = EAttenuationDistanceModel::NaturalSound;
    P.Attenuation.AttenuationShapeExtents = FVector(500, 0, 0);
    P.Attenuation.FalloffDistance = 4500;
    P.Location = FVector(0, 500 + 2250, 0);  // to the right, half way through the falloff
    const FAudioVoiceId Voice = Mixer.Play(Constant(1.f, 48000), P);
    std::vector<float> Out(2 * 64);
    Mixer.Render(Out.data(), 64);
    const FSpatialGains G = FAudioSpatializer::Compute(P.Attenuation, true, FAudioListener{}, P.Location);
    EXPECT_NEAR(Out[0], G.Attenuation * G.Left, 1e-6);
    EXPECT_NEAR(Out[1], G.Attenuation * G.Right, 1e-6);
    // Half of a 60 dB falloff is -30 dB, a gain of about 0.032. The source is fully to the right,
    // so the right channel carries all of it.
    EXPECT_NEAR(Out[1], std::pow(10.f, -1.5f), 1e-4);

    // The listener walks up to the voice: a block later it is at full gain (ramped within the block).
    FAudioListener Near;
    // Only 100 units from the voice and so inside the inner radius of 500, where there is no
    // distance loss.
    Near.Location = FVector(0, 2750 - 100, 0);
    Mixer.SetListener(Near);
    Mixer.Render(Out.data(), 64);
    Mixer.Render(Out.data(), 64);
    // Indices 126 and 127 are left and right of the last frame, where the ramp has reached its
    // target.
    EXPECT_NEAR(Out[126], 0.f, 1e-4);  // no non-spatialised radius: still fully right
    EXPECT_NEAR(Out[127], 1.f, 1e-4);
    EXPECT_TRUE(Mixer.IsActive(Voice));
}

TEST(AudioMixer, CommandsFromTheGameThreadWhileTheMixerRendersAreSafe)
{
    FAudioMixer Mixer(16);
    std::atomic<bool> bDone{false};
    // Renders without pause while the main thread sends commands. 2000 short voices compete for 16
    // places, so voices play out, get stopped and get displaced while calls are under way.
    std::thread MixerThread([&] {
        std::vector<float> Out(2 * 128);
        while (!bDone)
            Mixer.Render(Out.data(), 128);
    });
    std::vector<FAudioVoiceId> Ended;
    for (int32 I = 0; I < 2000; ++I)
    {
        const FAudioVoiceId V = Mixer.Play(Constant(0.1f, size_t(50 + I % 300)), Flat(float(I % 7) / 7.f));
        if (I % 3 == 0)
            Mixer.Stop(V);
        // V may already be stopped, so the mixer has to accept parameters for a voice that is no
        // longer playing.
        Mixer.SetParams(V, Flat(0.5f, 1.5f));
        Mixer.CollectEnded(Ended);
    }
    bDone = true;
    // Joining first means that the renders below run with no second thread inside Render.
    MixerThread.join();
    std::vector<float> Out(2 * 128);
    Mixer.StopAll();
    // StopAll needs this Render and the collection after it before the active count drops to 0.
    Mixer.Render(Out.data(), 128);
    Mixer.CollectEnded(Ended);
    EXPECT_EQ(Mixer.GetNumActive(), 0);
}
