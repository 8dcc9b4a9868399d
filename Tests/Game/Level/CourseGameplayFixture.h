// Course gameplay tests: a headless world with the hero at a player start on the beach, the offline
// audio device (sounds started are read back by catalogue id), a recording toast handler, and
// probe courses whose play-time members and per-frame steps tests may drive by hand.
#pragma once

#include "Shared/AudioFixture.h"

#include "CourseTestFixture.h"

#include "GlimmerFen/Audio/GlimmerfenAudio.h"
#include "GlimmerFen/GlimmerFenCharacter.h"
#include "Game/HeroProbe.h"
#include "GlimmerFen/GlimmerfenCheckpoint.h"
#include "GlimmerFen/GlimmerfenFX.h"
#include "GlimmerFen/GlimmerfenToast.h"
#include "GlimmerFen/Level/GlimmerfenBreakable.h"
#include "GlimmerFen/Level/GlimmerfenRuneSwitch.h"

#include "Framework/Audio/AudioComponent.h"
#include "Framework/CapsuleComponent.h"
#include "Framework/CharacterMovementComponent.h"
#include "Framework/GameplayStatics.h"
#include "Framework/TextRenderComponent.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

// Opens the course's play-time state and per-frame steps to tests.
class ACourseGameplayProbe : public ACourseProbe
{
    GF_CLASS(ACourseGameplayProbe, ACourseProbe)
public:
    using AGlimmerfenCourse::AddEnemy;
    using AGlimmerfenCourse::bStartRecorded;
    using AGlimmerfenCourse::LastSafeLocation;
    using AGlimmerfenCourse::RespawnBlockedUntil;
    using AGlimmerfenCourse::RespawnCampfire;
    using AGlimmerfenCourse::RespawnPlayer;
    using AGlimmerfenCourse::SafeGroundTimer;
    using AGlimmerfenCourse::UpdateMovers;
    using AGlimmerfenCourse::UpdatePlayerInteractions;
};

struct FRecordedToast
{
    std::string Title;
    std::string Subtitle;
    FLinearColor Color;
    float Duration = 0.f;
};

class FCourseGameplayFixture : public FAudioFixture
{
protected:
    void SetUp() override
    {
        FAudioFixture::SetUp();
        WriteContentFile("Maps/L_CourseGameplay.json", R"({
          "WorldSettings": { "DefaultGameMode": "GlimmerFenGameMode", "KillZ": -100000 },
          "GameMode": { "DefaultPawnClass": "HeroProbe", "PlayerControllerClass": "GlimmerFenPlayerController" },
          "Actors": [ { "Class": "PlayerStart", "Name": "Beach", "Location": [-350, 0, 100] } ]
        })");
        ASSERT_TRUE(StartEngine("/Game/Maps/L_CourseGameplay"));
        Audio = UGlimmerfenAudioSubsystem::Get(World());
        ASSERT_NE(Audio, nullptr);
        Audio->SetClock([this] { return Clock; });
        Hero = Cast<AHeroProbe>(UGameplayStatics::GetPlayerPawn(World(), 0));
        ASSERT_NE(Hero, nullptr);
        PreviousToastHandler = FGlimmerfenToast::SetHandler([this](const UObject*, const FText& Title, const FText& Subtitle, const FLinearColor& Color, float Duration) {
            Toasts.push_back({Title.ToString().Str(), Subtitle.ToString().Str(), Color, Duration});
        });
    }
    void TearDown() override
    {
        FGlimmerfenToast::SetHandler(std::move(PreviousToastHandler));
        FAudioFixture::TearDown();
    }

    ACourseGameplayProbe* SpawnCourse(bool bSpawnGameplay, const FTransform& Transform = FTransform::Identity, bool bScenery = false)
    {
        return SpawnCourseActor<ACourseGameplayProbe>(World(), bScenery, Transform, bSpawnGameplay);
    }
    // A course with no geometry and no records, already begun play, for records made by hand.
    ACourseGameplayProbe* SpawnBareCourse(const FTransform& Transform = FTransform::Identity)
    {
        ACourseGameplayProbe* Course = SpawnCourse(false, Transform);
        if (Course)
            Course->Clear();
        return Course;
    }

    // The catalogue ids of the effect sounds the call started, in order.
    std::vector<int32> SoundsOf(const std::function<void()>& Run)
    {
        Clock += 10.0;  // clear of every minimum interval
        const std::vector<UAudioComponent*> Before = FAudioDevice::Get()->GetPlayingComponents(World());
        Run();
        std::vector<int32> Out;
        const auto& Sfx = Audio->GetSfxSounds();
        for (UAudioComponent* C : FAudioDevice::Get()->GetPlayingComponents(World()))
            if (std::find(Before.begin(), Before.end(), C) == Before.end())
                if (auto It = std::find(Sfx.begin(), Sfx.end(), C->Sound); It != Sfx.end())
                    Out.push_back(int32(It - Sfx.begin()));
        return Out;
    }
    static int32 Count(const std::vector<int32>& Ids, EGlimmerfenSound Sound) { return int32(std::count(Ids.begin(), Ids.end(), int32(Sound))); }

    // Exactly one toast was raised, with these texts, duration and colour.
    void ExpectOneToast(const char* Title, const std::string& Subtitle, float Duration, const FLinearColor& Color) const
    {
        ASSERT_EQ(Toasts.size(), 1u);
        EXPECT_EQ(Toasts[0].Title, Title);
        EXPECT_EQ(Toasts[0].Subtitle, Subtitle);
        EXPECT_FLOAT_EQ(Toasts[0].Duration, Duration);
        ExpectColorNear(Toasts[0].Color, Color);
    }

    // The texts of the live floating-text effects.
    std::vector<std::string> FloatingTexts() const
    {
        std::vector<std::string> Out;
        for (TActorIterator<AGlimmerfenFX> It(World()); It; ++It)
            if (It->Text && !It->IsActorBeingDestroyed())
                Out.push_back(It->Text->GetText().ToString().Str());
        return Out;
    }

    template <class T>
    static std::vector<T*> SpawnedOf(const AGlimmerfenCourse& Course)
    {
        std::vector<T*> Out;
        for (const TWeakObjectPtr<AActor>& A : Course.GetSpawnedActors())
            if (T* Typed = Cast<T>(A.Get()))
                Out.push_back(Typed);
        return Out;
    }

    double HeroHalfHeight() const { return Hero->GetCapsuleComponent()->GetScaledCapsuleHalfHeight(); }
    // Puts the hero with its feet at a world point, standing still.
    void PlaceHeroFeetAt(const FVector& Feet)
    {
        Hero->TeleportTo(Feet + FVector(0, 0, HeroHalfHeight()), Hero->GetActorRotation());
        Hero->GetCharacterMovement()->StopMovementImmediately();
    }
    double Now() const { return World()->GetTimeSeconds(); }

    UGlimmerfenAudioSubsystem* Audio = nullptr;
    AHeroProbe* Hero = nullptr;
    std::vector<FRecordedToast> Toasts;
    double Clock = 100.0;

private:
    FGlimmerfenToastHandler PreviousToastHandler;
};
