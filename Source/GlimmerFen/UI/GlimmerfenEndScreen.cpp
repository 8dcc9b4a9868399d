/*
 * Shows the victory screen and leads from it back to the main menu. A handler registered during
 * static initialisation passes the run's figures to ShowEndScreen, which creates the widget, fills
 * in the stats and hands it the input. The widget tree is built once on initialisation and has to
 * exist before the stats are written. From then on NativeTick advances one clock that drives the
 * entrance, the idle motion and the confetti, and the same clock decides when the exit keys start
 * to work.
 */
#include "GlimmerFen/UI/GlimmerfenEndScreen.h"

#include "Object/Reflect.h"
#include "Core/Math/MathUtility.h"
#include "Core/Math/RandomStream.h"
#include "Framework/GameplayStatics.h"
#include "Framework/Pawn.h"
#include "Framework/PlayerController.h"
#include "GlimmerFen/Audio/GlimmerfenAudio.h"
#include "GlimmerFen/GlimmerfenEndScreenHook.h"
#include "GlimmerFen/UI/GlimmerfenMenuWidget.h"
#include "Input/InputCoreTypes.h"
#include "UI/WidgetTree.h"

#include <cmath>

GF_IMPLEMENT_CLASS(UGlimmerfenEndScreen, "/Script/GlimmerFen")

using namespace GlimmerfenToyStyle;

namespace
{
// The victory opens this screen from the start of the process.
[[maybe_unused]] const bool GEndScreenTarget = (FGlimmerfenEndScreenHook::SetHandler([](APlayerController* PC, float Seconds, int32 Lit, int32 Total) {
                                                    // The bool exists so that its initialiser runs
                                                    // SetHandler; the comma expression drops that call's
                                                    // result and yields true. The widget returned here
                                                    // is dropped as well, so a refused controller simply
                                                    // means no screen.
                                                    UGlimmerfenEndScreen::ShowEndScreen(PC, Seconds, Lit, Total);
                                                }),
                                                true);
// Confetti colours, by piece index mod 6.
constexpr FLinearColor ConfettiColors[6] = {
    {1.f, 0.3f, 0.4f, 1.f}, {1.f, 0.68f, 0.08f, 1.f}, {0.3f, 0.8f, 1.f, 1.f},
    {0.2f, 0.8f, 0.18f, 1.f}, {0.8f, 0.4f, 1.f, 1.f}, {1.f, 0.9f, 0.7f, 1.f},
};
}  // namespace

void UGlimmerfenEndScreen::StaticReflect(UClass& C)
{
    C.AddProperty("RootCanvas", &ThisClass::RootCanvas, CPF_Instanced | CPF_Transient);
    C.AddProperty("Backdrop", &ThisClass::Backdrop, CPF_Instanced | CPF_Transient);
    C.AddProperty("Card", &ThisClass::Card, CPF_Instanced | CPF_Transient);
    C.AddProperty("TitleText", &ThisClass::TitleText, CPF_Instanced | CPF_Transient);
    C.AddProperty("SubtitleText", &ThisClass::SubtitleText, CPF_Instanced | CPF_Transient);
    C.AddProperty("StatsText", &ThisClass::StatsText, CPF_Instanced | CPF_Transient);
    C.AddProperty("PromptText", &ThisClass::PromptText, CPF_Instanced | CPF_Transient);
    C.AddProperty("Confetti", &ThisClass::Confetti, CPF_Instanced | CPF_Transient);
}

UGlimmerfenEndScreen* UGlimmerfenEndScreen::ShowEndScreen(APlayerController* Controller, float ElapsedSeconds, int32 CampfiresLit, int32 CampfiresTotal)
{
    if (!IsValid(Controller) || !Controller->IsLocalController())
        return nullptr;
    auto* Screen = CreateWidget<UGlimmerfenEndScreen>(Controller, UGlimmerfenEndScreen::StaticClass());
    if (!Screen)
        return nullptr;
    // Has to follow creation: SetStats writes into StatsText, which BuildTree makes, and returns
    // without a trace while that is null.
    Screen->SetStats(ElapsedSeconds, CampfiresLit, CampfiresTotal);
    Screen->AddToViewport(100);
    // The game is not paused here, so the pawn is taken out of play instead: it can neither move
    // on input nor be hurt behind the screen. With no pawn the screen still opens.
    if (APawn* Pawn = Controller->GetPawn())
    {
        Pawn->DisableInput(Controller);
        Pawn->SetCanBeDamaged(false);
    }
    FInputModeUIOnly Mode;
    // Key events go to the focused widget, so NativeOnKeyDown depends on this focus and on
    // SetIsFocusable in NativeOnInitialized.
    Mode.SetWidgetToFocus(Screen);
    Mode.SetLockMouseToViewportBehavior(EMouseLockMode::DoNotLock);
    Controller->SetInputMode(Mode);
    Controller->bShowMouseCursor = true;
    UGlimmerfenAudioSubsystem::PlaySound2D(Controller, EGlimmerfenSound::EndScreenOpen, 1.f, 1.f);
    return Screen;
}

