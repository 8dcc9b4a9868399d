#include "GlimmerFen/Audio/GlimmerfenAudio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace GlimmerfenSynth;

namespace
{
float Peak(const std::vector<float>& S)
{
    float P = 0.f;
    for (float V : S)
        P = std::max(P, std::abs(V));
    return P;
}

// FNV-1a over the bits of every sample.
uint64 Hash(const std::vector<float>& S)
{
    uint64 H = 1469598103934665603ull;
    for (float V : S)
    {
        uint32 Bits;
        std::memcpy(&Bits, &V, 4);
        H = (H ^ Bits) * 1099511628211ull;
    }
    return H;
}

FGlimmerfenSynthContext Context(std::vector<float>& Out, int32 LoopLength = 0)
{
    FGlimmerfenSynthContext Ctx;
    Ctx.Out = &Out;
    Ctx.LoopLength = LoopLength;
    Ctx.Seed = Ctx.State = 1;
    return Ctx;
}

// Upward zero crossings of S in [From, To), as a frequency in Hz.
double CrossingFrequency(const std::vector<float>& S, size_t From, size_t To)
{
    int32 Count = 0;
    size_t First = 0, Last = 0;
    for (size_t I = From + 1; I < To; ++I)
        if (S[I - 1] < 0.f && S[I] >= 0.f)
        {
            if (Count++ == 0)
                First = I;
            Last = I;
        }
    return Count > 1 ? double(Count - 1) * GlimmerfenSynthRate / double(Last - First) : 0.0;
}
}  // namespace

TEST(GlimmerfenSynthesis, EveryEffectIsBitIdenticalOnEveryBuildAndPeaksAt09)
{
    std::vector<float> A, B;
    for (int32 Id = 0; Id < GlimmerfenSoundCount; ++Id)
    {
        SCOPED_TRACE(Id);
        SynthesizeSound(Id, GlimmerfenSynthRate, A);
        SynthesizeSound(Id, GlimmerfenSynthRate, B);
        ASSERT_FALSE(A.empty());
        EXPECT_EQ(Hash(A), Hash(B));
        EXPECT_NEAR(Peak(A), 0.9f, 1e-5);
        // The tail is trimmed to 255 samples after the last sample of magnitude 0.0005 or more
        // (an array that already ends sooner keeps its length).
        size_t Last = 0;
        for (size_t I = A.size(); I-- > 1;)
            if (std::abs(A[I]) >= 0.0005f)
            {
                Last = I;
                break;
            }
        EXPECT_LE(A.size(), Last + 256);
        for (float V : A)
            ASSERT_TRUE(std::isfinite(V));
    }
    // Different seeds make different noise: the random effects are not copies of each other.
    SynthesizeSound(8, GlimmerfenSynthRate, A);
    SynthesizeSound(24, GlimmerfenSynthRate, B);
    EXPECT_NE(Hash(A), Hash(B));
    SynthesizeSound(62, GlimmerfenSynthRate, A);
    EXPECT_TRUE(A.empty());
}

TEST(GlimmerfenSynthesis, EffectLengthsFollowTheirLatestBlock)
{
    std::vector<float> S;
    SynthesizeSound(57, GlimmerfenSynthRate, S);  // one 50 ms chirp
    EXPECT_GE(S.size(), 2300u);
    EXPECT_LE(S.size(), 2400u + 256u);
    SynthesizeSound(38, GlimmerfenSynthRate, S);  // its longest blocks last 2 s
    EXPECT_LE(S.size(), 96000u + 256u);
    EXPECT_GT(S.size(), 48000u);
}

TEST(GlimmerfenSynthesis, TheBossLoopHasItsLengthPeakAndWrappedTails)
{
    std::vector<float> Loop, Again;
    BuildBossMusic(GlimmerfenSynthRate, Loop);
    BuildBossMusic(GlimmerfenSynthRate, Again);
    EXPECT_EQ(Loop.size(), 174545u);
    EXPECT_NEAR(Peak(Loop), 0.85f, 1e-5);
    EXPECT_EQ(Hash(Loop), Hash(Again));

    // Positions wrap in a looping context: a block past the end is heard at the start.
    std::vector<float> Out;
    FGlimmerfenSynthContext Ctx = Context(Out, 1000);
    SynthTone(Ctx, {900.f / GlimmerfenSynthRate, 200.f / GlimmerfenSynthRate, 1000.f, -1.f, 1, 1.f, 0.f, 0.f, 0.f, 0.f});
    EXPECT_EQ(Out.size(), 1000u);
    EXPECT_NE(Out[50], 0.f);   // the wrapped part
    EXPECT_EQ(Out[500], 0.f);  // untouched
}

