// The heads-up display on the real play level: bindings, toasts, cooldowns, health, zone banners
// and the boss bar.
#include "Shared/WidgetFixture.h"

#include "Game/HeroProbe.h"
#include "GlimmerFen/GlimmerfenPlayerHUD.h"
#include "GlimmerFen/GlimmerfenToast.h"
#include "GlimmerFen/Enemies/GlimmerfenBoss.h"
#include "Framework/Audio/AudioComponent.h"
#include "Framework/Audio/AudioDevice.h"
#include "Framework/GameplayStatics.h"
#include "GlimmerFen/Audio/GlimmerfenAudio.h"
#include "UI/WidgetAsset.h"

namespace
{
// A stand-in boss for the boss bar.
class AHudTestBoss : public AActor, public IGlimmerfenHudBoss
{
    GF_CLASS(AHudTestBoss, AActor)
public:
    // Tests set these fields directly and the HUD reads them through the interface, so a change
    // shows from the next frames on.
    bool bEngaged = false;
    bool bPhase = false;
    // A fraction from 0 to 1, not points: 0.6 fills the bar to 60 percent.
    float Health = 1.f;
    bool IsEngaged() const override { return bEngaged; }
    float GetHealthPercent() const override { return Health; }
    FText GetBossName() const override { return FText::FromString("THE TEST KING"); }
    bool IsPhaseTwo() const override { return bPhase; }
};
}  // namespace
GF_IMPLEMENT_CLASS(AHudTestBoss, "/Script/GameTest")

class GlimmerfenPlayerHUDTest : public FWidgetTestFixture
{
protected:
    // The HUD appears at begin play, so the level has to be open and a frame run before it is
    // fetched. A fatal assertion in SetUp keeps the test body from running, which lets the tests
    // use HUD and Hero without null checks.
    void SetUp() override
    {
        FWidgetTestFixture::SetUp();
        ASSERT_TRUE(StartEngine("/Game/Maps/L_Play"));
        Frames();
        HUD = UGlimmerfenPlayerHUD::GetCurrentHUD();
        ASSERT_NE(HUD, nullptr) << "the play level shows the HUD at begin play";
        Hero = Cast<AGlimmerFenCharacter>(PC()->GetPawn());
        ASSERT_NE(Hero, nullptr);
    }
    void TearDown() override
    {
        // The text source is static and outlives a test, while the zone test's lambda refers to a
        // local variable. Clearing it first keeps the teardown and later tests from calling into a
        // finished function.
        UGlimmerfenPlayerHUD::SetZoneTextSource({});
        FWidgetTestFixture::TearDown();
    }
    UGlimmerfenPlayerHUD* HUD = nullptr;
    AGlimmerFenCharacter* Hero = nullptr;
};

TEST_F(GlimmerfenPlayerHUDTest, TheAssetBindsEveryWidgetAndTheCodeAddsItsThreeBoxes)
{
    // The three roots at the end are the boxes added by code; the others come from the asset. The
    // explicit element type lets pointers to different widget classes share one list.
    for (UWidget* W : std::initializer_list<UWidget*>{HUD->HealthBar, HUD->Icon_Dash, HUD->Icon_Heal, HUD->Icon_Projectile, HUD->Cooldown_Dash,
                                                     HUD->Cooldown_Heal, HUD->Cooldown_Projectile, HUD->BossRoot, HUD->ZoneRoot, HUD->ToastRoot})
        EXPECT_NE(W, nullptr);
    EXPECT_EQ(HUD->Icon_Dash->Brush.DrawAs, ESlateBrushDrawType::RoundedBox);
    EXPECT_NE(HUD->Icon_Dash->Brush.GetResourceObject(), nullptr) << "the icon keeps its texture";
    EXPECT_EQ(HUD->Cooldown_Dash->Font.Size, 30);
    EXPECT_GE(static_cast<UCanvasPanelSlot*>(HUD->HealthBar->Slot)->GetSize().Y, 30.0);
}

