// The campfire: when touching it lights, saves, heals and tells the course; its respawn point; its
// silent lighting at the start of a level and by Activate; its animation once lit.
#include "Level/CourseGameplayFixture.h"

#include "GlimmerFen/GlimmerfenGameInstance.h"

#include "Framework/Assets/MaterialInstanceDynamic.h"
#include "Framework/BoxComponent.h"
#include "Framework/PointLightComponent.h"

class CheckpointTest : public FCourseGameplayFixture
{
protected:
    // A campfire 3000 cm from the hero (out of reach), counting its broadcasts.
    AGlimmerfenCheckpoint* SpawnCampfire(const FRotator& Rotation = FRotator::ZeroRotator)
    {
        auto* Campfire = World()->SpawnActor<AGlimmerfenCheckpoint>(Hero->GetActorLocation() + FVector(3000, 0, 0), Rotation);
        Campfire->CheckpointName = FText::FromString("Test Fire");
        Campfire->OnPlayerReached.AddLambda([this](AGlimmerfenCheckpoint*) { ++Reached; });
        return Campfire;
    }
    // Teleports the hero into the campfire's box (or far out of it) and lets the overlap update run.
    void MoveHero(const AGlimmerfenCheckpoint* Campfire, bool bInside)
    {
        const FVector Target = Campfire->GetActorLocation() + (bInside ? FVector(0, 0, 0) : FVector(0, 3000, 0));
        Hero->TeleportTo(Target, Hero->GetActorRotation());
        Tick(1);
    }
    void PassStartWindow() { Tick(int32(AGlimmerfenCheckpoint::SilentStartSeconds * 60) + 6); }
    UGlimmerfenGameInstance* GameInstance() const { return Cast<UGlimmerfenGameInstance>(UGameplayStatics::GetGameInstance(World())); }

    int32 Reached = 0;
};

TEST_F(CheckpointTest, TheFirstTouchLightsSavesHealsAndAnnouncesTheSave)
{
    AGlimmerfenCheckpoint* Campfire = SpawnCampfire();
    PassStartWindow();
    Hero->CurrentHealth = 20.f;
    std::vector<int32> Sounds = SoundsOf([&] { MoveHero(Campfire, true); });
    EXPECT_TRUE(Campfire->IsActivated());
    EXPECT_EQ(Reached, 1);
    EXPECT_FLOAT_EQ(Hero->CurrentHealth, Hero->MaxHealth);
    EXPECT_TRUE(GameInstance()->HasSavedProgress());
    EXPECT_EQ(Count(Sounds, EGlimmerfenSound::CampfireLit), 1);
    EXPECT_EQ(Count(Sounds, EGlimmerfenSound::CampfireChime), 1);
    ExpectOneToast("Progress saved!", "Test Fire  -  health restored", 2.6f, FLinearColor(1.f, 0.75f, 0.2f, 1.f));
    ASSERT_NE(Campfire->GetFireLoop(), nullptr);
    EXPECT_TRUE(Campfire->GetFireLoop()->IsPlaying());

    // Out and back in: a second save and heal and broadcast, no chime, no toast, no lighting.
    MoveHero(Campfire, false);
    Hero->CurrentHealth = 35.f;
    Sounds = SoundsOf([&] { MoveHero(Campfire, true); });
    EXPECT_EQ(Reached, 2);
    EXPECT_FLOAT_EQ(Hero->CurrentHealth, Hero->MaxHealth);
    EXPECT_TRUE(Sounds.empty());
    EXPECT_EQ(Toasts.size(), 1u);
}

TEST_F(CheckpointTest, AHeroInsideTheBoxAtSpawnIsSeenOnceAndLightsSilentlyEarlyInTheLevel)
{
    ASSERT_LT(Now(), AGlimmerfenCheckpoint::SilentStartSeconds);
    std::vector<int32> Sounds;
    AGlimmerfenCheckpoint* Campfire = nullptr;
    Sounds = SoundsOf([&] {
        const FTransform At(FRotator::ZeroRotator, Hero->GetActorLocation(), FVector::OneVector);
        Campfire = World()->SpawnActorDeferred<AGlimmerfenCheckpoint>(AGlimmerfenCheckpoint::StaticClass(), At);
        Campfire->OnPlayerReached.AddLambda([this](AGlimmerfenCheckpoint*) { ++Reached; });
        Campfire->FinishSpawning(At);
        Tick(3);
    });
    EXPECT_EQ(Reached, 1) << "one begin-overlap for a hero inside the box at spawn";
    EXPECT_TRUE(Campfire->IsActivated());
    EXPECT_EQ(Count(Sounds, EGlimmerfenSound::CampfireLit), 1);
    EXPECT_EQ(Count(Sounds, EGlimmerfenSound::CampfireChime), 0);
    EXPECT_TRUE(Toasts.empty());
    EXPECT_TRUE(GameInstance()->HasSavedProgress()) << "it saves all the same";

    // Teleported out and back in: exactly one more begin-overlap.
    MoveHero(Campfire, false);
    MoveHero(Campfire, true);
    Tick(3);
    EXPECT_EQ(Reached, 2);
}

