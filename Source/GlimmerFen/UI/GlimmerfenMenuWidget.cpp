/*
 * Gives the menus their toy look: free functions build the fonts, brushes and control styles, and
 * a base menu widget applies them to a tree laid out elsewhere. On construction the widget walks
 * that tree once, restyles what it finds, and remembers the buttons, the title and the prompts. It
 * then puts a painted sky behind them if the root is a canvas. NativeTick animates the remembered
 * widgets and the clouds from one running clock. The menu music handle is shared across the file,
 * so it does not belong to a single widget.
 */
#include "GlimmerFen/UI/GlimmerfenMenuWidget.h"

#include "Object/Reflect.h"
#include "Core/Math/MathUtility.h"
#include "Framework/Audio/AudioComponent.h"
#include "Framework/GameplayStatics.h"
#include "GlimmerFen/Audio/GlimmerfenAudio.h"
#include "UI/Border.h"
#include "UI/WidgetTree.h"

#include <cmath>

GF_IMPLEMENT_CLASS(UGlimmerfenMenuWidget, "/Script/GlimmerFen")

using namespace GlimmerfenToyStyle;

namespace
{
// Being weak, it does not keep the component alive and reads as null once that is gone, which lets
// NativeConstruct start the music anew.
TWeakObjectPtr<UAudioComponent> GMenuMusic;  // shared by every menu widget; outlives them
}  // namespace

FSlateFontInfo MakeToyFont(int32 Size, float OutlineSize, const FLinearColor& OutlineColor)
{
    FSlateFontInfo Font;
    Font.TypefaceFontName = FName("Bold");
    Font.Size = Size;
    Font.LetterSpacing = LetterSpacing;
    // Rounds halves up, as the outline size is a whole number: 2.5 becomes 3.
    Font.OutlineSettings.OutlineSize = int32(std::floor(OutlineSize + 0.5f));
    Font.OutlineSettings.OutlineColor = OutlineColor;
    return Font;
}

void StyleToyText(UTextBlock* Text, int32 Size, const FLinearColor& Color, float OutlineSize, bool bShadow)
{
    if (!Text)
        return;
    Text->SetFont(MakeToyFont(Size, OutlineSize, Ink));
    Text->SetColorAndOpacity(FSlateColor(Color));
    // Resets the shadow offset, so a caller that wants its own must set it after this call.
    // Without a shadow the colour is made fully transparent, which also hides one the text had
    // before.
    if (bShadow)
    {
        Text->SetShadowOffset(FVector2D(0.0, ShadowOffsetY));
        Text->SetShadowColorAndOpacity(Shadow);
    }
    else
        Text->SetShadowColorAndOpacity(FLinearColor(0.f, 0.f, 0.f, 0.f));
}

FSlateBrush MakeRoundedBrush(const FLinearColor& Color, float Radius, const FLinearColor& OutlineColor, float OutlineWidth)
{
    FSlateBrush Brush;
    Brush.DrawAs = ESlateBrushDrawType::RoundedBox;
    Brush.TintColor = FSlateColor(Color);
    Brush.OutlineSettings.CornerRadii = FVector4(Radius, Radius, Radius, Radius);
    Brush.OutlineSettings.Color = FSlateColor(OutlineColor);
    Brush.OutlineSettings.Width = OutlineWidth;
    Brush.OutlineSettings.RoundingType = ESlateBrushRoundingType::FixedRadius;
    Brush.OutlineSettings.bUseBrushTransparency = true;
    return Brush;
}

void StyleToyProgressBar(UProgressBar* Bar, const FLinearColor& BackgroundColor, float Radius, float OutlineWidth)
{
    if (!Bar)
        return;
    FProgressBarStyle Style;
    Style.BackgroundImage = MakeRoundedBrush(BackgroundColor, Radius, Ink, OutlineWidth);
    // White leaves the fill to be coloured by the bar's own fill tint.
    Style.FillImage = MakeRoundedBrush(FLinearColor::White, Radius, FLinearColor::Transparent, 0.f);
    Style.MarqueeImage = Style.FillImage;
    Style.EnableFillAnimation = false;
    Bar->SetWidgetStyle(Style);
    Bar->SetIsMarquee(false);
}