TEST(GlimmerfenSynthesis, EnvelopeEdges)
{
    EXPECT_FLOAT_EQ(Envelope(0.f, 0.1f, 0.f, 5.f), 1.f);
    EXPECT_FLOAT_EQ(Envelope(0.f, 0.1f, 0.01f, 5.f), 0.f);
    EXPECT_FLOAT_EQ(Envelope(0.1f, 0.1f, 0.01f, 5.f), 0.f);
    EXPECT_FLOAT_EQ(Envelope(-0.01f, 0.1f, 0.f, 5.f), 0.f);
    EXPECT_NEAR(Envelope(0.005f, 0.1f, 0.01f, 0.f), 0.5f, 1e-6);
    EXPECT_NEAR(Envelope(0.05f, 0.1f, 0.f, 2.f), std::exp(-1.f), 1e-6);
    EXPECT_NEAR(Envelope(0.096f, 0.1f, 0.f, 0.f), 0.5f, 1e-4);  // half way through the 8 ms release
    // Zero parameters give silence, never a division by zero.
    EXPECT_FLOAT_EQ(Envelope(0.f, 0.f, 0.f, 5.f), 0.f);
}

TEST(GlimmerfenSynthesis, TonesHoldOrSweepTheirFrequency)
{
    std::vector<float> Out;
    FGlimmerfenSynthContext Ctx = Context(Out);
    SynthTone(Ctx, {0.f, 0.5f, 440.f, -1.f, 0, 1.f, 0.f, 0.f, 0.f, 0.f});
    EXPECT_NEAR(CrossingFrequency(Out, 0, 24000), 440.0, 1.0);
    EXPECT_NEAR(CrossingFrequency(Out, 12000, 23000), 440.0, 1.0);

    // 260 -> 640 Hz over 0.17 s passes sqrt(260 × 640) ≈ 408 Hz at half time.
    Out.clear();
    SynthTone(Ctx, {0.f, 0.17f, 260.f, 640.f, 0, 1.f, 0.f, 0.f, 0.f, 0.f});
    EXPECT_NEAR(CrossingFrequency(Out, 4080 - 600, 4080 + 600), 408.0, 8.0);
}

TEST(GlimmerfenSynthesis, BlocksGrowTheArrayAndLeaveGapsSilent)
{
    std::vector<float> Out(100, 0.f);
    FGlimmerfenSynthContext Ctx = Context(Out);
    SynthTone(Ctx, {0.1f, 0.01f, 500.f, -1.f, 3, 1.f, 0.f, 0.f, 0.f, 0.f});
    EXPECT_GE(Out.size(), 4800u + 480u);
    EXPECT_EQ((Out.size() - 4800) % 1024, 0u);  // grown in steps of 1024 past the write position
    for (size_t I = 100; I < 4800; ++I)
        ASSERT_EQ(Out[I], 0.f);

    // Zero and negative parameters write nothing harmful.
    const std::vector<float> Before = Out;
    SynthTone(Ctx, {0.f, 0.f, 440.f, -1.f, 0, 1.f, 0.f, 0.f, 0.f, 0.f});
    SynthNoise(Ctx, 0.f, -1.f, 1.f, 0.f, 0.f, 100.f, 200.f, true, 0.5f, 0.f, 0.f);
    SynthCrackle(Ctx, 0.f, 0.1f, 0, 1.f, 0.5f);
    EXPECT_EQ(Out, Before);
    SynthTone(Ctx, {0.f, 0.05f, 0.f, -1.f, 0, 1.f, 0.f, 5.f, 0.f, 0.f});         // frequency 0
    SynthNoise(Ctx, 0.f, 0.05f, 1.f, 0.f, 5.f, 0.f, 0.f, false, 0.5f, 0.f, 0.f);  // cutoff 0
    SynthGrowl(Ctx, 0.f, 0.05f, 0.f, 0.f, 1.f, 0.f, 5.f, 0.f, 0.f, 0.f);
    for (float V : Out)
        ASSERT_TRUE(std::isfinite(V));
}

TEST(GlimmerfenSynthesis, NormalizeSoftClipsToTheTargetAndTrims)
{
    std::vector<float> S(5000, 0.f);
    S[10] = 0.5f;
    S[20] = -2.f;
    S[30] = 1.f;
    NormalizeSound(S, 0.9f);
    EXPECT_NEAR(S[20], -0.9f, 1e-6);
    EXPECT_NEAR(S[30], 0.9f * std::tanh(0.625f) / std::tanh(1.25f), 1e-5);  // softly compressed
    EXPECT_EQ(S.size(), 30u + 256u);

    std::vector<float> Silent(777, 0.00005f);
    NormalizeSound(Silent, 0.9f);
    EXPECT_EQ(Silent.size(), 777u);
    EXPECT_FLOAT_EQ(Silent[0], 0.00005f);
}

