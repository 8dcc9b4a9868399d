// The audio subsystem, the synthesised wave and its generator.
#include "GlimmerFen/Audio/GlimmerfenAudio.h"

#include "Object/Reflect.h"
#include "GlimmerFen/GlimmerFen.h"
#include "Core/Math/MathUtility.h"
#include "Core/ParallelFor.h"
#include "Core/PlatformTime.h"
#include "Framework/Actor.h"
#include "Framework/ActorComponent.h"
#include "Framework/Audio/AudioComponent.h"
#include "Framework/Audio/AudioDevice.h"
#include "Framework/Audio/SoundAttenuation.h"
#include "Framework/Audio/SoundBase.h"
#include "Framework/Audio/SoundClass.h"
#include "Framework/GameEngine.h"
#include "Framework/GameInstance.h"
#include "Framework/SceneComponent.h"
#include "Framework/World.h"
#include "Object/ObjectLoading.h"

#include <algorithm>
#include <cstring>

// Turns synthesised sample arrays into playable waves and answers play requests by id with audio
// components. Initialize loads the sound class, makes two attenuations, synthesises the effects
// and the boss music, then loads the starter cues into the slots that synthesis left null. The
// static play calls find the subsystem through the context object's world and go to PlaySfx or
// StartLoop, which both spawn through SpawnSound and set volume and pitch before playback starts.
// The sound, layer and time tables share one index, the effect id, so they must keep the same
// size. Samples are immutable once a wave holds them, which lets several generators read one array
// at once.
GF_IMPLEMENT_CLASS(UGlimmerfenSynthWave, "/Script/GlimmerFen")
GF_IMPLEMENT_CLASS(UGlimmerfenAudioSubsystem, "/Script/GlimmerFen")