void StyleToyButton(UButton* Button, const FLinearColor& C)
{
    if (!Button)
        return;
    FButtonStyle Style;
    Style.Normal = MakeRoundedBrush(C, 18.f, Ink, 4.f);
    // Hover moves the colour 30% of the way to white, so a channel at 0.5 becomes 0.65; pressing
    // moves it 55% towards orange.
    Style.Hovered = MakeRoundedBrush(LerpColor(C, FLinearColor::White, 0.3f), 18.f, Ink, 5.f);
    Style.Pressed = MakeRoundedBrush(LerpColor(C, FLinearColor(1.f, 0.38f, 0.06f, 1.f), 0.55f), 18.f, Ink, 5.f);
    Style.Disabled = MakeRoundedBrush(FLinearColor(0.45f, 0.42f, 0.4f, 0.75f), 18.f, FLinearColor(0.1f, 0.08f, 0.08f, 0.6f), 4.f);
    Style.NormalForeground = Style.HoveredForeground = Style.PressedForeground = FSlateColor(Ink);
    Style.DisabledForeground = FSlateColor(FLinearColor(0.2f, 0.18f, 0.16f, 1.f));
    Style.NormalPadding = FMargin(28.f, 12.f, 28.f, 14.f);
    // Compared with the normal padding, 3 units move from the bottom to the top. The label sinks
    // while the total stays 26, so the button keeps its height and its neighbours do not shift.
    Style.PressedPadding = FMargin(28.f, 15.f, 28.f, 11.f);
    Button->SetStyle(Style);
    // White tints let the brush and foreground colours above show unchanged, whatever tint the
    // button had.
    Button->SetBackgroundColor(FLinearColor::White);
    Button->SetColorAndOpacity(FLinearColor::White);
}

bool IsInsideButton(const UWidget* Widget)
{
    if (!Widget)
        return false;
    // Starts at the parent, so a button does not count as inside itself, and climbs to the root,
    // so any depth of nesting is found. The const_cast is just for Cast; nothing is written.
    for (const UWidget* W = Widget->GetParent(); W; W = W->GetParent())
        if (Cast<UButton>(const_cast<UWidget*>(W)))
            return true;
    return false;
}

UObject* GetBrushResource(const UWidget* Widget)
{
    if (const auto* Image = dynamic_cast<const UImage*>(Widget))
        return Image->Brush.GetResourceObject();
    if (const auto* Border = dynamic_cast<const UBorder*>(Widget))
        return Border->Background.GetResourceObject();
    // Null covers other widget types as well as images and borders without a resource.
    // ApplyToyStyle reads it as a plain coloured panel that may be restyled, and so leaves
    // pictures alone.
    return nullptr;
}

// ----- the menu widget -----

void UGlimmerfenMenuWidget::StaticReflect(UClass& C)
{
    C.AddProperty("ButtonColor", &ThisClass::ButtonColor, CPF_Edit | CPF_BlueprintVisible);
    C.AddProperty("SkyColor", &ThisClass::SkyColor, CPF_Edit | CPF_BlueprintVisible);
    C.AddProperty("Buttons", &ThisClass::Buttons, CPF_Transient);
    C.AddProperty("TitleText", &ThisClass::TitleText, CPF_Transient);
    C.AddProperty("PromptTexts", &ThisClass::PromptTexts, CPF_Transient);
    C.AddProperty("Backdrop", &ThisClass::Backdrop, CPF_Transient);
    C.AddProperty("Clouds", &ThisClass::Clouds, CPF_Transient);
    C.AddFunction("ApplyToyStyle", &ThisClass::ApplyToyStyle);
    C.AddFunction("HandleButtonClicked", &ThisClass::HandleButtonClicked);
    C.AddFunction("HandleButtonHovered", &ThisClass::HandleButtonHovered);
}

UAudioComponent* UGlimmerfenMenuWidget::GetMenuMusic() { return GMenuMusic.Get(); }

void UGlimmerfenMenuWidget::NativeConstruct()
{
    Super::NativeConstruct();
    ApplyToyStyle();
    const FString Level = UGameplayStatics::GetCurrentLevelName(this, true);
    // Compared in lower case, so L_MainMenu matches; menus opened in other levels start no music.
    if (Level.ToLower().Contains("mainmenu"))
    {
        // Music that is already playing is left to run, so a second menu widget neither restarts
        // nor doubles it.
        UAudioComponent* Music = GMenuMusic.Get();
        if (!Music || !Music->IsPlaying())
            GMenuMusic = UGlimmerfenAudioSubsystem::PlayLoop(this, EGlimmerfenLoop::MenuMusic, nullptr, 0.45f, 1.5f);
    }
}

