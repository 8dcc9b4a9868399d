/*
 * Keeps the list of user widgets on screen, lays them out, ticks and paints them, and turns keys,
 * stick and mouse into focus, hover and button events. Tick and Paint both start with Layout, and
 * hit testing, navigation and handlers then work from the geometry it cached. Hovered, Focused and
 * Pressed carry the input state between calls. The Handle methods return true when the input is
 * consumed and the game should not see it.
 */
#include "UI/WidgetViewport.h"

#include "Core/Log.h"
#include "Framework/PlayerController.h"
#include "Framework/SplitScreenLayout.h"
#include "Render/FontAtlas.h"
#include "UI/Button.h"
#include "UI/UserWidget.h"

#include <algorithm>
#include <cmath>

DEFINE_LOG_CATEGORY_STATIC(LogWidgets, Log, All);

namespace
{
// Lets a player controller focus a widget through an interface that does not name the viewport. An
// object that is not a widget casts to null, which clears the focus.
class FFocusSink final : public IWidgetFocusSink
{
public:
    void FocusWidget(APlayerController&, UObject* Widget) override { FWidgetViewport::Get().SetFocus(Cast<UWidget>(Widget)); }
};
FFocusSink GFocusSink;
// The comma expression runs Set during static initialisation; GFocusSink is defined above it so
// that it is constructed first.
[[maybe_unused]] const bool GFocusSinkRegistered = (IWidgetFocusSink::Set(&GFocusSink), true);

bool IsKey(FName Key, const char* Name) { return Key == FName(Name); }

// The nearest button at or above the widget, so that a hit on a button's label or image counts as
// a hit on the button.
UButton* ButtonAround(UWidget* Widget)
{
    for (UWidget* W = Widget; W; W = W->GetLogicalParent())
        if (auto* Button = Cast<UButton>(W))
            return Button;
    return nullptr;
}

// Visible and enabled all the way up to a widget on screen.
bool IsReachable(const UWidget* Widget)
{
    for (const UWidget* W = Widget; W; W = W->GetLogicalParent())
        if (!W->IsVisible() || !W->GetIsEnabled())
            return false;
    return true;
}
}  // namespace

FWidgetViewport::FWidgetViewport() = default;

FWidgetViewport& FWidgetViewport::Get()
{
    static FWidgetViewport Viewport;
    return Viewport;
}

void FWidgetViewport::AddWidget(UUserWidget* Widget)
{
    if (Widget)
        Widgets.emplace_back(Widget);
}

void FWidgetViewport::RemoveWidget(UUserWidget* Widget)
{
    // Entries whose widget has died are swept out in the same pass.
    Widgets.erase(std::remove_if(Widgets.begin(), Widgets.end(), [Widget](const auto& W) { return W.Get() == Widget || !W.IsValid(); }), Widgets.end());
}

std::vector<UUserWidget*> FWidgetViewport::GetWidgets() const
{
    std::vector<UUserWidget*> Out;
    for (const auto& W : Widgets)
        if (UUserWidget* Live = W.Get(); Live && Live->IsInViewport() && !Live->IsLeftOutOfFrame())
            Out.push_back(Live);
    // Lowest Z order first, which is painting order. The sort is stable, so widgets of equal Z
    // order stay in the order they were added and the later one is on top.
    std::stable_sort(Out.begin(), Out.end(), [](const UUserWidget* A, const UUserWidget* B) { return A->GetZOrder() < B->GetZOrder(); });
    return Out;
}

float FWidgetViewport::GetDpiScale(int32 Width, int32 Height)
{
    const int32 Short = std::min(Width, Height);
    // The shorter side decides, so portrait and landscape scale alike: with 1080 layout units,
    // 2560 x 1440 gives 1440 / 1080 = 1.33. An empty viewport gives 1, which keeps the divisions
    // by Scale valid.
    return Short > 0 ? float(Short) / LayoutShortSide : 1.f;
}

const FFontAtlas* FWidgetViewport::GetFont()
{
    if (!bFontTried)
    {
        // Set before loading, so that a failure is logged once and not retried every frame; the
        // font then stays null.
        bFontTried = true;
        const FString Path = FFontAtlas::FindDefaultFontPath();
        if (!Path.IsEmpty())
            Font = FFontAtlas::LoadShared(Path);
        if (!Font)
            GF_LOG(LogWidgets, Warning, "No font to measure widget texts with; texts take no room.");
    }
    return Font.get();
}

