/*
 * Shows health, ability cooldowns, a boss bar, zone banners and toasts over the game.
 * NativeConstruct makes the widget the current HUD, restyles its widget tree and builds the
 * overlay boxes in code; NativeTick then polls the world and the hero and turns elapsed time into
 * opacity, scale and offset. The boss, zone and toast parts run without a hero, while health and
 * cooldowns need one. Toasts are pushed instead of polled: the static ShowToast fills the current
 * HUD's texts and timers, and UpdateToast plays them out. The current HUD and the zone text source
 * are globals shared by all instances.
 */
#include "GlimmerFen/GlimmerfenPlayerHUD.h"

#include "Object/Reflect.h"
#include "Core/Math/MathUtility.h"
#include "Framework/World.h"
#include "GlimmerFen/Audio/GlimmerfenAudio.h"
#include "GlimmerFen/GlimmerFenCharacter.h"
#include "GlimmerFen/GlimmerfenToast.h"
#include "GlimmerFen/Enemies/GlimmerfenBoss.h"
#include "GlimmerFen/Level/GlimmerfenCourse.h"
#include "GlimmerFen/UI/GlimmerfenMenuWidget.h"
#include "UI/Border.h"
#include "UI/SizeBox.h"
#include "UI/WidgetTree.h"

#include <cmath>

GF_IMPLEMENT_CLASS(UGlimmerfenPlayerHUD, "/Script/GlimmerFen")

using namespace GlimmerfenToyStyle;

namespace
{
// Being weak, the pointer reads as null once the HUD object is gone, which ShowToast checks for.
TWeakObjectPtr<UGlimmerfenPlayerHUD> GCurrentHUD;  // the HUD that most recently constructed itself
FGlimmerfenZoneTextSource GZoneTextSource = &AGlimmerfenCourse::GetZoneTexts;
// The gameplay's toasts come here from the start: ShowToast drops them while no HUD is up.
[[maybe_unused]] const bool GToastTarget = (FGlimmerfenToast::SetHandler(&UGlimmerfenPlayerHUD::ShowToast), true);

constexpr float ZoneBannerSeconds = 4.2f;
constexpr float BossSearchSeconds = 0.5f;
constexpr float ZonePollSeconds = 0.25f;
constexpr FLinearColor BossPurple{0.45f, 0.12f, 0.75f, 1.f};
constexpr FLinearColor BossOrange{1.f, 0.38f, 0.06f, 1.f};

// Eases Value toward Target by the difference times clamp(Rate * Dt, 0, 1); snaps when close.
float EaseToward(float Value, float Target, float Rate, float Dt)
{
    // With Rate 9 and Dt 1/60 the step is 0.15 of the gap, so 0 toward 1 gives 0.15. The clamp
    // makes a long frame land on Target instead of passing it. Gaps under 0.0001 snap, since
    // easing alone would only creep closer.
    const float D = Target - Value;
    return D * D < 1e-8f ? Target : Value + D * FMath::Clamp(Rate * Dt, 0.f, 1.f);
}

// What the boss bar shows of a boss: the king, or any other actor that offers the bar's reading.
struct FBossReading
{
    // ReadBoss fills these fields from a braced list, so their order here must match the order of
    // the values there.
    bool bEngaged = false;
    float Health = 1.f;
    FText Name;
    bool bPhaseTwo = false;
};
bool ReadBoss(AActor* Actor, FBossReading& Out)
{
    // A null actor fails both casts, so the result is false and Out keeps its defaults;
    // UpdateBossBar relies on this when it has no boss.
    if (auto* King = Cast<AGlimmerfenBoss>(Actor))
        Out = {King->IsEngaged(), King->GetHealthPercent(), King->GetBossName(), King->IsPhaseTwo()};
    else if (auto* Other = dynamic_cast<const IGlimmerfenHudBoss*>(Actor))
        Out = {Other->IsEngaged(), Other->GetHealthPercent(), Other->GetBossName(), Other->IsPhaseTwo()};
    else
        return false;
    return true;
}

// A pop from a scale of 1 + A - B at a = 0 to 1 at a = 1, overshooting on the way.
float BackEase(float A, float Cubic, float Square) { return 1.f + Cubic * (A - 1.f) * (A - 1.f) * (A - 1.f) + Square * (A - 1.f) * (A - 1.f); }
}  // namespace

