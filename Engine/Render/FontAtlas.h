// FFontAtlas: one TrueType font baked into a signed-distance-field atlas (one 8-bit channel), so
// a single texture draws text sharply at any size, with outlines. Glyphs cover printable ASCII and
// Latin-1; any other character draws as '?'. Layout is in units where one line is Size high, with
// +Y running down from the top of the first line.
#pragma once

#include "Core/CoreTypes.h"
#include "Core/String.h"

#include <memory>
#include <vector>

// One glyph quad of laid-out text.
struct FGlyphQuad
{
    float X0, Y0, X1, Y1;  // position, in the units of the layout's Size; +Y down
    float U0, V0, U1, V1;  // atlas texture coordinates (V down)
};

class FFontAtlas
{
public:
    static constexpr float BakedPixelHeight = 32.f;  // px: ascent to descent of the baked glyphs
    static constexpr int32 SdfPadding = 6;           // px of distance field around each glyph
    static constexpr float SdfPixelScale = 128.f / float(SdfPadding);  // atlas value per px of distance
    static constexpr uint8 SdfEdgeValue = 128;       // atlas value on the glyph's edge

    // Bakes the font file; false (with an Error logged) when it is missing or not a font.
    bool LoadFromFile(const FString& Path);
    // The font file baked once for the whole process (the renderer and the widget layout share
    // it); null, after one Error, when it cannot be loaded. Thread-safe.
    static std::shared_ptr<const FFontAtlas> LoadShared(const FString& Path);
    bool IsValid() const { return !Pixels.empty(); }

    // The first usable font of: Content/Fonts/*.ttf, then the Debian Roboto Bold (fonts-roboto-unhinted),
    // DejaVu Sans Bold and DejaVu Sans files. Empty when there is none.
    static FString FindDefaultFontPath();

    // Width of the widest line of Text drawn at Size per line. Spacing is extra room after every
    // glyph but a line's last, as a fraction of Size (0.04 widens the text by 4 % of a line per glyph).
    float MeasureText(const FString& Text, float Size, float Spacing = 0.f) const;
    // Number of lines ('\n' separated; an empty text has one).
    static int32 CountLines(const FString& Text);
    // Quads for Text at Size per line, each line aligned by HAlign (0 left, 0.5 centre, 1 right of the
    // widest line's box starting at x = 0), with Spacing as in MeasureText. Appends to Out; returns
    // the number of quads added.
    int32 LayoutText(const FString& Text, float Size, float HAlign, std::vector<FGlyphQuad>& Out, float Spacing = 0.f) const;

    int32 GetWidth() const { return Width; }
    int32 GetHeight() const { return Height; }
    const std::vector<uint8>& GetPixels() const { return Pixels; }

private:
    struct FGlyph
    {
        float Advance = 0.f;                  // baked px
        float OffsetX = 0.f, OffsetY = 0.f;   // baked px from the pen on the baseline to the box's top left
        float BoxW = 0.f, BoxH = 0.f;         // baked px
        float U0 = 0.f, V0 = 0.f, U1 = 0.f, V1 = 0.f;
        bool bPresent = false;
    };
    const FGlyph* Find(uint32 Codepoint) const;
    // Baked px; Spacing in baked px after every glyph but the last.
    float LineWidth(const std::vector<uint32>& Line, float Spacing) const;

    std::vector<FGlyph> Glyphs;  // indexed by code point, 0..255
    std::vector<uint8> Pixels;
    int32 Width = 0, Height = 0;
    float Ascent = 0.f;  // baked px above the baseline
};

// Decodes UTF-8 into code points; malformed bytes become U+FFFD.
void DecodeUtf8(const FString& Text, std::vector<uint32>& Out);
