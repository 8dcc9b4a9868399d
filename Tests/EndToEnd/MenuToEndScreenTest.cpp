// A whole run through the interface with the keyboard: a bare start opens the menu, Enter plays,
// the heads-up display shows over the course, the end screen opens and Escape returns to the menu.
#include "Shared/WidgetFixture.h"

#include "GlimmerFen/GlimmerfenPlayerHUD.h"
#include "GlimmerFen/UI/GlimmerfenEndScreen.h"
#include "GlimmerFen/UI/GlimmerfenMenuWidget.h"

class MenuToEndScreenTest : public FWidgetTestFixture
{
};

TEST_F(MenuToEndScreenTest, MenuPlayHudEndScreenAndBackByKeyboard)
{
    ASSERT_TRUE(StartEngine());
    Frames(10);
    ASSERT_EQ(World()->GetMapName(), FString("L_MainMenu"));
    UAudioComponent* MenuMusic = UGlimmerfenMenuWidget::GetMenuMusic();
    ASSERT_NE(MenuMusic, nullptr);

    EXPECT_TRUE(PressKey("Enter")) << "Play has the focus";
    Frames(2);
    ASSERT_EQ(World()->GetMapName(), FString("L_Play"));
    UGlimmerfenPlayerHUD* HUD = UGlimmerfenPlayerHUD::GetCurrentHUD();
    ASSERT_NE(HUD, nullptr);
    EXPECT_EQ(PC()->GetInputMode().Kind, EInputModeKind::GameOnly);
    EXPECT_FALSE(PC()->bShowMouseCursor);
    EXPECT_FALSE(PressKey("W")) << "in play, keys go to the game";
    Frames(30);
    EXPECT_FALSE(Overlay.IsEmpty()) << "the HUD draws";

    UGlimmerfenEndScreen* Screen = UGlimmerfenEndScreen::ShowEndScreen(PC(), 321.f, 4, 6);
    ASSERT_NE(Screen, nullptr);
    Frames(60);
    EXPECT_TRUE(PressKey("Escape"));
    Frames(2);
    EXPECT_EQ(World()->GetMapName(), FString("L_MainMenu"));
    EXPECT_EQ(UGlimmerfenPlayerHUD::GetCurrentHUD(), nullptr) << "the HUD went with its level";
    EXPECT_EQ(PC()->GetInputMode().Kind, EInputModeKind::UIOnly);
    EXPECT_TRUE(PressKey("Down"));
    EXPECT_TRUE(PressKey("Enter")) << "Quit";
    EXPECT_TRUE(Engine->IsExitRequested());
}