void UGlimmerfenEndScreen::SetStats(float Seconds, int32 Lit, int32 Total)
{
    if (!StatsText)
        return;
    // Rounding comes before the split, so the seconds part never reads 60: 59.6 becomes 60 and
    // shows as 1:00, and 125.4 shows as 2:05.
    const int32 S = std::max(int32(std::lround(Seconds)), 0);
    const FString Clock = FString::Printf("%d:%02d", S / 60, S % 60);
    FString Line = FString::Printf("Time  %s", *Clock);
    if (Total > 0)
        Line += FString::Printf("      Campfires lit  %d / %d", Lit, Total);
    StatsText->SetText(FText::FromString(Line));
}

void UGlimmerfenEndScreen::NativeOnInitialized()
{
    Super::NativeOnInitialized();
    SetIsFocusable(true);
    BuildTree();
}

void UGlimmerfenEndScreen::NativeConstruct()
{
    Super::NativeConstruct();
    // Restarting the clock replays the entrance and the key delay if the widget is constructed
    // again. The confetti keeps its positions, which BuildTree sets once.
    ElapsedTime = 0.f;
    bLeaving = false;
}

void UGlimmerfenEndScreen::BuildTree()
{
    if (!WidgetTree)
        WidgetTree = NewObject<UWidgetTree>(this, FName("WidgetTree"));
    // An existing root means the tree is already built; going on would add a second set of
    // confetti and texts.
    if (WidgetTree->RootWidget)
        return;
    RootCanvas = WidgetTree->ConstructWidget<UCanvasPanel>(nullptr, FName("EndRoot"));
    WidgetTree->RootWidget = RootCanvas;

    // Anchored to all four edges with no offsets, so it fills the screen. Unlike the confetti and
    // the card it is not made hit-test invisible, which lets it catch clicks for
    // NativeOnMouseButtonDown.
    Backdrop = WidgetTree->ConstructWidget<UImage>();
    Backdrop->Brush.DrawAs = ESlateBrushDrawType::Box;
    Backdrop->Brush.TintColor = FSlateColor(FLinearColor(0.06f, 0.03f, 0.1f, 0.72f));
    UCanvasPanelSlot* BackdropSlot = RootCanvas->AddChildToCanvas(Backdrop);
    BackdropSlot->SetAnchors(FAnchors(0, 0, 1, 1));
    BackdropSlot->SetOffsets(FMargin(0.f));

    // The layout and colours come from a fixed seed, so they are the same on every run.
    const FRandomStream Stream(ConfettiSeed);
    // Each GetFraction call advances the stream, so adding, removing or swapping a draw changes
    // this piece and those after it.
    for (int32 I = 0; I < ConfettiCount; ++I)
    {
        const float W = 14.f + 12.f * Stream.GetFraction();
        const float H = W * (0.45f + 0.35f * Stream.GetFraction());
        FConfettiPiece Piece;
        Piece.XFraction = Stream.GetFraction();
        // Pieces start 20 to 1100 units above the top edge, so they drift in over time: one at
        // -560 falling 175 units per second appears after 3.2 s.
        Piece.PosY = -20.f - 1080.f * Stream.GetFraction();
        Piece.FallSpeed = 110.f + 130.f * Stream.GetFraction();
        Piece.SpinSpeed = -260.f + 520.f * Stream.GetFraction();
        Piece.SwayAmplitude = 10.f + 30.f * Stream.GetFraction();
        Piece.Phase = 2.f * 3.14159265f * Stream.GetFraction();
        auto* Image = WidgetTree->ConstructWidget<UImage>();
        Image->SetBrush(MakeRoundedBrush(ConfettiColors[I % 6], 4.f, Ink, 2.f));
        Image->SetVisibility(ESlateVisibility::HitTestInvisible);
        Image->SetRenderTransformPivot(FVector2D(0.5, 0.5));
        UCanvasPanelSlot* Slot = RootCanvas->AddChildToCanvas(Image);
        Slot->SetAnchors(FAnchors(0, 0));
        Slot->SetAlignment(FVector2D(0.5, 0.5));
        Slot->SetSize(FVector2D(W, H));
        Slot->SetZOrder(1);
        // Both lists grow together, because NativeTick pairs an image with its motion by index.
        Confetti.push_back(Image);
        ConfettiPieces.push_back(Piece);
    }

    Card = WidgetTree->ConstructWidget<UVerticalBox>();
    // Adds a centred line below the previous ones, so the order of the calls is the order on the
    // card; TopPadding is the gap to the line above.
    auto AddText = [this](int32 Size, const FLinearColor& Color, float Outline, float TopPadding, const FText& Content) {
        auto* Text = WidgetTree->ConstructWidget<UTextBlock>();
        StyleToyText(Text, Size, Color, Outline, true);
        Text->SetText(Content);
        Text->SetJustification(ETextJustify::Center);
        Text->SetRenderTransformPivot(FVector2D(0.5, 0.5));
        UVerticalBoxSlot* Slot = Card->AddChildToVerticalBox(Text);
        Slot->SetHorizontalAlignment(HAlign_Center);
        Slot->SetPadding(FMargin(0.f, TopPadding, 0.f, 0.f));
        return Text;
    };
    TitleText = AddText(120, Gold, 7.f, 0.f, FText::Localized("Glimmerfen", "EndTitle", "VICTORY!"));
    TitleText->SetShadowOffset(FVector2D(0.0, 9.0));
    SubtitleText = AddText(36, Cream, 3.f, 6.f, FText::Localized("Glimmerfen", "EndSubtitle", "The Grumblekin King has fallen and the mountain is free!"));
    StatsText = AddText(28, FLinearColor(0.75f, 0.92f, 1.f, 1.f), 2.5f, 34.f, FText());
    AddText(30, Cream, 2.5f, 22.f, FText::Localized("Glimmerfen", "EndThanks", "Thanks for playing GlimmerFen!"));
    PromptText = AddText(34, Gold, 3.f, 64.f, FText::Localized("Glimmerfen", "EndPrompt", "Press  ESC  to return to the Main Menu"));

    UCanvasPanelSlot* CardSlot = RootCanvas->AddChildToCanvas(Card);
    // A point anchor with centred alignment puts the card's middle a little above the screen's: at
    // 486 on a screen 1080 high.
    CardSlot->SetAnchors(FAnchors(0.5f, 0.45f));
    CardSlot->SetAlignment(FVector2D(0.5, 0.5));
    CardSlot->SetAutoSize(true);
    CardSlot->SetZOrder(5);
    Card->SetVisibility(ESlateVisibility::HitTestInvisible);
    Card->SetRenderTransformPivot(FVector2D(0.5, 0.5));
}