void FWidgetViewport::Layout(int32 Width, int32 Height)
{
    Scale = GetDpiScale(Width, Height);
    const FFontAtlas* Atlas = GetFont();
    // Every widget on screen, those a placement left out of the last frame too: each is placed
    // anew (over the whole screen, in its player's band, or where its placement says).
    std::vector<UUserWidget*> OnScreen;
    // GetWidgets is not used here because it skips widgets left out of the frame, and those must
    // be asked for a placement again to come back.
    for (const auto& W : Widgets)
        if (UUserWidget* Live = W.Get(); Live && Live->IsInViewport())
            OnScreen.push_back(Live);
    const FVector2D Screen(double(Width) / Scale, double(Height) / Scale);
    for (UUserWidget* W : OnScreen)
    {
        FVector2D Pos(0.0, 0.0), Size = Screen;
        if (W->IsOnPlayerScreen())
        {
            // The owning player's band, at the whole screen's scale.
            const FScreenBand Band = FSplitScreenLayout::GetPlayerBand(W->GetOwningPlayer());
            // Band values are fractions of the screen: on a 1920 x 1080 layout, a band with Y 0.5,
            // Width 1 and Height 0.5 gives position (0, 540) and size (1920, 540).
            Pos = FVector2D(Band.X * Screen.X, Band.Y * Screen.Y);
            Size = FVector2D(Band.Width * Screen.X, Band.Height * Screen.Y);
        }
        if (!W->UpdatePlacement(Width, Height, Scale, Pos, Size))
            continue;
        W->Prepass(Atlas);
        W->Arrange(Pos, Size, Scale);
    }
}

void FWidgetViewport::Tick(float RealDeltaSeconds, int32 Width, int32 Height)
{
    Layout(Width, Height);
    // The loop runs over a copy of the list, and a widget's tick may remove another one, so each
    // is checked again just before its turn.
    for (UUserWidget* W : GetWidgets())
        if (IsValid(W) && W->IsInViewport())
            W->TickWidget(W->GetCachedGeometry(), RealDeltaSeconds);
}

void FWidgetViewport::Paint(FOverlayDrawList& List, int32 Width, int32 Height)
{
    // Laid out again because ticks and input since the last layout may have changed the widgets.
    Layout(Width, Height);
    FOverlayTransform Base;
    Base.A = Base.D = Scale;
    List.PushTransform(Base);
    FWidgetPaintContext Context{List, Scale};
    for (UUserWidget* W : GetWidgets())
        W->Paint(Context);
    List.PopTransform();
    // Widgets may have moved under a resting cursor, so hover is worked out again from the new
    // geometry.
    UpdateHover(nullptr);
}

void FWidgetViewport::Reset()
{
    Widgets.clear();
    Hovered.Reset();
    Focused.Reset();
    Pressed.Reset();
    // A negative X means there is no cursor: hover and mouse hit tests find nothing until
    // SetCursorPosition gives a real one.
    CursorX = CursorY = -1.f;
    StickX = StickY = 0.f;
}

UWidget* FWidgetViewport::HitTest(float X, float Y) const
{
    std::vector<UUserWidget*> Screen = GetWidgets();
    // Walks from the top widget down, the reverse of painting order, so the one drawn last gets
    // the hit.
    for (auto It = Screen.rbegin(); It != Screen.rend(); ++It)
        if (UWidget* Hit = (*It)->HitTest(X, Y))
            return Hit;
    return nullptr;
}

bool FWidgetViewport::IsHovered(const UWidget* Widget) const
{
    for (UWidget* W = Hovered.Get(); W; W = W->GetLogicalParent())
        if (W == Widget)
            return true;
    return false;
}

void FWidgetViewport::SetFocus(UWidget* Widget)
{
    // A widget that cannot take focus leaves the present focus alone; null passes and clears it.
    if (Widget && (!Widget->IsFocusable() || !IsValid(Widget)))
        return;
    Focused = Widget;
}

void FWidgetViewport::SetCursorPosition(float X, float Y)
{
    CursorX = X;
    CursorY = Y;
    UpdateHover(nullptr);
}

