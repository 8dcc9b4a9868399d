// The synthesis blocks, the envelope and the normalisation of the game's sounds.
#include "GlimmerFen/Audio/GlimmerfenAudio.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
constexpr double TwoPi = 6.283185307179586;

// Halves round up: 0.03 s at 48000 samples per second gives 1440, and a time under half a sample
// gives 0.
int64 RoundToSample(double Seconds, int32 Rate) { return int64(std::floor(Seconds * Rate + 0.5)); }

// A table of one turn of sine (and one of tanh over [0, 1.25]) with linear interpolation: the
// blocks evaluate these per sample, and the tables keep that cheap (error below 1e-6).
constexpr int32 SineTableSize = 4096;
constexpr int32 TanhTableSize = 4096;
constexpr double TanhRange = 1.25;

struct FSynthTables
{
    float Sine[SineTableSize + 1];
    float Tanh[TanhTableSize + 1];
    FSynthTables()
    {
        for (int32 I = 0; I <= SineTableSize; ++I)
            Sine[I] = float(std::sin(TwoPi * double(I) / SineTableSize));
        for (int32 I = 0; I <= TanhTableSize; ++I)
            Tanh[I] = float(std::tanh(TanhRange * double(I) / TanhTableSize));
    }
};

// The static is built on the first call, and the language runs its constructor once even if
// several threads arrive together. Callers fetch the table pointer before their sample loop, so
// the loop does not repeat the check.
const FSynthTables& Tables()
{
    static const FSynthTables Instance;
    return Instance;
}

// A phase in turns as a 32-bit fraction: wrapping is free and reading needs no floor.
struct FTurnPhase
{
    // 2^32 stands for one whole turn, so 0x80000000 is half a turn and unsigned overflow is the
    // wrap.
    uint32 Bits = 0;

    explicit FTurnPhase(double Turns = 0.0) { Advance(Turns); }
    // Negative turns work too: -0.25 becomes -2^30, whose low 32 bits are 0xC0000000, which steps
    // back a quarter turn.
    inline void Advance(double Turns)
    {
        // Below 1e9 turns the product with 2^32 stays under 4.3e18 and fits int64; a larger one
        // would make the cast undefined. The negated comparison is what catches NaN.
        if (!(std::abs(Turns) < 1e9))  // absurd or NaN frequencies hold the phase
            return;
        Bits += uint32(uint64(int64(Turns * 4294967296.0)));
    }
    inline double Fraction() const { return double(Bits) * (1.0 / 4294967296.0); }
    // sin(2 pi phase) from the sine table.
    inline float Sin(const float* Sine) const
    {
        // The low 20 bits are the fraction between two entries. A quarter turn, 0x40000000, gives
        // I = 1024 and Frac = 0, which reads sin(90°) = 1.
        const uint32 I = Bits >> 20;  // 12 bits: SineTableSize entries
        const float Frac = float(Bits & 0xFFFFFu) * (1.f / 1048576.f);
        return Sine[I] + (Sine[I + 1] - Sine[I]) * Frac;
    }
};
// Sin() shifts by 20 bits and so yields indices 0 to 4095 whatever the table size; changing the
// size means changing the shift and the fraction mask with it.
static_assert(SineTableSize == 4096);

// tanh(X) for |X| <= 1.25, exact at 0 and at ±1.25.
inline float TanhInRange(const float* Tanh, float X)
{
    // 4096 / 1.25 is 3276.8 entries per unit, so X = 0.625 reads entry 2048. Larger magnitudes are
    // held at 1.25.
    const float A = std::min(std::abs(X), float(TanhRange)) * float(TanhTableSize / TanhRange);
    // At |X| = 1.25, A reaches 4096; the cap makes that entry 4095 with a fraction of 1, which
    // gives the last entry without reading past it.
    const int32 I = std::min(int32(A), TanhTableSize - 1);
    const float Y = Tanh[I] + (Tanh[I + 1] - Tanh[I]) * (A - float(I));
    return X < 0.f ? -Y : Y;
}