TEST_F(GlimmerfenPlayerHUDTest, AssetsWithMissingWidgetsOrANonCanvasRootAreSafe)
{
    // HealthBar has the right name but the wrong class, and the second child names a class that
    // does not exist. Neither may stop the HUD from being created.
    WriteContentFile("UI/WBP_BareHUD.json", R"({ "ParentClass": "GlimmerfenPlayerHUD",
      "Root": { "Class": "VerticalBox", "Children": [ { "Class": "TextBlock", "Name": "HealthBar" }, { "Class": "NoSuchWidget" } ] } })");
    auto* Bare = Cast<UGlimmerfenPlayerHUD>(CreateWidgetFromAsset(PC(), "/Game/UI/WBP_BareHUD"));
    ASSERT_NE(Bare, nullptr);
    Bare->AddToViewport(1);
    // Runs the HUD's per-frame work with its widgets unbound, where an unguarded pointer would
    // crash.
    Frames(3);
    EXPECT_EQ(Bare->HealthBar, nullptr) << "a widget of the wrong class stays unbound";
    EXPECT_EQ(Bare->Icon_Dash, nullptr);
    EXPECT_EQ(Bare->RootCanvas, nullptr);
    EXPECT_EQ(Bare->ToastRoot, nullptr) << "no canvas, no boxes";
    UGlimmerfenPlayerHUD::ShowToast(World(), FText::FromString("A"), FText(), FLinearColor::White, 2.f);  // the newest HUD has no toast box
    Frames();
    EXPECT_EQ(CreateWidgetFromAsset(PC(), "/Game/UI/WBP_Missing"), nullptr);
    // A path that climbs out of the content folder gives null, just like an asset that does not
    // exist.
    EXPECT_EQ(CreateWidgetFromAsset(PC(), "/Game/../etc/passwd"), nullptr);
}

TEST_F(GlimmerfenPlayerHUDTest, ToastsFadeInAndOutOnRealTimeAndShortOnesLastHalfASecond)
{
    // Widgets tick on real time: a paused game and a hit-stop's dilation change nothing.
    UGameplayStatics::SetGamePaused(World(), true);
    UGameplayStatics::SetGlobalTimeDilation(World(), 0.06f);
    // A duration of 0.2 s is raised to 0.5 s. At half a second the fade out begins before the fade
    // in has finished, so full opacity is reached only by the 2 s toast.
    const struct
    {
        float Duration, Lasts;
        const char* Subtitle;
        bool bFullOpacity;
    } Cases[] = {{0.2f, 0.5f, "", false}, {0.5f, 0.5f, "sub", false}, {2.f, 2.f, "sub", true}};
    for (const auto& C : Cases)
    {
        UGlimmerfenPlayerHUD::ShowToast(World(), FText::FromString("SAVED"), FText::FromString(C.Subtitle), FLinearColor(1, 0, 0, 1), C.Duration);
        // An empty subtitle is collapsed, not just hidden, so it takes up no room below the title.
        EXPECT_EQ(HUD->ToastSubtitle->GetVisibility(), *C.Subtitle ? ESlateVisibility::HitTestInvisible : ESlateVisibility::Collapsed);
        EXPECT_EQ(HUD->ToastTitle->ColorAndOpacity.GetSpecifiedColor(), FLinearColor(1, 0, 0, 1));
        float Peak = 0.f;
        int32 Shown = 0;
        // 240 frames are 4 s, twice the longest toast, so each case ends with the box hidden and
        // the next starts from there.
        for (int32 F = 0; F < 240; ++F)
        {
            Frames();
            Peak = std::max(Peak, HUD->ToastRoot->GetRenderOpacity());
            Shown += HUD->ToastRoot->GetRenderOpacity() > 0.f;
        }
        // Shown counts visible frames, so a toast of 0.5 s gives about 30 of them; two frames
        // either way are allowed.
        EXPECT_NEAR(Shown / 60.f, C.Lasts, 2.f / 60.f) << C.Duration;
        EXPECT_EQ(Peak > 0.999f, C.bFullOpacity) << C.Duration;
    }
}

