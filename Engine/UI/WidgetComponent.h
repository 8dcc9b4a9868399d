// UWidgetComponent: a user widget drawn in screen space over a point of the world — a life bar
// above a character.
//
// When play begins the component makes a widget of WidgetClass (a native user widget class or a
// content widget class, "/Game/.../WBP_Name", whose widget tree comes from its file), owned by the
// world's first player controller, and puts it on screen below the other widgets. Every frame, as
// the widgets are laid out (after the world's tick and camera update), the component's world
// location is projected through that player's camera into the overlay — into that player's band
// when local players share the screen — and the widget is laid out DrawSize big (layout units: px
// at 1080 lines), centred on that point. It is left out of the frame
// (not drawn, not hit, not ticked) when the point is behind the camera (or on its plane), when the
// component is not visible or hidden in game (its own flags: a parent's count only when set with
// propagation, so SetHiddenInGame(true, true) on a parent hides it, while a capsule that is hidden in
// game does not hide the bar on it), when the owner is hidden, and when there is no player camera. The widget
// leaves the screen and is destroyed with the component (or when play ends for it).
#pragma once

#include "Framework/SceneComponent.h"
#include "Object/SubclassOf.h"
#include "Object/WeakObjectPtr.h"
#include "UI/UserWidget.h"

struct FMinimalViewInfo;

class UWidgetComponent : public USceneComponent
{
    GF_CLASS(UWidgetComponent, USceneComponent)
public:
    // Z order of component widgets on screen: below the heads-up display and menus (z order 0 up).
    static constexpr int32 WorldWidgetZOrder = -100;

    UWidgetComponent();
    static void StaticReflect(UClass& C);

    TSubclassOf<UUserWidget> WidgetClass;  // the widget to make; none: no widget
    FVector2D DrawSize{500.0, 500.0};      // layout units (px at 1080 lines), width and height

    // Sets the class; in play a widget of another class is replaced by a new one at once.
    void SetWidgetClass(TSubclassOf<UUserWidget> InWidgetClass);
    TSubclassOf<UUserWidget> GetWidgetClass() const { return WidgetClass; }
    // The widget made at begin play (null before, without a class, or once it is gone).
    UUserWidget* GetUserWidgetObject() const { return Widget.Get(); }
    void SetDrawSize(const FVector2D& Size) { DrawSize = Size; }
    FVector2D GetDrawSize() const { return DrawSize; }
    // Makes the widget now when in play and there is none yet (begin play calls it).
    void InitWidget();

    // True when the component would be drawn: registered, visible and not hidden in game itself,
    // its owner not hidden (the camera is not part of it).
    bool IsWidgetVisible() const;
    // Where WorldLocation appears in a viewport of ViewportSize px seen through View: px from the
    // top left. False when it is behind the camera or on its plane (OutScreenPosition untouched).
    static bool ProjectWorldToScreen(const FMinimalViewInfo& View, const FVector& WorldLocation, const FVector2D& ViewportSize,
                                     FVector2D& OutScreenPosition);

    void BeginPlay() override;
    void EndPlay(EEndPlayReason::Type Reason) override;

protected:
    void OnComponentDestroyed(bool bDestroyingHierarchy) override;
    void BeginDestroy() override;

private:
    void ReleaseWidget();
    // The viewport's placement of the widget for a frame of Width x Height px at Scale px per unit.
    bool PlaceWidget(int32 Width, int32 Height, float Scale, FVector2D& OutPos, FVector2D& OutSize) const;

    TWeakObjectPtr<UUserWidget> Widget;
};
