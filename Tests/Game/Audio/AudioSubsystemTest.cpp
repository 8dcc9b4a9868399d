/*
 * Runs the game's audio subsystem in a started engine and judges each request by the components it
 * adds to the audio device's playing list, or by the peak of the rendered output. Start loads a
 * map and makes the subsystem read its time from the fixture's Now, so minimum intervals depend on
 * what a test sets and not on real time. Maps may already have loops playing, so tests note the
 * list's size before a call and look only at what follows. The missing content scenario runs in a
 * child process and reports back through its exit code and stderr.
 */
#include "Shared/AudioFixture.h"

#include "GlimmerFen/GlimmerFen.h"
#include "GlimmerFen/Audio/GlimmerfenAudio.h"
#include "Framework/Actor.h"
#include "Framework/Audio/AudioComponent.h"
#include "Framework/Audio/SoundAttenuation.h"
#include "Framework/Audio/SoundClass.h"
#include "Framework/Audio/SoundCue.h"
#include "Framework/GameInstance.h"
#include "Framework/GameplayStatics.h"
#include "Framework/SceneComponent.h"

#include "Object/ObjectLoading.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace
{
// The least an actor needs for a loop to attach to it and follow it: a scene component as its
// root.
class AAudioSubsystemTestActor : public AActor
{
    GF_CLASS(AAudioSubsystemTestActor, AActor)
public:
    AAudioSubsystemTestActor() { SetRootComponent(CreateDefaultSubobject<USceneComponent>("Root")); }
};
}  // namespace
GF_IMPLEMENT_CLASS(AAudioSubsystemTestActor, "/Script/GameTest")

class GlimmerfenAudioSubsystemTest : public FAudioFixture
{
protected:
    // Gives null when the engine or the subsystem is not there, so callers assert on the result
    // before using it.
    UGlimmerfenAudioSubsystem* Start(const FString& Map = "/Game/Maps/L_Play")
    {
        if (!StartEngine(Map))
            return nullptr;
        UGlimmerfenAudioSubsystem* Audio = UGlimmerfenAudioSubsystem::Get(World());
        if (Audio)
            Audio->SetClock([this] { return Now; });
        return Audio;
    }
    std::vector<UAudioComponent*> Playing() const { return FAudioDevice::Get()->GetPlayingComponents(World()); }
    // Components the last call started.
    std::vector<UAudioComponent*> Started(size_t Before) const
    {
        std::vector<UAudioComponent*> All = Playing();
        // Relies on new components being added at the end of the list. The min covers a list that
        // has become shorter than Before: the result is then empty instead of starting past the
        // end.
        return std::vector<UAudioComponent*>(All.begin() + std::min(Before, All.size()), All.end());
    }

    // In seconds. It stands still unless a test changes it, so two requests with no step between
    // them happen at the same moment.
    double Now = 100.0;
};