void UGlimmerfenPlayerHUD::StaticReflect(UClass& C)
{
    for (auto [Name, Member] : {std::pair{"Icon_Dash", &ThisClass::Icon_Dash}, {"Icon_Heal", &ThisClass::Icon_Heal}, {"Icon_Projectile", &ThisClass::Icon_Projectile}})
        C.AddProperty(Name, Member, CPF_Instanced);
    for (auto [Name, Member] : {std::pair{"Cooldown_Dash", &ThisClass::Cooldown_Dash}, {"Cooldown_Heal", &ThisClass::Cooldown_Heal},
                                {"Cooldown_Projectile", &ThisClass::Cooldown_Projectile}})
        C.AddProperty(Name, Member, CPF_Instanced);
    C.AddProperty("HealthBar", &ThisClass::HealthBar, CPF_Instanced);
    // The members flagged CPF_Transient are the ones set at run time by ApplyHudStyle and
    // BuildOverlay. The icons, cooldown texts and health bar above are only styled and updated
    // here, and each use allows for a null one.
    C.AddProperty("RootCanvas", &ThisClass::RootCanvas, CPF_Instanced | CPF_Transient);
    C.AddProperty("BossRoot", &ThisClass::BossRoot, CPF_Instanced | CPF_Transient);
    C.AddProperty("BossName", &ThisClass::BossName, CPF_Instanced | CPF_Transient);
    C.AddProperty("BossBar", &ThisClass::BossBar, CPF_Instanced | CPF_Transient);
    C.AddProperty("ZoneRoot", &ThisClass::ZoneRoot, CPF_Instanced | CPF_Transient);
    C.AddProperty("ZoneTitle", &ThisClass::ZoneTitle, CPF_Instanced | CPF_Transient);
    C.AddProperty("ZoneSubtitle", &ThisClass::ZoneSubtitle, CPF_Instanced | CPF_Transient);
    C.AddProperty("ToastRoot", &ThisClass::ToastRoot, CPF_Instanced | CPF_Transient);
    C.AddProperty("ToastTitle", &ThisClass::ToastTitle, CPF_Instanced | CPF_Transient);
    C.AddProperty("ToastSubtitle", &ThisClass::ToastSubtitle, CPF_Instanced | CPF_Transient);
}

UGlimmerfenPlayerHUD* UGlimmerfenPlayerHUD::GetCurrentHUD() { return GCurrentHUD.Get(); }

void UGlimmerfenPlayerHUD::SetZoneTextSource(FGlimmerfenZoneTextSource Source)
{
    // An empty source restores the course lookup, so the banner is not left without a source.
    GZoneTextSource = Source ? std::move(Source) : FGlimmerfenZoneTextSource(&AGlimmerfenCourse::GetZoneTexts);
}

void UGlimmerfenPlayerHUD::NativeConstruct()
{
    Super::NativeConstruct();
    GCurrentHUD = this;
    // The order matters: ApplyHudStyle sets RootCanvas, which BuildOverlay needs. On the first
    // construct it also walks the tree before the overlay exists, so the overlay's texts are not
    // enlarged by StyleHudWidget.
    ApplyHudStyle();
    BuildOverlay();
}

void UGlimmerfenPlayerHUD::NativeDestruct()
{
    // A newer HUD may have registered before this one is torn down, and its registration must
    // survive.
    if (GCurrentHUD.Get() == this)
        GCurrentHUD.Reset();
    Super::NativeDestruct();
}