namespace
{
// Mix settings of one effect. GetSoundSettings copies a row into the public settings struct, so a
// new column needs a line there as well.
struct FCatalogueRow
{
    // A label for the reader: lookup goes by the row's position, so rows must stay in enum order
    // whatever this says.
    uint8 Id;
    float Volume;       // linear gain
    float PitchJitter;  // ± fraction
    bool bFar;          // far attenuation
    float MinInterval;  // s; 0: never dropped
    bool b2D;           // interface sound, never spatialised
};

// Every effect id in order; its use in the game in the comment.
constexpr FCatalogueRow Catalogue[] = {
    {0 , 0.16f, 0.12f, false, 0.f,   false},  // hero footsteps; light landing
    {1 , 0.35f, 0.05f, false, 0.03f, false},  // hero jump from the ground
    {2 , 0.4f,  0.05f, false, 0.03f, false},  // hero double jump
    {3 , 0.35f, 0.08f, false, 0.03f, false},  // hero hard landing
    {4 , 0.4f,  0.1f,  false, 0.03f, false},  // hero sword swing, first and second slash
    {5 , 0.5f,  0.05f, false, 0.03f, false},  // hero sword swing, third slash
    {6 , 0.6f,  0.1f,  false, 0.03f, false},  // hero melee hit
    {7 , 0.75f, 0.05f, false, 0.03f, false},  // hero heavy hit
    {8 , 0.75f, 0.05f, false, 0.03f, false},  // hero third-slash ground slam
    {9 , 0.35f, 0.05f, false, 0.03f, false},  // hero charge starts
    {10, 0.45f, 0.f,   false, 0.03f, false},  // hero charge fully reached
    {11, 0.8f,  0.05f, false, 0.03f, false},  // hero charged slash released
    {12, 0.45f, 0.05f, false, 0.03f, false},  // hero dash
    {13, 0.5f,  0.f,   false, 0.03f, false},  // hero heal
    {14, 0.45f, 0.05f, false, 0.03f, false},  // hero bolt cast
    {15, 0.55f, 0.05f, false, 0.03f, false},  // bolt explodes
    {16, 0.25f, 0.05f, false, 0.03f, false},  // bolt fizzles
    {17, 0.5f,  0.05f, false, 0.03f, false},  // sword destroys an enemy projectile
    {18, 0.6f,  0.05f, false, 0.03f, false},  // hero hurt
    {19, 0.55f, 0.f,   false, 0.03f, false},  // hero death jingle
    {20, 0.4f,  0.12f, false, 0.03f, false},  // enemy alerted
    {21, 0.5f,  0.12f, false, 0.03f, false},  // enemy hurt
    {22, 0.55f, 0.1f,  false, 0.03f, false},  // enemy death
    {23, 0.45f, 0.12f, false, 0.03f, false},  // melee enemy wind-up
    {24, 0.6f,  0.05f, false, 0.03f, false},  // melee enemy slam impact
    {25, 0.55f, 0.05f, false, 0.03f, false},  // melee enemy charge start
    {26, 0.55f, 0.05f, false, 0.03f, false},  // enemy staggered or stunned
    {27, 0.6f,  0.05f, false, 0.03f, false},  // melee enemy roar
    {28, 0.3f,  0.05f, false, 0.03f, false},  // ranged enemy wind-up
    {29, 0.4f,  0.1f,  false, 0.03f, false},  // enemy projectile launched
    {30, 0.45f, 0.1f,  false, 0.03f, false},  // enemy projectile bursts
    {31, 0.35f, 0.05f, false, 0.03f, false},  // ranged enemy hop
    {32, 0.6f,  0.f,   true, 0.03f, false},  // boss slam telegraph
    {33, 0.9f,  0.05f, true, 0.03f, false},  // boss slam impact (+ explosion cue)
    {34, 0.5f,  0.05f, true, 0.03f, false},  // boss shockwave
    {35, 0.5f,  0.05f, true, 0.03f, false},  // boss volley telegraph
    {36, 0.85f, 0.f,   true, 0.03f, false},  // boss roar
    {37, 0.55f, 0.05f, true, 0.03f, false},  // boss summons minions
    {38, 1.f,   0.f,   true, 0.03f, false},  // boss death (+ explosion cue)
    {39, 0.75f, 0.05f, false, 0.03f, false},  // campfire lit
    {40, 0.5f,  0.12f, false, 0.03f, false},  // crate wall struck
    {41, 0.7f,  0.05f, false, 0.03f, false},  // crate wall breaks (+ collapse cue)
    {42, 0.65f, 0.f,   true, 0.03f, false},  // rune switch activated
    {43, 0.45f, 0.05f, true, 0.25f, false},  // gate target changed
    {44, 0.6f,  0.05f, true, 0.15f, false},  // gate reaches its end
    {45, 0.6f,  0.05f, false, 0.03f, false},  // bounce mushroom
    {46, 0.7f,  0.05f, false, 0.03f, false},  // hero falls into water
    {47, 0.5f,  0.05f, false, 0.03f, false},  // hero respawned
    {48, 0.45f, 0.05f, false, 0.03f, false},  // hero steps onto an ice floe
    {49, 0.6f,  0.05f, false, 0.03f, false},  // ice floe breaks
    {50, 0.35f, 0.05f, false, 0.03f, false},  // thorn patch hurts
    {51, 0.75f, 0.05f, false, 0.03f, false},  // heavy strike
    {52, 0.3f,  0.05f, false, 0.03f, false},  // fire vent warning
    {53, 0.55f, 0.05f, false, 0.03f, false},  // fire vent burst
    {54, 0.7f,  0.05f, true, 0.03f, false},  // boss intro
    {55, 0.7f,  0.f,   false, 0.03f, false},  // end screen opens
    {56, 0.4f,  0.25f, true, 0.f,   false},  // victory fireworks
    {57, 0.22f, 0.03f, false, 0.03f, true },  // menu button hovered
    {58, 0.4f,  0.03f, false, 0.03f, true },  // menu button clicked
    {59, 0.35f, 0.f,   false, 0.03f, true },  // not played by the game
    {60, 0.2f,  0.f,   false, 0.1f,  true },  // cooldown ready
    {61, 0.25f, 0.f,   false, 0.2f,  true },  // campfire chime
};
// Catches a missing or extra row when the enum grows, but not two swapped rows. GetSoundSettings
// relies on it, since it checks ids against the constant and not against the table.
static_assert(std::size(Catalogue) == GlimmerfenSoundCount);

constexpr const char* ExplosionCue = "/Game/StarterContent/Audio/Explosion_Cue.Explosion_Cue";
constexpr const char* CollapseCue = "/Game/StarterContent/Audio/Collapse_Cue.Collapse_Cue";
constexpr const char* LoopCues[] = {
    "/Game/StarterContent/Audio/Fire01_Cue.Fire01_Cue",
    "/Game/StarterContent/Audio/Starter_Background_Cue.Starter_Background_Cue",
    "/Game/StarterContent/Audio/Starter_Music_Cue.Starter_Music_Cue",
};

// Distances are in cm, and the falloff starts at the inner radius: the near pair 500 and 4500
// reaches its end 5000 cm from the source, the far pair 1500 and 12000 at 13500 cm.
USoundAttenuation* MakeAttenuation(UObject* Outer, float InnerRadius, float Falloff)
{
    auto* Attenuation = NewObject<USoundAttenuation>(Outer);
    FSoundAttenuationSettings& S = Attenuation->Attenuation;
    S.bAttenuate = true;
    S.bSpatialize = true;
    S.DistanceAlgorithm = EAttenuationDistanceModel::NaturalSound;
    S.AttenuationShape = EAttenuationShape::Sphere;
    // A sphere takes its radius from X alone, so the other two extents stay 0.
    S.AttenuationShapeExtents = FVector(InnerRadius, 0.0, 0.0);
    S.FalloffDistance = Falloff;
    // The level at the end of the falloff: -60 dB is a linear gain of 10^(-60/20) = 0.001.
    S.dBAttenuationAtMax = -60.f;
    S.NonSpatializedRadiusStart = 250.f;
    S.NonSpatializedRadiusEnd = 80.f;
    S.NonSpatializedRadiusMode = ENonSpatializedRadiusSpeakerMapMode::OmniDirectional;
    return Attenuation;
}
}  // namespace