void FWidgetViewport::UpdateHover(APlayerController*)
{
    UWidget* Leaf = CursorX >= 0.f ? HitTest(CursorX, CursorY) : nullptr;
    UButton* Before = ButtonAround(Hovered.Get());
    // Stored before the broadcasts, so that a handler asking IsHovered sees the new state.
    Hovered = Leaf;
    UButton* After = ButtonAround(Leaf);
    // Buttons are compared, not leaves: moving from a button's edge onto its label raises no
    // events.
    if (Before == After)
        return;
    if (Before && Before->IsEnabledInHierarchy())
        Before->OnUnhovered.Broadcast();
    if (After && After->IsEnabledInHierarchy())
        After->OnHovered.Broadcast();
}

bool FWidgetViewport::TakesInput(APlayerController* Controller) const
{
    // Without a controller there is no input mode to forbid it, so widgets take the input.
    return !Controller || Controller->GetInputMode().Kind != EInputModeKind::GameOnly;
}

bool FWidgetViewport::Navigate(float DirX, float DirY)
{
    // Every focusable widget that can take input, with its centre in layout units.
    std::vector<UWidget*> Candidates;
    for (UUserWidget* Screen : GetWidgets())
    {
        std::vector<UWidget*> Stack{Screen};
        while (!Stack.empty())
        {
            UWidget* W = Stack.back();
            Stack.pop_back();
            // Only buttons are candidates, though other focusable widgets can hold the focus; from
            // such a widget a move starts over at the first button.
            if (W->IsFocusable() && Cast<UButton>(W) && IsReachable(W))
                Candidates.push_back(W);
            W->ForEachChild([&Stack](UWidget* C) { Stack.push_back(C); });
        }
    }
    if (Candidates.empty())
        return false;
    UWidget* Current = Focused.Get();
    if (!Current || std::find(Candidates.begin(), Candidates.end(), Current) == Candidates.end())
    {
        // Nothing to move from: the top-most, then left-most button.
        std::sort(Candidates.begin(), Candidates.end(), [](UWidget* A, UWidget* B) {
            const FGeometry &GA = A->GetCachedGeometry(), &GB = B->GetCachedGeometry();
            return GA.Position.Y != GB.Position.Y ? GA.Position.Y < GB.Position.Y : GA.Position.X < GB.Position.X;
        });
        SetFocus(Candidates.front());
        return true;
    }
    auto Centre = [](const UWidget* W) { return W->GetCachedGeometry().Position + W->GetCachedGeometry().Size * 0.5; };
    const FVector2D From = Centre(Current);
    UWidget* Best = nullptr;
    double BestScore = 1e30;
    for (UWidget* W : Candidates)
    {
        if (W == Current)
            continue;
        const FVector2D D = Centre(W) - From;
        const double Along = D.X * DirX + D.Y * DirY;
        // Along is the distance in the pushed direction, so buttons beside or behind the current
        // one are dropped here.
        if (Along <= 1e-3)
            continue;
        const double Across = std::fabs(D.X * DirY - D.Y * DirX);
        // Sideways distance counts double: a button 100 ahead and 0 aside scores 100 and beats one
        // 60 ahead and 30 aside, which scores 60 + 60 = 120.
        const double Score = Along + 2.0 * Across;  // prefer widgets straight ahead
        if (Score < BestScore)
            BestScore = Score, Best = W;
    }
    if (Best)
        SetFocus(Best);
    // True even when no button lies that way, so at the edge of a menu the key is still consumed.
    return true;
}