TEST_F(GlimmerfenAudioSubsystemTest, StartUpBuildsTheCatalogueLoadsTheCuesAndLogsTheTime)
{
    // Has to exist before Start, or the messages logged during start-up would be missed.
    FLogCapture Log;
    UGlimmerfenAudioSubsystem* Audio = Start();
    ASSERT_NE(Audio, nullptr);
    // The text stops before the measured time, which differs from run to run.
    EXPECT_TRUE(Log.Contains(LogGlimmerfenAudio, ELogVerbosity::Log, "GlimmerFen audio ready: 62 sounds synthesized in "));
    EXPECT_EQ(Log.Count(LogGlimmerfenAudio, ELogVerbosity::Warning), 0);

    ASSERT_EQ(Audio->GetSfxSounds().size(), 62u);
    ASSERT_NE(Audio->GetMasterClass(), nullptr);
    for (USoundBase* Sound : Audio->GetSfxSounds())
    {
        auto* Wave = Cast<UGlimmerfenSynthWave>(Sound);
        ASSERT_NE(Wave, nullptr);
        EXPECT_FALSE(Wave->IsLooping());
        EXPECT_EQ(Wave->SoundClassObject, Audio->GetMasterClass());
    }
    const auto& Layers = Audio->GetSfxLayers();
    ASSERT_EQ(Layers.size(), 62u);
    // Just three effects carry an extra cue; the next checks add that 33 and 38 share one while 41
    // has its own.
    for (size_t Id = 0; Id < Layers.size(); ++Id)
        EXPECT_EQ(Layers[Id] != nullptr, Id == 33 || Id == 38 || Id == 41) << Id;
    EXPECT_EQ(Layers[33], Layers[38]);
    EXPECT_NE(Layers[33], Layers[41]);
    const auto& Loops = Audio->GetLoopSounds();
    ASSERT_EQ(Loops.size(), 4u);
    for (USoundBase* Loop : Loops)
    {
        ASSERT_NE(Loop, nullptr);
        EXPECT_TRUE(Loop->IsLooping());
    }
    // The cast shows that this loop is synthesised and not loaded from an asset, and the exact
    // sample count pins its length.
    auto* Boss = Cast<UGlimmerfenSynthWave>(Loops[3]);
    ASSERT_NE(Boss, nullptr);
    EXPECT_EQ(Boss->GetPCM()->size(), 174545u);

    struct FCase
    {
        USoundAttenuation* Attenuation;
        double Inner;
        float Falloff;
    };
    // Near and far differ only in inner extent and falloff distance; the distance model, the -60
    // dB floor and the non-spatialised radii have to be the same for both.
    for (const FCase& C : {FCase{Audio->GetNearAttenuation(), 500, 4500}, FCase{Audio->GetFarAttenuation(), 1500, 12000}})
    {
        ASSERT_NE(C.Attenuation, nullptr);
        const FSoundAttenuationSettings& S = C.Attenuation->Attenuation;
        EXPECT_TRUE(S.bAttenuate && S.bSpatialize);
        EXPECT_EQ(S.DistanceAlgorithm, EAttenuationDistanceModel::NaturalSound);
        EXPECT_EQ(S.AttenuationShapeExtents.X, C.Inner);
        EXPECT_EQ(S.FalloffDistance, C.Falloff);
        EXPECT_EQ(S.dBAttenuationAtMax, -60.f);
        EXPECT_EQ(S.NonSpatializedRadiusStart, 250.f);
        EXPECT_EQ(S.NonSpatializedRadiusEnd, 80.f);
    }
}