TEST_F(GlimmerfenPlayerHUDTest, CooldownTextsRoundUpToTenthsAndHealthColoursFollowHealth)
{
    // Rounding goes up: 0.31 shows as 0.4 and 0.01 as 0.1, so a cooldown still running does not
    // read 0.0. A value already on a tenth, like 1.5, stays as it is.
    const struct
    {
        float Remaining;
        const char* Text;
    } Cooldowns[] = {{0.31f, "0.4"}, {0.01f, "0.1"}, {1.5f, "1.5"}};
    for (const auto& C : Cooldowns)
    {
        AHeroProbe::Of(*Hero, &AHeroProbe::NextDashTime) = World()->GetTimeSeconds() + C.Remaining + 1.f / 60.f;  // one frame passes before the HUD reads it
        Frames();
        EXPECT_EQ(HUD->Cooldown_Dash->GetText().ToString(), FString(C.Text)) << C.Remaining;
        EXPECT_EQ(HUD->Cooldown_Dash->GetVisibility(), ESlateVisibility::HitTestInvisible);
        EXPECT_FLOAT_EQ(HUD->Icon_Dash->GetRenderOpacity(), 0.45f);
    }
    // Time 0 lies in the past, so the dash is ready at once and the text disappears on the next
    // frame.
    AHeroProbe::Of(*Hero, &AHeroProbe::NextDashTime) = 0;
    Frames();
    EXPECT_EQ(HUD->Cooldown_Dash->GetVisibility(), ESlateVisibility::Hidden);
    Frames(5);
    EXPECT_GT(HUD->Icon_Dash->RenderTransform.Scale.X, 1.0) << "a pop when the dash is ready";

    // Each row has its own fill colour, and only the lowest health makes the bar throb.
    const struct
    {
        float Percent;
        FLinearColor Fill;
        bool bThrobs;
    } Health[] = {{1.f, {0.2f, 0.8f, 0.18f, 1}, false}, {0.5f, {1.f, 0.68f, 0.08f, 1}, false}, {0.25f, {0.975f, 0.38f, 0.09f, 1}, true}};
    for (const auto& C : Health)
    {
        // Health is written straight to the hero without dealing damage, since the HUD takes the
        // value from there.
        Hero->CurrentHealth = Hero->MaxHealth * C.Percent;
        double MaxScaleY = 0.0;
        for (int32 F = 0; F < 90; ++F)  // the hurt flash fades, the throb peaks within a quarter turn
        {
            Frames();
            // The peak is kept because the throb swings back and forth, and the last frame may
            // catch it at its normal size.
            MaxScaleY = std::max(MaxScaleY, HUD->HealthBar->RenderTransform.Scale.Y);
        }
        const FLinearColor& Fill = HUD->HealthBar->FillColorAndOpacity;
        EXPECT_NEAR(Fill.R, C.Fill.R, 1e-3) << C.Percent;
        EXPECT_NEAR(Fill.G, C.Fill.G, 1e-3) << C.Percent;
        EXPECT_NEAR(Fill.B, C.Fill.B, 1e-3) << C.Percent;
        EXPECT_NEAR(HUD->HealthBar->GetPercent(), C.Percent, 1e-3);
        EXPECT_EQ(MaxScaleY > 1.05, C.bThrobs) << C.Percent;
    }
}

