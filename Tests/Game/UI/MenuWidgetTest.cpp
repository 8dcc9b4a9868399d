// The main menu: restyling, the backdrop, the title and prompts, focus and buttons, and its music.
#include "Shared/WidgetFixture.h"

#include "Framework/Audio/AudioComponent.h"
#include "GlimmerFen/UI/GlimmerfenMenuWidget.h"
#include "UI/VerticalBox.h"
#include "UI/WidgetAsset.h"
#include "UI/WidgetTree.h"

// Has no SetUp of its own, because the tests start in different levels and each has to call
// StartEngine itself.
class GlimmerfenMenuWidgetTest : public FWidgetTestFixture
{
protected:
    // Gives the first menu in the viewport's order, or null when there is none.
    UGlimmerfenMenuWidget* Menu() const
    {
        for (UUserWidget* W : FWidgetViewport::Get().GetWidgets())
            if (auto* M = Cast<UGlimmerfenMenuWidget>(W))
                return M;
        return nullptr;
    }
};

TEST_F(GlimmerfenMenuWidgetTest, TheMenuLevelShowsTheRestyledMenuWithItsSkyAndMusic)
{
    ASSERT_TRUE(StartEngine());  // a bare start opens the menu
    Frames();
    EXPECT_EQ(World()->GetMapName(), FString("L_MainMenu"));
    UGlimmerfenMenuWidget* M = Menu();
    ASSERT_NE(M, nullptr);
    ASSERT_EQ(M->Buttons.size(), 2u);
    ASSERT_NE(M->TitleText, nullptr);
    EXPECT_EQ(M->TitleText->GetText().ToString(), FString("GLIMMERFEN"));
    EXPECT_EQ(M->TitleText->Font.Size, 108) << "1.35 times the designed 80";
    EXPECT_EQ(M->TitleText->ColorAndOpacity.GetSpecifiedColor(), GlimmerfenToyStyle::Gold);
    ASSERT_EQ(M->PromptTexts.size(), 1u);
    auto* PlayLabel = Cast<UTextBlock>(M->WidgetTree->FindWidget(FName("PlayLabel")));
    // 36 * 1.1 is 39.6 and the label ends up at 40, so the scaled size is rounded, not cut off.
    EXPECT_EQ(PlayLabel->Font.Size, 40) << "1.1 times the designed 36";
    EXPECT_EQ(PlayLabel->ColorAndOpacity.GetSpecifiedColor(), GlimmerfenToyStyle::Ink);
    EXPECT_EQ(PlayLabel->Font.OutlineSettings.OutlineSize, 0);
    // The designed background stays in the tree and can still be found by name; only its alpha
    // goes to 0.
    EXPECT_EQ(Cast<UImage>(M->WidgetTree->FindWidget(FName("Background")))->ColorAndOpacity.A, 0.f) << "the code-built sky shows through";
    ASSERT_NE(M->Backdrop, nullptr);
    EXPECT_EQ(M->Clouds.size(), 5u);
    // The low order puts the sky behind the rest of the canvas. The static_cast is unchecked and
    // holds only while the backdrop is a direct child of a canvas panel.
    EXPECT_EQ(static_cast<UCanvasPanelSlot*>(M->Backdrop->Slot)->GetZOrder(), -100);
    EXPECT_TRUE(M->Buttons[0]->HasKeyboardFocus()) << "Play is focused";
    EXPECT_EQ(PC()->GetInputMode().Kind, EInputModeKind::UIOnly);

    UAudioComponent* Music = UGlimmerfenMenuWidget::GetMenuMusic();
    ASSERT_NE(Music, nullptr);
    EXPECT_TRUE(Music->IsPlaying());
    // Clouds drift, the focused button grows, the prompt pulses.
    const double CloudX = M->Clouds[1]->RenderTransform.Translation.X;
    Frames(30);
    EXPECT_NE(M->Clouds[1]->RenderTransform.Translation.X, CloudX);
    EXPECT_GT(M->Buttons[0]->RenderTransform.Scale.X, 1.05);
    EXPECT_NEAR(M->Buttons[1]->RenderTransform.Scale.X, 1.0, 1e-6);
    EXPECT_NE(M->PromptTexts[0]->GetRenderOpacity(), 1.f);

    // Down moves the focus to Quit.
    EXPECT_TRUE(PressKey("Down"));
    EXPECT_TRUE(M->Buttons[1]->HasKeyboardFocus());
    // The gamepad has to move the focus as the arrow keys do, here back from Quit to Play.
    EXPECT_TRUE(PressKey("Gamepad_DPad_Up"));
    EXPECT_TRUE(M->Buttons[0]->HasKeyboardFocus());
}

