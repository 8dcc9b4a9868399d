// The game's audio: every effect and the boss music are synthesised in memory when the game
// instance starts, then played by number.
//
// Synthesis adds parametrised blocks (tones, filtered noise, bells, hits, crackles, growls) into one
// mono 48 kHz float array per sound, drawing from a per-sound seeded generator so that every start
// builds bit-identical sounds, then soft-clips the array to its target peak and trims its silent
// tail. Each array becomes a procedural wave whose generators stream it to the mixer. The audio
// subsystem keeps the catalogue (62 effects, 4 loops, starter-content layers) and spawns an audio
// component per request with the id's volume, pitch jitter, attenuation and minimum interval.
// (The game keeps all of its audio classes in this one file.)
#pragma once

#include "Audio/SoundGenerator.h"
#include "Core/Math/Vector.h"
#include "Framework/Audio/SoundWaveProcedural.h"
#include "Framework/GameInstance.h"

#include <functional>
#include <memory>
#include <vector>

class UAudioComponent;
class USceneComponent;
class USoundAttenuation;
class USoundBase;
class USoundClass;
class UWorld;

// The synthesised effects, one byte each; the values are the catalogue's ids (the playback settings
// of each are in the catalogue in GlimmerfenAudio.cpp).
enum class EGlimmerfenSound : uint8
{
    Footstep = 0,             // hero footsteps; light landing (pitch 1.4)
    Jump = 1,                 // hero jump from the ground
    DoubleJump = 2,           // hero double jump
    HardLanding = 3,          // hero hard landing
    SwordSwing = 4,           // sword swing, first and second slash
    SwordSwingFinisher = 5,   // sword swing, third slash
    MeleeHit = 6,             // melee hit on a target
    HeavyHit = 7,             // heavy hit (third slash or charged slash)
    GroundSlam = 8,           // third-slash ground slam
    ChargeStart = 9,          // charge starts
    ChargeFull = 10,          // charge fully reached
    ChargedSlash = 11,        // charged slash released
    Dash = 12,                // dash
    Heal = 13,                // heal
    BoltCast = 14,            // bolt cast
    BoltExplode = 15,         // bolt explodes
    BoltFizzle = 16,          // bolt fizzles at the end of its life
    ProjectileCut = 17,       // the sword destroys an enemy projectile
    HeroHurt = 18,            // hero hurt; also at death with pitch 0.8
    HeroDeath = 19,           // hero death jingle (2D)
    EnemyAlert = 20,          // enemy alerted
    EnemyHurt = 21,           // enemy hurt
    EnemyDeath = 22,          // enemy death (not the boss)
    MeleeWindUp = 23,         // melee enemy attack wind-up
    MeleeSlam = 24,           // melee enemy slam impact
    MeleeCharge = 25,         // melee enemy charge start
    EnemyStagger = 26,        // enemy staggered; melee enemy stunned against a wall
    MeleeRoar = 27,           // melee enemy roar
    RangedWindUp = 28,        // ranged enemy attack wind-up
    ProjectileLaunch = 29,    // enemy projectile launched
    ProjectileBurst = 30,     // enemy projectile bursts
    RangedHop = 31,           // ranged enemy hop
    BossSlamTelegraph = 32,   // boss slam telegraph
    BossSlam = 33,            // boss slam impact (explosion cue layered)
    BossShockwave = 34,       // boss shockwave
    BossVolleyTelegraph = 35, // boss volley telegraph
    BossRoar = 36,            // boss roar
    BossSummon = 37,          // boss summons minions
    BossDeath = 38,           // boss death (explosion cue layered)
    CampfireLit = 39,         // campfire lit by the hero
    CrateHit = 40,            // crate wall struck
    CrateBreak = 41,          // crate wall breaks (collapse cue layered)
    RuneSwitch = 42,          // crystal rune switch activated
    GateMove = 43,            // gate mover target changed
    GateStop = 44,            // gate reaches its end position
    Mushroom = 45,            // bounce mushroom
    WaterSplash = 46,         // hero falls into water
    Respawn = 47,             // hero respawned (2D)
    FloeStep = 48,            // hero steps onto an ice floe
    FloeBreak = 49,           // ice floe breaks
    Thorns = 50,              // thorn patch hurts the hero
    HeavyStrike = 51,         // heavy strike: melee charge hit, hammer hit
    VentWarning = 52,         // fire vent warning
    VentBurst = 53,           // fire vent burst
    BossIntro = 54,           // boss intro
    EndScreenOpen = 55,       // end screen opens (2D)
    Fireworks = 56,           // victory fireworks
    ButtonHover = 57,         // menu button hovered (2D)
    ButtonClick = 58,         // menu button clicked; end screen dismissed (2D)
    Spare = 59,               // synthesised but not played by the game
    CooldownReady = 60,       // a cooldown is ready (2D)
    CampfireChime = 61,       // campfire activation chime (2D)
};