// ----- generator and wave -----

int32 FGlimmerfenSynthGenerator::OnGenerateAudio(float* OutAudio, int32 NumSamples)
{
    // A null array counts as an empty one, so the loop below never reaches the memcpy with a null
    // PCM.
    const int32 Size = PCM ? int32(PCM->size()) : 0;
    int32 Written = 0;
    // Fills the buffer piece by piece, as a short loop may wrap several times in one call. With
    // 100 samples, the cursor at 80 and 64 wanted, a loop copies 20, wraps, copies 44 and leaves
    // the cursor at 44; a one-shot copies 20 and zeroes the other 44.
    while (Written < NumSamples)
    {
        if (Cursor >= Size)
        {
            // The size test matters: an empty loop would otherwise reset the cursor forever
            // without writing a sample.
            if (bLoop && Size > 0)
                Cursor = 0;
            else
            {
                std::fill(OutAudio + Written, OutAudio + NumSamples, 0.f);
                // Set only when a call needs samples beyond the end. A sound that ends exactly on
                // a buffer's last sample reports finished after the next call.
                bFinished = true;
                break;
            }
        }
        // At least 1 here, since both the room left and the samples left are above 0, so every
        // pass makes progress.
        const int32 K = std::min(NumSamples - Written, Size - Cursor);
        std::memcpy(OutAudio + Written, PCM->data() + Cursor, size_t(K) * sizeof(float));
        Cursor += K;
        Written += K;
    }
    return NumSamples;
}

// Shares the array instead of copying it. The looping choice is stored twice: bLoop is what the
// generators get, bLooping is the inherited wave setting.
void UGlimmerfenSynthWave::SetPCM(const std::shared_ptr<const std::vector<float>>& InPCM, int32 InSampleRate, bool bInLoop)
{
    PCM = InPCM;
    bLoop = bInLoop;
    bLooping = bInLoop;
    bCanProcessAsync = true;
    NumChannels = 1;
    SampleRate = InSampleRate;
    // 24000 samples at 48000 Hz give 0.5 s. A one-shot with no array or a rate of 0 or less gets 0
    // instead of a division by zero.
    Duration = bInLoop ? 10000.f : (PCM && InSampleRate > 0 ? float(double(PCM->size()) / InSampleRate) : 0.f);
    VirtualizationMode = bInLoop ? EVirtualizationMode::Restart : EVirtualizationMode::Disabled;
}