void UGlimmerfenPlayerHUD::ApplyHudStyle()
{
    // If the root is not a canvas panel this is null, BuildOverlay adds nothing, and the boss,
    // zone and toast updates return early on their null boxes.
    RootCanvas = WidgetTree ? Cast<UCanvasPanel>(WidgetTree->RootWidget) : nullptr;
    if (WidgetTree)
        WidgetTree->ForEachWidget([this](UWidget* W) { StyleHudWidget(W); });
    if (HealthBar)
    {
        StyleToyProgressBar(HealthBar, FLinearColor(0.16f, 0.07f, 0.05f, 0.92f), 14.f, 4.f);
        HealthBar->SetFillColorAndOpacity(FLinearColor(0.2f, 0.8f, 0.18f, 1.f));
        // A bar on a point anchor vertically grows to at least 30 units about its centre line.
        if (auto* Slot = Cast<UCanvasPanelSlot>(HealthBar->Slot);
            Slot && std::fabs(Slot->Anchors.Minimum.Y - Slot->Anchors.Maximum.Y) < 1e-8 && !Slot->bAutoSize)
        {
            // Position refers to the alignment point, so it shifts to keep the centre line still.
            // With height 20 and alignment 0, the height becomes 30 and Y moves by -0.5 * 10 = -5;
            // with alignment 0.5 it does not move.
            FVector2D Size = Slot->GetSize(), Pos = Slot->GetPosition();
            const double NewHeight = std::max(Size.Y, 30.0);
            Pos.Y += (Slot->Alignment.Y - 0.5) * (NewHeight - Size.Y);
            Size.Y = NewHeight;
            Slot->SetSize(Size);
            Slot->SetPosition(Pos);
        }
        // UpdateHealth scales the bar vertically, and this pivot makes it grow equally up and
        // down.
        HealthBar->SetRenderTransformPivot(FVector2D(0.0, 0.5));
    }
    for (UImage* Icon : {Icon_Dash, Icon_Heal, Icon_Projectile})
        if (Icon)
            Icon->SetRenderTransformPivot(FVector2D(0.5, 0.5));
}

void UGlimmerfenPlayerHUD::StyleHudWidget(UWidget* Widget)
{
    // The null test keeps a null Widget from matching a cooldown or icon member that is itself
    // unset.
    const bool bCooldown = Widget && (Widget == Cooldown_Dash || Widget == Cooldown_Heal || Widget == Cooldown_Projectile);
    const bool bIcon = Widget && (Widget == Icon_Dash || Widget == Icon_Heal || Widget == Icon_Projectile);
    if (auto* Text = Cast<UTextBlock>(Widget))
    {
        // Cooldown digits get a fixed size of 30. Other text grows by a quarter within 16 to 48:
        // 20 becomes 25, 12 becomes 16 and 40 becomes 48.
        if (bCooldown)
            StyleToyText(Text, 30, FLinearColor::White, 3.f, true);
        else
            StyleToyText(Text, FMath::Clamp(int32(std::lround(1.25f * float(Text->Font.Size))), 16, 48), Cream, 2.f, true);
    }
    else if (auto* Image = Cast<UImage>(Widget); Image && bIcon)
    {
        // The icon's own brush and texture, with rounded corners.
        Image->Brush.DrawAs = ESlateBrushDrawType::RoundedBox;
        Image->Brush.OutlineSettings.CornerRadii = FVector4(14, 14, 14, 14);
        Image->Brush.OutlineSettings.Width = 0.f;
        Image->Brush.OutlineSettings.RoundingType = ESlateBrushRoundingType::FixedRadius;
    }
    else if (Image && !GetBrushResource(Image))
    {
        // Reached only by images without a brush resource, so textured images keep their art. The
        // tint goes to white because it multiplies the brush colour and would otherwise stain the
        // cream fill.
        Image->SetBrush(MakeRoundedBrush(Cream, 18.f, Ink, 4.f));
        Image->SetColorAndOpacity(FLinearColor::White);
    }
    else if (auto* Border = Cast<UBorder>(Widget); Border && !GetBrushResource(Border))
    {
        Border->SetBrush(MakeRoundedBrush(Cream, 18.f, Ink, 4.f));
        Border->SetBrushColor(FLinearColor::White);
    }
}

// The text comes back without a parent, so the caller has to add it to a box. WidgetTree must not
// be null, which BuildOverlay checks first.
UTextBlock* UGlimmerfenPlayerHUD::MakeHudText(int32 Size, const FLinearColor& Color, float OutlineSize)
{
    auto* Text = WidgetTree->ConstructWidget<UTextBlock>();
    StyleToyText(Text, Size, Color, OutlineSize, true);
    Text->SetJustification(ETextJustify::Center);
    return Text;
}

