// The end screen: its stats line, the seeded confetti, leaving with Escape, focus and controllers.
#include "Shared/WidgetFixture.h"

#include "Framework/GameplayStatics.h"
#include "Framework/Pawn.h"
#include "GlimmerFen/GlimmerfenEndScreenHook.h"
#include "GlimmerFen/UI/GlimmerfenEndScreen.h"

// Opens the play level and runs a frame before each test, so the controller and its pawn are there
// when a screen is shown.
class GlimmerfenEndScreenTest : public FWidgetTestFixture
{
protected:
    void SetUp() override
    {
        FWidgetTestFixture::SetUp();
        ASSERT_TRUE(StartEngine("/Game/Maps/L_Play"));
        Frames();
    }
};

TEST_F(GlimmerfenEndScreenTest, TheStatsLineShowsRoundedTimeAndCampfires)
{
    auto* Screen = UGlimmerfenEndScreen::ShowEndScreen(PC(), 10.f, 1, 2);
    ASSERT_NE(Screen, nullptr);
    // 59.5 s rounds to 60 and carries over to 1:00, while 59.4 s stays at 0:59. A negative time
    // shows as 0:00. 75 * 60 + 3 s gives 75:03, as minutes run past 60 without an hours field. A
    // total of 0 drops the campfire part, even with one lit.
    const struct
    {
        float Seconds;
        int32 Lit, Total;
        const char* Line;
    } Cases[] = {
        {59.5f, 2, 5, "Time  1:00      Campfires lit  2 / 5"},
        {-4.f, 0, 5, "Time  0:00      Campfires lit  0 / 5"},
        {75 * 60 + 3.f, 1, 0, "Time  75:03"},
        {59.4f, 0, 0, "Time  0:59"},
    };
    for (const auto& C : Cases)
    {
        Screen->SetStats(C.Seconds, C.Lit, C.Total);
        EXPECT_EQ(Screen->StatsText->GetText().ToString(), FString(C.Line)) << C.Seconds;
    }
    // Key and namespace are checked instead of the wording, so a changed or translated title does
    // not break the test.
    EXPECT_EQ(Screen->TitleText->GetText().GetKey(), FString("EndTitle"));
    EXPECT_EQ(Screen->TitleText->GetText().GetNamespace(), FString("Glimmerfen"));
}

TEST_F(GlimmerfenEndScreenTest, ConfettiIsLaidOutTheSameEveryRunAndWrapsOntoTheScreen)
{
    auto* First = UGlimmerfenEndScreen::ShowEndScreen(PC(), 1.f, 0, 0);
    // Built in the same run as the first, so equal pieces show that a screen starts the random
    // sequence afresh and does not carry on where the last one stopped.
    auto* Second = UGlimmerfenEndScreen::ShowEndScreen(PC(), 1.f, 0, 0);
    ASSERT_EQ(First->GetConfettiPieces().size(), size_t(UGlimmerfenEndScreen::ConfettiCount));
    for (size_t I = 0; I < First->GetConfettiPieces().size(); ++I)
    {
        EXPECT_EQ(First->GetConfettiPieces()[I].XFraction, Second->GetConfettiPieces()[I].XFraction);
        EXPECT_EQ(First->GetConfettiPieces()[I].FallSpeed, Second->GetConfettiPieces()[I].FallSpeed);
        EXPECT_EQ(First->Confetti[I]->Brush.TintColor.GetSpecifiedColor(), Second->Confetti[I]->Brush.TintColor.GetSpecifiedColor());
    }
    // Every piece falls past the bottom at least once in 25 s; each comes back inside the width.
    Frames(25 * 30, 1.f / 30.f);
    for (const FConfettiPiece& P : First->GetConfettiPieces())
    {
        EXPECT_GE(P.XFraction, 0.f);
        EXPECT_LE(P.XFraction, 1.f);
        // A piece may sink a little below a screen 1080 high before it wraps, so the bound lies 41
        // beyond the edge.
        EXPECT_LT(P.PosY, 1080.f + 41.f);
    }
}

TEST_F(GlimmerfenEndScreenTest, EscapeReturnsToTheMenuOnceAfterTheDelayAndClicksKeepFocus)
{
    APawn* Hero = PC()->GetPawn();
    auto* Screen = UGlimmerfenEndScreen::ShowEndScreen(PC(), 100.f, 3, 5);
    ASSERT_NE(Screen, nullptr);
    // The hero is still in the level behind the screen, so it can neither be steered nor hurt
    // while the screen is up.
    EXPECT_FALSE(Hero->InputEnabled());
    EXPECT_FALSE(Hero->CanBeDamaged());
    EXPECT_EQ(PC()->GetInputMode().Kind, EInputModeKind::UIOnly);
    EXPECT_TRUE(PC()->bShowMouseCursor);
    EXPECT_TRUE(Screen->HasUserFocus(PC()));

    Frames(30);  // 0.5 s
    EXPECT_TRUE(PressKey("Escape")) << "swallowed before the delay";
    Frames();
    EXPECT_FALSE(Engine->HasPendingTravel());
    EXPECT_TRUE(PressKey("W")) << "UI-only input: the pawn never sees keys";

    // A click on the backdrop keeps the focus on the screen.
    FWidgetViewport::Get().SetCursorPosition(100, 100);
    EXPECT_TRUE(FWidgetViewport::Get().HandleMouseButton(PC(), FName("LeftMouseButton"), true));
    FWidgetViewport::Get().HandleMouseButton(PC(), FName("LeftMouseButton"), false);
    EXPECT_TRUE(Screen->HasUserFocus(PC()));

    // At 60 frames a second, 30 + 1 + 20 frames since the screen opened make 0.85 s, just over the
    // 0.8 s delay.
    Frames(20);  // past 0.8 s
    EXPECT_TRUE(PressKey("Gamepad_Special_Right"));
    EXPECT_TRUE(Engine->HasPendingTravel());
    EXPECT_TRUE(PressKey("Escape")) << "leaving: handled, and nothing more happens";
    // The requested travel is carried out during this frame, so the map name may be read only
    // after it.
    Frames();
    EXPECT_EQ(World()->GetMapName(), FString("L_MainMenu"));
}

TEST_F(GlimmerfenEndScreenTest, TheVictoryHookOpensTheEndScreen)
{
    FGlimmerfenEndScreenHook::ShowEndScreen(PC(), 61.f, 2, 3);
    // The test takes no screen from the hook, so it searches the viewport; exactly one match shows
    // that the hook opened a screen and did not open two.
    std::vector<UGlimmerfenEndScreen*> Screens;
    for (UUserWidget* W : FWidgetViewport::Get().GetWidgets())
        if (auto* S = Cast<UGlimmerfenEndScreen>(W))
            Screens.push_back(S);
    ASSERT_EQ(Screens.size(), 1u);
    EXPECT_EQ(Screens[0]->StatsText->GetText().ToString(), FString("Time  1:01      Campfires lit  2 / 3"));
}

TEST_F(GlimmerfenEndScreenTest, NoScreenForAnEmptyOrRemoteController)
{
    EXPECT_EQ(UGlimmerfenEndScreen::ShowEndScreen(nullptr, 1.f, 0, 0), nullptr);
    // A controller spawned like this is not a local one, so it counts as remote and gets no
    // screen.
    auto* Remote = World()->SpawnActor<APlayerController>();
    EXPECT_FALSE(Remote->IsLocalController());
    EXPECT_EQ(UGlimmerfenEndScreen::ShowEndScreen(Remote, 1.f, 0, 0), nullptr);
}