// The generator takes its own reference to the array, so the samples stay alive while it plays
// even if the wave drops them.
ISoundGeneratorPtr UGlimmerfenSynthWave::CreateSoundGenerator(const FSoundGeneratorInitParams& InParams)
{
    if (!PCM)
        return nullptr;
    return std::make_shared<FGlimmerfenSynthGenerator>(PCM, bLoop);
}

// ----- subsystem -----

void UGlimmerfenAudioSubsystem::StaticReflect(UClass& C)
{
    // Transient, as these are rebuilt by Initialize at each start and have no place in saved data.
    C.AddProperty("SfxSounds", &UGlimmerfenAudioSubsystem::SfxSounds, CPF_Transient);
    C.AddProperty("SfxLayers", &UGlimmerfenAudioSubsystem::SfxLayers, CPF_Transient);
    C.AddProperty("LoopSounds", &UGlimmerfenAudioSubsystem::LoopSounds, CPF_Transient);
    C.AddProperty("NearAttenuation", &UGlimmerfenAudioSubsystem::NearAttenuation, CPF_Transient);
    C.AddProperty("FarAttenuation", &UGlimmerfenAudioSubsystem::FarAttenuation, CPF_Transient);
    C.AddProperty("MasterClass", &UGlimmerfenAudioSubsystem::MasterClass, CPF_Transient);
}

// The cast to an unsigned type leaves one bound to check. An id out of range returns the struct's
// defaults, which are not the values of any particular row.
FGlimmerfenSoundSettings UGlimmerfenAudioSubsystem::GetSoundSettings(EGlimmerfenSound Sound)
{
    FGlimmerfenSoundSettings S;
    const size_t Id = size_t(Sound);
    if (Id >= size_t(GlimmerfenSoundCount))
        return S;
    const FCatalogueRow& Row = Catalogue[Id];
    S.Volume = Row.Volume;
    S.PitchJitter = Row.PitchJitter;
    S.bFar = Row.bFar;
    S.MinInterval = Row.MinInterval;
    S.b2D = Row.b2D;
    return S;
}

// May be called before Initialize, which fills in the platform clock only when none is set. An
// empty function makes PlaySfx read the platform clock directly.
void UGlimmerfenAudioSubsystem::SetClock(std::function<double()> InClock) { Clock = std::move(InClock); }

void UGlimmerfenAudioSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
    Super::Initialize(Collection);
    if (!Clock)
        Clock = [] { return FPlatformTime::Seconds(); };
    // Must come before BuildSounds, because MakeWave hands this pointer to each wave it makes.
    MasterClass = LoadObject<USoundClass>(nullptr, MasterClassPath, true);
    NearAttenuation = MakeAttenuation(this, 500.f, 4500.f);
    FarAttenuation = MakeAttenuation(this, 1500.f, 12000.f);

    const double Start = FPlatformTime::Seconds();
    // Must run before LoadStarterCues, which writes into SfxLayers and LoopSounds by index and
    // needs them sized.
    BuildSounds();
    LoadStarterCues();
    BuildMilliseconds = (FPlatformTime::Seconds() - Start) * 1000.0;
    if (GF_LOG_ACTIVE(LogGlimmerfenAudio, Log))
        GF_LOG(LogGlimmerfenAudio, Log, "GlimmerFen audio ready: %d sounds synthesized in %.0f ms", int32(SfxSounds.size()), BuildMilliseconds);
}

// With the lists empty, later requests stop at the size checks in PlaySfx and StartLoop and play
// nothing.
void UGlimmerfenAudioSubsystem::Deinitialize()
{
    SfxSounds.clear();
    SfxLayers.clear();
    LoopSounds.clear();
    Super::Deinitialize();
}