// The frequency ratio end / start, or 1 when either is not positive.
inline double SweepRatio(double Start, double End) { return (Start > 0.0 && End > 0.0) ? End / Start : 1.0; }

// Where a block's samples go: consecutive positions, wrapping modulo the loop length, or into an
// array already grown (by the 1024-sample rule) to hold them all.
struct FBlockWriter
{
    // Points into Ctx.Out and is stale as soon as that vector grows, so a block must be done with
    // its writer before another writer is made on the same context.
    float* Data = nullptr;
    int64 Index = 0;
    int64 Wrap = 0;  // loop length, or 0

    FBlockWriter(FGlimmerfenSynthContext& Ctx, int64 Position, int64 Count)
    {
        std::vector<float>& Out = *Ctx.Out;
        if (Ctx.LoopLength > 0)
        {
            if (Out.size() < size_t(Ctx.LoopLength))
                Out.resize(size_t(Ctx.LoopLength), 0.f);
            Wrap = Ctx.LoopLength;
            // The remainder takes the sign of Position: -3 in a loop of 100 gives -3, which the
            // next step turns into 97.
            Index = Position % Wrap;
            if (Index < 0)
                Index += Wrap;
        }
        else
        {
            // Blocks never start before 0 (BlockRange); a write at or past the end first extends
            // the array to that position + 1024.
            size_t Size = Out.size();
            const int64 Last = Position + Count - 1;
            // For example, with 500 samples present, Position 3000 and Count 1500, the size goes
            // to 4024, still short of the last index 4499, and then to 5048.
            while (Last >= 0 && int64(Size) <= Last)
                Size = size_t(std::max<int64>(int64(Size), Position)) + 1024;
            if (Size != Out.size())
                Out.resize(Size, 0.f);
            Index = Position;
        }
        // Taken after the resize, which may have moved the storage.
        Data = Out.data();
    }

    // Samples are added to what is there, so blocks overlap freely, and a block longer than the
    // loop overlaps itself. This is why the array grows with zeros.
    inline void Add(float Value)
    {
        Data[Index] += Value;
        // Without a loop Wrap is 0, which the incremented index never equals, so one comparison
        // serves both modes.
        if (++Index == Wrap)
            Index = 0;
    }
};

// Envelope() sample by sample, with the decay's exponential stepped instead of recomputed.
struct FEnvelopeStepper
{
    float Duration, Attack, InvAttack;
    // DecayGain stays 1 through the attack, as the decay starts only once T passes Attack.
    double DecayStep = 1.0, DecayGain = 1.0;
    float Decay;
    bool bDecaying = false;

    FEnvelopeStepper(float InDuration, float InAttack, float InDecay, int32 Rate)
        : Duration(InDuration), Attack(InAttack), InvAttack(InAttack > 0.f ? 1.f / InAttack : 0.f), Decay(InDecay)
    {
        // Multiplied over the whole duration this falls to exp(-Decay), about 0.0067 for a Decay
        // of 5. Duration and Rate must be positive; BlockRange has refused other values before a
        // stepper is made.
        DecayStep = std::exp(-double(InDecay) / (double(InDuration) * Rate));
    }

    // Must be called once per sample with T rising by one sample period, because the decay steps
    // per call and does not look at T again.
    inline float Next(float T)
    {
        if (T < 0.f || T >= Duration)
            return 0.f;
        const float AttackGain = Attack > 0.f ? std::min(T * InvAttack, 1.f) : 1.f;
        if (T > Attack)
        {
            if (!bDecaying)
            {
                // The attack rarely ends on a sample, so the first decaying sample is computed
                // exactly: 0.002 s at 44100 is 88.2 samples, and sample 89 starts 0.8 of a sample
                // into the decay.
                DecayGain = std::exp(-double(T - Attack) * Decay / Duration);
                bDecaying = true;
            }
            else
                DecayGain *= DecayStep;
        }
        // A straight fade over the last 8 ms, so the block does not end in a click; 4 ms before
        // the end it is 0.5.
        const float Release = std::clamp((Duration - T) * 124.99999f, 0.f, 1.f);
        return float(DecayGain) * AttackGain * Release;
    }
};