// Assets resolve once per process, so the scenario runs in a child process of its own: what it
// loads (and fails to load) there leaves the other tests' assets alone.
TEST_F(GlimmerfenAudioSubsystemTest, MissingContentGivesTheWarningsAndEffectsPlayWithoutLayers)
{
    // In this style the child starts the test program again and runs this test from its top, so
    // the lines before EXPECT_EXIT are carried out there too.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const char* const Cues[] = {"/Game/StarterContent/Audio/Explosion_Cue.Explosion_Cue", "/Game/StarterContent/Audio/Collapse_Cue.Collapse_Cue",
                                "/Game/StarterContent/Audio/Fire01_Cue.Fire01_Cue", "/Game/StarterContent/Audio/Starter_Background_Cue.Starter_Background_Cue",
                                "/Game/StarterContent/Audio/Starter_Music_Cue.Starter_Music_Cue"};
    UseTempContent();
    // Done before Start, so that the subsystem finds neither the cues nor the master class when it
    // starts up.
    std::filesystem::remove_all(TempContent / "StarterContent");
    std::filesystem::remove_all(TempContent / "Audio");
    EXPECT_EXIT(
        {
            std::string Failures;
            auto Check = [&Failures](bool bOk, const std::string& What) {
                // An EXPECT that fails in the child would not count as a failure in the parent, so
                // failed checks are gathered as text instead. With none, the child prints [] and
                // exits with 0, which is what EXPECT_EXIT matches; otherwise the names of the
                // failed checks stand between the brackets.
                if (!bOk)
                    Failures += What + "; ";
            };
            // Forget whatever an earlier test of this process loaded.
            for (const char* Path : Cues)
                if (UObject* Loaded = StaticLoadObject(nullptr, Path, true))
                    Loaded->ConditionalDestroy();
            if (UObject* Loaded = StaticLoadObject(nullptr, UGlimmerfenAudioSubsystem::MasterClassPath, true))
                Loaded->ConditionalDestroy();

            FLogCapture Log;
            UGlimmerfenAudioSubsystem* Audio = Start();
            Check(Audio != nullptr, "no subsystem");
            if (Audio)
            {
                for (const char* Path : Cues)
                    Check(Log.Count(LogGlimmerfenAudio, ELogVerbosity::Warning, std::string("GlimmerFen audio: could not load ") + Path) == 1, Path);
                // One warning per cue and five in total, so nothing else may warn, the missing
                // master class included.
                Check(Log.Count(LogGlimmerfenAudio, ELogVerbosity::Warning) == 5, "five warnings");
                Check(Audio->GetMasterClass() == nullptr, "no master class");
                Check(!Log.ContainsMessage("SC_GlimmerfenMaster"), "the class is loaded quietly");
                const size_t Before = Playing().size();
                // A missing layer and a missing master class must not stop the effect itself: one
                // component starts, without a class override.
                UGlimmerfenAudioSubsystem::PlaySoundAtLocation(World(), EGlimmerfenSound::BossSlam, FVector(100, 0, 0));
                const auto New = Started(Before);
                Check(New.size() == 1, "only the synthesised sound plays");
                Check(!New.empty() && New[0]->SoundClassOverride == nullptr, "no class override");
                // This loop comes from one of the removed cues, while the boss loop below is
                // synthesised and needs no content.
                Check(UGlimmerfenAudioSubsystem::PlayLoop(World(), EGlimmerfenLoop::CampfireFire, nullptr) == nullptr, "missing loop gives null");
                Check(UGlimmerfenAudioSubsystem::PlayLoop(World(), EGlimmerfenLoop::BossMusic, nullptr) != nullptr, "the boss loop still plays");
            }
            std::fprintf(stderr, "[%s]", Failures.c_str());
            std::fflush(stderr);
            std::_Exit(Failures.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "\\[\\]");
}

TEST_F(GlimmerfenAudioSubsystemTest, CatalogueRowsAreInRange)
{
    int32 Count2D = 0;
    // The settings come from a static function, so this test needs no engine and never calls
    // Start.
    for (int32 Id = 0; Id < GlimmerfenSoundCount; ++Id)
    {
        SCOPED_TRACE(Id);
        const FGlimmerfenSoundSettings S = UGlimmerfenAudioSubsystem::GetSoundSettings(EGlimmerfenSound(Id));
        EXPECT_GT(S.Volume, 0.f);
        EXPECT_LE(S.Volume, 1.f);
        EXPECT_GE(S.PitchJitter, 0.f);
        EXPECT_LE(S.PitchJitter, 0.25f);
        EXPECT_GE(S.MinInterval, 0.f);
        EXPECT_LE(S.MinInterval, 0.25f);
        // A 2D sound has no distance, so the far attenuation would mean nothing for it.
        EXPECT_FALSE(S.b2D && S.bFar);
        Count2D += S.b2D;
    }
    EXPECT_EQ(Count2D, 5);
    // An id outside the catalogue gets a default row.
    const FGlimmerfenSoundSettings Default = UGlimmerfenAudioSubsystem::GetSoundSettings(EGlimmerfenSound(200));
    EXPECT_FLOAT_EQ(Default.Volume, 0.6f);
    EXPECT_FLOAT_EQ(Default.MinInterval, 0.03f);
}

// An effect plays again on the first frame at which its interval has passed. For MeleeHit, 0.03 s
// is more than one frame (0.0156) and less than two (0.03125), so every second frame plays: 32 of
// 64. An effect that has to wait 7 frames plays at 0, 7 and so on up to 63, which is 10 times.
TEST_F(GlimmerfenAudioSubsystemTest, MinimumIntervalsDropRequestsOnThePlatformClock)
{
    UGlimmerfenAudioSubsystem* Audio = Start();
    ASSERT_NE(Audio, nullptr);
    struct FCase
    {
        EGlimmerfenSound Id;
        int32 ExpectedPlays;  // when asked every frame for one second
    };
    // Frames of 1/64 s, so that the frame times are exact.
    const FCase Cases[] = {{EGlimmerfenSound::Footstep, 64}, {EGlimmerfenSound::MeleeHit, 32}, {EGlimmerfenSound::CooldownReady, 10}, {EGlimmerfenSound::CampfireChime, 5}, {EGlimmerfenSound::GateMove, 4}, {EGlimmerfenSound::GateStop, 7}, {EGlimmerfenSound::Fireworks, 64}};
    for (const FCase& C : Cases)
    {
        SCOPED_TRACE(int32(C.Id));
        // Far longer than the longest interval in the catalogue, 0.25 s, so the first request of
        // each case is accepted.
        Now += 10.0;
        const double Start = Now;
        int32 Plays = 0;
        for (int32 Frame = 0; Frame < 64; ++Frame)
        {
            Now = Start + Frame / 64.0;
            const size_t Before = Playing().size();
            UGlimmerfenAudioSubsystem::PlaySoundAtLocation(World(), C.Id, FVector::ZeroVector);
            // Adds 0 or 1 for each frame, so an effect that also started a layer would still count
            // as one play.
            Plays += Playing().size() > Before;
        }
        EXPECT_EQ(Plays, C.ExpectedPlays);
        // Lets the effects run out and leave the playing list before the next case.
        Render(48000);
        FAudioDevice::Get()->ProcessEndedVoices();
    }
}

TEST_F(GlimmerfenAudioSubsystemTest, SpatialisationAndInterfaceSoundRules)
{
    UGlimmerfenAudioSubsystem* Audio = Start();
    ASSERT_NE(Audio, nullptr);
    struct FCase
    {
        const char* Name;
        EGlimmerfenSound Id;
        bool bAtLocation;
        bool bExpectSpatial;
        bool bExpectUI;
        bool bExpectFar;
    };
    // An effect is spatialised only when its id is not 2D and the call gives a location. The
    // interface flag follows the id alone: HeroDeath through PlaySound2D is flat but is no
    // interface sound.
    const FCase Cases[] = {
        {"2D id at a location stays non-spatialised", EGlimmerfenSound::ButtonHover, true, false, true, false},
        {"non-2D id through PlaySound2D", EGlimmerfenSound::HeroDeath, false, false, false, false},
        {"near id at a location", EGlimmerfenSound::MeleeHit, true, true, false, false},
        {"far id at a location", EGlimmerfenSound::BossSlamTelegraph, true, true, false, true},
        {"2D id through PlaySound2D", EGlimmerfenSound::CooldownReady, false, false, true, false},
    };
    const FVector Where(1200, -300, 50);
    for (const FCase& C : Cases)
    {
        SCOPED_TRACE(C.Name);
        // Moves past every minimum interval, so no case is dropped because of an earlier one.
        Now += 1.0;
        const size_t Before = Playing().size();
        if (C.bAtLocation)
            UGlimmerfenAudioSubsystem::PlaySoundAtLocation(World(), C.Id, Where);
        else
            UGlimmerfenAudioSubsystem::PlaySound2D(World(), C.Id);
        const auto New = Started(Before);
        ASSERT_EQ(New.size(), 1u);
        UAudioComponent* A = New[0];
        EXPECT_EQ(A->Sound, Audio->GetSfxSounds()[size_t(C.Id)]);
        EXPECT_EQ(A->bAllowSpatialization, C.bExpectSpatial);
        // Checks that the component's flag also reaches the parameters handed to the voice.
        EXPECT_EQ(A->BuildVoiceParams().bSpatialize, C.bExpectSpatial);
        EXPECT_EQ(A->bIsUISound, C.bExpectUI);
        EXPECT_TRUE(A->bAutoDestroy);
        // The component removes itself when the effect ends, but an owner destroyed earlier does
        // not cut it off.
        EXPECT_FALSE(A->bStopWhenOwnerDestroyed);
        EXPECT_EQ(A->SoundClassOverride, Audio->GetMasterClass());
        EXPECT_FLOAT_EQ(A->VolumeMultiplier, UGlimmerfenAudioSubsystem::GetSoundSettings(C.Id).Volume);
        if (C.bExpectSpatial)
        {
            EXPECT_EQ(A->AttenuationSettings, C.bExpectFar ? Audio->GetFarAttenuation() : Audio->GetNearAttenuation());
            EXPECT_EQ(A->GetComponentLocation(), Where);
        }
    }
}

TEST_F(GlimmerfenAudioSubsystemTest, LayeredEffectsPlayTheirCueQuieterLowerAndFar)
{
    UGlimmerfenAudioSubsystem* Audio = Start();
    ASSERT_NE(Audio, nullptr);
    // Both ids are played at the same Now and both are accepted, so the interval is kept for each
    // id separately.
    for (const EGlimmerfenSound Id : {EGlimmerfenSound(33), EGlimmerfenSound(41)})
    {
        SCOPED_TRACE(int32(Id));
        const size_t Before = Playing().size();
        UGlimmerfenAudioSubsystem::PlaySoundAtLocation(World(), Id, FVector(500, 0, 0), 0.5f, 1.2f);
        const auto New = Started(Before);
        // The effect comes first in the list and its layer second.
        ASSERT_EQ(New.size(), 2u);
        EXPECT_EQ(New[1]->Sound, Audio->GetSfxLayers()[size_t(Id)]);
        EXPECT_TRUE(New[1]->Sound->IsA<USoundCue>());
        EXPECT_NEAR(New[0]->VolumeMultiplier, UGlimmerfenAudioSubsystem::GetSoundSettings(Id).Volume * 0.5f, 1e-6);
        // The layer is compared with the effect that was really played and not with a constant,
        // because the effect's pitch may include random jitter that the layer has to share.
        EXPECT_NEAR(New[1]->VolumeMultiplier, New[0]->VolumeMultiplier * 0.7f, 1e-6);
        EXPECT_NEAR(New[1]->PitchMultiplier, New[0]->PitchMultiplier * 0.9f, 1e-6);
        EXPECT_EQ(New[1]->AttenuationSettings, Audio->GetFarAttenuation());
        EXPECT_TRUE(New[1]->bAllowSpatialization);
    }
}

TEST_F(GlimmerfenAudioSubsystemTest, PitchJitterStaysInItsRangeAndArgumentsMultiply)
{
    UGlimmerfenAudioSubsystem* Audio = Start();
    ASSERT_NE(Audio, nullptr);
    float Lowest = 2.f, Highest = 0.f;
    for (int32 I = 0; I < 400; ++I)
    {
        // With the clock standing still, this works only for an effect without a minimum interval;
        // a dropped request would leave back() pointing at an older component.
        UGlimmerfenAudioSubsystem::PlaySound2D(World(), EGlimmerfenSound::Footstep);  // jitter 0.12, never dropped
        const float Pitch = Playing().back()->PitchMultiplier;
        Lowest = std::min(Lowest, Pitch);
        Highest = std::max(Highest, Pitch);
        // Clears finished voices after every 100 plays, so that they do not pile up over the 400.
        if (I % 100 == 99)
        {
            Render(48000);
            FAudioDevice::Get()->ProcessEndedVoices();
        }
    }
    EXPECT_GE(Lowest, 0.88f - 1e-6f);
    EXPECT_LE(Highest, 1.12f + 1e-6f);
    // The checks above limit the jitter to 12 percent either way; this pair fails if it is missing
    // or much too weak.
    EXPECT_LT(Lowest, 0.9f);
    EXPECT_GT(Highest, 1.1f);

    Now += 1.0;
    UGlimmerfenAudioSubsystem::PlaySound2D(World(), EGlimmerfenSound::ChargeFull, 0.5f, 2.f);  // jitter 0
    // 0.45 is the effect's volume in the catalogue, so the argument 0.5 gives 0.225. Without
    // jitter the pitch is exactly the argument.
    EXPECT_FLOAT_EQ(Playing().back()->VolumeMultiplier, 0.45f * 0.5f);
    EXPECT_FLOAT_EQ(Playing().back()->PitchMultiplier, 2.f);
}

TEST_F(GlimmerfenAudioSubsystemTest, OutOfRangeIdsAndMissingContextsPlayNothing)
{
    UGlimmerfenAudioSubsystem* Audio = Start();
    ASSERT_NE(Audio, nullptr);
    const size_t Before = Playing().size();
    // Valid ids end at 61, so 62 is the first one past the catalogue; for loops, 4 is the first
    // past the end.
    UGlimmerfenAudioSubsystem::PlaySound2D(World(), EGlimmerfenSound(62));
    UGlimmerfenAudioSubsystem::PlaySoundAtLocation(World(), EGlimmerfenSound(255), FVector::ZeroVector);
    EXPECT_EQ(UGlimmerfenAudioSubsystem::PlayLoop(World(), EGlimmerfenLoop(4), nullptr), nullptr);
    EXPECT_EQ(UGlimmerfenAudioSubsystem::PlayLoopAtLocation(World(), EGlimmerfenLoop(200), FVector::ZeroVector), nullptr);
    // No context, or one in no world: nothing plays and no time stamp is written.
    UGlimmerfenAudioSubsystem::PlaySound2D(nullptr, EGlimmerfenSound::MeleeHit);
    UGlimmerfenAudioSubsystem::PlaySound2D(NewObject<UObject>(), EGlimmerfenSound::MeleeHit);
    EXPECT_EQ(UGlimmerfenAudioSubsystem::Get(nullptr), nullptr);
    EXPECT_EQ(Playing().size(), Before);
    // Now has not moved since the refused calls with the same id. Had one of them written a time
    // stamp, this request would be dropped.
    UGlimmerfenAudioSubsystem::PlaySound2D(World(), EGlimmerfenSound::MeleeHit);
    EXPECT_EQ(Playing().size(), Before + 1);
}

TEST_F(GlimmerfenAudioSubsystemTest, WithoutAudioTheTimeStampIsWrittenButNothingPlays)
{
    UGlimmerfenAudioSubsystem* Audio = Start();
    ASSERT_NE(Audio, nullptr);
    // The course's ambient loops are already playing; count only what the calls start.
    const size_t Before = Playing().size();
    // The subsystem still accepts the request and notes its time; only the playback is refused.
    FAudioDevice::SetAllowAudioPlayback(World(), false);
    UGlimmerfenAudioSubsystem::PlaySound2D(World(), EGlimmerfenSound::MeleeHit);
    EXPECT_TRUE(Started(Before).empty());
    FAudioDevice::SetAllowAudioPlayback(World(), true);
    Now += 0.01;
    UGlimmerfenAudioSubsystem::PlaySound2D(World(), EGlimmerfenSound::MeleeHit);  // within 0.03 s of the refused one
    EXPECT_TRUE(Started(Before).empty());
    // That makes 0.04 s since the refused request, which is past the 0.03 s interval.
    Now += 0.03;
    UGlimmerfenAudioSubsystem::PlaySound2D(World(), EGlimmerfenSound::MeleeHit);
    EXPECT_EQ(Started(Before).size(), 1u);

    // Sound off altogether (no audio device): nothing is made, nothing fails.
    FAudioDevice::Shutdown();
    Now += 1.0;
    UGlimmerfenAudioSubsystem::PlaySound2D(World(), EGlimmerfenSound::MeleeHit);
    EXPECT_EQ(UGlimmerfenAudioSubsystem::PlayLoop(World(), EGlimmerfenLoop::BossMusic, nullptr), nullptr);
    // A frame has to run through without a device as well.
    Tick();
}

TEST_F(GlimmerfenAudioSubsystemTest, LoopsAttachFadeAndAreSilentAfterALevelChange)
{
    UGlimmerfenAudioSubsystem* Audio = Start();
    ASSERT_NE(Audio, nullptr);
    auto* Fire = World()->SpawnActor<AAudioSubsystemTestActor>(FVector(400, 300, 0));
    // Given a component to attach to, the loop is spatialised with the near attenuation. A fade
    // time of 0 starts it at full level.
    UAudioComponent* Crackle = UGlimmerfenAudioSubsystem::PlayLoop(Fire, EGlimmerfenLoop::CampfireFire, Fire->GetRootComponent(), 0.5f, 0.f);
    ASSERT_NE(Crackle, nullptr);
    EXPECT_TRUE(Crackle->IsPlaying());
    EXPECT_EQ(Crackle->GetOwner(), Fire);
    EXPECT_EQ(Crackle->GetAttachParent(), Fire->GetRootComponent());
    EXPECT_TRUE(Crackle->bAllowSpatialization);
    EXPECT_FALSE(Crackle->bIsUISound);
    // The caller holds on to the pointer of a loop, so unlike an effect it does not destroy
    // itself.
    EXPECT_FALSE(Crackle->bAutoDestroy);
    EXPECT_EQ(Crackle->AttenuationSettings, Audio->GetNearAttenuation());
    EXPECT_FLOAT_EQ(Crackle->VolumeMultiplier, 0.5f);
    // Only the actor is moved; the attached loop has to pass the new place on to its voice.
    Fire->SetActorLocation(FVector(0, 300, 0));
    Tick();
    EXPECT_EQ(Crackle->BuildVoiceParams().Location, FVector(0, 300, 0));

    // With nothing to attach to, the loop is flat and counts as an interface sound.
    UAudioComponent* Menu = UGlimmerfenAudioSubsystem::PlayLoop(World(), EGlimmerfenLoop::MenuMusic, nullptr, 1.f, 2.f);
    ASSERT_NE(Menu, nullptr);
    EXPECT_FALSE(Menu->bAllowSpatialization);
    EXPECT_TRUE(Menu->bIsUISound);
    EXPECT_FLOAT_EQ(Menu->GetFaderLevel(), 0.f);
    // 60 frames of 1/60 s are 1 s of the 2 s fade, so the level is half way.
    Tick(60, 1.f / 60.f);
    EXPECT_NEAR(Menu->GetFaderLevel(), 0.5f, 1e-3);

    // Spatialised at a fixed point, with no component to follow.
    UAudioComponent* Boss = UGlimmerfenAudioSubsystem::PlayLoopAtLocation(World(), EGlimmerfenLoop::BossMusic, FVector(0, 0, 100));
    ASSERT_NE(Boss, nullptr);
    EXPECT_TRUE(Boss->bAllowSpatialization);
    EXPECT_EQ(Boss->GetComponentLocation(), FVector(0, 0, 100));
    EXPECT_FALSE(Boss->bIsUISound);
    // Shows that the loops can be heard at this point, without which the silence checked at the
    // end would prove nothing.
    EXPECT_GT(RenderPeak(4800), 0.f);

    UGameplayStatics::OpenLevel(World(), FName("L_MainMenu"));
    // The new level is in place after this frame. The loop pointers belong to the old world and
    // are not touched from here on.
    Tick();
    EXPECT_EQ(World()->GetMapName(), FString("L_MainMenu"));
    EXPECT_EQ(RenderPeak(4800), 0.f);
}

TEST_F(GlimmerfenAudioSubsystemTest, AnEffectReachesTheOutput)
{
    UGlimmerfenAudioSubsystem* Audio = Start();
    ASSERT_NE(Audio, nullptr);
    UGlimmerfenAudioSubsystem::PlaySound2D(World(), EGlimmerfenSound::ButtonHover);
    // Rendered straight after the request, so that the start of this short effect is in the
    // measured stretch.
    const float Peak = RenderPeak(2400);
    EXPECT_GT(Peak, 0.05f);
    // The product comes to about 0.144, so the peak has to lie between 0.05 and roughly 0.145:
    // clearly audible, yet no louder than its gains allow.
    EXPECT_LE(Peak, 0.9f * 0.22f * 1.03f * 0.7072f + 1e-3f);
}
