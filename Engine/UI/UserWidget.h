// UUserWidget: a widget a player sees on screen, with a tree of widgets of its own. Made with
// CreateWidget for an owning player controller; NativeOnInitialized runs once when it is made,
// NativeConstruct each time it is added to the screen, NativeDestruct when it is removed (or goes
// away with its owner), and NativeTick every frame while it is on screen, on real time: pause and
// time dilation never slow it. On screen it fills the viewport; higher z orders draw on top and
// get the cursor first.
//
// Input reaches it through the viewport (see FWidgetViewport): keys go to the focused widget and
// up through its parents to each user widget's NativeOnKeyDown; a mouse press goes to the widget
// under the cursor and up to NativeOnMouseButtonDown. A handler that returns Handled stops it.
#pragma once

#include "Object/SubclassOf.h"
#include "Object/WeakObjectPtr.h"
#include "UI/Widget.h"
#include "UI/WidgetEvents.h"

#include <vector>

class APlayerController;
class APawn;
class UWidgetTree;
class UWorld;

class UUserWidget : public UWidget
{
    GF_CLASS(UUserWidget, UWidget)
public:
    static void StaticReflect(UClass& C);

    UWidgetTree* WidgetTree = nullptr;  // owned by this widget
    bool bIsFocusable = false;

    // Adds the widget to its owning player's part of the screen (its band when local players share
    // the screen, see FSplitScreenLayout); false when it has no owner or is already on screen.
    bool AddToPlayerScreen(int32 ZOrder = 0);
    // Adds the widget to the whole screen, over every player's band (nothing when it is on screen
    // already).
    void AddToViewport(int32 ZOrder = 0);
    // On screen in its owning player's band rather than over the whole screen.
    bool IsOnPlayerScreen() const { return bInViewport && bOnPlayerScreen; }
    void RemoveFromParent() override;
    bool IsInViewport() const { return bInViewport; }
    int32 GetZOrder() const { return ZOrder; }

    APlayerController* GetOwningPlayer() const;
    void SetOwningPlayer(APlayerController* Player);
    APawn* GetOwningPlayerPawn() const;
    UWorld* GetWorld() const override;

    void SetIsFocusable(bool bIn) { bIsFocusable = bIn; }
    bool IsFocusable() const override { return bIsFocusable; }
    // The player's keyboard focus is on this widget (there is one local player).
    bool HasUserFocus(APlayerController* Player) const { return HasKeyboardFocus(); }
    void SetUserFocus(APlayerController* Player) { SetKeyboardFocus(); }

    // Called by the engine.
    void Initialize();
    void TickWidget(const FGeometry& MyGeometry, float InDeltaTime) { NativeTick(MyGeometry, InDeltaTime); }
    FReply HandleKeyDown(const FGeometry& MyGeometry, const FWidgetKeyEvent& InKeyEvent) { return NativeOnKeyDown(MyGeometry, InKeyEvent); }
    FReply HandleMouseButtonDown(const FGeometry& MyGeometry, const FWidgetPointerEvent& InMouseEvent) { return NativeOnMouseButtonDown(MyGeometry, InMouseEvent); }

    // Every widget on screen, in z order (lowest first; equal z orders in the order they came).
    // A placed widget left out of the last frame is not among them.
    static std::vector<UUserWidget*> GetWidgetsOnScreen();

    // A widget placed by something in the world (UWidgetComponent): instead of filling the screen
    // it is laid out where the placement says, asked at every layout with the viewport's size (px)
    // and scale (px per layout unit) for a position and size in layout units; false leaves the
    // widget out of that frame: not drawn, hit or ticked. Empty: the widget fills the screen.
    using FScreenPlacement = std::function<bool(int32 Width, int32 Height, float Scale, FVector2D& OutPos, FVector2D& OutSize)>;
    void SetScreenPlacement(FScreenPlacement InPlacement) { Placement = std::move(InPlacement); }
    // Called by the viewport at each layout with where the widget would go (units): the placement
    // may move it; false when it is left out.
    bool UpdatePlacement(int32 Width, int32 Height, float Scale, FVector2D& InOutPos, FVector2D& InOutSize);
    // Left out of the last laid-out frame by its placement.
    bool IsLeftOutOfFrame() const { return bLeftOut; }

    void ForEachChild(const std::function<void(UWidget*)>& Visit) const override;
    // Content calls name the widgets of the tree as their targets (then the owned objects).
    UObject* FindContentTarget(FName InName) const override;

protected:
    virtual void NativeOnInitialized() {}
    virtual void NativeConstruct() {}
    virtual void NativeDestruct() {}
    virtual void NativeTick(const FGeometry& MyGeometry, float InDeltaTime) {}
    virtual FReply NativeOnKeyDown(const FGeometry& MyGeometry, const FWidgetKeyEvent& InKeyEvent) { return FReply::Unhandled(); }
    virtual FReply NativeOnMouseButtonDown(const FGeometry& MyGeometry, const FWidgetPointerEvent& InMouseEvent) { return FReply::Unhandled(); }
    void BeginDestroy() override;

    FVector2D ComputeDesiredSize(const FFontAtlas* Font) const override;
    void ArrangeChildren() override;

private:
    void AddToScreen(int32 InZOrder, bool bPlayerScreen);

    TWeakObjectPtr<UObject> OwningPlayer;  // an APlayerController
    int32 ZOrder = 0;
    FScreenPlacement Placement;
    bool bLeftOut = false;
    bool bInitialized = false;
    bool bInViewport = false;
    bool bOnPlayerScreen = false;  // added by AddToPlayerScreen
};

// Makes a widget of WidgetClass owned by a player controller (its outer, so the widget goes with
// the level). A content widget class ("/Game/UI/WBP_Name", a widget asset file named as a class)
// gets the widget tree of its file, as CreateWidgetFromAsset gives it. Null when the class is null
// or cannot be made.
UUserWidget* CreateWidget(APlayerController* OwningPlayer, UClass* WidgetClass, FName WidgetName = FName());

template <class T = UUserWidget>
T* CreateWidget(APlayerController* OwningPlayer, TSubclassOf<UUserWidget> WidgetClass, FName WidgetName = FName())
{
    return Cast<T>(CreateWidget(OwningPlayer, WidgetClass.Get(), WidgetName));
}
