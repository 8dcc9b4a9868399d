// FWidgetViewport: the screen's widgets, one per process. It keeps the user widgets on screen in z
// order, the cursor, the hovered, pressed and focused widgets, and per frame
//   Tick:  lays every widget out for the viewport size and ticks it (NativeTick, real delta); a
//          widget on its player's screen is laid out in that player's band of a shared screen (at
//          the whole screen's scale), any other over the whole screen, and a widget with a screen
//          placement (a widget component's) where its placement says, or not at all that frame;
//   Paint: lays them out again (ticks change texts and visibility) and draws them, lowest z order
//          first, into an overlay draw list, scaled from layout units (shorter side 1080) to px.
// Input comes in before the world's tick (the launcher, and tests, feed it) and reaches widgets
// before the game, as the owning controller's input mode says (see EInputModeKind):
//   keys: the focused widget and its parents (user widgets' NativeOnKeyDown) first; then arrows,
//         the d-pad or the left stick move the focus to the nearest focusable widget that way, and
//         Enter, Space or the bottom face button click the focused button;
//   mouse: a press goes to the front-most hit-testable widget under the cursor (hit tests run
//         top-down through z order and render transforms): the button it is in is pressed and
//         takes the focus, else user widgets' NativeOnMouseButtonDown; an unhandled press on no
//         focusable widget clears the focus (and, in game-and-UI mode, goes on to the game). The
//         release over the pressed button clicks it.
// Game thread only.
#pragma once

#include "Core/Name.h"
#include "Object/WeakObjectPtr.h"
#include "Render/OverlayDrawList.h"
#include "UI/SlateTypes.h"
#include "UI/UserWidget.h"

#include <memory>
#include <vector>

class APlayerController;
class FFontAtlas;
class IRenderer;
class UButton;
class UUserWidget;
class UWidget;

class FWidgetViewport
{
public:
    static constexpr float LayoutShortSide = 1080.f;  // layout units across the shorter side
    static constexpr float StickNavigateThreshold = 0.5f;  // stick deflection that moves the focus

    static FWidgetViewport& Get();

    // ----- screen -----
    void AddWidget(UUserWidget* Widget);
    void RemoveWidget(UUserWidget* Widget);
    std::vector<UUserWidget*> GetWidgets() const;

    // ----- frame -----
    // px per layout unit for a viewport of Width x Height px.
    static float GetDpiScale(int32 Width, int32 Height);
    void Tick(float RealDeltaSeconds, int32 Width, int32 Height);
    void Paint(FOverlayDrawList& List, int32 Width, int32 Height);
    // Drops every widget reference and input state (tests; a new engine).
    void Reset();

    // ----- input (each returns true when the widgets took the event from the game) -----
    bool HandleKey(APlayerController* Controller, FName Key, bool bDown, bool bRepeat);
    // A stick axis (Gamepad_LeftX / Gamepad_LeftY, +Y up) or a mouse axis.
    bool HandleAxis(APlayerController* Controller, FName Key, float Value);
    bool HandleMouseButton(APlayerController* Controller, FName Button, bool bDown);
    // The cursor's position, px from the viewport's top left.
    void SetCursorPosition(float X, float Y);
    float GetCursorX() const { return CursorX; }
    float GetCursorY() const { return CursorY; }

    UWidget* GetHovered() const { return Hovered.Get(); }
    UWidget* GetFocused() const { return Focused.Get(); }
    UWidget* GetPressed() const { return Pressed.Get(); }
    // The cursor is over Widget or something inside it.
    bool IsHovered(const UWidget* Widget) const;
    // Focus on a focusable, visible widget; null clears it.
    void SetFocus(UWidget* Widget);
    // The front-most hit-testable widget at (X, Y) px, as last drawn; null when none.
    UWidget* HitTest(float X, float Y) const;

    // The renderer widget textures are made in (null: none, textures draw plain).
    void SetRenderer(IRenderer* InRenderer)
    {
        if (InRenderer != Renderer)
            ++RendererGeneration;
        Renderer = InRenderer;
    }
    IRenderer* GetRenderer() const { return Renderer; }
    // Changes with every new renderer, so textures made in an earlier one are made again.
    uint32 GetRendererGeneration() const { return RendererGeneration; }
    // The font texts are measured with: the shipped bold face, loaded on first use; null when none.
    const FFontAtlas* GetFont();

private:
    FWidgetViewport();
    void Layout(int32 Width, int32 Height);
    void UpdateHover(APlayerController* Controller);
    bool Navigate(float DirX, float DirY);
    bool TakesInput(APlayerController* Controller) const;

    std::vector<TWeakObjectPtr<UUserWidget>> Widgets;  // in the order they came
    TWeakObjectPtr<UWidget> Hovered, Focused, Pressed;
    float CursorX = -1.f, CursorY = -1.f;
    float StickX = 0.f, StickY = 0.f;
    float Scale = 1.f;
    IRenderer* Renderer = nullptr;
    uint32 RendererGeneration = 1;
    std::shared_ptr<const FFontAtlas> Font;
    bool bFontTried = false;
};