void UGlimmerfenEndScreen::NativeTick(const FGeometry& MyGeometry, float Dt)
{
    Super::NativeTick(MyGeometry, Dt);
    ElapsedTime += Dt;
    const float T = ElapsedTime;
    // Takes the focus back on any frame it has been lost; without it Escape would no longer arrive
    // here.
    if (APlayerController* PC = GetOwningPlayer(); PC && !HasUserFocus(PC))
        SetUserFocus(PC);
    if (Backdrop)
        Backdrop->SetRenderOpacity(SmoothStep01(FMath::Clamp(T / 0.6f, 0.f, 1.f)));
    if (Card)
    {
        Card->SetRenderOpacity(SmoothStep01(FMath::Clamp((T - 0.1f) * 2.5f, 0.f, 1.f)));
        const float U = FMath::Clamp((T - 0.15f) / 0.55f, 0.f, 1.f);
        // Grows the card from 0.5 to 1 between 0.15 s and 0.7 s with a small overshoot: about 1.05
        // at U = 0.58, then back to exactly 1 at U = 1.
        const double S = 1.0 + 1.35079 * (U - 1) * (U - 1) * (U - 1) + 0.85079 * (U - 1) * (U - 1);
        Card->SetRenderScale(FVector2D(S, S));
    }
    if (TitleText)
    {
        TitleText->SetRenderTransformAngle(3.f * std::sin(1.7f * T));
        // Runs at twice the rate of the tilt, and height loses what width gains: 1.03 by 0.97 at
        // the peak.
        const float Squash = 0.03f * std::sin(3.4f * T);
        TitleText->SetRenderScale(FVector2D(1.0 + Squash, 1.0 - Squash));
        TitleText->SetRenderTranslation(FVector2D(0.0, 6.0 * std::sin(2.2f * T)));
    }
    if (PromptText)
    {
        // The prompt stays dim until the exit keys work, using the same PromptDelay as
        // NativeOnKeyDown; after that its opacity pulses between 0.55 and 1.
        const bool bReady = T >= PromptDelay;
        PromptText->SetRenderOpacity(bReady ? 0.775f + 0.225f * std::sin(4.f * T) : 0.25f);
        const double S = bReady ? 1.02 + 0.02 * std::sin(4.f * T) : 1.0;
        PromptText->SetRenderScale(FVector2D(S, S));
    }
    const double W = MyGeometry.GetLocalSize().X, H = MyGeometry.GetLocalSize().Y;
    for (size_t I = 0; I < Confetti.size() && I < ConfettiPieces.size(); ++I)
    {
        UImage* Image = Confetti[I];
        if (!Image)
            continue;
        FConfettiPiece& P = ConfettiPieces[I];
        P.PosY += Dt * P.FallSpeed;
        // The height check keeps pieces from wrapping while the geometry has no size yet. The 40
        // unit margin, larger than any piece, hides the jump beyond both edges.
        if (H > 0 && P.PosY > H + 40.0)
        {
            // A piece that fell past the bottom comes back at the top somewhere new (0..1 of the width).
            P.PosY = -40.f;
            // Drawn from the global generator, not the seeded stream, so ConfettiSeed fixes just
            // the opening layout.
            P.XFraction = FMath::FRand();
        }
        if (auto* Slot = Cast<UCanvasPanelSlot>(Image->Slot))
            Slot->SetPosition(FVector2D(P.SwayAmplitude * std::sin(2.f * T + P.Phase) + P.XFraction * W, P.PosY));
        // A radian is about 57 degrees, so this turns Phase into a starting angle.
        Image->SetRenderTransformAngle(P.SpinSpeed * T + 57.f * P.Phase);
        // The width swings between 0.2 and 1, which looks like paper flipping over without ever
        // vanishing.
        Image->SetRenderScale(FVector2D(0.2 + 0.8 * std::fabs(std::cos(3.f * T + P.Phase)), 1.0));
    }
}

