// UWidget: one element of a widget tree. A widget has a visibility, an opacity that multiplies down
// to its children, a render transform about a pivot (drawn and hit-tested transformed, laid out
// untransformed), an enabled flag and a parent panel, reached through the slot that holds it.
//
// Every frame the viewport lays a tree out and draws it: Prepass measures desired sizes bottom-up,
// Arrange hands each widget its geometry top-down, Paint appends it to the overlay draw list in
// tree order (a panel's children after the panel, a canvas's by z order). Hit tests run the other
// way: the last drawn widget under the cursor wins.
#pragma once

#include "Object/Class.h"
#include "Render/OverlayDrawList.h"
#include "UI/SlateTypes.h"

#include <functional>

class UPanelSlot;
class UPanelWidget;
class UUserWidget;
class UTexture2D;
class FFontAtlas;

// Appends widgets to a draw list. Coordinates are layout units; the list's base transform turns
// them into pixels.
struct FWidgetPaintContext
{
    FOverlayDrawList& List;
    float Scale = 1.f;  // px per layout unit

    // A brush over the rectangle, its tint times Tint. Draws nothing for NoDrawType or a fully
    // transparent colour. Clip (units; left, top, right, bottom) limits it when given.
    void DrawBrush(const FSlateBrush& Brush, const FVector2D& Pos, const FVector2D& Size, const FLinearColor& Tint, const float* Clip = nullptr) const;
};

class UWidget : public UObject
{
    GF_CLASS(UWidget, UObject)
public:
    static void StaticReflect(UClass& C);

    ESlateVisibility Visibility = ESlateVisibility::Visible;
    float RenderOpacity = 1.f;                    // 0..1, multiplies down to the children
    FWidgetTransform RenderTransform;
    FVector2D RenderTransformPivot{0.5, 0.5};     // fraction of the widget's size
    bool bIsEnabled = true;                       // a disabled widget and its children take no input
    UPanelSlot* Slot = nullptr;                   // the slot holding it in its parent; owned by the parent

    void SetVisibility(ESlateVisibility In) { Visibility = In; }
    ESlateVisibility GetVisibility() const { return Visibility; }
    // Drawn: visible, or visible but not hit-testable.
    bool IsVisible() const;
    void SetRenderOpacity(float In) { RenderOpacity = In; }
    float GetRenderOpacity() const { return RenderOpacity; }
    void SetRenderTransform(const FWidgetTransform& In) { RenderTransform = In; }
    void SetRenderTranslation(const FVector2D& In) { RenderTransform.Translation = In; }
    void SetRenderScale(const FVector2D& In) { RenderTransform.Scale = In; }
    void SetRenderTransformAngle(float Degrees) { RenderTransform.Angle = Degrees; }
    void SetRenderTransformPivot(const FVector2D& In) { RenderTransformPivot = In; }
    void SetIsEnabled(bool bIn) { bIsEnabled = bIn; }
    bool GetIsEnabled() const { return bIsEnabled; }
    // Enabled, and so is every parent.
    bool IsEnabledInHierarchy() const;

    // The panel holding this widget, or null at the top of a tree.
    UPanelWidget* GetParent() const;
    // The parent, or, at the top of a user widget's tree, that user widget.
    UWidget* GetLogicalParent() const;
    // Takes the widget out of its parent panel (a user widget: off the screen).
    virtual void RemoveFromParent();

    // Input state the viewport keeps. Hovered: the cursor is over this widget or one inside it.
    bool IsHovered() const;
    bool HasKeyboardFocus() const;
    bool HasAnyUserFocus() const { return HasKeyboardFocus(); }
    void SetKeyboardFocus();
    void SetFocus() { SetKeyboardFocus(); }
    // Whether focus navigation and SetKeyboardFocus may land on it.
    virtual bool IsFocusable() const { return false; }

    // ----- layout and drawing (the viewport calls these each frame) -----
    const FVector2D& GetDesiredSize() const { return DesiredSize; }
    const FGeometry& GetCachedGeometry() const { return Geometry; }
    // Measures the subtree: children first, then this widget. Collapsed widgets measure 0.
    void Prepass(const FFontAtlas* Font);
    // Places the widget at Pos with Size (units) and arranges its children.
    void Arrange(const FVector2D& Pos, const FVector2D& Size, float Scale);
    // Appends the widget and its children to the list (nothing when not visible).
    void Paint(FWidgetPaintContext& Context);
    // The front-most hit-testable widget under Point (px), searching this subtree; null when none.
    UWidget* HitTest(float PointX, float PointY);
    // Point (px) is inside the widget as last drawn (its render transforms included).
    bool ContainsPoint(float PointX, float PointY) const;

    // Children in drawing order.
    virtual void ForEachChild(const std::function<void(UWidget*)>& Visit) const {}

protected:
    virtual FVector2D ComputeDesiredSize(const FFontAtlas* Font) const { return FVector2D(0.0, 0.0); }
    virtual void ArrangeChildren() {}
    // Draws the widget itself (children are drawn after it by Paint).
    virtual void OnPaint(FWidgetPaintContext& Context) const {}
    // Widgets that react to the cursor (buttons) are hit even where a parent says its children are
    // hit-testable only.
    bool IsSelfHitTestable() const { return Visibility == ESlateVisibility::Visible; }

    FVector2D DesiredSize{0.0, 0.0};
    FGeometry Geometry;
    FOverlayTransform PaintTransform;  // units to px, with the render transforms of this widget and its parents
};

// Holds a child in a panel and carries its layout settings. Owned by the panel.
class UPanelSlot : public UObject
{
    GF_CLASS(UPanelSlot, UObject)
public:
    UPanelWidget* Parent = nullptr;
    UWidget* Content = nullptr;
};

// A widget with children, each in a slot of the panel's slot class.
class UPanelWidget : public UWidget
{
    GF_CLASS(UPanelWidget, UWidget)
public:
    // Adds Content (taken out of its current parent first) in a new slot; null for a null widget.
    UPanelSlot* AddChild(UWidget* Content);
    bool RemoveChild(UWidget* Content);
    int32 GetChildrenCount() const { return int32(Slots.size()); }
    UWidget* GetChildAt(int32 Index) const;
    const std::vector<UPanelSlot*>& GetSlots() const { return Slots; }
    void ClearChildren();
    void ForEachChild(const std::function<void(UWidget*)>& Visit) const override;

protected:
    // The slot class of this panel.
    virtual UClass* GetSlotClass() const { return UPanelSlot::StaticClass(); }
    std::vector<UPanelSlot*> Slots;  // owned by this panel (their outer)
};

// A panel of one child that fills it, less a padding.
class UContentWidget : public UPanelWidget
{
    GF_CLASS(UContentWidget, UPanelWidget)
public:
    UPanelSlot* SetContent(UWidget* Content);
    UWidget* GetContent() const { return GetChildAt(0); }

protected:
    FVector2D ComputeDesiredSize(const FFontAtlas* Font) const override;
    void ArrangeChildren() override;
    // Room kept around the child (units).
    virtual FMargin GetContentPadding() const { return FMargin(); }
    // How the child sits when it is smaller than the room.
    virtual EHorizontalAlignment GetContentHAlign() const { return HAlign_Fill; }
    virtual EVerticalAlignment GetContentVAlign() const { return VAlign_Fill; }
};

// Lays one child into a room along one axis by alignment; returns the child's position and size.
void AlignInRoom(float RoomStart, float RoomSize, float Desired, int32 Alignment /* 0 fill, 1 start, 2 centre, 3 end */, float& OutPos, float& OutSize);