void UGlimmerfenPlayerHUD::AddToCanvas(UWidget* Widget, const FVector2D& Anchor, const FVector2D& Position)
{
    UCanvasPanelSlot* Slot = RootCanvas->AddChildToCanvas(Widget);
    Slot->SetAnchors(FAnchors(float(Anchor.X), float(Anchor.Y)));
    // With a point anchor and centred alignment, Position is the offset from the anchor to the
    // widget's centre, and auto-sizing grows it evenly around that point.
    Slot->SetAlignment(FVector2D(0.5, 0.5));
    Slot->SetPosition(Position);
    Slot->SetAutoSize(true);
    Slot->SetZOrder(50);
}

void UGlimmerfenPlayerHUD::BuildOverlay()
{
    // BossRoot doubles as the "already built" mark, so constructing the widget again does not
    // stack a second overlay. The other overlay widgets are created in the same pass, which is why
    // later code tests only the box roots.
    if (!RootCanvas || !WidgetTree || BossRoot)
        return;
    // Each box starts fully transparent and ignores the mouse; its update method raises the
    // opacity when there is something to show.
    auto MakeBox = [this](const FVector2D& Anchor, const FVector2D& Position, const FVector2D& Pivot) {
        auto* Box = WidgetTree->ConstructWidget<UVerticalBox>();
        AddToCanvas(Box, Anchor, Position);
        Box->SetVisibility(ESlateVisibility::HitTestInvisible);
        Box->SetRenderOpacity(0.f);
        Box->SetRenderTransformPivot(Pivot);
        return Box;
    };
    auto AddRow = [](UVerticalBox* Box, UWidget* Child, float TopPadding) {
        UVerticalBoxSlot* Slot = Box->AddChildToVerticalBox(Child);
        Slot->SetHorizontalAlignment(HAlign_Center);
        Slot->SetPadding(FMargin(0.f, TopPadding, 0.f, 0.f));
    };

    BossRoot = MakeBox({0.5, 0.0}, {0, 80}, {0.5, 0.0});
    BossName = MakeHudText(30, Cream, 3.f);
    BossName->SetText(FText::FromString("BOSS"));
    AddRow(BossRoot, BossName, 0.f);
    // The outer box sizes itself to its content, so the bar needs a size box to get a fixed 760 by
    // 36.
    auto* BarBox = WidgetTree->ConstructWidget<USizeBox>();
    BarBox->SetWidthOverride(760.f);
    BarBox->SetHeightOverride(36.f);
    BossBar = WidgetTree->ConstructWidget<UProgressBar>();
    StyleToyProgressBar(BossBar, FLinearColor(0.1f, 0.04f, 0.12f, 0.92f), 16.f, 4.f);
    BossBar->SetFillColorAndOpacity(BossPurple);
    BossBar->SetPercent(1.f);
    BarBox->SetContent(BossBar);
    AddRow(BossRoot, BarBox, 6.f);

    ZoneRoot = MakeBox({0.5, 0.2}, {0, 0}, {0.5, 0.5});
    ZoneTitle = MakeHudText(58, Gold, 4.f);
    ZoneSubtitle = MakeHudText(26, Cream, 2.f);
    AddRow(ZoneRoot, ZoneTitle, 0.f);
    AddRow(ZoneRoot, ZoneSubtitle, 2.f);

    ToastRoot = MakeBox({0.5, 0.36}, {0, 0}, {0.5, 0.5});
    ToastTitle = MakeHudText(46, Cream, 4.f);
    ToastSubtitle = MakeHudText(24, Cream, 2.f);
    AddRow(ToastRoot, ToastTitle, 0.f);
    AddRow(ToastRoot, ToastSubtitle, 2.f);
}

