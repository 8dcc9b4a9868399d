/*
 * Bakes a TrueType file into one 8-bit distance-field texture and lays text out as quads that
 * sample it. Loading checks the table directory, renders the glyph bitmaps in parallel, packs them
 * in code point order and copies them into the pixel buffer, filling the glyph table on the way.
 * Measuring and layout both decode the UTF-8 text, split it into lines and look glyphs up in that
 * table, working in baked pixels and scaling to the requested size at the end. Until a load
 * succeeds, both return zero.
 */
#include "Render/FontAtlas.h"

#include "Core/Log.h"
#include "Core/ParallelFor.h"
#include "Core/Paths.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb_truetype.h>
#pragma GCC diagnostic pop

DEFINE_LOG_CATEGORY_STATIC(LogFont, Log, All);

namespace
{
constexpr uint32 MaxCodepoint = 256;
constexpr int32 AtlasWidth = 1024;

// Leaves out the control codes 0..31 and 127..159; their table entries stay not present, so Find
// swaps in '?'.
bool IsBaked(uint32 C) { return (C >= 32 && C < 127) || (C >= 160 && C < MaxCodepoint); }

// Does no bounds check: the caller must know that At + Bytes lies inside Data. Bytes 01 02 read as
// 0x0102 = 258.
uint32 ReadBigEndian(const std::vector<uint8>& Data, size_t At, int32 Bytes)
{
    uint32 V = 0;
    for (int32 I = 0; I < Bytes; ++I)
        V = (V << 8) | Data[At + size_t(I)];
    return V;
}

// The rasteriser trusts the file's table directory, so check that every table lies inside the file
// before handing it over. Returns the font's offset in Data, or -1 when it is not a usable font.
int32 CheckedFontOffset(const std::vector<uint8>& Data)
{
    if (Data.size() < 12)
        return -1;
    const int32 Offset = stbtt_GetFontOffsetForIndex(Data.data(), 0);
    if (Offset < 0 || size_t(Offset) + 12 > Data.size())
        return -1;
    const size_t NumTables = ReadBigEndian(Data, size_t(Offset) + 4, 2);
    const size_t Directory = size_t(Offset) + 12;
    if (NumTables == 0 || Directory + NumTables * 16 > Data.size())
        return -1;
    for (size_t T = 0; T < NumTables; ++T)
    {
        const size_t Record = Directory + T * 16;
        // Summed in 64 bits, because offset 0xFFFFFFF0 plus length 0x20 would wrap to 0x10 in 32
        // bits and pass the test below.
        const uint64 TableOffset = ReadBigEndian(Data, Record + 8, 4), TableLength = ReadBigEndian(Data, Record + 12, 4);
        if (TableOffset + TableLength > Data.size())
            return -1;
    }
    return Offset;
}
}  // namespace

// Appends to Out without clearing it. After a malformed sequence only one byte is skipped, so
// decoding picks up again at the very next byte: C3 41 gives U+FFFD, then 'A'.
void DecodeUtf8(const FString& Text, std::vector<uint32>& Out)
{
    const std::string& S = Text.Str();
    for (size_t I = 0; I < S.size();)
    {
        const uint8 B = uint8(S[I]);
        // The lead byte's high bits tell how many continuation bytes follow; a stray continuation
        // byte (80..BF) matches no case and gives -1.
        int32 Extra = B < 0x80 ? 0 : (B >> 5) == 6 ? 1 : (B >> 4) == 14 ? 2 : (B >> 3) == 30 ? 3 : -1;
        if (Extra < 0 || I + size_t(Extra) >= S.size())
        {
            Out.push_back(0xFFFD);
            ++I;
            continue;
        }
        // Keeps the lead byte's payload bits; each continuation byte then adds six. C3 A9 starts
        // as 3 and becomes (3 << 6) | 0x29 = 233, which is U+00E9.
        uint32 C = Extra == 0 ? B : Extra == 1 ? (B & 0x1F) : Extra == 2 ? (B & 0x0F) : (B & 0x07);
        bool bOk = true;
        for (int32 K = 1; K <= Extra; ++K)
        {
            const uint8 Next = uint8(S[I + size_t(K)]);
            if ((Next >> 6) != 2)
            {
                bOk = false;
                break;
            }
            C = (C << 6) | (Next & 0x3F);
        }
        if (!bOk)
        {
            Out.push_back(0xFFFD);
            ++I;
            continue;
        }
        Out.push_back(C);
        I += size_t(Extra) + 1;
    }
}