TEST(GlimmerfenSynthesis, TheRandomGeneratorFollowsItsRecurrence)
{
    FGlimmerfenSynthContext Ctx;
    Ctx.State = Ctx.Seed = 1337;
    uint32 State = 1337;
    for (int32 I = 0; I < 1000; ++I)
    {
        State = State * 196314165u + 907633515u;
        const float U = Ctx.Random();
        ASSERT_EQ(U, float(State >> 9) / 8388608.f);
        ASSERT_GE(U, 0.f);
        ASSERT_LT(U, 1.f);
    }
    EXPECT_EQ(Ctx.Seed, 1337u);
}

TEST(GlimmerfenSynthGenerator, StreamsBlocksThenReportsFinished)
{
    auto PCM = std::make_shared<const std::vector<float>>(1000, 0.5f);
    FGlimmerfenSynthGenerator OneShot(PCM, false);
    std::vector<float> Out(480, -1.f);
    EXPECT_EQ(OneShot.OnGenerateAudio(Out.data(), 480), 480);
    EXPECT_FALSE(OneShot.IsFinished());
    EXPECT_EQ(OneShot.OnGenerateAudio(Out.data(), 480), 480);
    EXPECT_FALSE(OneShot.IsFinished());
    EXPECT_EQ(OneShot.OnGenerateAudio(Out.data(), 480), 480);
    EXPECT_TRUE(OneShot.IsFinished());
    EXPECT_EQ(Out[39], 0.5f);
    EXPECT_EQ(Out[40], 0.f);
    EXPECT_EQ(Out[479], 0.f);

    std::vector<float> Ramp(10);
    for (size_t I = 0; I < Ramp.size(); ++I)
        Ramp[I] = float(I);
    FGlimmerfenSynthGenerator Loop(std::make_shared<const std::vector<float>>(Ramp), true);
    std::vector<float> L(25);
    Loop.OnGenerateAudio(L.data(), 25);
    for (size_t I = 0; I < L.size(); ++I)
        EXPECT_EQ(L[I], float(I % 10)) << I;
    EXPECT_FALSE(Loop.IsFinished());

    FGlimmerfenSynthGenerator Empty(std::make_shared<const std::vector<float>>(), true);
    std::vector<float> E(8, 1.f);
    EXPECT_EQ(Empty.OnGenerateAudio(E.data(), 8), 8);
    EXPECT_EQ(E, std::vector<float>(8, 0.f));
    EXPECT_TRUE(Empty.IsFinished());
}

TEST(GlimmerfenSynthWave, SettingsFollowTheLoopFlagAndEachGeneratorHasItsOwnCursor)
{
    auto* Wave = NewObject<UGlimmerfenSynthWave>();
    EXPECT_EQ(Wave->CreateSoundGenerator({}), nullptr);
    auto PCM = std::make_shared<const std::vector<float>>(4800, 0.25f);
    Wave->SetPCM(PCM, 48000, false);
    EXPECT_FALSE(Wave->bLooping);
    EXPECT_TRUE(Wave->bCanProcessAsync);
    EXPECT_EQ(Wave->NumChannels, 1);
    EXPECT_FLOAT_EQ(Wave->Duration, 0.1f);
    EXPECT_EQ(Wave->VirtualizationMode, EVirtualizationMode::Disabled);
    Wave->SetPCM(PCM, 48000, true);
    EXPECT_TRUE(Wave->bLooping);
    EXPECT_FLOAT_EQ(Wave->Duration, 10000.f);
    EXPECT_EQ(Wave->VirtualizationMode, EVirtualizationMode::Restart);

    Wave->SetPCM(PCM, 48000, false);
    ISoundGeneratorPtr A = Wave->CreateSoundGenerator({});
    ISoundGeneratorPtr B = Wave->CreateSoundGenerator({});
    std::vector<float> Out(4800);
    A->OnGenerateAudio(Out.data(), 4800);
    A->OnGenerateAudio(Out.data(), 1);
    EXPECT_TRUE(A->IsFinished());
    EXPECT_FALSE(B->IsFinished());
    EXPECT_EQ(PCM.use_count(), 4);  // the test, the wave and both generators share one array
    Wave->ConditionalDestroy();
}