void UGlimmerfenPlayerHUD::NativeTick(const FGeometry& MyGeometry, float Dt)
{
    Super::NativeTick(MyGeometry, Dt);
    // These three come before the hero check so that banners, toasts and the boss bar keep
    // animating while the hero is dead or absent.
    UpdateBossBar(Dt);
    UpdateZoneBanner(Dt);
    UpdateToast(Dt);
    auto* Hero = Cast<AGlimmerFenCharacter>(GetOwningPlayerPawn());
    if (!IsValid(Hero) || Hero->IsActorBeingDestroyed())
        return;
    UpdateHealth(Dt, Hero->GetHealthPercent());
    const float Remaining[3] = {Hero->GetDashCooldownRemaining(), Hero->GetHealCooldownRemaining(), Hero->GetProjectileCooldownRemaining()};
    UImage* Icons[3] = {Icon_Dash, Icon_Heal, Icon_Projectile};
    UTextBlock* Texts[3] = {Cooldown_Dash, Cooldown_Heal, Cooldown_Projectile};
    for (int32 I = 0; I < 3; ++I)
    {
        const float R = Remaining[I];
        const bool bCooling = R > 0.f;
        // Fires on the one frame where a cooldown goes from running to finished. The last sound
        // argument is 1, 1.12 or 1.24 by index, so each ability passes its own value.
        if (bWasCoolingDown[I] && !bCooling)
        {
            ReadyFlash[I] = 1.f;
            UGlimmerfenAudioSubsystem::PlaySound2D(this, EGlimmerfenSound::CooldownReady, 1.f, 1.f + 0.12f * float(I));
        }
        bWasCoolingDown[I] = bCooling;
        ReadyFlash[I] = std::max(ReadyFlash[I] - 3.5f * Dt, 0.f);
        if (UImage* Icon = Icons[I])
        {
            Icon->SetRenderOpacity(bCooling ? 0.45f : 1.f);
            Icon->SetColorAndOpacity(bCooling ? FLinearColor(0.45f, 0.45f, 0.5f, 1.f) : FLinearColor::White);
            // ReadyFlash falls from 1 to 0 in about 0.29 seconds, and half a sine wave over it
            // gives a scale of 1 at both ends and 1.28 at 0.5.
            const double Pop = 1.0 + 0.28 * std::sin(3.14159265 * ReadyFlash[I]);
            Icon->SetRenderScale(FVector2D(Pop, Pop));
        }
        if (UTextBlock* Text = Texts[I])
        {
            Text->SetVisibility(bCooling ? ESlateVisibility::HitTestInvisible : ESlateVisibility::Hidden);
            // Rounding up keeps the text from reading 0.0 while the ability is still cooling: 2.34
            // shows as 2.4 and 0.03 as 0.1.
            if (bCooling)
                Text->SetText(FText::FromString(FString::Printf("%.1f", std::ceil(10.f * R) / 10.f)));
        }
    }
}

