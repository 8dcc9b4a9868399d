// The main menu's widget class, and the toy look every widget of the game shares: chunky bold text
// with an ink outline and a soft drop shadow, rounded boxes with a thick ink outline, rounded
// progress bars and candy-coloured rounded buttons that lighten when hovered and turn orange when
// pressed. The style functions keep no state.
//
// UGlimmerfenMenuWidget restyles whatever the menu asset holds in that look, builds an animated sky
// behind it (when its root is a canvas), animates the title, the "PRESS ..." prompts, the buttons
// and the clouds every frame, plays the buttons' hover and click sounds and starts the menu music
// in the main-menu level (never restarting music that still plays).
#pragma once

#include "Object/WeakObjectPtr.h"
#include "UI/Button.h"
#include "UI/CanvasPanel.h"
#include "UI/Image.h"
#include "UI/ProgressBar.h"
#include "UI/TextBlock.h"
#include "UI/UserWidget.h"

class UAudioComponent;

namespace GlimmerfenToyStyle
{
inline constexpr FLinearColor Ink{0.035f, 0.022f, 0.02f, 1.f};         // outlines and button text
inline constexpr FLinearColor Shadow{0.035f, 0.022f, 0.02f, 0.65f};     // text drop shadow
inline constexpr FLinearColor Cream{1.f, 0.9f, 0.7f, 1.f};              // text
inline constexpr FLinearColor Gold{1.f, 0.68f, 0.08f, 1.f};             // titles
inline constexpr float ShadowOffsetY = 3.f;                             // units, straight down
inline constexpr int32 LetterSpacing = 40;                              // 1/1000 em

// The widgets' animation helpers: x^2 (3 - 2x) for x in 0..1, and a per-channel blend (alpha too).
inline float SmoothStep01(float X) { return X * X * (3.f - 2.f * X); }
inline FLinearColor LerpColor(const FLinearColor& A, const FLinearColor& B, float T)
{
    return FLinearColor(A.R + (B.R - A.R) * T, A.G + (B.G - A.G) * T, A.B + (B.B - A.B) * T, A.A + (B.A - A.A) * T);
}
// Moves Value toward Target by at most Step; takes Target once the squared difference is below 1e-8.
inline float StepToward(float Value, float Target, float Step)
{
    const float D = Target - Value;
    if (D * D < 1e-8f)
        return Target;
    return Value + (D > Step ? Step : D < -Step ? -Step : D);
}
}  // namespace GlimmerfenToyStyle

// The default font's bold face at Size points, letter spacing 40, an outline of OutlineSize units
// rounded to the nearest whole unit (halves up) in OutlineColor.
FSlateFontInfo MakeToyFont(int32 Size, float OutlineSize, const FLinearColor& OutlineColor);
// Toy font (ink outline), the colour; with bShadow the drop shadow, else a fully transparent
// shadow (its offset kept). Nothing for a null text.
void StyleToyText(UTextBlock* Text, int32 Size, const FLinearColor& Color, float OutlineSize, bool bShadow);
// A rounded box of Color, Radius on every corner (fixed), an outline of OutlineWidth in OutlineColor
// that fades with the brush.
FSlateBrush MakeRoundedBrush(const FLinearColor& Color, float Radius, const FLinearColor& OutlineColor, float OutlineWidth);
// A rounded, ink-outlined background of BackgroundColor and a white rounded fill (its colour is the
// bar's fill colour); no marquee.
void StyleToyProgressBar(UProgressBar* Bar, const FLinearColor& BackgroundColor, float Radius, float OutlineWidth);
// Rounded brushes of Color for the normal, hovered (lighter), pressed (toward orange) and disabled
// states, ink foreground, content sinking 3 units when pressed.
void StyleToyButton(UButton* Button, const FLinearColor& Color);
// Whether one of the widget's parents (not the widget itself) is a button.
bool IsInsideButton(const UWidget* Widget);
// The resource of an image's brush or a border's background; null for anything else.
UObject* GetBrushResource(const UWidget* Widget);

class UGlimmerfenMenuWidget : public UUserWidget
{
    GF_CLASS(UGlimmerfenMenuWidget, UUserWidget)
public:
    static void StaticReflect(UClass& C);

    FLinearColor ButtonColor{1.f, 0.68f, 0.08f, 1.f};  // every restyled button
    FLinearColor SkyColor{0.2f, 0.55f, 0.9f, 1.f};     // the backdrop's sky (or full-screen backgrounds without a canvas root)

    std::vector<UButton*> Buttons;       // restyled buttons, in tree order
    UTextBlock* TitleText = nullptr;     // the largest text outside buttons
    std::vector<UTextBlock*> PromptTexts;// texts containing "PRESS"
    UCanvasPanel* Backdrop = nullptr;    // the code-built sky
    std::vector<UImage*> Clouds;

    // Restyles the tree once; later calls do nothing.
    void ApplyToyStyle();
    void HandleButtonClicked();
    void HandleButtonHovered();

    // The menu music shared by every menu widget (null when none plays).
    static UAudioComponent* GetMenuMusic();

protected:
    void NativeConstruct() override;
    void NativeTick(const FGeometry& MyGeometry, float InDeltaTime) override;

private:
    void BuildSkyBackdrop();
    UImage* MakeBackdropImage(const FLinearColor& Color, float Radius, const FVector2D& Anchor, const FVector2D& Position, const FVector2D& Size, float OutlineWidth);

    std::vector<float> CloudSpeeds;       // units per second, one per cloud
    std::vector<float> ButtonHighlights;  // 0..1, one per button
    float ElapsedTime = 0.f;              // s of real time since construction
    bool bStyled = false;
};
