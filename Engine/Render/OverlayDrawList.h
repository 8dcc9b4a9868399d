// FOverlayDrawList: 2D drawing on top of the world, in the order the commands were added, for the
// widget system. Coordinates are pixels of the render target, (0, 0) at the top left, +Y down.
// Each command is stored with the transform and opacity in force when it was added: PushTransform
// and PushOpacity multiply onto the current ones until the matching Pop.
#pragma once

#include "Core/CoreTypes.h"
#include "Core/String.h"
#include "Render/RenderTypes.h"

#include <vector>

// A 2D affine transform: P' = (A*x + C*y + Tx, B*x + D*y + Ty).
struct FOverlayTransform
{
    float A = 1.f, B = 0.f, C = 0.f, D = 1.f, Tx = 0.f, Ty = 0.f;

    // First this, then Outer.
    FOverlayTransform Then(const FOverlayTransform& Outer) const;
    static FOverlayTransform Translation(float X, float Y);
    // Scale and rotation (degrees, clockwise on screen) about a pivot, then a translation.
    static FOverlayTransform Make(float TranslateX, float TranslateY, float ScaleX, float ScaleY, float AngleDegrees, float PivotX, float PivotY);
    void Apply(float X, float Y, float& OutX, float& OutY) const;
};

enum class EOverlayCommand : uint8
{
    Box,    // a rectangle, with optional rounded corners and outline
    Image,  // a texture stretched over a rectangle, tinted
    Text,   // a line or lines of text with optional outline and shadow
};

struct FOverlayItem
{
    EOverlayCommand Type = EOverlayCommand::Box;
    float X = 0.f, Y = 0.f, W = 0.f, H = 0.f;  // px, before the transform
    FRenderColor Color;                        // fill, tint or text colour (linear)
    float CornerRadii[4] = {0, 0, 0, 0};       // px: top-left, top-right, bottom-right, bottom-left
    FRenderColor OutlineColor{0, 0, 0, 0};
    float OutlineWidth = 0.f;                  // px, drawn inside the box or around the glyphs
    FRenderTextureId Texture = 0;
    FString Text;
    float FontSize = 24.f;                     // px: the height of a line
    FRenderColor ShadowColor{0, 0, 0, 0};      // alpha 0: no shadow
    float ShadowOffsetX = 0.f, ShadowOffsetY = 0.f;  // px
    FOverlayTransform Transform;
    float Opacity = 1.f;                       // 0..1, multiplies every colour's alpha
};

class FOverlayDrawList
{
public:
    // A filled rectangle.
    void AddRect(float X, float Y, float W, float H, const FRenderColor& Color);
    // A rectangle with per-corner radii (px; top-left, top-right, bottom-right, bottom-left) and an
    // outline of OutlineWidth px drawn inside its edge.
    void AddRoundedBox(float X, float Y, float W, float H, const FRenderColor& Fill, const float Radii[4], const FRenderColor& Outline, float OutlineWidth);
    // A texture over the rectangle, multiplied by Tint.
    void AddImage(float X, float Y, float W, float H, FRenderTextureId Texture, const FRenderColor& Tint);
    // Text with its top-left corner at (X, Y), FontSize px per line, an outline of OutlineWidth px
    // around the glyphs and a shadow drawn first at the offset (nothing when its alpha is 0).
    void AddText(float X, float Y, const FString& Text, float FontSize, const FRenderColor& Color,
                 const FRenderColor& Outline = {0, 0, 0, 0}, float OutlineWidth = 0.f,
                 const FRenderColor& Shadow = {0, 0, 0, 0}, float ShadowOffsetX = 0.f, float ShadowOffsetY = 0.f);

    // Transforms and opacity for the commands added until the matching Pop. Pops without a push do
    // nothing.
    void PushTransform(const FOverlayTransform& Transform);
    void PopTransform();
    void PushOpacity(float Opacity);
    void PopOpacity();

    const std::vector<FOverlayItem>& GetItems() const { return Items; }
    bool IsEmpty() const { return Items.empty(); }
    // Drops every command and resets the transform and opacity stacks.
    void Reset();

private:
    FOverlayItem& Add(EOverlayCommand Type);

    std::vector<FOverlayItem> Items;
    std::vector<FOverlayTransform> Transforms;
    std::vector<float> Opacities;
};
