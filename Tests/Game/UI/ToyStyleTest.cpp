// The shared toy look: fonts, rounded brushes, bars and button states.
#include "GlimmerFen/UI/GlimmerfenMenuWidget.h"
#include "UI/Border.h"
#include "UI/WidgetTree.h"

#include <gtest/gtest.h>

// Runs the shared styling helpers on widgets built in a bare widget tree and reads back the
// resulting font, brush and bar settings. Needs no world or screen: a test makes its own tree,
// styles widgets from it and destroys it at the end. Font sizes and shadows are checked here,
// button states, nesting and bars in the next test.
TEST(GlimmerfenToyStyle, FontsRoundTheirOutlineAndTextsWithoutShadowKeepTheOffset)
{
    // The two rows around a half pin the rounding: 2.5 goes up to 3 while 2.4 goes down to 2, so
    // plain truncation would fail the first row.
    const struct
    {
        float Outline;
        int32 Expected;
    } Cases[] = {{2.5f, 3}, {2.4f, 2}, {0.f, 0}, {7.f, 7}};
    for (const auto& C : Cases)
    {
        const FSlateFontInfo Font = MakeToyFont(30, C.Outline, GlimmerfenToyStyle::Ink);
        EXPECT_EQ(Font.OutlineSettings.OutlineSize, C.Expected) << C.Outline;
        EXPECT_EQ(Font.LetterSpacing, 40);
        EXPECT_EQ(Font.TypefaceFontName, FName("Bold"));
    }
    auto* Tree = NewObject<UWidgetTree>();
    auto* Text = Tree->ConstructWidget<UTextBlock>();
    // An offset no style would choose, so the unshadowed call can be seen to leave it alone and
    // hide the shadow through its alpha instead.
    Text->SetShadowOffset(FVector2D(5, 7));
    StyleToyText(Text, 20, GlimmerfenToyStyle::Cream, 2.f, false);
    EXPECT_EQ(Text->ShadowOffset, FVector2D(5, 7));
    EXPECT_EQ(Text->ShadowColorAndOpacity.A, 0.f);
    StyleToyText(Text, 20, GlimmerfenToyStyle::Cream, 2.f, true);
    EXPECT_EQ(Text->ShadowOffset, FVector2D(0, 3));
    StyleToyText(nullptr, 20, GlimmerfenToyStyle::Cream, 2.f, true);  // nothing, no crash
    Tree->ConditionalDestroy();
}

TEST(GlimmerfenToyStyle, ButtonStatesLightenAndTurnOrangeAndBarsFillWhite)
{
    auto* Tree = NewObject<UWidgetTree>();
    auto* Button = Tree->ConstructWidget<UButton>();
    const FLinearColor C(0.2f, 0.4f, 0.6f, 1.f);
    StyleToyButton(Button, C);
    const FButtonStyle& S = Button->GetStyle();
    // Hovered is the base colour moved 30% toward white: red 0.2 + 0.8 * 0.3 = 0.44, green 0.4 +
    // 0.6 * 0.3 = 0.58. The brushes are references into the button's style, so the button must
    // outlive the table.
    const struct
    {
        const char* State;
        const FSlateBrush& Brush;
        FLinearColor Tint;
        float Outline;
    } Cases[] = {
        {"normal", S.Normal, C, 4.f},
        {"hovered", S.Hovered, FLinearColor(0.44f, 0.58f, 0.72f, 1.f), 5.f},
        {"pressed", S.Pressed, FLinearColor(0.64f, 0.389f, 0.303f, 1.f), 5.f},
        {"disabled", S.Disabled, FLinearColor(0.45f, 0.42f, 0.4f, 0.75f), 4.f},
    };
    for (const auto& Case : Cases)
    {
        const FLinearColor& T = Case.Brush.TintColor.GetSpecifiedColor();
        EXPECT_NEAR(T.R, Case.Tint.R, 1e-4) << Case.State;
        EXPECT_NEAR(T.G, Case.Tint.G, 1e-4) << Case.State;
        EXPECT_NEAR(T.B, Case.Tint.B, 1e-4) << Case.State;
        EXPECT_NEAR(T.A, Case.Tint.A, 1e-4) << Case.State;
        EXPECT_EQ(Case.Brush.OutlineSettings.Width, Case.Outline) << Case.State;
        EXPECT_EQ(Case.Brush.DrawAs, ESlateBrushDrawType::RoundedBox);
        EXPECT_EQ(Case.Brush.OutlineSettings.CornerRadii.X, 18.0);
    }
    EXPECT_EQ(S.PressedPadding.Top - S.NormalPadding.Top, 3.f) << "the content sinks 3 units when pressed";

    // Inside-button tests look at the parents only.
    auto* Inner = Tree->ConstructWidget<UButton>();
    auto* Label = Tree->ConstructWidget<UTextBlock>();
    Button->SetContent(Inner);
    Inner->SetContent(Label);
    // The chain is Button, Inner, Label. A button does not count as inside itself, so Inner passes
    // through its parent and the outermost one fails.
    EXPECT_FALSE(IsInsideButton(Button));
    EXPECT_TRUE(IsInsideButton(Inner));
    EXPECT_TRUE(IsInsideButton(Label));
    EXPECT_FALSE(IsInsideButton(nullptr));

    auto* Bar = Tree->ConstructWidget<UProgressBar>();
    StyleToyProgressBar(Bar, FLinearColor(0.3f, 0.f, 0.f, 1.f), 14.f, 4.f);
    // The drawn fill is the image tint multiplied by the fill colour, so any tint but white would
    // shift the colour a caller sets later.
    EXPECT_EQ(Bar->WidgetStyle.FillImage.TintColor.GetSpecifiedColor(), FLinearColor::White);
    EXPECT_EQ(Bar->FillColorAndOpacity, FLinearColor::White) << "white until the caller sets the fill colour";
    EXPECT_EQ(Bar->WidgetStyle.BackgroundImage.OutlineSettings.Color.GetSpecifiedColor(), GlimmerfenToyStyle::Ink);

    auto* Plain = Tree->ConstructWidget<UBorder>();
    EXPECT_EQ(GetBrushResource(Plain), nullptr);
    EXPECT_EQ(GetBrushResource(Label), nullptr);
    Tree->ConditionalDestroy();
}
