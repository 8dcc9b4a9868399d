// FOverlayDrawList: 2D drawing on top of the world, in the order the commands were added, for the
// widget system. Coordinates are pixels of the render target, (0, 0) at the top left, +Y down.
// Each command is stored with the transform and opacity in force when it was added: PushTransform
// and PushOpacity multiply onto the current ones until the matching Pop. A command may carry a clip
// rectangle in its own coordinates (before its transform): nothing of it outside that rectangle is
// drawn, so a clip turns with the command.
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
    Box,    // a rectangle, with optional rounded corners, outline and texture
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
    FRenderTextureId Texture = 0;              // image; or a box's fill, stretched over it (0: plain)
    FString Text;
    float FontSize = 24.f;                     // px: the height of a line
    float LetterSpacing = 0.f;                 // extra room after each glyph, fraction of FontSize
    float TextHAlign = 0.f;                    // lines of several: 0 left, 0.5 centred, 1 right
    bool bClip = false;                        // draw only inside Clip
    float Clip[4] = {0, 0, 0, 0};              // px, command coordinates: left, top, right, bottom
    FRenderColor ShadowColor{0, 0, 0, 0};      // alpha 0: no shadow
    float ShadowOffsetX = 0.f, ShadowOffsetY = 0.f;  // px
    FOverlayTransform Transform;
    float Opacity = 1.f;                       // 0..1, multiplies every colour's alpha
};

class FOverlayDrawList
{
public:
    // Each Add returns the new command, valid until the next Add or Reset, for the fields the call
    // does not take (texture of a box, letter spacing, clip).
    // A filled rectangle.
    FOverlayItem& AddRect(float X, float Y, float W, float H, const FRenderColor& Color);
    // A rectangle with per-corner radii (px; top-left, top-right, bottom-right, bottom-left) and an
    // outline of OutlineWidth px drawn inside its edge.
    FOverlayItem& AddRoundedBox(float X, float Y, float W, float H, const FRenderColor& Fill, const float Radii[4], const FRenderColor& Outline, float OutlineWidth);
    // A texture over the rectangle, multiplied by Tint.
    FOverlayItem& AddImage(float X, float Y, float W, float H, FRenderTextureId Texture, const FRenderColor& Tint);
    // Text with its top-left corner at (X, Y), FontSize px per line, an outline of OutlineWidth px
    // around the glyphs and a shadow drawn first at the offset (nothing when its alpha is 0).
    FOverlayItem& AddText(float X, float Y, const FString& Text, float FontSize, const FRenderColor& Color,
                          const FRenderColor& Outline = {0, 0, 0, 0}, float OutlineWidth = 0.f,
                          const FRenderColor& Shadow = {0, 0, 0, 0}, float ShadowOffsetX = 0.f, float ShadowOffsetY = 0.f);
    // Sets the command's clip rectangle (px, in its coordinates).
    static void SetClip(FOverlayItem& Item, float Left, float Top, float Right, float Bottom);

    // Transforms and opacity for the commands added until the matching Pop. Pops without a push do
    // nothing.
    void PushTransform(const FOverlayTransform& Transform);
    void PopTransform();
    void PushOpacity(float Opacity);
    void PopOpacity();
    // The transform and opacity the next command gets.
    FOverlayTransform GetCurrentTransform() const { return Transforms.empty() ? FOverlayTransform() : Transforms.back(); }
    float GetCurrentOpacity() const { return Opacities.empty() ? 1.f : Opacities.back(); }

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
