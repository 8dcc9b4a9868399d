// UGlimmerfenEndScreen: the victory screen shown after the boss falls, built wholly in code: a
// dimmed backdrop that catches clicks, 46 pieces of falling confetti, and a card with the title,
// a subtitle, the run's time and campfires lit, a thanks line and the prompt. From 0.8 s after it
// opens, Escape or the gamepad's right special button returns, once, to the main menu level.
#pragma once

#include "UI/CanvasPanel.h"
#include "UI/Image.h"
#include "UI/TextBlock.h"
#include "UI/UserWidget.h"
#include "UI/VerticalBox.h"

class APlayerController;

// One confetti piece's motion.
struct FConfettiPiece
{
    float XFraction = 0.f;      // horizontal position, fraction of the screen width
    float PosY = 0.f;           // units from the top
    float FallSpeed = 0.f;      // units per second
    float SpinSpeed = 0.f;      // degrees per second
    float SwayAmplitude = 0.f;  // units
    float Phase = 0.f;          // radians, of sway, spin and flip
};

class UGlimmerfenEndScreen : public UUserWidget
{
    GF_CLASS(UGlimmerfenEndScreen, UUserWidget)
public:
    static void StaticReflect(UClass& C);

    static constexpr int32 ConfettiCount = 46;
    static constexpr int32 ConfettiSeed = 2026;
    static constexpr float PromptDelay = 0.8f;  // s before Escape works

    UCanvasPanel* RootCanvas = nullptr;
    UImage* Backdrop = nullptr;
    UVerticalBox* Card = nullptr;
    UTextBlock* TitleText = nullptr;
    UTextBlock* SubtitleText = nullptr;
    UTextBlock* StatsText = nullptr;
    UTextBlock* PromptText = nullptr;
    std::vector<UImage*> Confetti;

    // Opens the end screen for a local controller (z order 100, UI-only input focused on it,
    // cursor shown; the pawn's input off and the pawn no longer damageable); null for an empty or
    // remote controller.
    static UGlimmerfenEndScreen* ShowEndScreen(APlayerController* Controller, float ElapsedSeconds, int32 CampfiresLit, int32 CampfiresTotal);

    // "Time  m:ss" (seconds rounded, never negative, minutes uncapped), and the campfires when
    // there are any.
    void SetStats(float Seconds, int32 Lit, int32 Total);
    // Plays the click, gives the menu UI-only input, unpauses and opens the main menu; once.
    void ReturnToMainMenu();

    const std::vector<FConfettiPiece>& GetConfettiPieces() const { return ConfettiPieces; }
    float GetElapsedTime() const { return ElapsedTime; }

protected:
    void NativeOnInitialized() override;
    void NativeConstruct() override;
    void NativeTick(const FGeometry& MyGeometry, float InDeltaTime) override;
    FReply NativeOnKeyDown(const FGeometry& MyGeometry, const FWidgetKeyEvent& InKeyEvent) override;
    FReply NativeOnMouseButtonDown(const FGeometry& MyGeometry, const FWidgetPointerEvent& InMouseEvent) override;

private:
    void BuildTree();

    std::vector<FConfettiPiece> ConfettiPieces;  // one per Confetti image, same order
    float ElapsedTime = 0.f;                     // s of real time since construction
    bool bLeaving = false;
};