FString FFontAtlas::FindDefaultFontPath()
{
    std::error_code Ec;
    const std::filesystem::path Fonts = std::filesystem::path(FPaths::ContentDir().Str()) / "Fonts";
    std::vector<std::string> Local;
    // With the error code overload a missing Fonts directory yields no entries instead of
    // throwing.
    for (const auto& Entry : std::filesystem::directory_iterator(Fonts, Ec))
        if (Entry.path().extension() == ".ttf")
            Local.push_back(Entry.path().string());
    // Directory order is unspecified; sorting makes the choice the same on every run.
    std::sort(Local.begin(), Local.end());
    if (!Local.empty())
        return FString(Local.front());
    // Roboto's bold face first: its widths are the ones the game's text sizes and boards are laid
    // out for (DejaVu's bold is about a fifth wider); DejaVu only when it is missing.
    for (const char* Candidate : {"/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Bold.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                                  "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"})
        if (std::filesystem::exists(Candidate, Ec))
            return FString(Candidate);
    return FString();
}

bool FFontAtlas::LoadFromFile(const FString& Path)
{
    // IsValid tests Pixels, so clearing it first leaves the atlas invalid if this load fails, even
    // when an earlier one succeeded.
    Pixels.clear();
    Glyphs.assign(MaxCodepoint, FGlyph());
    std::ifstream File(Path.Str(), std::ios::binary);
    // A file that cannot be opened leaves Data empty, which the offset check rejects. Info points
    // into Data rather than copying it, so Data must stay alive and unchanged until the last glyph
    // is made.
    std::vector<uint8> Data((std::istreambuf_iterator<char>(File)), std::istreambuf_iterator<char>());
    stbtt_fontinfo Info;
    const int32 Offset = CheckedFontOffset(Data);
    if (Offset < 0 || !stbtt_InitFont(&Info, Data.data(), Offset))
    {
        GF_LOG(LogFont, Error, "Cannot load the font %s (missing or not a TrueType file); text is not drawn.", Path.IsEmpty() ? "(none found)" : *Path);
        return false;
    }
    int32 Asc = 0, Desc = 0, Gap = 0;
    stbtt_GetFontVMetrics(&Info, &Asc, &Desc, &Gap);
    // Maps ascent minus descent to BakedPixelHeight: with ascent 1900 and descent -500, the scale
    // is 32 / 2400 and Ascent becomes about 25.3 px.
    const float Scale = stbtt_ScaleForPixelHeight(&Info, BakedPixelHeight);
    Ascent = float(Asc) * Scale;

    // Every glyph's distance field is made on all cores (the font is only read), then they are
    // shelf-packed in code point order, so the atlas is the same as one thread would make.
    struct FBitmap
    {
        uint32 Codepoint;
        int32 W, H, XOff, YOff;
        unsigned char* Data;
    };
    std::vector<FBitmap> Bitmaps;
    for (uint32 C = 0; C < MaxCodepoint; ++C)
    {
        if (!IsBaked(C))
            continue;
        int32 Adv = 0, Lsb = 0;
        stbtt_GetCodepointHMetrics(&Info, int(C), &Adv, &Lsb);
        FGlyph& G = Glyphs[C];
        G.Advance = float(Adv) * Scale;
        // Glyph index 0 means the font lacks the character. The space counts as present
        // regardless, so it never turns into a visible '?'.
        G.bPresent = stbtt_FindGlyphIndex(&Info, int(C)) != 0 || C == ' ';
        Bitmaps.push_back({C, 0, 0, 0, 0, nullptr});
    }
    // Each call writes only its own element and the vector is not resized meanwhile, so no lock is
    // needed.
    ParallelFor(int32(Bitmaps.size()), [&](int32 I) {
        FBitmap& B = Bitmaps[size_t(I)];
        B.Data = stbtt_GetCodepointSDF(&Info, Scale, int(B.Codepoint), SdfPadding, SdfEdgeValue, SdfPixelScale, &B.W, &B.H, &B.XOff, &B.YOff);
    }, 8);
    // Shapes without an outline, such as the space, have no bitmap. Their box stays zero, so
    // layout draws nothing for them but still advances the pen.
    Bitmaps.erase(std::remove_if(Bitmaps.begin(), Bitmaps.end(), [](const FBitmap& B) { return !B.Data; }), Bitmaps.end());
    int32 X = 0, Y = 0, ShelfH = 0;
    std::vector<std::pair<int32, int32>> Places;
    for (const FBitmap& B : Bitmaps)
    {
        // The extra pixel separates neighbours so that linear filtering does not blend them. At X
        // = 990 a 40 px wide box needs 1031, more than 1024, and opens a new shelf.
        if (X + B.W + 1 > AtlasWidth)
        {
            X = 0;
            Y += ShelfH + 1;
            ShelfH = 0;
        }
        Places.emplace_back(X, Y);
        FGlyph& G = Glyphs[B.Codepoint];
        G.OffsetX = float(B.XOff);
        G.OffsetY = float(B.YOff);
        G.BoxW = float(B.W);
        G.BoxH = float(B.H);
        X += B.W + 1;
        ShelfH = std::max(ShelfH, B.H);
    }
    Width = AtlasWidth;
    Height = 1;
    // Rounds up to a power of two: Y = 90 with a 40 px shelf needs 131 rows and gets 256.
    while (Height < Y + ShelfH + 1)
        Height *= 2;
    // Zero lies far below SdfEdgeValue, so unused texels read as outside any glyph.
    Pixels.assign(size_t(Width) * size_t(Height), 0);
    for (size_t I = 0; I < Bitmaps.size(); ++I)
    {
        const FBitmap& B = Bitmaps[I];
        const auto [PX, PY] = Places[I];
        for (int32 Row = 0; Row < B.H; ++Row)
            std::copy_n(B.Data + size_t(Row) * size_t(B.W), B.W, Pixels.begin() + std::ptrdiff_t(size_t(PY + Row) * size_t(Width) + size_t(PX)));
        FGlyph& G = Glyphs[B.Codepoint];
        // Texture coordinates have to wait for this second pass, as Height is known only once
        // everything is placed.
        G.U0 = float(PX) / float(Width);
        G.V0 = float(PY) / float(Height);
        G.U1 = float(PX + B.W) / float(Width);
        G.V1 = float(PY + B.H) / float(Height);
        stbtt_FreeSDF(B.Data, nullptr);
    }
    GF_LOG(LogFont, Log, "Font %s baked: %zu glyphs in a %dx%d atlas.", *Path, Bitmaps.size(), Width, Height);
    return true;
}

// The lock is held during the bake, so a second caller waits for the result instead of baking
// again. A failure is remembered as null and not retried, even if the file appears later.
std::shared_ptr<const FFontAtlas> FFontAtlas::LoadShared(const FString& Path)
{
    static std::mutex Mutex;
    static std::map<std::string, std::shared_ptr<const FFontAtlas>> Baked;  // null: failed once
    const std::lock_guard<std::mutex> Lock(Mutex);
    const auto Found = Baked.find(Path.Str());
    if (Found != Baked.end())
        return Found->second;
    auto Atlas = std::make_shared<FFontAtlas>();
    std::shared_ptr<const FFontAtlas> Result;
    if (Atlas->LoadFromFile(Path))
        Result = std::move(Atlas);
    Baked.emplace(Path.Str(), Result);
    return Result;
}

// Null only while the table is empty, before any load. The pointer goes stale when LoadFromFile
// refills the table.
const FFontAtlas::FGlyph* FFontAtlas::Find(uint32 C) const
{
    if (C < Glyphs.size() && Glyphs[C].bPresent)
        return &Glyphs[C];
    return Glyphs.size() > '?' ? &Glyphs['?'] : nullptr;
}

int32 FFontAtlas::CountLines(const FString& Text) { return 1 + int32(std::count(Text.Str().begin(), Text.Str().end(), '\n')); }

float FFontAtlas::LineWidth(const std::vector<uint32>& Line, float Spacing) const
{
    float W = 0.f;
    for (uint32 C : Line)
        if (const FGlyph* G = Find(C))
            W += G->Advance + Spacing;
    // Takes back the spacing after the last glyph: advances 10 and 12 with spacing 2 sum to 26 and
    // give 24. An empty line would otherwise come out negative.
    return Line.empty() ? 0.f : W - Spacing;
}

namespace
{
// The text's code points, line by line ('\n' ends a line; '\r' is dropped).
void SplitLines(const FString& Text, std::vector<std::vector<uint32>>& Lines)
{
    std::vector<uint32> Codepoints;
    DecodeUtf8(Text, Codepoints);
    // Starts with one empty line, so empty text has one line and a trailing '\n' adds another,
    // matching CountLines.
    Lines.assign(1, {});
    for (uint32 C : Codepoints)
    {
        if (C == '\n')
            Lines.emplace_back();
        else if (C != '\r')
            Lines.back().push_back(C);
    }
}
}  // namespace

float FFontAtlas::MeasureText(const FString& Text, float Size, float Spacing) const
{
    if (!IsValid())
        return 0.f;
    std::vector<std::vector<uint32>> Lines;
    SplitLines(Text, Lines);
    const float BakedSpacing = Spacing * BakedPixelHeight;
    float Widest = 0.f;
    for (const auto& Line : Lines)
        Widest = std::max(Widest, LineWidth(Line, BakedSpacing));
    return Widest * Size / BakedPixelHeight;
}

int32 FFontAtlas::LayoutText(const FString& Text, float Size, float HAlign, std::vector<FGlyphQuad>& Out, float Spacing) const
{
    if (!IsValid() || Size <= 0.f)
        return 0;
    std::vector<std::vector<uint32>> Lines;
    SplitLines(Text, Lines);
    const float BakedSpacing = Spacing * BakedPixelHeight;
    float Widest = 0.f;
    for (const auto& Line : Lines)
        Widest = std::max(Widest, LineWidth(Line, BakedSpacing));
    const float K = Size / BakedPixelHeight;
    int32 Added = 0;
    for (size_t L = 0; L < Lines.size(); ++L)
    {
        float Pen = (Widest - LineWidth(Lines[L], BakedSpacing)) * HAlign;
        // Lines are BakedPixelHeight apart, and glyph offsets count from the baseline, Ascent
        // below the line's top.
        const float Baseline = float(L) * BakedPixelHeight + Ascent;
        for (uint32 C : Lines[L])
        {
            const FGlyph* G = Find(C);
            if (!G)
                continue;
            if (G->BoxW > 0.f && C != ' ')
            {
                const float X0 = Pen + G->OffsetX, Y0 = Baseline + G->OffsetY;
                Out.push_back({X0 * K, Y0 * K, (X0 + G->BoxW) * K, (Y0 + G->BoxH) * K, G->U0, G->V0, G->U1, G->V1});
                ++Added;
            }
            Pen += G->Advance + BakedSpacing;
        }
    }
    return Added;
}