TEST_F(GlimmerfenPlayerHUDTest, EachAbilityRingsReadyAtItsOwnPitch)
{
    UGlimmerfenAudioSubsystem* Audio = UGlimmerfenAudioSubsystem::Get(World());
    USoundBase* Ready = Audio->GetSfxSounds()[size_t(EGlimmerfenSound::CooldownReady)];
    double Now = 0.0;  // the platform clock, a second on for each ability (past the sound's interval)
    // The lambda reads Now by reference, so raising Now in the loop moves the subsystem's clock
    // without a real wait.
    Audio->SetClock([&Now] { return Now; });
    const struct
    {
        // Naming an inherited member through AHeroProbe still gives a pointer of the class that
        // declares it, so it fits this type and can be applied to the hero.
        double AGlimmerFenCharacter::*Until;
        float Pitch;
    } Cases[] = {{&AHeroProbe::NextDashTime, 1.f}, {&AHeroProbe::NextHealTime, 1.12f}, {&AHeroProbe::NextProjectileTime, 1.24f}};
    for (const auto& C : Cases)
    {
        Now += 1.0;
        // The ring marks the change from cooling to ready, so the HUD first has to see a frame
        // with the cooldown running. At 0.1 s it ends well within the 30 frames that follow.
        AHeroProbe::Of(*Hero, C.Until) = World()->GetTimeSeconds() + 0.1;
        Frames();  // cooling
        // Other sounds may be playing in the level, so only components with the ready sound are
        // counted.
        auto Rings = [&] {
            std::vector<UAudioComponent*> Out;
            for (UAudioComponent* A : FAudioDevice::Get()->GetPlayingComponents(World()))
                if (A->Sound == Ready)
                    Out.push_back(A);
            return Out;
        };
        // A ring from the previous ability may still be playing, so the test expects one more than
        // before and not exactly one.
        const size_t Before = Rings().size();
        Frames(30);
        const std::vector<UAudioComponent*> After = Rings();
        ASSERT_EQ(After.size(), Before + 1) << C.Pitch;
        // Takes the last component as the new ring, which relies on the device listing later
        // sounds after earlier ones.
        EXPECT_FLOAT_EQ(After.back()->PitchMultiplier, C.Pitch);
    }
    Audio->SetClock({});
}

TEST_F(GlimmerfenPlayerHUDTest, ZonesAreAnnouncedOnceUntilAnotherZoneComesBetween)
{
    const char* Zone = "SHORE";
    // Zone is captured by reference, so pointing it at another name below changes what the HUD is
    // told. The position is ignored and true reports that there is a zone.
    UGlimmerfenPlayerHUD::SetZoneTextSource([&Zone](const UObject*, const FVector&, FText& Title, FText& Subtitle) {
        Title = FText::FromString(Zone);
        Subtitle = FText::FromString("sub");
        return true;
    });
    // "shore" differs from the last zone only in case, so it counts as the same one and stays
    // silent. Once WOODS has come between, SHORE is announced again.
    const struct
    {
        const char* Zone;
        bool bAnnounced;
    } Steps[] = {{"SHORE", true}, {"shore", false}, {"WOODS", true}, {"SHORE", true}};
    for (const auto& S : Steps)
    {
        Zone = S.Zone;
        // A third of a second gives the HUD time to ask for the zone and start its banner.
        Frames(20);
        EXPECT_EQ(HUD->ZoneRoot->GetRenderOpacity() > 0.f, S.bAnnounced) << S.Zone;
        Frames(int32(4.5f * 60));  // long enough for a banner to end
    }
    EXPECT_EQ(HUD->ZoneTitle->GetText().ToString(), FString("SHORE"));
}

