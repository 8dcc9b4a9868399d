// UGlimmerfenPlayerHUD: the in-game heads-up display. Its widget asset lays out a root canvas with
// the hero's health bar and three ability icons with cooldown texts; the code restyles that tree
// in the toy look and adds three boxes of its own: the boss bar, the zone banner and the toast
// banner. Every frame (real time) it shows the hero's health and cooldowns, reveals the boss bar
// while the boss fights, announces zones as the hero enters them and animates the toast raised
// through ShowToast. Every binding from the asset is optional; a tree whose root is not a canvas
// gets no boss, zone or toast boxes.
#pragma once

#include "Core/Text.h"
#include "Object/WeakObjectPtr.h"
#include "UI/CanvasPanel.h"
#include "UI/Image.h"
#include "UI/ProgressBar.h"
#include "UI/TextBlock.h"
#include "UI/UserWidget.h"
#include "UI/VerticalBox.h"

#include <functional>

class AActor;

// What the boss bar reads of a boss other than the king (AGlimmerfenBoss, read directly): an actor
// that implements it gets the bar too (tests and benchmarks use stand-ins).
class IGlimmerfenHudBoss
{
public:
    virtual ~IGlimmerfenHudBoss() = default;
    virtual bool IsEngaged() const = 0;
    virtual float GetHealthPercent() const = 0;  // 0..1
    virtual FText GetBossName() const = 0;
    virtual bool IsPhaseTwo() const = 0;
};

// The zone texts of a world location (world context, location, out title, out subtitle); false
// when there is no course to ask.
using FGlimmerfenZoneTextSource = std::function<bool(const UObject*, const FVector&, FText&, FText&)>;

class UGlimmerfenPlayerHUD : public UUserWidget
{
    GF_CLASS(UGlimmerfenPlayerHUD, UUserWidget)
public:
    static void StaticReflect(UClass& C);

    // Bound by name from the widget asset.
    UProgressBar* HealthBar = nullptr;
    UImage* Icon_Dash = nullptr;
    UImage* Icon_Heal = nullptr;
    UImage* Icon_Projectile = nullptr;
    UTextBlock* Cooldown_Dash = nullptr;
    UTextBlock* Cooldown_Heal = nullptr;
    UTextBlock* Cooldown_Projectile = nullptr;

    // Made in code.
    UCanvasPanel* RootCanvas = nullptr;
    UVerticalBox* BossRoot = nullptr;
    UTextBlock* BossName = nullptr;
    UProgressBar* BossBar = nullptr;
    UVerticalBox* ZoneRoot = nullptr;
    UTextBlock* ZoneTitle = nullptr;
    UTextBlock* ZoneSubtitle = nullptr;
    UVerticalBox* ToastRoot = nullptr;
    UTextBlock* ToastTitle = nullptr;
    UTextBlock* ToastSubtitle = nullptr;

    // Shows a banner on the most recently constructed HUD (the gameplay's FGlimmerfenToast::ShowToast
    // lands here from the start of the process); nothing without one, for an empty
    // context, a context of another world, or a HUD without its toast box. Duration (s) is at least
    // 0.5. A new toast replaces the one showing.
    static void ShowToast(const UObject* WorldContextObject, const FText& Title, const FText& Subtitle, const FLinearColor& Color, float Duration);
    // The HUD that most recently constructed itself, while it lives.
    static UGlimmerfenPlayerHUD* GetCurrentHUD();
    // Where zone texts come from: the course (AGlimmerfenCourse::GetZoneTexts) unless a test puts
    // its own; an empty source puts the course back.
    static void SetZoneTextSource(FGlimmerfenZoneTextSource Source);

protected:
    void NativeConstruct() override;
    void NativeDestruct() override;
    void NativeTick(const FGeometry& MyGeometry, float InDeltaTime) override;

private:
    void ApplyHudStyle();
    void StyleHudWidget(UWidget* Widget);
    void BuildOverlay();
    UTextBlock* MakeHudText(int32 Size, const FLinearColor& Color, float OutlineSize);
    void AddToCanvas(UWidget* Widget, const FVector2D& Anchor, const FVector2D& Position);
    void UpdateBossBar(float DeltaTime);
    void UpdateZoneBanner(float DeltaTime);
    void UpdateToast(float DeltaTime);
    void UpdateHealth(float DeltaTime, float HealthPercent);

    TWeakObjectPtr<AActor> TrackedBoss;  // an IGlimmerfenHudBoss
    float BossSearchTimer = 0.f;         // s until the next search
    float BossDisplayedPercent = 1.f;
    float BossReveal = 0.f;              // 0 hidden .. 1 shown
    float DisplayedHealth = 1.f;
    float HurtShake = 0.f;
    float HealthFlash = 0.f;             // 1 hurt .. 0 .. -1 healed
    float LastHealthPercent = 1.f;
    FString LastZoneTitle;
    float ZoneBannerTime = 0.f;          // s of banner left
    float ZonePollTimer = 0.f;           // s until the next zone poll
    float ToastTimeLeft = 0.f;           // s
    float ToastDuration = 0.f;           // s
    float ReadyFlash[3] = {0.f, 0.f, 0.f};
    bool bWasCoolingDown[3] = {false, false, false};
};
