// The enemies' own sounds: which catalogue sound each event plays, at what volume and voice pitch.
#include "Shared/AudioFixture.h"

#include "GlimmerFen/Audio/GlimmerfenAudio.h"
#include "Framework/Audio/AudioComponent.h"
#include "Framework/DamageType.h"
#include "Framework/GameplayStatics.h"
#include "GlimmerFen/GlimmerFenCharacter.h"
#include "GlimmerFen/Enemies/GlimmerfenMeleeEnemy.h"

#include <algorithm>
#include <functional>

namespace
{
// One voice that a step started. Volume and pitch are split into what the caller asked for and
// what the catalogue allows, so a test can name the caller's values alone.
struct FPlayed
{
    // Index into the catalogue's sound list. A voice that is not in the list gets the list's size,
    // which ExpectOnly uses to drop it.
    int32 Id;
    float Volume;  // relative to the catalogue's
    float Pitch;   // the caller's pitch, within the catalogue's jitter
    float Jitter;
};

// Plays sounds on a real map with the audio subsystem's clock replaced by Clock, which moves only
// when SoundsOf adds to it.
class EnemySoundTest : public FAudioFixture
{
protected:
    void SetUp() override
    {
        FAudioFixture::SetUp();
        ASSERT_TRUE(StartEngine("/Game/Maps/L_Play"));
        Audio = UGlimmerfenAudioSubsystem::Get(World());
        ASSERT_NE(Audio, nullptr);
        Audio->SetClock([this] { return Clock; });
        Hero = Cast<AGlimmerFenCharacter>(UGameplayStatics::GetPlayerPawn(World(), 0));
        ASSERT_NE(Hero, nullptr);
    }
    // Compares the playing components before and after Run by pointer and returns the ones that
    // are new. Voices still sounding from an earlier step are therefore not counted again.
    std::vector<FPlayed> SoundsOf(const std::function<void()>& Run)
    {
        Clock += 10.0;  // clear of every minimum interval
        const std::vector<UAudioComponent*> Before = FAudioDevice::Get()->GetPlayingComponents(World());
        Run();
        std::vector<FPlayed> Out;
        for (UAudioComponent* C : FAudioDevice::Get()->GetPlayingComponents(World()))
        {
            if (std::find(Before.begin(), Before.end(), C) != Before.end())
                continue;
            const auto& Sfx = Audio->GetSfxSounds();
            // For a sound outside the list, find returns end, so Id becomes the size of the list
            // rather than a valid index.
            const int32 Id = int32(std::find(Sfx.begin(), Sfx.end(), C->Sound) - Sfx.begin());
            const FGlimmerfenSoundSettings Settings = UGlimmerfenAudioSubsystem::GetSoundSettings(EGlimmerfenSound(Id));
            // Dividing by the catalogue's volume makes 1.0 mean "as loud as the catalogue says",
            // whatever that value is.
            Out.push_back({Id, C->VolumeMultiplier / Settings.Volume, C->PitchMultiplier, Settings.PitchJitter});
        }
        return Out;
    }
    // Exactly one catalogue sound started (a layered sound adds voices of its own, outside the
    // catalogue; the first voice carries the caller's volume and pitch).
    void ExpectOnly(std::vector<FPlayed> Played, int32 Id, float Volume, float Pitch, const char* What) const
    {
        const int32 Outside = int32(Audio->GetSfxSounds().size());
        Played.erase(std::remove_if(Played.begin(), Played.end(), [&](const FPlayed& P) { return P.Id == Outside; }), Played.end());
        ASSERT_EQ(Played.size(), 1u) << What;
        EXPECT_EQ(Played[0].Id, Id) << What;
        EXPECT_NEAR(Played[0].Volume, Volume, 1e-4f) << What;
        // Jitter scales with the pitch: at pitch 0.85, a jitter of 0.1 would accept 0.765 to
        // 0.935. The extra 1e-4 covers rounding when the jitter is zero.
        EXPECT_NEAR(Played[0].Pitch, Pitch, Pitch * Played[0].Jitter + 1e-4f) << What;
    }
    float Hit(AActor* Victim, float Damage) { return UGameplayStatics::ApplyDamage(Victim, Damage, nullptr, nullptr, UDamageType::StaticClass()); }

    UGlimmerfenAudioSubsystem* Audio = nullptr;
    AGlimmerFenCharacter* Hero = nullptr;
    double Clock = 0.0;
};
}  // namespace

TEST_F(EnemySoundTest, AlertHurtStaggerAndDeathPlayAtTheVoicePitch)
{
    auto* Brute = World()->SpawnActor<AGlimmerfenMeleeEnemy>(Hero->GetActorLocation() + FVector(0, 4000, 300), FRotator::ZeroRotator);
    ASSERT_NE(Brute, nullptr);
    Tick(1);
    ExpectOnly(SoundsOf([&] { Brute->AlertTo(Hero, false); }), 20, 1.f, 0.85f, "alert");
    ExpectOnly(SoundsOf([&] { Hit(Brute, 10.f); }), 21, 1.f, 0.85f, "hurt");
    // The 60 damage comes on top of the earlier 10 and brings a stagger. Its two sounds may come
    // in either order, so the ids are compared as a sum and the stagger is looked up by id.
    const std::vector<FPlayed> Stagger = SoundsOf([&] { Hit(Brute, 60.f); });
    ASSERT_EQ(Stagger.size(), 2u) << "hurt, then the stagger";
    EXPECT_EQ(Stagger[0].Id + Stagger[1].Id, 21 + 26);
    for (const FPlayed& P : Stagger)
    {
        if (P.Id == 26)
        {
            EXPECT_NEAR(P.Volume, 0.7f, 1e-4f);
        }
    }
    ExpectOnly(SoundsOf([&] { Hit(Brute, 1000.f); }), 22, 1.f, 0.85f, "death: only the death sound");
}

TEST_F(EnemySoundTest, TheBossDiesWithItsOwnSoundAtPitchOne)
{
    auto* Boss = World()->SpawnActor<AGlimmerfenMeleeEnemy>(Hero->GetActorLocation() + FVector(0, 4000, 300), FRotator::ZeroRotator);
    ASSERT_NE(Boss, nullptr);
    Tick(1);
    Boss->bIsBoss = true;
    // Far from 1, so the expected pitch of 1 below shows that the death sound ignores the voice
    // pitch.
    Boss->VoicePitch = 0.55f;
    ExpectOnly(SoundsOf([&] { Hit(Boss, 1000.f); }), 38, 1.f, 1.f, "boss death");
}