TEST_F(GlimmerfenPlayerHUDTest, TheBossBarShowsWhileTheBossFightsInItsPhaseColour)
{
    // The course's own king waits at the summit; the stand-in takes its place here.
    for (TActorIterator<AGlimmerfenBoss> It(World()); It; ++It)
        It->Destroy();
    Frames(40);
    EXPECT_EQ(HUD->BossRoot->GetRenderOpacity(), 0.f) << "no boss, no bar";
    auto* Boss = World()->SpawnActor<AHudTestBoss>();
    Boss->Health = 0.6f;
    // Two thirds of a second with the boss present, so that an opacity of 0 means it was passed
    // over and not merely yet to be noticed.
    Frames(40);
    EXPECT_EQ(HUD->BossRoot->GetRenderOpacity(), 0.f) << "a boss that does not fight stays hidden";
    Boss->bEngaged = true;
    Frames(30);
    EXPECT_GT(HUD->BossRoot->GetRenderOpacity(), 0.999f);
    EXPECT_EQ(HUD->BossName->GetText().ToString(), FString("THE TEST KING"));
    EXPECT_NEAR(HUD->BossBar->GetPercent(), 0.6f, 1e-3);
    EXPECT_EQ(HUD->BossBar->FillColorAndOpacity, FLinearColor(0.45f, 0.12f, 0.75f, 1.f));
    Boss->bPhase = true;
    // One frame is enough, as the phase colour is switched and not blended.
    Frames();
    EXPECT_EQ(HUD->BossBar->FillColorAndOpacity, FLinearColor(1.f, 0.38f, 0.06f, 1.f));
    // The HUD may not go on reading a destroyed boss, yet the bar still has to fade; 2 s leave
    // time for that.
    Boss->Destroy();
    Frames(120);
    EXPECT_EQ(HUD->BossRoot->GetRenderOpacity(), 0.f) << "a destroyed boss fades out";
}

TEST_F(GlimmerfenPlayerHUDTest, TheCourseAnnouncesTheShoreAndItsToastsReachTheHUD)
{
    Frames(30);
    EXPECT_EQ(HUD->ZoneTitle->GetText().ToString(), FString("THE SUNNY SHORE"));
    EXPECT_GT(HUD->ZoneRoot->GetRenderOpacity(), 0.f);
    TActorIterator<AGlimmerfenBoss> King(World());
    ASSERT_TRUE(King);
    // The name is filled in as soon as a boss is tracked, before the bar is visible, so it can be
    // compared while the opacity is 0.
    EXPECT_EQ(HUD->BossName->GetText().ToString(), King->GetBossName().ToString()) << "the king at the summit is tracked";
    EXPECT_EQ(HUD->BossRoot->GetRenderOpacity(), 0.f) << "and hidden until it fights";
    FGlimmerfenToast::ShowToast(World(), FText::FromString("FROM THE COURSE"), FText(), FLinearColor::White, 2.f);
    // The title is set within the call itself, so no frame has to pass before it is read.
    EXPECT_EQ(HUD->ToastTitle->GetText().ToString(), FString("FROM THE COURSE"));
}

TEST_F(GlimmerfenPlayerHUDTest, ToastsWithoutAHUDOrFromAnotherWorldAreDropped)
{
    // A bare world that the HUD does not belong to; the toast has to be dropped by comparing
    // worlds, as a HUD is on screen.
    auto* Other = NewObject<UWorld>();
    UGlimmerfenPlayerHUD::ShowToast(Other, FText::FromString("ELSEWHERE"), FText(), FLinearColor::White, 2.f);
    Frames();
    EXPECT_EQ(HUD->ToastRoot->GetRenderOpacity(), 0.f);
    Other->ConditionalDestroy();
    UGlimmerfenPlayerHUD::ShowToast(nullptr, FText::FromString("NOBODY"), FText(), FLinearColor::White, 2.f);
    // Taking the HUD off the screen also clears the current one, so the late toast below finds
    // none to show it.
    HUD->RemoveFromParent();
    EXPECT_EQ(UGlimmerfenPlayerHUD::GetCurrentHUD(), nullptr);
    UGlimmerfenPlayerHUD::ShowToast(World(), FText::FromString("LATE"), FText(), FLinearColor::White, 2.f);
    // Nothing is left to compare; the frame only has to run through after a toast without a HUD.
    Frames();
}