void UGlimmerfenMenuWidget::HandleButtonClicked() { UGlimmerfenAudioSubsystem::PlaySound2D(this, EGlimmerfenSound::ButtonClick, 1.f, 1.f); }

void UGlimmerfenMenuWidget::HandleButtonHovered() { UGlimmerfenAudioSubsystem::PlaySound2D(this, EGlimmerfenSound::ButtonHover, 1.f, 1.f); }

void UGlimmerfenMenuWidget::ApplyToyStyle()
{
    // A second pass would bind the handlers twice, list the buttons again and enlarge the text
    // once more. With no tree the flag stays unset, so a later construction can still do the work.
    if (!WidgetTree || bStyled)
        return;
    bStyled = true;
    UWidget* Root = WidgetTree->RootWidget;
    const bool bCanvasRoot = Cast<UCanvasPanel>(Root) != nullptr;
    // Below any real font size, so the first text outside a button becomes the title until a
    // larger one turns up.
    float TitleSize = -1.f;
    std::vector<UWidget*> All;
    // The list is taken before BuildSkyBackdrop runs, so the sky's own images are not restyled as
    // panels.
    WidgetTree->GetAllWidgets(All);
    for (UWidget* W : All)
    {
        if (auto* Button = Cast<UButton>(W))
        {
            StyleToyButton(Button, ButtonColor);
            Button->SetRenderTransformPivot(FVector2D(0.5, 0.5));
            Button->OnHovered.AddDynamic(this, &ThisClass::HandleButtonHovered);
            Button->OnClicked.AddDynamic(this, &ThisClass::HandleButtonClicked);
            Buttons.push_back(Button);
        }
        else if (auto* Text = Cast<UTextBlock>(W))
        {
            // The designed size grows by a tenth within 14 to 140: 24 becomes 26, 10 is raised to
            // 14 and 130 is held at 140.
            const float Designed = float(Text->Font.Size);
            const int32 Size = FMath::Clamp(int32(std::lround(1.1f * Designed)), 14, 140);
            // Button labels get plain ink, and are never considered as the title or a prompt.
            if (IsInsideButton(Text))
                StyleToyText(Text, Size, Ink, 0.f, false);
            else
            {
                StyleToyText(Text, Size, Cream, Size < 60 ? 3.f : 5.f, true);
                // Compares designed sizes, since the clamped ones could tie. The test is strict,
                // so the first of several equally large texts stays the title.
                if (Designed > TitleSize)
                {
                    TitleSize = Designed;
                    TitleText = Text;
                }
                // Prompts are recognised by their wording in any letter case; those collected here
                // pulse in NativeTick.
                if (Text->GetText().ToString().ToLower().Contains("press"))
                    PromptTexts.push_back(Text);
            }
            Text->SetRenderTransformPivot(FVector2D(0.5, 0.5));
        }
        else if ((Cast<UImage>(W) || Cast<UBorder>(W)) && !GetBrushResource(W) && !IsInsideButton(W))
        {
            auto* CanvasSlot = Cast<UCanvasPanelSlot>(W->Slot);
            // A slot that is not a canvas slot has no anchors to check and counts as spanning; the
            // 0.01 margins accept nearly full anchors.
            const bool bSpans = !CanvasSlot || (CanvasSlot->Anchors.Minimum.X <= 0.01 && CanvasSlot->Anchors.Minimum.Y <= 0.01 &&
                                                CanvasSlot->Anchors.Maximum.X >= 0.99 && CanvasSlot->Anchors.Maximum.Y >= 0.99);
            const bool bBackground = W->GetParent() && W->GetParent() == Root && bSpans;
            // On a canvas root the old background turns transparent so that the painted sky behind
            // it shows. Other roots get no sky, so there the background itself takes the sky
            // colour.
            const FLinearColor BackgroundColor = bCanvasRoot ? FLinearColor(0.f, 0.f, 0.f, 0.f) : SkyColor;
            auto* Image = Cast<UImage>(W);
            auto* Border = Cast<UBorder>(W);
            if (bBackground)
            {
                if (Image)
                    Image->SetColorAndOpacity(BackgroundColor);
                else
                    Border->SetBrushColor(BackgroundColor);
            }
            else
            {
                // Any other plain panel becomes a rounded dark card. Its tint is set to white
                // along with the brush, or the old tint would colour the card.
                const FSlateBrush Card = MakeRoundedBrush(FLinearColor(0.05f, 0.18f, 0.3f, 0.72f), 24.f, Ink, 4.f);
                if (Image)
                {
                    Image->SetBrush(Card);
                    Image->SetColorAndOpacity(FLinearColor::White);
                }
                else
                {
                    Border->SetBrush(Card);
                    Border->SetBrushColor(FLinearColor::White);
                }
            }
        }
    }
    if (TitleText)
    {
        // Done after the loop, when the largest text is known, and worked out from the designed
        // size rather than the one already enlarged: 72 becomes 97. The deeper shadow offset must
        // follow, because StyleToyText sets the default one.
        StyleToyText(TitleText, FMath::Clamp(int32(std::lround(1.35f * TitleSize)), 48, 160), Gold, 6.f, true);
        TitleText->SetShadowOffset(FVector2D(0.0, 8.0));
    }
    // One entry per button in the same order, which NativeTick relies on.
    ButtonHighlights.assign(Buttons.size(), 0.f);
    BuildSkyBackdrop();
}