// Copies the samples into a shared constant array, so the caller's buffer can go away afterwards.
// The wave is created with the subsystem as its outer.
UGlimmerfenSynthWave* UGlimmerfenAudioSubsystem::MakeWave(const std::vector<float>& Samples, bool bLoop)
{
    auto* Wave = NewObject<UGlimmerfenSynthWave>(this);
    Wave->SetPCM(std::make_shared<const std::vector<float>>(Samples), GlimmerfenSynthRate, bLoop);
    Wave->SoundClassObject = MasterClass;
    return Wave;
}

// Sizes the per-id tables, then fills them. The start time of -1000 lets an effect's first play
// through even on a replaced clock that begins at 0: 0 - (-1000) is far above the longest
// interval, 0.25 s.
void UGlimmerfenAudioSubsystem::BuildSounds()
{
    SfxSounds.assign(GlimmerfenSoundCount, nullptr);
    SfxLayers.assign(GlimmerfenSoundCount, nullptr);
    LastPlayTimes.assign(GlimmerfenSoundCount, -1000.0);
    // Every sound has its own seed, so they are synthesised on all cores at once; the boss music,
    // the longest job by far, goes first. Waves are made afterwards, on this thread.
    std::vector<std::vector<float>> Samples(size_t(GlimmerfenSoundCount) + 1);
    // Job 0 is the music and job N builds effect N - 1, so effect 33 is job 34 and lands in
    // Samples[34]. Each job writes only its own slot of an array sized beforehand, so the jobs
    // need no lock.
    ParallelFor(GlimmerfenSoundCount + 1, [&Samples](int32 Job) {
        if (Job == 0)
            GlimmerfenSynth::BuildBossMusic(GlimmerfenSynthRate, Samples[0]);
        else
            GlimmerfenSynth::SynthesizeSound(Job - 1, GlimmerfenSynthRate, Samples[size_t(Job)]);
    });
    for (int32 Id = 0; Id < GlimmerfenSoundCount; ++Id)
        SfxSounds[size_t(Id)] = MakeWave(Samples[size_t(Id) + 1], false);
    // Slots 0 to 2 stay null until LoadStarterCues fills them.
    LoopSounds.assign(GlimmerfenLoopCount, nullptr);
    LoopSounds[size_t(EGlimmerfenLoop::BossMusic)] = MakeWave(Samples[0], true);
}

// A cue that fails to load is logged and leaves its slot null: an effect then plays without its
// layer, and PlayLoop returns null for that loop.
void UGlimmerfenAudioSubsystem::LoadStarterCues()
{
    auto Load = [](const char* Path) -> USoundBase* {
        USoundBase* Sound = LoadObject<USoundBase>(nullptr, Path, true);
        if (!Sound)
            GF_LOG(LogGlimmerfenAudio, Warning, "GlimmerFen audio: could not load %s", Path);
        return Sound;
    };
    USoundBase* Explosion = Load(ExplosionCue);
    // The indices are effect ids: 33 the boss slam and 38 the boss death share one explosion, 41
    // is the breaking crate wall. They must follow the enum if ids are renumbered.
    SfxLayers[33] = Explosion;
    SfxLayers[38] = Explosion;
    SfxLayers[41] = Load(CollapseCue);
    for (size_t I = 0; I < std::size(LoopCues); ++I)
        LoopSounds[I] = Load(LoopCues[I]);
}

// Each step of the chain from context to world to game instance may be null, so the play calls can
// be made from a menu or a test without audio and do nothing.
UGlimmerfenAudioSubsystem* UGlimmerfenAudioSubsystem::Get(const UObject* WorldContextObject)
{
    if (!WorldContextObject || !GEngine)
        return nullptr;
    UWorld* World = UWorld::FromContext(WorldContextObject);
    UGameInstance* Instance = World ? World->GetGameInstance() : nullptr;
    return Instance ? Instance->GetSubsystem<UGlimmerfenAudioSubsystem>() : nullptr;
}

// The null location is what makes the sound non-spatialised in PlaySfx.
void UGlimmerfenAudioSubsystem::PlaySound2D(const UObject* WorldContextObject, EGlimmerfenSound Sound, float Volume, float Pitch)
{
    if (UGlimmerfenAudioSubsystem* Self = Get(WorldContextObject))
        Self->PlaySfx(WorldContextObject, Sound, nullptr, Volume, Pitch);
}

