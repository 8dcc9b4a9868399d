/*
 * Checks which sounds the hero starts, and how loudly, by driving a probe directly and comparing
 * the audio device's playing components before and after each action. Both tests hand their cases
 * to SoundsOf, which moves the simulated clock on, runs the action and turns each new component
 * into a catalogue index and a relative volume. One hero serves all cases of a test, so a case
 * inherits the state the earlier ones left, and the combat table depends on its order.
 */
#include "Shared/AudioFixture.h"

#include "GlimmerFen/Audio/GlimmerfenAudio.h"
#include "GlimmerFen/GlimmerFenCharacter.h"
#include "Game/HeroProbe.h"
#include "Framework/Audio/AudioComponent.h"
#include "Framework/CharacterMovementComponent.h"
#include "Framework/DamageType.h"
#include "Framework/GameplayStatics.h"

class HeroSoundTest : public FAudioFixture
{
protected:
    void SetUp() override
    {
        FAudioFixture::SetUp();
        ASSERT_TRUE(StartEngine("/Game/Maps/L_Play"));
        Audio = UGlimmerfenAudioSubsystem::Get(World());
        ASSERT_NE(Audio, nullptr);
        // The lambda reads Now afresh on each call, so advancing the field moves the subsystem's
        // clock without waiting in real time.
        Audio->SetClock([this] { return Now; });
        Hero = World()->SpawnActor<AHeroProbe>(FVector(0, 0, 3000), FRotator::ZeroRotator);
        ASSERT_NE(Hero, nullptr);
    }
    // The id and volume (relative to the catalogue's) of each sound started by Run.
    std::vector<std::pair<int32, float>> SoundsOf(const std::function<void()>& Run)
    {
        Now += 10.0;  // clear of every minimum interval
        const std::vector<UAudioComponent*> Before = FAudioDevice::Get()->GetPlayingComponents(World());
        Run();
        std::vector<std::pair<int32, float>> Out;
        for (UAudioComponent* C : FAudioDevice::Get()->GetPlayingComponents(World()))
        {
            // A component that was already playing belongs to an earlier action; without this
            // check a long sound from one case would be counted again in the next.
            if (std::find(Before.begin(), Before.end(), C) != Before.end())
                continue;
            const auto& Sfx = Audio->GetSfxSounds();
            const int32 Id = int32(std::find(Sfx.begin(), Sfx.end(), C->Sound) - Sfx.begin());
            Out.emplace_back(Id, C->VolumeMultiplier / UGlimmerfenAudioSubsystem::GetSoundSettings(EGlimmerfenSound(Id)).Volume);
        }
        return Out;
    }

    UGlimmerfenAudioSubsystem* Audio = nullptr;
    AHeroProbe* Hero = nullptr;
    double Now = 100.0;
};

TEST_F(HeroSoundTest, LandingsJumpsAndTheDashPlayTheirSounds)
{
    struct FCase
    {
        const char* Name;
        std::function<void(AHeroProbe&)> Run;
        int32 Id;  // -1: silent
        float Volume;
    };
    // The fall speed reaches the hero through the movement velocity, since the hit result is
    // empty; it must therefore be set before Landed runs.
    auto Land = [](float Speed) {
        return [Speed](AHeroProbe& H) {
            H.GetCharacterMovement()->Velocity = FVector(0, 0, -Speed);
            H.Landed(FHitResult());
        };
    };
    const FCase Cases[] = {
        {"landing at 1400", Land(1400.f), 3, 1.3f},
        {"landing at 600", Land(600.f), 3, 0.710526f},
        {"landing at 300", Land(300.f), 0, 1.4f},
        {"landing at 100", Land(100.f), -1, 0.f},
        {"ground jump", [](AHeroProbe& H) { H.JumpCurrentCount = 1; H.OnJumped_Implementation(); }, 1, 1.f},
        {"air jump", [](AHeroProbe& H) { H.JumpCurrentCount = 2; H.OnJumped_Implementation(); }, 2, 1.f},
        {"dash", [](AHeroProbe& H) { H.Dash(); }, 12, 1.f},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        const auto Sounds = SoundsOf([&] { Case.Run(*Hero); });
        if (Case.Id < 0)
        {
            EXPECT_TRUE(Sounds.empty());
            continue;
        }
        // Stops the test on a wrong count, because the next lines index the first entry.
        ASSERT_EQ(Sounds.size(), 1u);
        EXPECT_EQ(Sounds[0].first, Case.Id);
        EXPECT_NEAR(Sounds[0].second, Case.Volume, 1e-4f);
    }
}

TEST_F(HeroSoundTest, CombatHurtDeathAndHealPlayTheirSounds)
{
    auto Hurt = [](float Amount) {
        return [Amount](AHeroProbe& H) {
            // Lifts any invulnerability left by a previous hit, so that the blow is not ignored
            // for coming too soon after it.
            H.InvulnerableUntil = 0;
            UGameplayStatics::ApplyDamage(&H, Amount, nullptr, nullptr, UDamageType::StaticClass());
        };
    };
    struct FCase
    {
        const char* Name;
        std::function<void(AHeroProbe&)> Run;
        std::vector<int32> Ids;  // in any order
    };
    const FCase Cases[] = {
        {"charge press", [](AHeroProbe& H) { H.StartChargeAttack(); }, {9}},
        {"charged slash release", [](AHeroProbe& H) { H.ReleaseChargeAttack(); }, {}},
        {"heal", [](AHeroProbe& H) { H.CurrentAction = EHeroAction::None; H.CurrentHealth = 50.f; H.Heal(); }, {13}},
        {"hurt", Hurt(10.f), {18}},
        {"killing blow: the death cue only, no hurt sound", Hurt(500.f), {18, 19}},
        {"after death", Hurt(10.f), {}},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        std::vector<int32> Ids;
        for (const auto& [Id, Volume] : SoundsOf([&] { Case.Run(*Hero); }))
            Ids.push_back(Id);
        // Start order does not matter, so the ids are sorted; the expected lists must be written
        // in ascending order to match.
        std::sort(Ids.begin(), Ids.end());
        EXPECT_EQ(Ids, Case.Ids);
    }
}