UImage* UGlimmerfenMenuWidget::MakeBackdropImage(const FLinearColor& Color, float Radius, const FVector2D& Anchor, const FVector2D& Position,
                                                  const FVector2D& Size, float OutlineWidth)
{
    auto* Image = WidgetTree->ConstructWidget<UImage>();
    Image->SetBrush(MakeRoundedBrush(Color, Radius, OutlineWidth > 0.f ? Ink : FLinearColor::Transparent, OutlineWidth));
    Image->SetVisibility(ESlateVisibility::HitTestInvisible);
    UCanvasPanelSlot* Slot = Backdrop->AddChildToCanvas(Image);
    // The anchor is a point and the alignment is centred, so Position is the distance from anchor
    // to centre: on a 1920 by 1080 canvas the sun at (0.82, 0.2) is centred near (1574, 216).
    Slot->SetAnchors(FAnchors(float(Anchor.X), float(Anchor.Y)));
    Slot->SetAlignment(FVector2D(0.5, 0.5));
    Slot->SetPosition(Position);
    Slot->SetSize(Size);
    return Image;
}

void UGlimmerfenMenuWidget::BuildSkyBackdrop()
{
    auto* RootCanvas = WidgetTree ? Cast<UCanvasPanel>(WidgetTree->RootWidget) : nullptr;
    // Without a canvas root there is no sky, Clouds stays empty and the cloud loop in NativeTick
    // has nothing to do.
    if (!RootCanvas || Backdrop)
        return;
    Backdrop = WidgetTree->ConstructWidget<UCanvasPanel>(nullptr, FName("SkyBackdrop"));
    // Covers the whole menu area, so it must let clicks through.
    Backdrop->SetVisibility(ESlateVisibility::HitTestInvisible);

    auto* Sky = WidgetTree->ConstructWidget<UImage>();
    Sky->Brush.DrawAs = ESlateBrushDrawType::Box;
    Sky->Brush.TintColor = FSlateColor(SkyColor);
    UCanvasPanelSlot* SkySlot = Backdrop->AddChildToCanvas(Sky);
    SkySlot->SetAnchors(FAnchors(0, 0, 1, 1));
    SkySlot->SetOffsets(FMargin(0.f));

    // The pieces, back to front: colour, corner radius, anchor, position (from the anchor), size, outline.
    MakeBackdropImage(FLinearColor(1.f, 0.78f, 0.45f, 0.35f), 400.f, {0.5, 1}, {0, -260}, {2600, 520}, 0.f);  // warm haze band
    MakeBackdropImage(FLinearColor(1.f, 0.86f, 0.35f, 1.f), 110.f, {0.82, 0.2}, {0, 0}, {220, 220}, 5.f);    // sun
    const FVector2D CloudAnchors[5] = {{0.12, 0.16}, {0.4, 0.1}, {0.65, 0.3}, {0.2, 0.42}, {0.9, 0.45}};
    for (int32 I = 0; I < 5; ++I)
    {
        // The remainders vary the sizes: widths run 220, 280, 340 and repeat, heights alternate
        // between 90 and 105. Cloud 2 is 340 by 90.
        Clouds.push_back(MakeBackdropImage(FLinearColor(1.f, 0.98f, 0.95f, 0.95f), 60.f, CloudAnchors[I], {0, 0},
                                           {220.0 + 60.0 * (I % 3), 90.0 + 15.0 * (I % 2)}, 4.f));
        // Speeds run from 12 to 40 and share the index of Clouds.
        CloudSpeeds.push_back(12.f + 7.f * float(I));
    }
    // Added after the clouds, so the hills are drawn over them. They are anchored to the bottom
    // edge: this one, 620 high and centred 40 above it, rises 350 into view.
    MakeBackdropImage(FLinearColor(0.24f, 0.55f, 0.32f, 1.f), 500.f, {0.25, 1}, {0, -40}, {1500, 620}, 5.f);  // far hill
    MakeBackdropImage(FLinearColor(0.3f, 0.66f, 0.3f, 1.f), 500.f, {0.85, 1}, {0, -10}, {1400, 560}, 5.f);    // middle hill
    MakeBackdropImage(FLinearColor(0.42f, 0.78f, 0.3f, 1.f), 500.f, {0.5, 1}, {0, 120}, {2400, 520}, 5.f);    // near hill

    UCanvasPanelSlot* Slot = RootCanvas->AddChildToCanvas(Backdrop);
    Slot->SetAnchors(FAnchors(0, 0, 1, 1));
    Slot->SetOffsets(FMargin(0.f));
    // The backdrop is added last, so the low z order is what puts it behind the menu's own
    // widgets.
    Slot->SetZOrder(-100);
}

