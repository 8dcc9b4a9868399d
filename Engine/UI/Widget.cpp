/*
 * Implements the per-frame pass over a widget tree and the panel and slot bookkeeping beneath it.
 * Prepass fills DesiredSize from the leaves up, Arrange turns those sizes into Geometry from the
 * root down, and Paint records PaintTransform while drawing. HitTest and ContainsPoint then read
 * that Geometry and PaintTransform, so they answer for the last arranged and painted state. Parent
 * links run through UPanelSlot: AddChild and RemoveChild keep the panel's Slots, the slot's Parent
 * and Content, and the child's Slot in step.
 */
#include "UI/Widget.h"

#include "Object/Reflect.h"
#include "UI/Texture2D.h"
#include "UI/UserWidget.h"
#include "UI/WidgetTree.h"
#include "UI/WidgetViewport.h"

#include <algorithm>
#include <cmath>

// UPanelSlot alone goes without the abstract flag here, because AddChild instantiates it directly
// for panels that keep the default GetSlotClass.
GF_IMPLEMENT_CLASS_FLAGS(UWidget, "/Script/UMG", CLASS_Abstract)
GF_IMPLEMENT_CLASS(UPanelSlot, "/Script/UMG")
GF_IMPLEMENT_CLASS_FLAGS(UPanelWidget, "/Script/UMG", CLASS_Abstract)
GF_IMPLEMENT_CLASS_FLAGS(UContentWidget, "/Script/UMG", CLASS_Abstract)

namespace
{
FRenderColor ToRender(const FLinearColor& C) { return {C.R, C.G, C.B, C.A}; }
}  // namespace

void FWidgetPaintContext::DrawBrush(const FSlateBrush& Brush, const FVector2D& Pos, const FVector2D& Size, const FLinearColor& Tint, const float* Clip) const
{
    if (Brush.DrawAs == ESlateBrushDrawType::NoDrawType || Size.X <= 0 || Size.Y <= 0)
        return;
    // Tints multiply per channel, alpha included: a brush alpha of 0.5 under a Tint alpha of 0.8
    // fills at 0.4.
    const FLinearColor& T = Brush.TintColor.GetSpecifiedColor();
    const FLinearColor Fill(T.R * Tint.R, T.G * Tint.G, T.B * Tint.B, T.A * Tint.A);
    // A resource that is missing or is not a UTexture2D gives id 0, which further down selects a
    // plain coloured rectangle instead of an image.
    const auto* Texture = dynamic_cast<const UTexture2D*>(Brush.ResourceObject);
    const FRenderTextureId TextureId = Texture ? Texture->GetRenderTexture() : 0;
    const float X = float(Pos.X), Y = float(Pos.Y), W = float(Size.X), H = float(Size.Y);
    FOverlayItem* Item = nullptr;
    if (Brush.DrawAs == ESlateBrushDrawType::RoundedBox)
    {
        // Half-height rounding replaces all four corner radii, so a box 40 units high gets radii
        // of 20 and its short ends become semicircles.
        const FSlateBrushOutlineSettings& O = Brush.OutlineSettings;
        float Radii[4] = {float(O.CornerRadii.X), float(O.CornerRadii.Y), float(O.CornerRadii.Z), float(O.CornerRadii.W)};
        if (O.RoundingType == ESlateBrushRoundingType::HalfHeightRadius)
            std::fill_n(Radii, 4, H * 0.5f);
        FLinearColor Outline = O.Color.GetSpecifiedColor();
        // The outline fades with the brush when it uses the brush's transparency.
        Outline.A *= O.bUseBrushTransparency ? Fill.A : Tint.A;
        // A transparent fill alone is not enough to skip the box: a visible outline with some
        // width is still drawn around it.
        if (Fill.A <= 0.f && (Outline.A <= 0.f || O.Width <= 0.f))
            return;
        Item = &List.AddRoundedBox(X, Y, W, H, ToRender(Fill), Radii, ToRender(Outline), O.Width);
        Item->Texture = TextureId;
    }
    else
    {
        if (Fill.A <= 0.f)
            return;
        Item = TextureId ? &List.AddImage(X, Y, W, H, TextureId, ToRender(Fill)) : &List.AddRect(X, Y, W, H, ToRender(Fill));
    }
    // The clip is set on the item just appended, so it limits this brush and not what is drawn
    // later.
    if (Clip)
        FOverlayDrawList::SetClip(*Item, Clip[0], Clip[1], Clip[2], Clip[3]);
}

void UWidget::StaticReflect(UClass& C)
{
    C.AddProperty("RenderOpacity", &ThisClass::RenderOpacity, CPF_Edit);
    C.AddProperty("bIsEnabled", &ThisClass::bIsEnabled, CPF_Edit);
    C.AddProperty("RenderTransformPivot", &ThisClass::RenderTransformPivot, CPF_Edit);
}

bool UWidget::IsVisible() const
{
    return Visibility == ESlateVisibility::Visible || Visibility == ESlateVisibility::HitTestInvisible ||
           Visibility == ESlateVisibility::SelfHitTestInvisible;
}

