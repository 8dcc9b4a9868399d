// The sunny shore played through the input path the devices use: the combo breaks the first crate
// wall, a plain slash bounces off the reinforced one and a full charged slash breaks it, the bolt
// shoots the crystal and the hero walks under the raised portcullis to the Shore Campfire, which
// saves and heals; a jump into the sea brings the hero back in front of it, and after death the
// level restarts there with the campfire burning.
#include "Shared/EngineFixture.h"

#include "GlimmerFen/Enemies/GlimmerfenEnemyBase.h"
#include "GlimmerFen/GlimmerFenCharacter.h"
#include "GlimmerFen/GlimmerfenCheckpoint.h"
#include "GlimmerFen/GlimmerfenFX.h"
#include "GlimmerFen/GlimmerfenGameInstance.h"
#include "GlimmerFen/GlimmerfenSaveGame.h"
#include "GlimmerFen/GlimmerfenToast.h"
#include "GlimmerFen/Level/GlimmerfenBreakable.h"
#include "GlimmerFen/Level/GlimmerfenCourse.h"
#include "GlimmerFen/Level/GlimmerfenRuneSwitch.h"

#include "Framework/CameraComponent.h"
#include "Framework/CapsuleComponent.h"
#include "Framework/CharacterMovementComponent.h"
#include "Framework/DamageType.h"
#include "Framework/GameplayStatics.h"
#include "Framework/PlayerController.h"
#include "Framework/TextRenderComponent.h"
#include "Input/PlayerInput.h"

#include <algorithm>
#include <functional>
#include <string>

class CourseShorePlayTest : public FEngineFixture
{
protected:
    void SetUp() override
    {
        FEngineFixture::SetUp();
        PreviousToasts = FGlimmerfenToast::SetHandler([this](const UObject*, const FText& Title, const FText& Subtitle, const FLinearColor&, float) {
            Toasts.push_back(Title.ToString().Str() + " / " + Subtitle.ToString().Str());
        });
    }
    void TearDown() override
    {
        FGlimmerfenToast::SetHandler(std::move(PreviousToasts));
        FEngineFixture::TearDown();
    }

    AGlimmerFenCharacter* Hero() const { return Cast<AGlimmerFenCharacter>(UGameplayStatics::GetPlayerCharacter(World(), 0)); }
    APlayerController* Player() const { return UGameplayStatics::GetPlayerController(World(), 0); }
    UPlayerInput* Input() const { return UPlayerInput::ForController(Player()); }
    AGlimmerfenCourse* Course() const
    {
        TActorIterator<AGlimmerfenCourse> It(World());
        return It ? *It : nullptr;
    }
    template <class T>
    T* Spawned(int32 Index) const
    {
        int32 Seen = 0;
        for (const TWeakObjectPtr<AActor>& A : Course()->GetSpawnedActors())
            if (T* Typed = Cast<T>(A.Get()))
                if (Seen++ == Index)
                    return Typed;
        return nullptr;
    }
    void Press(const FKey& Key)
    {
        Input()->InputKey(Key, IE_Pressed);
        Input()->InputKey(Key, IE_Released);
    }
    // Steps until Done holds, at most Limit frames; false when it never did.
    bool RunUntil(const std::function<bool()>& Done, int32 Limit)
    {
        for (int32 I = 0; I < Limit; ++I)
        {
            if (Done())
                return true;
            Tick(1);
        }
        return Done();
    }
    // Walks with W held, the view turned toward a course-local point, until within Radius of it
    // horizontally (or Limit frames, or Stop holds).
    bool WalkTo(const FVector& Local, double Radius = 60.0, int32 Limit = 900, const std::function<bool()>& Stop = nullptr)
    {
        const FVector Goal = Course()->LocalToWorld(Local);
        Input()->InputKey(EKeys::W, IE_Pressed);
        const bool bArrived = RunUntil(
            [&] {
                if (Stop && Stop())
                    return true;
                const FVector To = Goal - Hero()->GetActorLocation();
                if (To.Size2D() < Radius)
                    return true;
                Player()->SetControlRotation(FRotator(-10.0, To.Rotation().Yaw, 0.0));
                return false;
            },
            Limit);
        Input()->InputKey(EKeys::W, IE_Released);
        Tick(10);
        return bArrived;
    }
    // Turns the camera until it looks straight at a world point.
    void LookAt(const FVector& Target)
    {
        for (int32 I = 0; I < 6; ++I)
        {
            const FVector Camera = Hero()->GetFollowCamera()->GetComponentLocation();
            Player()->SetControlRotation((Target - Camera).Rotation());
            Tick(1);
        }
    }
    bool FloatingTextShown(const char* Text) const
    {
        for (TActorIterator<AGlimmerfenFX> It(World()); It; ++It)
            if (It->Text && It->Text->GetText().ToString() == FString(Text))
                return true;
        return false;
    }
    UGlimmerfenGameInstance* Instance() const { return Cast<UGlimmerfenGameInstance>(World()->GetGameInstance()); }
    void RemoveEnemies()
    {
        for (TActorIterator<AGlimmerfenEnemyBase> It(World()); It; ++It)
            It->Destroy();
    }