// Turns seconds into a first sample and a count, and returns false when there is nothing to write:
// no output, no sample rate, a duration that is zero, negative or NaN, or one that rounds to 0
// samples. A negative start moves to 0 without shortening the block.
bool BlockRange(const FGlimmerfenSynthContext& Ctx, float Start, float Duration, int64& OutPosition, int64& OutCount)
{
    if (!Ctx.Out || Ctx.SampleRate <= 0 || !(Duration > 0.f))
        return false;
    OutPosition = RoundToSample(std::max(Start, 0.f), Ctx.SampleRate);
    OutCount = RoundToSample(Duration, Ctx.SampleRate);
    return OutCount > 0;
}
}  // namespace

float FGlimmerfenSynthContext::Random()
{
    // The state lives in the context and each draw advances it, so the same seed gives the same
    // sound only while the order and number of draws stay the same. Unsigned overflow is part of
    // the step.
    State = State * 196314165u + 907633515u;
    // The top 23 bits become the mantissa of a float in [1, 2); subtracting 1 gives [0, 1).
    const uint32 Bits = 0x3F800000u | (State >> 9);
    float F;
    std::memcpy(&F, &Bits, sizeof(F));
    return F - 1.f;
}

namespace GlimmerfenSynth
{
// Works for times in any order, unlike FEnvelopeStepper, which must keep the same formula. With
// Duration 1, Attack 0.1 and Decay 5, T = 0.6 gives exp(-2.5), about 0.082.
float Envelope(float T, float Duration, float Attack, float Decay)
{
    if (T < 0.f || T >= Duration || !(Duration > 0.f))
        return 0.f;
    const float AttackGain = Attack > 0.f ? std::min(T / Attack, 1.f) : 1.f;
    const float DecayGain = std::exp(-std::max(T - Attack, 0.f) * Decay / Duration);
    const float Release = std::clamp((Duration - T) * 124.99999f, 0.f, 1.f);
    return DecayGain * AttackGain * Release;
}

namespace
{
// Waveform and vibrato are template arguments so that their branches are settled at compile time
// and not per sample.
template <uint8 Waveform, bool bVibrato>
void ToneLoop(FGlimmerfenSynthContext& Ctx, const FGlimmerfenToneParams& Tone, int64 P, int64 N)
{
    const double Rate = Ctx.SampleRate;
    const double InvRate = 1.0 / Rate;
    // An end frequency of 0 or less means a steady pitch; SynthBell passes -1 for this.
    const double FreqEnd = Tone.FreqEnd > 0.f ? Tone.FreqEnd : Tone.FreqStart;
    // f = start × (end / start)^(t / duration), stepped by a constant factor per sample.
    const double SweepStep = std::exp(std::log(SweepRatio(Tone.FreqStart, FreqEnd)) / (double(Tone.Duration) * Rate));
    const float* Sine = Tables().Sine;
    FBlockWriter Writer(Ctx, P, N);
    FEnvelopeStepper Env(Tone.Duration, Tone.Attack, Tone.Decay, Ctx.SampleRate);
    double Sweep = Tone.FreqStart;
    FTurnPhase Phase;
    FTurnPhase Vibrato;  // VibratoRate × t
    const double VibratoTurns = double(Tone.VibratoRate) * InvRate;
    for (int64 I = 0; I < N; ++I, Sweep *= SweepStep)
    {
        // Computed from the index, not summed, so rounding errors do not build up over a long
        // block.
        const double T = double(I) * InvRate;
        double F = Sweep;
        if constexpr (bVibrato)
        {
            F *= 1.0 + Tone.VibratoDepth * Vibrato.Sin(Sine);
            Vibrato.Advance(VibratoTurns);
        }
        Phase.Advance(F * InvRate);
        float Wave;
        // 1 is a square at ±0.8, 2 a rising saw, 3 a triangle (-1 at phase 0, 0 at a quarter, 1 at
        // half) and the rest a sine.
        if constexpr (Waveform == 1)
            Wave = Phase.Bits < 0x80000000u ? 0.8f : -0.8f;
        else if constexpr (Waveform == 2)
            Wave = float(2.0 * Phase.Fraction() - 1.0);
        else if constexpr (Waveform == 3)
            Wave = float(1.0 - 4.0 * std::abs(Phase.Fraction() - 0.5));
        else
            Wave = Phase.Sin(Sine);
        Writer.Add(Env.Next(float(T)) * Tone.Amplitude * Wave);
    }
}

template <uint8 Waveform>
void ToneLoopVibrato(FGlimmerfenSynthContext& Ctx, const FGlimmerfenToneParams& Tone, int64 P, int64 N)
{
    if (Tone.VibratoDepth > 0.f)
        ToneLoop<Waveform, true>(Ctx, Tone, P, N);
    else
        ToneLoop<Waveform, false>(Ctx, Tone, P, N);
}
}  // namespace

// An unknown waveform number sounds as a sine.
void SynthTone(FGlimmerfenSynthContext& Ctx, const FGlimmerfenToneParams& Tone)
{
    int64 P, N;
    if (!BlockRange(Ctx, Tone.StartTime, Tone.Duration, P, N))
        return;
    switch (Tone.Waveform)
    {
    case 1: ToneLoopVibrato<1>(Ctx, Tone, P, N); break;
    case 2: ToneLoopVibrato<2>(Ctx, Tone, P, N); break;
    case 3: ToneLoopVibrato<3>(Ctx, Tone, P, N); break;
    default: ToneLoopVibrato<0>(Ctx, Tone, P, N); break;
    }
}

// Filters white noise with a two-state filter whose cutoff sweeps from CutoffStart to CutoffEnd;
// Low is the low-pass output and Band the band-pass one. If either cutoff is not positive the
// sweep holds still.
void SynthNoise(FGlimmerfenSynthContext& Ctx, float Start, float Duration, float Amplitude, float Attack, float Decay,
                float CutoffStart, float CutoffEnd, bool bBandPass, float Damping, float TremoloRate, float TremoloDepth)
{
    int64 P, N;
    if (!BlockRange(Ctx, Start, Duration, P, N))
        return;
    const double Rate = Ctx.SampleRate;
    const double SweepStep = std::exp(std::log(SweepRatio(CutoffStart, CutoffEnd)) / (double(Duration) * Rate));
    const float* Sine = Tables().Sine;
    FBlockWriter Writer(Ctx, P, N);
    FEnvelopeStepper Env(Duration, Attack, Decay, Ctx.SampleRate);
    double Sweep = CutoffStart > 0.f ? CutoffStart : 20.0;
    FTurnPhase Tremolo;  // TremoloRate × t
    const double TremoloTurns = double(TremoloRate) / Rate;
    float Low = 0.f, Band = 0.f;
    const double InvRate = 1.0 / Rate;
    for (int64 I = 0; I < N; ++I, Sweep *= SweepStep)
    {
        const double T = double(I) * InvRate;
        const float W = 2.f * Ctx.Random() - 1.f;
        // The cap bounds the filter coefficient, about 0.96 at 44100, since large ones make this
        // filter unstable. Sweep itself runs on unclamped.
        const double Fc = std::clamp(Sweep, 20.0, 7000.0);
        const float F = 2.f * FTurnPhase(0.5 * Fc * InvRate).Sin(Sine);  // 2 sin(pi fc / rate)
        // Low takes the old Band and Band then takes the new Low; swapping the two lines changes
        // the filter.
        Low += F * Band;
        Band += F * (W - Low - Damping * Band);
        float Value = bBandPass ? Band : Low;
        if (TremoloDepth > 0.f)
        {
            // The gain moves between 1 - TremoloDepth and 1: a depth of 0.4 gives 0.6 to 1,
            // starting at 0.8.
            Value *= 1.f - (0.5f * Tremolo.Sin(Sine) + 0.5f) * TremoloDepth;
            Tremolo.Advance(TremoloTurns);
        }
        Writer.Add(Env.Next(float(T)) * Amplitude * Value);
    }
}

// Three steady sines at 1, 2.76 and 5.4 times the frequency, the higher ones quieter and shorter:
// 400 Hz adds 1104 and 2160 Hz. It draws no random numbers.
void SynthBell(FGlimmerfenSynthContext& Ctx, float Start, float Duration, float Frequency, float Amplitude)
{
    SynthTone(Ctx, {Start, Duration, Frequency, -1.f, 0, Amplitude, 0.002f, 5.f, 0.f, 0.f});
    SynthTone(Ctx, {Start, 0.6f * Duration, 2.76f * Frequency, -1.f, 0, 0.3f * Amplitude, 0.002f, 7.f, 0.f, 0.f});
    SynthTone(Ctx, {Start, 0.35f * Duration, 5.4f * Frequency, -1.f, 0, 0.12f * Amplitude, 0.001f, 8.f, 0.f, 0.f});
}

// A sine sweep gives the body, and 30 ms of low-passed noise on top gives the attack.
void SynthHit(FGlimmerfenSynthContext& Ctx, float Start, float Amplitude, float FreqStart, float FreqEnd, float Duration)
{
    SynthTone(Ctx, {Start, Duration, FreqStart, FreqEnd, 0, Amplitude, 0.001f, 5.f, 0.f, 0.f});
    SynthNoise(Ctx, Start, 0.03f, 0.4f * Amplitude, 0.0005f, 6.f, 3000.f, 800.f, false, 0.7f, 0.f, 0.f);
}

void SynthCrackle(FGlimmerfenSynthContext& Ctx, float WindowStart, float WindowLength, int32 Count, float Amplitude, float PreEmphasis)
{
    if (!Ctx.Out || Ctx.SampleRate <= 0)
        return;
    const double Rate = Ctx.SampleRate;
    for (int32 G = 0; G < Count; ++G)
    {
        // Drawn in separate statements because the order in which operands or arguments are
        // evaluated is not fixed, and a different order would change the sound.
        const float U1 = Ctx.Random();
        const float U2 = Ctx.Random();
        const float U3 = Ctx.Random();
        const int64 Position = RoundToSample(WindowStart + double(U1) * WindowLength, Ctx.SampleRate);
        // Grains last 2 to 9 ms, at least 8 samples: U2 = 0.5 at 44100 gives 242.55, rounded to
        // 243. A grain that starts late in the window may run past its end.
        const int64 L = std::max<int64>(int64(std::floor((0.002 + 0.007 * U2) * Rate + 0.5)), 8);
        const float Gain = (0.35f + 0.65f * U3) * Amplitude;
        // One writer per grain, since each may grow the array.
        FBlockWriter Writer(Ctx, Position, L);
        const double FadeStep = std::exp(-5.0 / double(L));
        double Fade = 1.0;  // exp(-5 k / L)
        float Prev = 0.f;
        for (int64 K = 0; K < L; ++K, Fade *= FadeStep)
        {
            const float W = 2.f * Ctx.Random() - 1.f;
            // Subtracting part of the previous raw sample thins out the low frequencies; a
            // PreEmphasis of 0 leaves plain white noise.
            const float Y = W - PreEmphasis * Prev;
            Prev = W;
            Writer.Add(Y * Gain * float(Fade));
        }
    }
}

// Two saws 1.3% apart in pitch beat against each other, are mixed with noise and pass through a
// low-pass. A single modulator moves pitch, cutoff and loudness together.
void SynthGrowl(FGlimmerfenSynthContext& Ctx, float Start, float Duration, float FreqStart, float FreqEnd, float Amplitude,
                float Attack, float Decay, float Cutoff, float ModRate, float ModDepth)
{
    int64 P, N;
    if (!BlockRange(Ctx, Start, Duration, P, N))
        return;
    const double Rate = Ctx.SampleRate;
    const double SweepStep = std::exp(std::log(SweepRatio(FreqStart, FreqEnd)) / (double(Duration) * Rate));
    const float* Sine = Tables().Sine;
    FBlockWriter Writer(Ctx, P, N);
    FEnvelopeStepper Env(Duration, Attack, Decay, Ctx.SampleRate);
    double Sweep = FreqStart;
    // The 0.3 turn offset keeps the two saws from starting in step.
    FTurnPhase Phase1(0.0), Phase2(0.3);
    FTurnPhase Modulator;  // ModRate × t
    const double ModTurns = double(ModRate) / Rate;
    float Low = 0.f, Band = 0.f;
    const double InvRate = 1.0 / Rate;
    for (int64 I = 0; I < N; ++I, Sweep *= SweepStep)
    {
        const double T = double(I) * InvRate;
        const double M = Modulator.Sin(Sine);
        Modulator.Advance(ModTurns);
        const double F = Sweep * (1.0 + M * ModDepth);
        Phase1.Advance(F * InvRate);
        Phase2.Advance(1.013 * F * InvRate);
        const float U = Ctx.Random();
        // The cutoff swings by 35% with the modulator: 600 Hz moves between 390 and 810.
        const double C = std::clamp((1.0 + 0.35 * M) * Cutoff, 20.0, 7000.0);
        const float Fq = 2.f * FTurnPhase(0.5 * C * InvRate).Sin(Sine);  // 2 sin(pi c / rate)
        Low += Fq * Band;
        // Each saw spans ±0.5 and the noise ±0.25, so X stays within ±1.25.
        const float X = float((Phase1.Fraction() - 0.5) + (Phase2.Fraction() - 0.5)) + (0.5f * U - 0.25f);
        Band += Fq * (X - Low - 0.5f * Band);
        // Loudness runs against the modulator, 0.65 when the pitch is highest and 1 when it is
        // lowest.
        Writer.Add(Env.Next(float(T)) * float(0.825 - 0.175 * M) * Low * Amplitude);
    }
}

// Scales the peak to 1.25, bends the samples through tanh and trims the quiet tail, all in place.
// Quiet parts gain on loud ones: a sample at half the peak ends at about 0.65 of Target.
void NormalizeSound(std::vector<float>& Samples, float Target)
{
    float Peak = 0.f;
    for (const float S : Samples)
        Peak = std::max(Peak, std::abs(S));
    // An empty or nearly silent sound is left as it is, which also avoids dividing by zero.
    if (Peak <= 0.0001f)
        return;
    const float Scale = float(TanhRange) / Peak;
    // 1.178851 is 1 / tanh(1.25), so the peak lands on Target.
    const float Gain = Target * 1.178851f;
    const float* Tanh = Tables().Tanh;
    for (float& S : Samples)
        S = Gain * TanhInRange(Tanh, S * Scale);
    size_t Last = 0;
    // Visits the last index down to 1; if no sample reaches the threshold, Last stays 0.
    for (size_t I = Samples.size(); I-- > 1;)
        if (std::abs(Samples[I]) >= 0.0005f)
        {
            Last = I;
            break;
        }
    // Keeps 255 samples after the last audible one: Last = 1000 in 5000 samples leaves 1256. A
    // shorter tail is not padded.
    if (Samples.size() > Last + 256)
        Samples.resize(Last + 256);
}
}  // namespace GlimmerfenSynth