void UGlimmerfenMenuWidget::NativeTick(const FGeometry& MyGeometry, float InDeltaTime)
{
    Super::NativeTick(MyGeometry, InDeltaTime);
    ElapsedTime += InDeltaTime;
    const float T = ElapsedTime;
    if (TitleText)
    {
        TitleText->SetRenderTransformAngle(2.5f * std::sin(1.6f * T));
        TitleText->SetRenderTranslation(FVector2D(0.0, 6.0 * std::sin(2.1f * T)));
        const float Squash = 0.02f * std::sin(3.2f * T);
        TitleText->SetRenderScale(FVector2D(1.0 + Squash, 1.0 - Squash));
    }
    for (UTextBlock* Prompt : PromptTexts)
    {
        // Opacity runs between 0.55 and 1, in step with the size pulse below.
        Prompt->SetRenderOpacity(0.775f + 0.225f * std::sin(4.f * T));
        const double S = 1.0 + 0.03 * std::sin(4.f * T);
        Prompt->SetRenderScale(FVector2D(S, S));
    }
    for (size_t I = 0; I < Buttons.size() && I < ButtonHighlights.size(); ++I)
    {
        UButton* Button = Buttons[I];
        // Keyboard focus lights a button just as hovering does; a disabled one fades back even
        // under the cursor.
        const bool bLit = Button->GetIsEnabled() && (Button->IsHovered() || Button->HasKeyboardFocus());
        // At 5 per second a full change takes 0.2 s.
        ButtonHighlights[I] = StepToward(ButtonHighlights[I], bLit ? 1.f : 0.f, 5.f * InDeltaTime);
        const float H = FMath::Clamp(ButtonHighlights[I], 0.f, 1.f);
        const float Base = Button->IsPressed() ? 1.02f : 1.08f;
        // At rest (H = 0) the two terms add up to -0.08, giving a size of 1; at H = 1 they vanish
        // and leave Base, 1.08. In between the size overshoots slightly, to about 1.088. Holding
        // the button down lowers the whole curve by 0.06.
        const double S = Base + 0.1361264 * (H - 1) * (H - 1) + 0.2161264 * (H - 1) * (H - 1) * (H - 1);
        Button->SetRenderScale(FVector2D(S, S));
        // The wobble is scaled by the highlight, so an unlit button stands straight; the index
        // puts neighbours out of step.
        Button->SetRenderTransformAngle(1.5f * std::sin(6.f * T + float(I)) * ButtonHighlights[I]);
    }
    const float Width = float(MyGeometry.GetLocalSize().X);
    const float Span = Width + 600.f;
    for (size_t I = 0; I < Clouds.size() && I < CloudSpeeds.size(); ++I)
    {
        // The offset of 400 per index spreads the clouds out, and fmod starts a cloud over after
        // Span units.
        const float Along = std::fmod(CloudSpeeds[I] * T + 400.f * float(I), Span);
        // Moves the cloud around its own anchor: with a width of 1920, Span is 2520 and the shift
        // runs from -756 to 756. Factor 0.6 also slows the drift, so the first cloud moves 7.2
        // units per second.
        Clouds[I]->SetRenderTranslation(FVector2D(0.6 * (Along - Span / 2.f), 6.0 * std::sin(0.8f * T + float(I))));
    }
}
