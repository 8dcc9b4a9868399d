// Plain value types of the widget layer: visibility, margins, colours, brushes, fonts, the styles of
// progress bars and buttons, render transforms and the geometry a widget is laid out in.
//
// Units: positions, sizes, paddings, radii, outlines and shadow offsets are layout units, where the
// viewport's shorter side is 1080 (the DPI scale: a 1280x720 viewport has 0.667 px per unit). Font
// sizes are points at 96 dpi, so a line of a size-S font is S x 4/3 units high; letter spacing is
// in thousandths of an em.
#pragma once

#include "Core/CoreTypes.h"
#include "Core/Math/LinearColor.h"
#include "Core/Math/Vector2D.h"
#include "Core/Math/Vector4.h"
#include "Core/Name.h"

class UObject;

enum class ESlateVisibility : uint8
{
    Visible,               // drawn and hit-testable
    Collapsed,             // not drawn and takes no space
    Hidden,                // not drawn, but takes its space
    HitTestInvisible,      // drawn; neither it nor its children are hit-tested
    SelfHitTestInvisible,  // drawn; it is not hit-tested, its children are
};

enum EHorizontalAlignment : uint8 { HAlign_Fill, HAlign_Left, HAlign_Center, HAlign_Right };
enum EVerticalAlignment : uint8 { VAlign_Fill, VAlign_Top, VAlign_Center, VAlign_Bottom };

namespace ETextJustify
{
enum Type : uint8 { Left, Center, Right };
}

// Space around content, in layout units.
struct FMargin
{
    float Left = 0.f, Top = 0.f, Right = 0.f, Bottom = 0.f;
    constexpr FMargin() = default;
    constexpr FMargin(float Uniform) : Left(Uniform), Top(Uniform), Right(Uniform), Bottom(Uniform) {}
    constexpr FMargin(float L, float T, float R, float B) : Left(L), Top(T), Right(R), Bottom(B) {}
    float Horizontal() const { return Left + Right; }
    float Vertical() const { return Top + Bottom; }
    bool operator==(const FMargin&) const = default;
};

// A colour given by a style; here always a specified colour.
struct FSlateColor
{
    FLinearColor Color = FLinearColor::White;
    FSlateColor() = default;
    FSlateColor(const FLinearColor& InColor) : Color(InColor) {}
    const FLinearColor& GetSpecifiedColor() const { return Color; }
};

enum class ESlateBrushDrawType : uint8
{
    NoDrawType,  // draws nothing
    Box,         // a plain rectangle (the resource stretched over it, when there is one)
    Image,       // the resource stretched over the rectangle
    RoundedBox,  // rounded corners and an outline (the resource fills it, when there is one)
};

enum class ESlateBrushRoundingType : uint8 { FixedRadius, HalfHeightRadius };

struct FSlateBrushOutlineSettings
{
    FVector4 CornerRadii{0, 0, 0, 0};  // units: top-left, top-right, bottom-right, bottom-left
    FSlateColor Color{FLinearColor::Transparent};
    float Width = 0.f;                 // units, drawn inside the edge
    ESlateBrushRoundingType RoundingType = ESlateBrushRoundingType::HalfHeightRadius;
    bool bUseBrushTransparency = false;
};

// How an image, border or bar draws.
struct FSlateBrush
{
    ESlateBrushDrawType DrawAs = ESlateBrushDrawType::Image;
    FSlateColor TintColor{FLinearColor::White};
    FVector2D ImageSize{32.0, 32.0};   // units: the desired size of an image showing the brush
    FSlateBrushOutlineSettings OutlineSettings;
    UObject* ResourceObject = nullptr; // a UTexture2D, or null (plain colour); not owned

    UObject* GetResourceObject() const { return ResourceObject; }
    void SetResourceObject(UObject* Object) { ResourceObject = Object; }
};

struct FFontOutlineSettings
{
    int32 OutlineSize = 0;  // units around each glyph
    FLinearColor OutlineColor = FLinearColor::Black;
};

// A font: the engine's default font (the bold face shipped in Content/Fonts) at a size.
struct FSlateFontInfo
{
    FName TypefaceFontName = FName("Regular");  // "Bold" or "Regular"; both draw with the shipped face
    int32 Size = 24;                            // points at 96 dpi
    int32 LetterSpacing = 0;                    // 1/1000 em
    FFontOutlineSettings OutlineSettings;

    // The height of one line in layout units.
    float LineHeight() const { return float(Size) * 4.f / 3.f; }
    bool operator==(const FSlateFontInfo& O) const
    {
        return TypefaceFontName == O.TypefaceFontName && Size == O.Size && LetterSpacing == O.LetterSpacing &&
               OutlineSettings.OutlineSize == O.OutlineSettings.OutlineSize && OutlineSettings.OutlineColor == O.OutlineSettings.OutlineColor;
    }
};

struct FProgressBarStyle
{
    FSlateBrush BackgroundImage;
    FSlateBrush FillImage;
    FSlateBrush MarqueeImage;
    bool EnableFillAnimation = false;
};

struct FButtonStyle
{
    FSlateBrush Normal, Hovered, Pressed, Disabled;
    FSlateColor NormalForeground{FLinearColor::White}, HoveredForeground{FLinearColor::White};
    FSlateColor PressedForeground{FLinearColor::White}, DisabledForeground{FLinearColor(0.5f, 0.5f, 0.5f, 1.f)};
    FMargin NormalPadding{12.f, 1.5f, 12.f, 1.5f};
    FMargin PressedPadding{12.f, 2.5f, 12.f, 0.5f};
};

// A widget's render transform: drawn scaled and turned about its pivot, then moved. It changes
// neither the layout nor the space the widget takes; hit tests follow it.
struct FWidgetTransform
{
    FVector2D Translation{0.0, 0.0};  // units
    FVector2D Scale{1.0, 1.0};
    float Angle = 0.f;                // degrees, clockwise on screen
    bool IsIdentity() const { return Translation.X == 0 && Translation.Y == 0 && Scale.X == 1 && Scale.Y == 1 && Angle == 0; }
};

// Canvas anchors: fractions 0..1 of the parent's size. Equal minimum and maximum on an axis make a
// point anchor (the offsets give a position and a size); unequal ones stretch (the offsets are
// margins from the two anchor lines).
struct FAnchors
{
    FVector2D Minimum{0.0, 0.0};
    FVector2D Maximum{0.0, 0.0};
    FAnchors() = default;
    FAnchors(float X, float Y) : Minimum(X, Y), Maximum(X, Y) {}
    FAnchors(float MinX, float MinY, float MaxX, float MaxY) : Minimum(MinX, MinY), Maximum(MaxX, MaxY) {}
};

// Where a widget was laid out this frame: its top-left corner in viewport layout units and its size.
struct FGeometry
{
    FVector2D Position{0.0, 0.0};  // units, from the viewport's top left (before render transforms)
    FVector2D Size{0.0, 0.0};      // units
    float Scale = 1.f;             // px per unit
    const FVector2D& GetLocalSize() const { return Size; }
    FVector2D GetAbsoluteSize() const { return Size * double(Scale); }
};