// The location is ignored for effects the catalogue marks as 2D.
void UGlimmerfenAudioSubsystem::PlaySoundAtLocation(const UObject* WorldContextObject, EGlimmerfenSound Sound, const FVector& Location, float Volume, float Pitch)
{
    if (UGlimmerfenAudioSubsystem* Self = Get(WorldContextObject))
        Self->PlaySfx(WorldContextObject, Sound, &Location, Volume, Pitch);
}

UAudioComponent* UGlimmerfenAudioSubsystem::PlayLoop(const UObject* WorldContextObject, EGlimmerfenLoop Loop, USceneComponent* AttachTo, float Volume, float FadeIn)
{
    UGlimmerfenAudioSubsystem* Self = Get(WorldContextObject);
    return Self ? Self->StartLoop(WorldContextObject, Loop, AttachTo, nullptr, Volume, FadeIn) : nullptr;
}

// The address of the by-value parameter is good only during this call; StartLoop copies the
// position and does not keep the pointer.
UAudioComponent* UGlimmerfenAudioSubsystem::PlayLoopAtLocation(const UObject* WorldContextObject, EGlimmerfenLoop Loop, FVector Location, float Volume, float FadeIn)
{
    UGlimmerfenAudioSubsystem* Self = Get(WorldContextObject);
    return Self ? Self->StartLoop(WorldContextObject, Loop, nullptr, &Location, Volume, FadeIn) : nullptr;
}

// Plays one effect and its layer, if it has one. Requests with an unknown id, no wave or no world
// return before the clock is read, so they leave the interval untouched.
void UGlimmerfenAudioSubsystem::PlaySfx(const UObject* WorldContextObject, EGlimmerfenSound Sound, const FVector* Location, float Volume, float Pitch)
{
    const size_t Id = size_t(Sound);
    if (Id >= SfxSounds.size() || !SfxSounds[Id])
        return;
    UWorld* World = UWorld::FromContext(WorldContextObject);
    if (!World)
        return;
    const FGlimmerfenSoundSettings Settings = GetSoundSettings(Sound);
    const double Now = Clock ? Clock() : FPlatformTime::Seconds();
    // A dropped request returns before the time is stored, so a stream of requests cannot silence
    // an effect for good. With the gate's 0.25 s, requests at 0, 0.2 and 0.3 s play, drop and
    // play, as 0.3 is measured from 0.
    if (Settings.MinInterval > 0.f && Now - LastPlayTimes[Id] < Settings.MinInterval)
        return;
    LastPlayTimes[Id] = Now;

    const bool bSpatialize = Location && !Settings.b2D;
    const FVector Where = Location ? *Location : FVector::ZeroVector;
    // FRand is a 15-bit value over 32767: u covers [0, 1] with both ends.
    const float U = FMath::FRand();
    const float FinalVolume = Settings.Volume * Volume;
    // Maps U from [0, 1] to [-1, 1] and scales it by the jitter. A footstep with jitter 0.12 and
    // pitch 1 plays at 0.88 for U = 0, 1 for U = 0.5 and 1.12 for U = 1.
    const float FinalPitch = Pitch * (1.f + Settings.PitchJitter * (2.f * U - 1.f));

    // The component comes back silent, so volume and pitch are in place before the first sample.
    // It destroys itself when done, as no caller receives it.
    if (UAudioComponent* C = SpawnSound(World, WorldContextObject, SfxSounds[Id], bSpatialize, Where,
                                        Settings.bFar ? FarAttenuation : NearAttenuation, Settings.b2D, true))
    {
        C->SetVolumeMultiplier(FinalVolume);
        C->SetPitchMultiplier(FinalPitch);
        C->Play(0.f);
    }
    // The layer follows the effect's jittered pitch and volume, lower and quieter: a crate break
    // at plain volume has 0.7 × 0.7 = 0.49 for its collapse cue. It uses the far attenuation even
    // where the effect itself is near.
    if (USoundBase* Layer = Id < SfxLayers.size() ? SfxLayers[Id] : nullptr)
        if (UAudioComponent* C = SpawnSound(World, WorldContextObject, Layer, bSpatialize, Where, FarAttenuation, Settings.b2D, true))
        {
            C->SetVolumeMultiplier(FinalVolume * 0.7f);
            C->SetPitchMultiplier(FinalPitch * 0.9f);
            C->Play(0.f);
        }
}