bool UWidget::IsEnabledInHierarchy() const
{
    // Walks logical parents rather than panels, so disabling a user widget also disables
    // everything in its tree, although its root has no parent panel.
    for (const UWidget* W = this; W; W = W->GetLogicalParent())
        if (!W->bIsEnabled)
            return false;
    return true;
}

UPanelWidget* UWidget::GetParent() const { return Slot ? Slot->Parent : nullptr; }

UWidget* UWidget::GetLogicalParent() const
{
    if (UPanelWidget* Parent = GetParent())
        return Parent;
    // The root of a user widget's tree: the tree's outer is the user widget.
    if (auto* Tree = dynamic_cast<UWidgetTree*>(GetOuter()); Tree && Tree->RootWidget == this)
        return dynamic_cast<UUserWidget*>(Tree->GetOuter());
    return nullptr;
}

void UWidget::RemoveFromParent()
{
    if (UPanelWidget* Parent = GetParent())
        Parent->RemoveChild(this);
}

// Hover and focus live in the viewport singleton; a widget keeps no copy that could go stale.
bool UWidget::IsHovered() const { return FWidgetViewport::Get().IsHovered(this); }
bool UWidget::HasKeyboardFocus() const { return FWidgetViewport::Get().GetFocused() == this; }
void UWidget::SetKeyboardFocus() { FWidgetViewport::Get().SetFocus(this); }

void UWidget::Prepass(const FFontAtlas* Font)
{
    // Returns before the children, whose DesiredSize stays as last measured. Hidden widgets are
    // not caught here: they are measured and so still take up room.
    if (Visibility == ESlateVisibility::Collapsed)
    {
        DesiredSize = FVector2D(0.0, 0.0);
        return;
    }
    ForEachChild([Font](UWidget* Child) { Child->Prepass(Font); });
    DesiredSize = ComputeDesiredSize(Font);
}

void UWidget::Arrange(const FVector2D& Pos, const FVector2D& Size, float Scale)
{
    Geometry.Position = Pos;
    // A parent short of room may pass a negative size; clamping it to zero keeps Geometry valid
    // for painting and hit tests.
    Geometry.Size = FVector2D(std::max(Size.X, 0.0), std::max(Size.Y, 0.0));
    Geometry.Scale = Scale;
    if (Visibility != ESlateVisibility::Collapsed)
        ArrangeChildren();
}

void UWidget::Paint(FWidgetPaintContext& Context)
{
    if (!IsVisible())
        return;
    // Both flags are read once, so each push below is matched by its pop even if OnPaint or a
    // child changes these properties on the way.
    const bool bTransform = !RenderTransform.IsIdentity();
    const bool bOpacity = RenderOpacity < 1.f;
    if (bTransform)
    {
        const FWidgetTransform& T = RenderTransform;
        // The pivot is a fraction of the size: with x position 100, width 50 and pivot 0.5, the
        // transform turns and scales about x = 125.
        const float PivotX = float(Geometry.Position.X + RenderTransformPivot.X * Geometry.Size.X);
        const float PivotY = float(Geometry.Position.Y + RenderTransformPivot.Y * Geometry.Size.Y);
        Context.List.PushTransform(FOverlayTransform::Make(float(T.Translation.X), float(T.Translation.Y), float(T.Scale.X), float(T.Scale.Y), T.Angle, PivotX, PivotY));
    }
    if (bOpacity)
        Context.List.PushOpacity(RenderOpacity);
    // Must come after this widget's own push and before the children push theirs; otherwise
    // ContainsPoint would test against the wrong transform.
    PaintTransform = Context.List.GetCurrentTransform();
    OnPaint(Context);
    ForEachChild([&Context](UWidget* Child) { Child->Paint(Context); });
    if (bOpacity)
        Context.List.PopOpacity();
    if (bTransform)
        Context.List.PopTransform();
}

// Maps the point back through the inverse of PaintTransform and compares it with the untransformed
// Geometry, which also works for rotated widgets. With A = D = 2, B = C = 0, Tx = 10 and Ty = 0,
// the point (30, 40) becomes (10, 20).
bool UWidget::ContainsPoint(float PointX, float PointY) const
{
    const FOverlayTransform& M = PaintTransform;
    const float Det = M.A * M.D - M.B * M.C;
    // A widget scaled to zero on an axis has no inverse transform and covers no area, so nothing
    // hits it.
    if (std::fabs(Det) < 1e-12f)
        return false;
    const float Px = PointX - M.Tx, Py = PointY - M.Ty;
    const float X = (M.D * Px - M.C * Py) / Det, Y = (-M.B * Px + M.A * Py) / Det;
    return X >= Geometry.Position.X && Y >= Geometry.Position.Y && X <= Geometry.Position.X + Geometry.Size.X && Y <= Geometry.Position.Y + Geometry.Size.Y;
}