// The looping sounds.
enum class EGlimmerfenLoop : uint8
{
    CampfireFire = 0,    // campfire crackle (starter cue)
    CourseAmbience = 1,  // the course's ambient bed (starter cue)
    MenuMusic = 2,       // the main menu's music (starter cue)
    BossMusic = 3,       // the synthesised boss music
};

constexpr int32 GlimmerfenSoundCount = 62;
constexpr int32 GlimmerfenLoopCount = 4;
constexpr int32 GlimmerfenSynthRate = 48000;  // Hz, every synthesised sound

// Playback settings of one effect id.
struct FGlimmerfenSoundSettings
{
    float Volume = 0.6f;        // linear gain before the caller's multiplier
    float PitchJitter = 0.05f;  // the pitch varies by up to ± this fraction per play
    bool bFar = false;          // far attenuation (1500 cm inner radius, 12000 cm falloff) else near
    float MinInterval = 0.03f;  // seconds of platform time between two plays; 0: never dropped
    bool b2D = false;           // always non-spatialised, as an interface sound (plays while paused)
};

// ---------------------------------------------------------------------------------------------
// Synthesis

// One sound being built. Positions wrap modulo LoopLength when it is above 0; otherwise the array
// grows (in steps of 1024 zero samples) as blocks write past its end.
struct FGlimmerfenSynthContext
{
    std::vector<float>* Out = nullptr;  // mono samples being built; not owned
    int32 SampleRate = GlimmerfenSynthRate;  // Hz
    int32 LoopLength = 0;               // samples; 0 for a one-shot
    uint32 Seed = 0;                    // the generator's initial value, kept
    uint32 State = 0;                   // the generator's state

    // Next uniform value in [0, 1): State = State × 196314165 + 907633515; the top 23 bits of the
    // state as a float mantissa, minus 1.
    float Random();
};

struct FGlimmerfenToneParams
{
    float StartTime = 0.f;   // s
    float Duration = 0.f;    // s
    float FreqStart = 440.f; // Hz
    float FreqEnd = -1.f;    // Hz; 0 or less keeps FreqStart (an exponential sweep otherwise)
    uint8 Waveform = 0;      // 0 sine, 1 square (±0.8), 2 saw, 3 triangle
    float Amplitude = 1.f;   // peak gain
    float Attack = 0.f;      // s, linear
    float Decay = 0.f;       // exponential falls per duration after the attack
    float VibratoRate = 0.f; // Hz
    float VibratoDepth = 0.f;// relative frequency swing; 0 or less: none
};