// Starts a loop that nothing here stops. AttachTo wins over Location, and with neither the loop
// plays non-spatialised.
UAudioComponent* UGlimmerfenAudioSubsystem::StartLoop(const UObject* WorldContextObject, EGlimmerfenLoop Loop, USceneComponent* AttachTo,
                                                      const FVector* Location, float Volume, float FadeIn)
{
    USoundBase* Sound = size_t(Loop) < LoopSounds.size() ? LoopSounds[size_t(Loop)] : nullptr;
    UWorld* World = UWorld::FromContext(WorldContextObject);
    if (!Sound || !World)
        return nullptr;
    bool bSpatialize = true;
    FVector Where = FVector::ZeroVector;
    if (AttachTo)
        Where = AttachTo->GetComponentLocation();
    else if (Location)
        Where = *Location;
    else
        bSpatialize = false;

    // Only the menu music counts as an interface sound. Auto-destroy is off because the caller
    // keeps the pointer and may stop or fade the component later.
    UAudioComponent* C = SpawnSound(World, WorldContextObject, Sound, bSpatialize, Where, NearAttenuation, Loop == EGlimmerfenLoop::MenuMusic, false);
    if (!C)
        return nullptr;
    // Attached before it starts, so the loop follows its target from the first sample; the
    // target's scale is not taken over.
    if (AttachTo)
        C->AttachToComponent(AttachTo, FAttachmentTransformRules::SnapToTargetNotIncludingScale);
    C->SetVolumeMultiplier(Volume);
    // The fade runs up to a level of 1, on top of the volume multiplier set above, so Volume stays
    // the final loudness.
    if (FadeIn > 0.f)
        C->FadeIn(FadeIn, 1.f, 0.f, EAudioFaderCurve::Linear);
    else
        C->Play(0.f);
    return C;
}

// Creates a component without starting it, so callers can still set it up. Returns null when there
// is no audio device or the world may not play audio, which callers must expect.
UAudioComponent* UGlimmerfenAudioSubsystem::SpawnSound(UWorld* World, const UObject* WorldContextObject, USoundBase* Sound, bool bSpatialize,
                                                       const FVector& Location, USoundAttenuation* Attenuation, bool bIsUISound, bool bAutoDestroy)
{
    FAudioDevice* Device = FAudioDevice::Get();
    if (!World || !Sound || !GEngine || !Device || !FAudioDevice::AllowsAudioPlayback(World))
        return nullptr;
    // The owner is the context itself if it is an actor, or the actor of a context component; for
    // anything else, such as a widget, it stays null.
    AActor* Owner = Cast<AActor>(const_cast<UObject*>(WorldContextObject));
    if (!Owner)
        if (const auto* Component = Cast<const UActorComponent>(WorldContextObject))
            Owner = Component->GetOwner();

    FAudioDevice::FCreateComponentParams Params(World, Owner);
    Params.bAutoDestroy = bAutoDestroy;
    // Lets a sound outlive its source, so a death or burst effect is not cut off when its actor is
    // destroyed.
    Params.bStopWhenOwnerDestroyed = false;
    Params.bPlay = false;
    // A flat sound gets neither position nor attenuation, so distance to the listener does not
    // change its level.
    if (bSpatialize)
    {
        Params.SetLocation(Location);
        Params.AttenuationSettings = Attenuation;
    }
    UAudioComponent* C = Device->CreateComponent(Sound, Params);
    if (!C)
        return nullptr;
    C->bAllowSpatialization = bSpatialize;
    C->bIsUISound = bIsUISound;
    // Starter cues do not pass through MakeWave, so the override here is what puts them in the
    // same class as the synthesised waves.
    C->SoundClassOverride = MasterClass;
    return C;
}