TEST_F(CheckpointTest, ADeadHeroNeitherSavesNorHealsNorIsReported)
{
    AGlimmerfenCheckpoint* Campfire = SpawnCampfire();
    PassStartWindow();
    Hero->CurrentHealth = 0.f;
    MoveHero(Campfire, true);
    EXPECT_FALSE(Campfire->IsActivated());
    EXPECT_EQ(Reached, 0);
    EXPECT_FLOAT_EQ(Hero->CurrentHealth, 0.f);
    EXPECT_FALSE(GameInstance()->HasSavedProgress());
}

TEST_F(CheckpointTest, TheRespawnPointLiesInFrontOfTheFireAlongItsYaw)
{
    struct FCase
    {
        FRotator Rotation;
        FVector Offset;  // from the actor's location
        double Yaw;
    };
    const FCase Cases[] = {
        {FRotator(0, 0, 0), FVector(190, 0, -50), 0},
        {FRotator(0, 90, 0), FVector(0, 190, -50), 90},
        {FRotator(20, 90, 10), FVector(0, 190, -50), 90},  // pitch and roll play no part
    };
    for (const FCase& Case : Cases)
    {
        AGlimmerfenCheckpoint* Campfire = SpawnCampfire(Case.Rotation);
        const FTransform T = Campfire->GetRespawnTransform();
        ExpectVectorNear(T.GetLocation(), Campfire->GetActorLocation() + Case.Offset);
        const FRotator R = T.GetRotation().Rotator();
        EXPECT_NEAR(R.Pitch, 0.0, 1e-4);
        EXPECT_NEAR(R.Roll, 0.0, 1e-4);
        EXPECT_NEAR(R.Yaw, Case.Yaw, 1e-4);
        ExpectVectorNear(T.GetScale3D(), FVector::OneVector);
    }
}

TEST_F(CheckpointTest, ActivateLightsOnceWithoutAMessageAndTheFireAndFlagEaseUp)
{
    AGlimmerfenCheckpoint* Campfire = SpawnCampfire();
    PassStartWindow();
    size_t EffectsBefore = 0;
    for (TActorIterator<AGlimmerfenFX> It(World()); It; ++It)
        ++EffectsBefore;
    const std::vector<int32> Sounds = SoundsOf([&] { Campfire->Activate(); });
    EXPECT_TRUE(Campfire->IsActivated());
    EXPECT_TRUE(Sounds.empty()) << "no lighting sound and no chime";
    EXPECT_TRUE(Toasts.empty());
    UAudioComponent* Loop = Campfire->GetFireLoop();
    ASSERT_NE(Loop, nullptr);
    size_t EffectsAfter = 0;
    for (TActorIterator<AGlimmerfenFX> It(World()); It; ++It)
        ++EffectsAfter;
    EXPECT_EQ(EffectsAfter, EffectsBefore + 4) << "two bursts, a ring, a flash";

    Campfire->Activate();
    size_t EffectsAgain = 0;
    for (TActorIterator<AGlimmerfenFX> It(World()); It; ++It)
        ++EffectsAgain;
    EXPECT_EQ(EffectsAgain, EffectsAfter);
    EXPECT_EQ(Campfire->GetFireLoop(), Loop);

    Tick(240);
    EXPECT_NEAR(Campfire->GetFireAmount(), 1.f, 1e-3f);
    EXPECT_NEAR(Campfire->GetFlagAmount(), 1.f, 1e-3f);
    EXPECT_NEAR(Campfire->GetFlagPivot()->GetRelativeLocation().Z, 270.0, 0.2);
    EXPECT_GT(Campfire->GetFireLight()->GetIntensity(), 9000.f);
    FLinearColor Flag;
    ASSERT_NE(Campfire->GetFlagMaterial(), nullptr);
    Campfire->GetFlagMaterial()->GetVectorParameterValue(FName("Color"), Flag);
    ExpectColorNear(Flag, Campfire->BannerColor, 2e-3f);
}

TEST_F(CheckpointTest, AnUnlitCampfireHasATinyFlameNoLightAndAGreyLowFlag)
{
    AGlimmerfenCheckpoint* Campfire = SpawnCampfire();
    Tick(30);
    EXPECT_LT(Campfire->GetFlamePivot()->GetRelativeScale3D().X, 0.02);
    EXPECT_FLOAT_EQ(Campfire->GetFireLight()->GetIntensity(), 0.f);
    EXPECT_NEAR(Campfire->GetFlagPivot()->GetRelativeLocation().Z, 90.0, 1e-6);
    ExpectVectorNear(Campfire->GetTriggerBox()->GetUnscaledBoxExtent(), FVector(260, 260, 160), 0.0);
    FLinearColor Flag;
    Campfire->GetFlagMaterial()->GetVectorParameterValue(FName("Color"), Flag);
    ExpectColorNear(Flag, FLinearColor(0.3f, 0.28f, 0.27f, 1.f));
}