TEST_F(GlimmerfenMenuWidgetTest, AMenuWithoutACanvasRootGetsNoSkyAndTintsItsBackgroundsAndMusicOnlyPlaysInTheMenuLevel)
{
    ASSERT_TRUE(StartEngine("/Game/Maps/L_Play"));
    Frames();
    // The file has to exist before the widget is created from it. Its root is a VerticalBox, so
    // there is no canvas to place a sky on. Back has no texture and takes the sky colour in its
    // place, while Textured has one and must not be turned into a flat tint.
    WriteContentFile("UI/WBP_FlatMenu.json", R"({ "ParentClass": "GlimmerfenMenuWidget",
      "Root": { "Class": "VerticalBox", "Children": [
        { "Class": "Image", "Name": "Back", "Properties": { "DrawAs": "Box" } },
        { "Class": "Image", "Name": "Textured", "Properties": { "Texture": "/Game/UI/T_Icon_Dash" } },
        { "Class": "TextBlock", "Name": "Hint", "Properties": { "Text": "press any key", "FontSize": 20 } } ] } })");
    auto* M = Cast<UGlimmerfenMenuWidget>(CreateWidgetFromAsset(PC(), "/Game/UI/WBP_FlatMenu"));
    ASSERT_NE(M, nullptr);
    M->AddToViewport(0);
    EXPECT_EQ(M->Backdrop, nullptr);
    EXPECT_EQ(Cast<UImage>(M->WidgetTree->FindWidget(FName("Back")))->ColorAndOpacity, M->SkyColor);
    auto* Textured = Cast<UImage>(M->WidgetTree->FindWidget(FName("Textured")));
    EXPECT_EQ(Textured->Brush.DrawAs, ESlateBrushDrawType::Image) << "a textured image keeps its look";
    EXPECT_EQ(M->PromptTexts.size(), 1u) << "\"press\" in any case";
    EXPECT_EQ(UGlimmerfenMenuWidget::GetMenuMusic(), nullptr) << "no menu music outside the menu level";
    // Styling multiplies font sizes and collects prompts, so a second pass that did its work again
    // would enlarge the text once more and list the hint twice.
    M->ApplyToyStyle();  // once only
    EXPECT_EQ(M->PromptTexts.size(), 1u);
}

TEST_F(GlimmerfenMenuWidgetTest, ReturningToTheMenuKeepsTheMusicPlaying)
{
    ASSERT_TRUE(StartEngine());
    Frames();
    UAudioComponent* Music = UGlimmerfenMenuWidget::GetMenuMusic();
    ASSERT_NE(Music, nullptr);
    // A second menu in the same level finds the music playing and starts none.
    WriteContentFile("UI/WBP_Second.json", R"({ "ParentClass": "GlimmerfenMenuWidget", "Root": { "Class": "CanvasPanel" } })");
    // This menu has an empty canvas, without title, buttons or prompts, so adding it also shows
    // that styling copes when it finds none of them.
    CreateWidgetFromAsset(PC(), "/Game/UI/WBP_Second")->AddToViewport(1);
    // The same component shows that the music was neither restarted nor replaced by the second
    // menu.
    EXPECT_EQ(UGlimmerfenMenuWidget::GetMenuMusic(), Music);
}