    std::vector<std::string> Toasts;

private:
    FGlimmerfenToastHandler PreviousToasts;
};

TEST_F(CourseShorePlayTest, WallsCrystalGateCampfireSeaAndReloadFromTheBeach)
{
    ASSERT_TRUE(StartEngine("/Game/Maps/L_Play"));
    Tick(60);  // land on the beach
    ASSERT_NE(Course(), nullptr);
    ASSERT_NE(Hero(), nullptr);
    EXPECT_NEAR(FVector::Dist2D(Hero()->GetActorLocation(), Course()->LocalToWorld(FVector(-350, 0, 0))), 0.0, 5.0) << "starts on the beach";
    // The fights have their own tests; here nobody gets in the way.
    RemoveEnemies();
    // The tutorial's jumps up the steps and across the water are the hero's own tests: the walk
    // starts on the crate plateau.
    Hero()->TeleportTo(Course()->LocalToWorld(FVector(5700, 0, 560)), FRotator::ZeroRotator);
    Tick(30);
    ASSERT_TRUE(Hero()->GetCharacterMovement()->IsMovingOnGround());

    // The first wall (40 health) breaks under the combo.
    AGlimmerfenBreakable* Plain = Spawned<AGlimmerfenBreakable>(0);
    ASSERT_NE(Plain, nullptr);
    TWeakObjectPtr<AGlimmerfenBreakable> PlainWall(Plain);
    WalkTo(FVector(6250, 0, 460), 60.0, 300);  // stopped by the wall itself
    int32 Frame = 0;
    ASSERT_TRUE(RunUntil(
        [&] {
            if (Frame++ % 15 == 0)
                Press(EKeys::LeftMouseButton);
            return !PlainWall.IsValid() || PlainWall->IsSmashed();
        },
        400))
        << "the combo smashes the plain wall";

    // The reinforced wall (55 health, 28 at least per hit): a slash bounces off, a full charge breaks it.
    AGlimmerfenBreakable* Reinforced = Spawned<AGlimmerfenBreakable>(1);
    ASSERT_NE(Reinforced, nullptr);
    TWeakObjectPtr<AGlimmerfenBreakable> ReinforcedWall(Reinforced);
    WalkTo(FVector(7350, 0, 460), 60.0, 400);
    Press(EKeys::LeftMouseButton);
    ASSERT_TRUE(RunUntil([&] { return FloatingTextShown("TOO TOUGH! CHARGE IT!"); }, 60));
    EXPECT_FLOAT_EQ(Reinforced->Health, 55.f);
    Tick(60);
    Input()->InputKey(EKeys::RightMouseButton, IE_Pressed);
    Tick(75);  // past the full charge (1 s)
    EXPECT_FLOAT_EQ(Hero()->GetChargePercent(), 1.f);
    Input()->InputKey(EKeys::RightMouseButton, IE_Released);
    ASSERT_TRUE(RunUntil([&] { return !ReinforcedWall.IsValid() || ReinforcedWall->IsSmashed(); }, 90)) << "the charged slash smashes it";

    // The crystal above the gate: aim and cast; the portcullis rises.
    AGlimmerfenRuneSwitch* Crystal = Spawned<AGlimmerfenRuneSwitch>(0);
    ASSERT_NE(Crystal, nullptr);
    WalkTo(FVector(8000, 0, 460), 40.0, 300);
    LookAt(Crystal->GetActorLocation());
    Press(EKeys::C);
    ASSERT_TRUE(RunUntil([&] { return Crystal->IsActivated(); }, 90)) << "the bolt hits the crystal";
    EXPECT_NE(std::find(Toasts.begin(), Toasts.end(), "Crystal activated! / Something rumbles nearby..."), Toasts.end());
    Tick(150);  // the portcullis takes 1.7 s to rise

    // Under the gate, over the thorns and the bridge to the Shore Campfire.
    AGlimmerfenCheckpoint* Shore = Spawned<AGlimmerfenCheckpoint>(0);
    ASSERT_NE(Shore, nullptr);
    EXPECT_EQ(Shore->CheckpointName.ToString(), FString("Shore Campfire"));
    ASSERT_TRUE(WalkTo(FVector(9400, 0, 460), 60.0, 400)) << "through the open gate";
    ASSERT_TRUE(WalkTo(FVector(11500, 0, 460), 60.0, 600));
    EXPECT_LT(Hero()->CurrentHealth, Hero()->MaxHealth) << "the thorns bite";
    const size_t ToastsBefore = Toasts.size();
    ASSERT_TRUE(WalkTo(FVector(13850, -650, 460), 120.0, 900, [&] { return Shore->IsActivated(); }));
    Tick(5);
    EXPECT_TRUE(Shore->IsActivated());
    EXPECT_FLOAT_EQ(Hero()->CurrentHealth, Hero()->MaxHealth);
    EXPECT_TRUE(Instance()->HasSavedProgress());
    ASSERT_GT(Toasts.size(), ToastsBefore);
    EXPECT_EQ(Toasts.back(), "Progress saved! / Shore Campfire  -  health restored");
    EXPECT_EQ(Course()->GetRespawnCampfire(), Shore);

    // Into the sea off the island's edge, and back in front of the campfire.
    const FVector Respawn = Shore->GetRespawnTransform().GetLocation();
    auto Splashed = [&] { return !Toasts.empty() && Toasts.back().rfind("SPLASH!", 0) == 0; };
    WalkTo(FVector(13850, -1700, 0), 60.0, 600, Splashed);
    ASSERT_TRUE(RunUntil(Splashed, 120));
    EXPECT_EQ(Toasts.back(), "SPLASH! / Back to Shore Campfire");
    EXPECT_LT(FVector::Dist(Hero()->GetActorLocation(), Respawn), 5.0);
    EXPECT_NEAR(FVector::Dist2D(Hero()->GetActorLocation(), Shore->GetActorLocation()), 190.0, 5.0);

    // Death: the level opens again at the saved campfire, which burns without a word.
    const UWorld* Before = World();
    UGameplayStatics::ApplyDamage(Hero(), 1000.f, nullptr, nullptr, UDamageType::StaticClass());
    ASSERT_TRUE(RunUntil([&] { return World() != Before; }, 200)) << "the saved level reopens";
    const size_t ToastsAtReload = Toasts.size();
    Tick(10);
    ASSERT_NE(Course(), nullptr);
    AGlimmerfenCheckpoint* Burning = Spawned<AGlimmerfenCheckpoint>(0);
    ASSERT_NE(Burning, nullptr);
    EXPECT_TRUE(Burning->IsActivated());
    EXPECT_EQ(Course()->GetRespawnCampfire(), Burning);
    // At the saved point, settled on the ground below it.
    const FVector Saved = Burning->GetRespawnTransform().GetLocation();
    EXPECT_LT(FVector::Dist2D(Hero()->GetActorLocation(), Saved), 5.0);
    EXPECT_NEAR(Hero()->GetActorLocation().Z, Saved.Z, 25.0);
    EXPECT_EQ(Toasts.size(), ToastsAtReload) << "silent";
}