void UGlimmerfenPlayerHUD::UpdateHealth(float Dt, float P)
{
    if (!HealthBar)
        return;
    // LastHealthPercent follows P every frame, so a gradual change of under 0.001 per frame, such
    // as slow healing, moves the bar without a flash. A drop starts both shake and flash; a rise
    // starts only the flash.
    if (P < LastHealthPercent - 0.001f)
        HurtShake = HealthFlash = 1.f;
    else if (P > LastHealthPercent + 0.001f)
        HealthFlash = -1.f;
    LastHealthPercent = P;
    DisplayedHealth = EaseToward(DisplayedHealth, P, 9.f, Dt);
    HealthBar->SetPercent(DisplayedHealth);

    FLinearColor Base;
    // Green fades through amber to red. Both formulas give (1, 0.68, 0.08) at one half, so the
    // colour does not jump there; at full health the result is (0.2, 0.8, 0.18), the fill set in
    // ApplyHudStyle. The colour uses P itself, not the eased bar length.
    if (P > 0.5f)
    {
        const float T = 2.f * P - 1.f;
        Base = FLinearColor(1.f - 0.8f * T, 0.68f + 0.12f * T, 0.08f + 0.1f * T, 1.f);
    }
    else
        Base = FLinearColor(0.95f + 0.1f * P, 0.08f + 1.2f * P, 0.1f - 0.04f * P, 1.f);
    FLinearColor Fill = Base;
    // The sign of HealthFlash picks the kind of flash: positive is damage, white, gone in 0.25
    // seconds; negative is healing, pale green, gone in 0.4 seconds. Both stop exactly at zero.
    if (HealthFlash > 0.f)
    {
        Fill = LerpColor(Base, FLinearColor::White, 0.8f * HealthFlash);
        HealthFlash = std::max(HealthFlash - 4.f * Dt, 0.f);
    }
    else if (HealthFlash < 0.f)
    {
        Fill = LerpColor(Base, FLinearColor(0.6f, 1.f, 0.6f, 1.f), 0.8f * -HealthFlash);
        HealthFlash = std::min(HealthFlash + 2.5f * Dt, 0.f);
    }
    HealthBar->SetFillColorAndOpacity(Fill);

    const double T = GetWorld() ? GetWorld()->GetTimeSeconds() : 0.0;
    // The shake dies out in a third of a second, from at most 7 units sideways and 3 up or down.
    HurtShake = std::max(HurtShake - 3.f * Dt, 0.f);
    HealthBar->SetRenderTranslation(FVector2D(7.0 * std::sin(70.0 * T) * HurtShake, 3.0 * std::cos(55.0 * T) * HurtShake));
    // Below 30 percent health the bar beats up to 12 percent taller about every 0.79 seconds. The
    // eighth power flattens the sine so that each beat is a short pulse with rest between.
    const double Throb = P < 0.3f ? 0.12 * std::pow(std::fabs(std::sin(4.0 * T)), 8.0) : 0.0;
    HealthBar->SetRenderScale(FVector2D(1.0, 1.0 + Throb));
}

void UGlimmerfenPlayerHUD::UpdateBossBar(float Dt)
{
    if (!BossRoot)
        return;
    BossSearchTimer -= Dt;
    // The scan walks every actor in the world, so it runs at most every half second and only while
    // no boss is tracked. The first actor with a reading wins, engaged or not.
    if (!TrackedBoss.IsValid() && BossSearchTimer <= 0.f)
    {
        BossSearchTimer = BossSearchSeconds;
        if (UWorld* World = GetWorld())
            for (TActorIterator<AActor> It(World); It; ++It)
                if (FBossReading Found; ReadBoss(*It, Found))
                {
                    TrackedBoss = *It;
                    // Starting from the boss's real health keeps the bar from sweeping over from
                    // the value left by an earlier boss.
                    BossDisplayedPercent = Found.Health;
                    break;
                }
    }
    FBossReading Reading;
    const bool bBoss = ReadBoss(TrackedBoss.Get(), Reading);
    const bool bEngaged = bBoss && Reading.bEngaged;
    // A boss that is gone counts as not engaged, so the bar fades out at the slower rate, still
    // showing the last name and fill.
    const float Target = bEngaged ? 1.f : 0.f, Rate = bEngaged ? 3.f : 1.2f;
    BossReveal = StepToward(BossReveal, Target, Rate * Dt);
    if (bBoss)
    {
        BossName->SetText(Reading.Name);
        BossDisplayedPercent = EaseToward(BossDisplayedPercent, Reading.Health, 6.f, Dt);
        BossBar->SetPercent(BossDisplayedPercent);
        BossBar->SetFillColorAndOpacity(Reading.bPhaseTwo ? BossOrange : BossPurple);
    }
    const float S = SmoothStep01(FMath::Clamp(BossReveal, 0.f, 1.f));
    BossRoot->SetRenderOpacity(S);
    BossRoot->SetRenderTranslation(FVector2D(0.0, -40.0 * (1.0 - S)));
}

