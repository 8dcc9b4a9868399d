/*
 * Records 2D drawing commands as a list of items, in call order. Add stamps each new item with the
 * top of the transform and opacity stacks, and the AddX methods then fill in the rest. Pushes fold
 * the new value into the current top, so each stack entry is already the full product of its
 * parents.
 */
#include "Render/OverlayDrawList.h"

#include <algorithm>
#include <cmath>

// Applies this transform first and O second. The order matters: moving by 10 and then doubling
// takes X = 0 to 20, while doubling and then moving takes it to 10.
FOverlayTransform FOverlayTransform::Then(const FOverlayTransform& O) const
{
    FOverlayTransform R;
    R.A = O.A * A + O.C * B;
    R.B = O.B * A + O.D * B;
    R.C = O.A * C + O.C * D;
    R.D = O.B * C + O.D * D;
    R.Tx = O.A * Tx + O.C * Ty + O.Tx;
    R.Ty = O.B * Tx + O.D * Ty + O.Ty;
    return R;
}

FOverlayTransform FOverlayTransform::Translation(float X, float Y)
{
    FOverlayTransform T;
    T.Tx = X;
    T.Ty = Y;
    return T;
}

FOverlayTransform FOverlayTransform::Make(float TranslateX, float TranslateY, float ScaleX, float ScaleY, float AngleDegrees, float PivotX, float PivotY)
{
    const float Radians = AngleDegrees * 3.14159265358979f / 180.f;
    const float Cos = std::cos(Radians), Sin = std::sin(Radians);
    FOverlayTransform ScaleRotate;
    // Scale acts before rotation, along the item's own axes. At 90 degrees and unit scale, (1, 0)
    // goes to (0, 1).
    ScaleRotate.A = Cos * ScaleX;
    ScaleRotate.B = Sin * ScaleX;
    ScaleRotate.C = -Sin * ScaleY;
    ScaleRotate.D = Cos * ScaleY;
    // Moves the pivot to the origin, scales and rotates, then moves it back with the translation
    // added. With pivot (50, 50), scale 2 and no translation, (50, 50) stays put and (60, 50)
    // lands on (70, 50).
    return Translation(-PivotX, -PivotY).Then(ScaleRotate).Then(Translation(PivotX + TranslateX, PivotY + TranslateY));
}

void FOverlayTransform::Apply(float X, float Y, float& OutX, float& OutY) const
{
    OutX = A * X + C * Y + Tx;
    OutY = B * X + D * Y + Ty;
}

FOverlayItem& FOverlayDrawList::Add(EOverlayCommand Type)
{
    FOverlayItem& Item = Items.emplace_back();
    Item.Type = Type;
    // The item takes the value as it is now, so later pushes and pops don't affect it. With an
    // empty stack it keeps its default.
    if (!Transforms.empty())
        Item.Transform = Transforms.back();
    if (!Opacities.empty())
        Item.Opacity = Opacities.back();
    return Item;
}

FOverlayItem& FOverlayDrawList::AddRect(float X, float Y, float W, float H, const FRenderColor& Color)
{
    FOverlayItem& Item = Add(EOverlayCommand::Box);
    Item.X = X, Item.Y = Y, Item.W = W, Item.H = H;
    Item.Color = Color;
    return Item;
}

FOverlayItem& FOverlayDrawList::AddRoundedBox(float X, float Y, float W, float H, const FRenderColor& Fill, const float Radii[4], const FRenderColor& Outline, float OutlineWidth)
{
    FOverlayItem& Item = Add(EOverlayCommand::Box);
    Item.X = X, Item.Y = Y, Item.W = W, Item.H = H;
    Item.Color = Fill;
    // Null Radii means square corners; negative radii become 0.
    for (int32 I = 0; I < 4; ++I)
        Item.CornerRadii[I] = Radii ? std::max(Radii[I], 0.f) : 0.f;
    Item.OutlineColor = Outline;
    Item.OutlineWidth = std::max(OutlineWidth, 0.f);
    return Item;
}

FOverlayItem& FOverlayDrawList::AddImage(float X, float Y, float W, float H, FRenderTextureId Texture, const FRenderColor& Tint)
{
    FOverlayItem& Item = Add(EOverlayCommand::Image);
    Item.X = X, Item.Y = Y, Item.W = W, Item.H = H;
    Item.Texture = Texture;
    Item.Color = Tint;
    return Item;
}

FOverlayItem& FOverlayDrawList::AddText(float X, float Y, const FString& Text, float FontSize, const FRenderColor& Color, const FRenderColor& Outline,
                               float OutlineWidth, const FRenderColor& Shadow, float ShadowOffsetX, float ShadowOffsetY)
{
    FOverlayItem& Item = Add(EOverlayCommand::Text);
    Item.X = X, Item.Y = Y;
    Item.Text = Text;
    Item.FontSize = FontSize;
    Item.Color = Color;
    Item.OutlineColor = Outline;
    Item.OutlineWidth = std::max(OutlineWidth, 0.f);
    Item.ShadowColor = Shadow;
    Item.ShadowOffsetX = ShadowOffsetX;
    Item.ShadowOffsetY = ShadowOffsetY;
    return Item;
}

// Stores the edges as given, without applying the item's transform or checking their order.
void FOverlayDrawList::SetClip(FOverlayItem& Item, float Left, float Top, float Right, float Bottom)
{
    Item.bClip = true;
    Item.Clip[0] = Left, Item.Clip[1] = Top, Item.Clip[2] = Right, Item.Clip[3] = Bottom;
}

void FOverlayDrawList::PushTransform(const FOverlayTransform& Transform)
{
    // The new transform runs first, then its parents.
    Transforms.push_back(Transforms.empty() ? Transform : Transform.Then(Transforms.back()));
}

void FOverlayDrawList::PopTransform()
{
    if (!Transforms.empty())
        Transforms.pop_back();
}

void FOverlayDrawList::PushOpacity(float Opacity)
{
    // Clamping before multiplying keeps the product within 0 to 1; 0.5 inside 0.5 gives 0.25.
    const float Clamped = std::clamp(Opacity, 0.f, 1.f);
    Opacities.push_back(Opacities.empty() ? Clamped : Clamped * Opacities.back());
}

void FOverlayDrawList::PopOpacity()
{
    if (!Opacities.empty())
        Opacities.pop_back();
}

// Also drops pushes that were never popped, and ends the life of items whose references the Add
// methods returned.
void FOverlayDrawList::Reset()
{
    Items.clear();
    Transforms.clear();
    Opacities.clear();
}