// The blocks add into the context's array; times in seconds, frequencies in Hz. A block that
// starts at s and lasts d writes round(d × rate) samples from round(s × rate) on. Zero or negative
// durations, rates and frequencies write nothing or hold the frequency instead of dividing by zero.
namespace GlimmerfenSynth
{
void SynthTone(FGlimmerfenSynthContext& Ctx, const FGlimmerfenToneParams& Tone);
// Filtered white noise (state-variable filter, cutoff swept exponentially, clamped to 20..7000 Hz).
void SynthNoise(FGlimmerfenSynthContext& Ctx, float Start, float Duration, float Amplitude, float Attack, float Decay,
                float CutoffStart, float CutoffEnd, bool bBandPass, float Damping, float TremoloRate, float TremoloDepth);
// Three sine partials (1, 2.76, 5.4 × the frequency).
void SynthBell(FGlimmerfenSynthContext& Ctx, float Start, float Duration, float Frequency, float Amplitude);
// A falling sine with a 30 ms low-passed noise click.
void SynthHit(FGlimmerfenSynthContext& Ctx, float Start, float Amplitude, float FreqStart, float FreqEnd, float Duration);
// Count short noise grains scattered over a window.
void SynthCrackle(FGlimmerfenSynthContext& Ctx, float WindowStart, float WindowLength, int32 Count, float Amplitude, float PreEmphasis);
// Two detuned saws and a little noise through a resonant low-pass, with a common modulator.
void SynthGrowl(FGlimmerfenSynthContext& Ctx, float Start, float Duration, float FreqStart, float FreqEnd, float Amplitude,
                float Attack, float Decay, float Cutoff, float ModRate, float ModDepth);
// Gain at t of a block of duration D: linear attack over A, exponential decay K times per D after
// it, and a linear release over the last 8 ms; 0 outside [0, D).
float Envelope(float T, float Duration, float Attack, float Decay);
// Soft-clips to Target × tanh(1.25 s / peak) / tanh(1.25), so the peak lands on Target, then cuts
// the array 256 samples after its last sample of magnitude 0.0005 or more. An array whose peak is
// 0.0001 or less is left as it is.
void NormalizeSound(std::vector<float>& Samples, float Target);

// Builds effect Id (0..61) at SampleRate into Out (emptied first); an id out of range gives an
// empty array. Seeded with Id × 7919 + 1337.
void SynthesizeSound(int32 Id, int32 SampleRate, std::vector<float>& Out);
// Builds the boss music loop (132 bpm, two bars, exactly round(3.6363637 × rate) samples).
void BuildBossMusic(int32 SampleRate, std::vector<float>& Out);
}  // namespace GlimmerfenSynth

// ---------------------------------------------------------------------------------------------
// Waves

// Streams a shared sample array to the mixer from its own cursor, once or looping. Runs on the
// mixer thread; reads only the array, which nobody writes any more.
class FGlimmerfenSynthGenerator : public ISoundGenerator
{
public:
    FGlimmerfenSynthGenerator(std::shared_ptr<const std::vector<float>> InPCM, bool bInLoop) : PCM(std::move(InPCM)), bLoop(bInLoop) {}
    // Always returns NumSamples: past the end of a one-shot the rest is zeros and the generator
    // reports finished from then on. A loop continues from sample 0 within the same call; an empty
    // loop behaves as a one-shot.
    int32 OnGenerateAudio(float* OutAudio, int32 NumSamples) override;
    bool IsFinished() const override { return bFinished; }

private:
    std::shared_ptr<const std::vector<float>> PCM;
    int32 Cursor = 0;
    bool bLoop = false;
    bool bFinished = false;
};

class UGlimmerfenSynthWave : public USoundWaveProcedural
{
    GF_CLASS(UGlimmerfenSynthWave, USoundWaveProcedural)
public:
    // Sets the samples and the wave's settings: looping flag, asynchronous processing, one channel,
    // the rate, duration (10000 s when looping, else samples / rate) and virtualisation (restart
    // when looping, else disabled).
    void SetPCM(const std::shared_ptr<const std::vector<float>>& InPCM, int32 InSampleRate, bool bInLoop);
    // A generator over the samples with its own cursor, or null before SetPCM.
    ISoundGeneratorPtr CreateSoundGenerator(const FSoundGeneratorInitParams& InParams) override;

    const std::shared_ptr<const std::vector<float>>& GetPCM() const { return PCM; }
    bool IsLoopingPCM() const { return bLoop; }

private:
    std::shared_ptr<const std::vector<float>> PCM;
    bool bLoop = false;
};