void UGlimmerfenPlayerHUD::UpdateZoneBanner(float Dt)
{
    if (!ZoneRoot)
        return;
    ZonePollTimer -= Dt;
    if (ZonePollTimer <= 0.f)
    {
        ZonePollTimer = ZonePollSeconds;
        FText Title, Subtitle;
        // The banner starts only when the title differs from the last one shown. Walking from A to
        // B and back to A shows A again, but leaving A for a place where the source returns false
        // and coming back does not.
        if (APawn* Pawn = GetOwningPlayerPawn(); Pawn && GZoneTextSource && GZoneTextSource(GetWorld(), Pawn->GetActorLocation(), Title, Subtitle) &&
                                                  !Title.ToString().Equals(LastZoneTitle.Str(), true))
        {
            LastZoneTitle = Title.ToString();
            ZoneTitle->SetText(Title);
            ZoneSubtitle->SetText(Subtitle);
            ZoneBannerTime = ZoneBannerSeconds;
        }
    }
    if (ZoneBannerTime <= 0.f)
    {
        ZoneRoot->SetRenderOpacity(0.f);
        return;
    }
    ZoneBannerTime -= Dt;
    const float Shown = ZoneBannerSeconds - ZoneBannerTime;
    const float A = FMath::Clamp(Shown / 0.45f, 0.f, 1.f);
    // The smaller of two ramps wins: fade in over the first 0.45 seconds, fade out over the last
    // 0.8. The clamp also covers the last frame, where ZoneBannerTime can drop below zero.
    ZoneRoot->SetRenderOpacity(std::min(SmoothStep01(FMath::Clamp(1.25f * ZoneBannerTime, 0.f, 1.f)), SmoothStep01(A)));
    // Starts at 1 - 1.080632 + 0.680632 = 0.6, peaks near 1.04 a little past halfway and settles
    // at 1.
    const float S = BackEase(A, 1.080632f, 0.680632f);
    ZoneRoot->SetRenderScale(FVector2D(S, S));
    ZoneRoot->SetRenderTransformAngle(1.5f * std::sin(2.2f * Shown));
}

void UGlimmerfenPlayerHUD::UpdateToast(float Dt)
{
    if (!ToastRoot)
        return;
    if (ToastTimeLeft <= 0.f)
    {
        ToastRoot->SetRenderOpacity(0.f);
        return;
    }
    ToastTimeLeft -= Dt;
    // A runs from 0 to 1 in the first 0.3 seconds and B from 1 to 0 in the last 0.5, when the
    // toast also drifts up 30 units. For a short toast the two overlap, and the smaller opacity
    // applies.
    const float A = FMath::Clamp((ToastDuration - ToastTimeLeft) * 3.3333333f, 0.f, 1.f);
    const float B = SmoothStep01(FMath::Clamp(2.f * ToastTimeLeft, 0.f, 1.f));
    ToastRoot->SetRenderOpacity(std::min(SmoothStep01(A), B));
    // A stronger pop than the zone banner's: it starts near 0.4 and peaks near 1.06.
    const float S = BackEase(A, 1.6209481f, 1.020948f);
    ToastRoot->SetRenderScale(FVector2D(S, S));
    ToastRoot->SetRenderTranslation(FVector2D(0.0, -30.0 * (1.0 - B)));
}

void UGlimmerfenPlayerHUD::ShowToast(const UObject* WorldContextObject, const FText& Title, const FText& Subtitle, const FLinearColor& Color, float Duration)
{
    UGlimmerfenPlayerHUD* HUD = GCurrentHUD.Get();
    if (!HUD || !WorldContextObject || !HUD->ToastRoot)
        return;
    // A toast from another world is dropped. A context object that has no world is let through.
    if (UWorld* World = WorldContextObject->GetWorld(); World && World != HUD->GetWorld())
        return;
    HUD->ToastTitle->SetText(Title);
    HUD->ToastTitle->SetColorAndOpacity(FSlateColor(Color));
    HUD->ToastSubtitle->SetText(Subtitle);
    // Collapsing an empty subtitle removes its row, so the title does not sit above a blank line.
    HUD->ToastSubtitle->SetVisibility(Subtitle.IsEmpty() ? ESlateVisibility::Collapsed : ESlateVisibility::HitTestInvisible);
    // Restarts the animation, so a new toast replaces the one on screen; there is no queue. A
    // duration of 0.2, a negative one or NaN becomes 0.5, because the comparison is then false.
    HUD->ToastDuration = HUD->ToastTimeLeft = Duration > 0.5f ? Duration : 0.5f;
}