bool FWidgetViewport::HandleKey(APlayerController* Controller, FName Key, bool bDown, bool bRepeat)
{
    if (!TakesInput(Controller))
        return false;
    // In UI-only mode input that no widget wanted is reported as consumed too, which keeps it from
    // the game.
    const bool bUIOnly = Controller && Controller->GetInputMode().Kind == EInputModeKind::UIOnly;
    if (!bDown)
    {
        if (UButton* Button = Cast<UButton>(Pressed.Get()); Button && Button == Focused.Get() &&
            (IsKey(Key, "Enter") || IsKey(Key, "SpaceBar") || IsKey(Key, "Gamepad_FaceButton_Bottom")))
        {
            Pressed.Reset();
            Button->OnReleased.Broadcast();
            return true;
        }
        return bUIOnly;
    }
    const FWidgetKeyEvent Event{Key, bRepeat};
    // User widgets around the focus see the key first, innermost first, so one of them can take an
    // arrow or Enter before navigation and button presses do.
    for (UWidget* W = Focused.Get(); W; W = W->GetLogicalParent())
        if (auto* User = Cast<UUserWidget>(W))
            if (User->HandleKeyDown(User->GetCachedGeometry(), Event).IsEventHandled())
                return true;
    float DirX = 0.f, DirY = 0.f;
    if (IsKey(Key, "Up") || IsKey(Key, "Gamepad_DPad_Up"))
        DirY = -1.f;
    else if (IsKey(Key, "Down") || IsKey(Key, "Gamepad_DPad_Down"))
        DirY = 1.f;
    else if (IsKey(Key, "Left") || IsKey(Key, "Gamepad_DPad_Left"))
        DirX = -1.f;
    else if (IsKey(Key, "Right") || IsKey(Key, "Gamepad_DPad_Right"))
        DirX = 1.f;
    if ((DirX != 0.f || DirY != 0.f) && Navigate(DirX, DirY))
        return true;
    if (IsKey(Key, "Enter") || IsKey(Key, "SpaceBar") || IsKey(Key, "Gamepad_FaceButton_Bottom"))
        if (auto* Button = Cast<UButton>(Focused.Get()); Button && IsReachable(Button))
        {
            // Keys click on the press, unlike the mouse, which clicks on release. Repeats are
            // consumed without clicking, so holding Enter clicks once.
            if (!bRepeat)
            {
                Pressed = Button;
                Button->OnPressed.Broadcast();
                Button->OnClicked.Broadcast();
            }
            return true;
        }
    return bUIOnly;
}

bool FWidgetViewport::HandleAxis(APlayerController* Controller, FName Key, float Value)
{
    if (!TakesInput(Controller))
        return false;
    const bool bUIOnly = Controller && Controller->GetInputMode().Kind == EInputModeKind::UIOnly;
    // The left stick moves the focus once each time it is pushed past the threshold.
    auto Push = [&](float& Last, float DirX, float DirY) {
        const bool bWas = std::fabs(Last) >= StickNavigateThreshold, bIs = std::fabs(Value) >= StickNavigateThreshold;
        Last = Value;
        // Only the crossing counts: a stick held past the threshold moves the focus once and must
        // fall below it before it can move again. Pushing up gives a positive Value, and -1 * 1
        // makes DirY -1, which is up in layout.
        if (bIs && !bWas)
            Navigate(DirX * (Value > 0 ? 1.f : -1.f), DirY * (Value > 0 ? 1.f : -1.f));
    };
    if (IsKey(Key, "Gamepad_LeftX"))
        Push(StickX, 1.f, 0.f);
    else if (IsKey(Key, "Gamepad_LeftY"))
        Push(StickY, 0.f, -1.f);  // +Y is up, layout +Y is down
    return bUIOnly;
}

bool FWidgetViewport::HandleMouseButton(APlayerController* Controller, FName Button, bool bDown)
{
    if (!TakesInput(Controller))
        return false;
    const bool bUIOnly = Controller && Controller->GetInputMode().Kind == EInputModeKind::UIOnly;
    UWidget* Leaf = CursorX >= 0.f ? HitTest(CursorX, CursorY) : nullptr;
    if (!bDown)
    {
        UButton* Down = Cast<UButton>(Pressed.Get());
        if (!Down)
            return bUIOnly;
        Pressed.Reset();
        Down->OnReleased.Broadcast();
        // Dragging off the button before letting go cancels the click, but OnReleased has been
        // sent all the same. Reachability is tested after that broadcast, since its handler may
        // have disabled or hidden the button.
        if (ButtonAround(Leaf) == Down && IsReachable(Down))
            Down->OnClicked.Broadcast();
        return true;
    }
    if (!Leaf)
        return bUIOnly;
    const bool bLeft = IsKey(Button, "LeftMouseButton");
    if (UButton* Target = ButtonAround(Leaf); bLeft && Target && IsReachable(Target))
    {
        // Remembered so that the release can be matched to this button, wherever the cursor is by
        // then.
        Pressed = Target;
        SetFocus(Target);
        Target->OnPressed.Broadcast();
        return true;
    }
    const FWidgetPointerEvent Event{Button, FVector2D(CursorX, CursorY)};
    for (UWidget* W = Leaf; W; W = W->GetLogicalParent())
        if (auto* User = Cast<UUserWidget>(W))
            if (User->HandleMouseButtonDown(User->GetCachedGeometry(), Event).IsEventHandled())
                return true;
    // Nothing took it: the focus goes, and in game-and-UI mode the game gets the press.
    SetFocus(nullptr);
    return bUIOnly;
}