FReply UGlimmerfenEndScreen::NativeOnKeyDown(const FGeometry& MyGeometry, const FWidgetKeyEvent& InKeyEvent)
{
    const FKey Key(InKeyEvent.GetKey());
    if (Key != EKeys::Escape && Key != EKeys::Gamepad_Special_Right)
        return Super::NativeOnKeyDown(MyGeometry, InKeyEvent);
    // An early or repeated press does nothing but still counts as handled below, so it is not
    // passed on.
    if (ElapsedTime >= PromptDelay && !bLeaving)
        ReturnToMainMenu();
    return FReply::Handled();
}

FReply UGlimmerfenEndScreen::NativeOnMouseButtonDown(const FGeometry&, const FWidgetPointerEvent&)
{
    // A click anywhere keeps the keys coming here.
    if (APlayerController* PC = GetOwningPlayer())
        SetUserFocus(PC);
    return FReply::Handled();
}

void UGlimmerfenEndScreen::ReturnToMainMenu()
{
    // The method is public, so it keeps its own guard against opening the level twice.
    if (bLeaving)
        return;
    bLeaving = true;
    UGlimmerfenAudioSubsystem::PlaySound2D(this, EGlimmerfenSound::ButtonClick, 1.f, 1.f);
    if (APlayerController* PC = GetOwningPlayer())
    {
        PC->SetInputMode(FInputModeUIOnly());
        PC->bShowMouseCursor = true;
    }
    UGameplayStatics::SetGamePaused(this, false);
    UGameplayStatics::OpenLevel(this, FName("/Game/Maps/L_MainMenu"), true);
}