UWidget* UWidget::HitTest(float PointX, float PointY)
{
    // Not drawn, or drawn but closed to hit tests together with everything inside it.
    if (!IsVisible() || Visibility == ESlateVisibility::HitTestInvisible)
        return nullptr;
    // ForEachChild runs in drawing order only, so the children are collected first and then tried
    // backwards, front-most first. A child is tried before the parent's own rectangle, so one
    // reaching outside its parent can still be hit.
    std::vector<UWidget*> Children;
    ForEachChild([&Children](UWidget* Child) { Children.push_back(Child); });
    for (auto It = Children.rbegin(); It != Children.rend(); ++It)
        if (UWidget* Hit = (*It)->HitTest(PointX, PointY))
            return Hit;
    return IsSelfHitTestable() && ContainsPoint(PointX, PointY) ? this : nullptr;
}

// ----- panels -----

UPanelSlot* UPanelWidget::AddChild(UWidget* Content)
{
    if (!Content || Content == this)
        return nullptr;
    // Detaching first keeps a widget in one panel at a time. Adding a widget to the panel it is
    // already in moves it to the end, in a fresh slot without its earlier layout settings.
    Content->RemoveFromParent();
    // The class comes from GetSlotClass, which is what makes the static_cast in
    // AddChildToVerticalBox valid.
    auto* NewSlot = NewObject<UPanelSlot>(this, GetSlotClass());
    NewSlot->Parent = this;
    NewSlot->Content = Content;
    Content->Slot = NewSlot;
    Slots.push_back(NewSlot);
    return NewSlot;
}

bool UPanelWidget::RemoveChild(UWidget* Content)
{
    const auto It = std::find_if(Slots.begin(), Slots.end(), [Content](const UPanelSlot* S) { return S->Content == Content; });
    if (It == Slots.end())
        return false;
    UPanelSlot* Removed = *It;
    // The slot leaves the list and the child lets go of it before it is destroyed, so neither
    // keeps a pointer to a dead slot. The child itself is detached, not destroyed.
    Slots.erase(It);
    Content->Slot = nullptr;
    Removed->ConditionalDestroy();
    return true;
}

UWidget* UPanelWidget::GetChildAt(int32 Index) const
{
    return Index >= 0 && size_t(Index) < Slots.size() ? Slots[size_t(Index)]->Content : nullptr;
}

void UPanelWidget::ClearChildren()
{
    while (!Slots.empty())
        RemoveChild(Slots.back()->Content);
}

void UPanelWidget::ForEachChild(const std::function<void(UWidget*)>& Visit) const
{
    // Iterates Slots directly, so Visit must not add or remove children of this panel.
    for (UPanelSlot* S : Slots)
        if (S->Content)
            Visit(S->Content);
}

UPanelSlot* UContentWidget::SetContent(UWidget* Content)
{
    // Emptying first keeps the single-child rule. Passing null just empties the widget and returns
    // null.
    ClearChildren();
    return AddChild(Content);
}

FVector2D UContentWidget::ComputeDesiredSize(const FFontAtlas*) const
{
    const FMargin P = GetContentPadding();
    const UWidget* Child = GetContent();
    // With no child, the widget still asks for its padding.
    const FVector2D Inner = Child ? Child->GetDesiredSize() : FVector2D(0.0, 0.0);
    return FVector2D(Inner.X + P.Horizontal(), Inner.Y + P.Vertical());
}

// A start of 10, a room of 100 and a desired size of 40 give position 40 when centred and 70 at
// the end. A desired size of 150 is cut to 100 and sits at 10 whatever the alignment.
void AlignInRoom(float RoomStart, float RoomSize, float Desired, int32 Alignment, float& OutPos, float& OutSize)
{
    if (Alignment == 0)
    {
        OutPos = RoomStart;
        OutSize = RoomSize;
        return;
    }
    OutSize = std::min(Desired, RoomSize);
    const float Free = RoomSize - OutSize;
    OutPos = RoomStart + (Alignment == 1 ? 0.f : Alignment == 2 ? Free * 0.5f : Free);
}

void UContentWidget::ArrangeChildren()
{
    UWidget* Child = GetContent();
    if (!Child)
        return;
    const FMargin P = GetContentPadding();
    const float RoomX = float(Geometry.Position.X) + P.Left, RoomY = float(Geometry.Position.Y) + P.Top;
    // Padding larger than the widget leaves a room of zero, not a negative one.
    const float RoomW = std::max(float(Geometry.Size.X) - P.Horizontal(), 0.f), RoomH = std::max(float(Geometry.Size.Y) - P.Vertical(), 0.f);
    float X, W, Y, H;
    // The enum values are passed as plain integers, so their order must match the codes
    // AlignInRoom takes.
    AlignInRoom(RoomX, RoomW, float(Child->GetDesiredSize().X), int32(GetContentHAlign()), X, W);
    AlignInRoom(RoomY, RoomH, float(Child->GetDesiredSize().Y), int32(GetContentVAlign()), Y, H);
    Child->Arrange(FVector2D(X, Y), FVector2D(W, H), Geometry.Scale);
}