// ---------------------------------------------------------------------------------------------
// The subsystem

class UGlimmerfenAudioSubsystem : public UGameInstanceSubsystem
{
    GF_CLASS(UGlimmerfenAudioSubsystem, UGameInstanceSubsystem)
public:
    static void StaticReflect(UClass& C);

    // The subsystem of the context world's game instance, or null.
    static UGlimmerfenAudioSubsystem* Get(const UObject* WorldContextObject);
    // Volume and pitch are multipliers (1 for the plain sound). Ids of 62 or more play nothing.
    static void PlaySound2D(const UObject* WorldContextObject, EGlimmerfenSound Sound, float Volume = 1.f, float Pitch = 1.f);
    static void PlaySoundAtLocation(const UObject* WorldContextObject, EGlimmerfenSound Sound, const FVector& Location, float Volume = 1.f, float Pitch = 1.f);
    // Starts a loop attached to AttachTo (null: non-spatialised). The caller keeps the component
    // and stops or fades it; null when the loop's sound is missing or nothing can play.
    static UAudioComponent* PlayLoop(const UObject* WorldContextObject, EGlimmerfenLoop Loop, USceneComponent* AttachTo, float Volume = 1.f, float FadeIn = 0.f);
    static UAudioComponent* PlayLoopAtLocation(const UObject* WorldContextObject, EGlimmerfenLoop Loop, FVector Location, float Volume = 1.f, float FadeIn = 0.f);

    // The settings of an id (defaults for ids out of range).
    static FGlimmerfenSoundSettings GetSoundSettings(EGlimmerfenSound Sound);

    void Initialize(FSubsystemCollectionBase& Collection) override;
    void Deinitialize() override;

    const std::vector<USoundBase*>& GetSfxSounds() const { return SfxSounds; }
    const std::vector<USoundBase*>& GetSfxLayers() const { return SfxLayers; }
    const std::vector<USoundBase*>& GetLoopSounds() const { return LoopSounds; }
    USoundAttenuation* GetNearAttenuation() const { return NearAttenuation; }
    USoundAttenuation* GetFarAttenuation() const { return FarAttenuation; }
    USoundClass* GetMasterClass() const { return MasterClass; }
    // Milliseconds the last synthesis and cue loading took.
    double GetBuildMilliseconds() const { return BuildMilliseconds; }
    // The clock of the minimum intervals: the platform clock unless replaced (tests, replays).
    void SetClock(std::function<double()> InClock);

    static constexpr const char* MasterClassPath = "/Game/Audio/SC_GlimmerfenMaster.SC_GlimmerfenMaster";

private:
    void BuildSounds();
    void LoadStarterCues();
    UGlimmerfenSynthWave* MakeWave(const std::vector<float>& Samples, bool bLoop);
    void PlaySfx(const UObject* WorldContextObject, EGlimmerfenSound Sound, const FVector* Location, float Volume, float Pitch);
    UAudioComponent* StartLoop(const UObject* WorldContextObject, EGlimmerfenLoop Loop, USceneComponent* AttachTo, const FVector* Location, float Volume, float FadeIn);
    UAudioComponent* SpawnSound(UWorld* World, const UObject* WorldContextObject, USoundBase* Sound, bool bSpatialize, const FVector& Location,
                                USoundAttenuation* Attenuation, bool bIsUISound, bool bAutoDestroy);

    std::vector<USoundBase*> SfxSounds;   // 62: the synthesised effect of each id
    std::vector<USoundBase*> SfxLayers;   // 62, mostly null: a starter cue played on top
    std::vector<USoundBase*> LoopSounds;  // 4, by loop id
    USoundAttenuation* NearAttenuation = nullptr;
    USoundAttenuation* FarAttenuation = nullptr;
    USoundClass* MasterClass = nullptr;
    std::vector<double> LastPlayTimes;    // 62: platform seconds each id last started; -1000 at first
    std::function<double()> Clock;
    double BuildMilliseconds = 0.0;
};
