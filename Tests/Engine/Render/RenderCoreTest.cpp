// Parts of the renderer that need no GL context: culling, colour conversion, fonts, the overlay
// list and the null backend.
#include "Core/LogCapture.h"
#include "Render/FontAtlas.h"
#include "Render/NullRenderer.h"
#include "Render/OverlayDrawList.h"
#include "Render/RenderUtils.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

// Calls the engine's drawing code directly with small hand-made inputs and compares the results
// with values worked out by hand, or with a second route to the same answer such as an inverse or
// a fresh bake. Each test builds its own objects. Where messages are counted, the log capture is
// created just before the calls that should log, so earlier output stays out of the count. Layout
// and shared-atlas tests need an installed font and skip without one, while the broken-file test
// still runs with the bad paths it can make.
TEST(RenderFrustum, SpheresAreKeptOnlyWhenInsideOrTouchingTheView)
{
    FRenderView View;  // at the origin looking along +X, 90 degrees across
    const FRenderFrustum Frustum = FRenderFrustum::FromView(View, 1.f);
    struct FCase
    {
        const char* What;
        FRenderVec3 Center;
        float Radius;
        bool bKept;
    };
    // At 90 degrees across and aspect 1 the view's half width equals the distance ahead, so at X
    // 500 the edges are at 500. A centre at Y 490 is inside; one at 700 is about 141 from the
    // slanted side plane, far more than its radius of 10. The large sphere behind the eye spans X
    // -150 to 50 and so reaches in front of it.
    const FCase Cases[] = {
        {"straight ahead", {500, 0, 0}, 10, true},
        {"behind the eye", {-500, 0, 0}, 10, false},
        {"behind but large enough to reach the view", {-50, 0, 0}, 100, true},
        {"far to the right, outside 45 degrees", {500, 700, 0}, 10, false},
        {"just inside the right edge", {500, 490, 0}, 10, true},
        {"above the top edge", {500, 0, 700}, 10, false},
        {"beyond the far plane", {View.FarPlane + 100, 0, 0}, 10, false},
        {"zero radius is never culled", {-500, 0, 0}, 0, true},
    };
    for (const FCase& C : Cases)
        EXPECT_EQ(Frustum.IntersectsSphere(C.Center, C.Radius), C.bKept) << C.What;
}

// What a shadow caster's shadow can reach: the sphere swept along the light.
TEST(RenderFrustum, SweptSpheresAreKeptWhenAnyPartOfTheSweepIsInView)
{
    FRenderView View;
    const FRenderFrustum Frustum = FRenderFrustum::FromView(View, 1.f);
    struct FCase
    {
        const char* What;
        FRenderVec3 Center;
        FRenderVec3 Sweep;
        bool bKept;
    };
    // The third case starts above the top edge (Z 500 at X 500) and ends at Z -500, so it crosses
    // the whole view. Testing only the starting sphere would wrongly drop it. The sweep's sign
    // matters too: the same start swept the other way stays out.
    const FCase Cases[] = {
        {"behind the eye, swept forward into view", {-500, 0, 0}, {1500, 0, 0}, true},
        {"behind the eye, swept further back", {-500, 0, 0}, {-1500, 0, 0}, false},
        {"above the view, swept down into it", {500, 0, 2000}, {0, 0, -2500}, true},
        {"above the view, swept up", {500, 0, 2000}, {0, 0, 2500}, false},
        {"in view, not swept", {500, 0, 0}, {0, 0, 0}, true},
    };
    for (const FCase& C : Cases)
        EXPECT_EQ(Frustum.IntersectsSweptSphere(C.Center, 10.f, C.Sweep), C.bKept) << C.What;
}

TEST(RenderColor, LinearAndSRGBRoundTripAtEveryByte)
{
    EXPECT_EQ(LinearToSRGB8(0.f), 0);
    EXPECT_EQ(LinearToSRGB8(1.f), 255);
    // The sRGB curve gives about 0.7354 here, or 187.5 of 255, so the result has to be rounded;
    // cutting off the fraction would give 187.
    EXPECT_EQ(LinearToSRGB8(0.5f), 188);  // mid grey in linear light is bright in sRGB
    EXPECT_EQ(LinearToSRGB8(-1.f), 0);
    EXPECT_EQ(LinearToSRGB8(7.f), 255);
    // The counter is wider than a byte because a uint8 would wrap from 255 to 0 and the loop would
    // never end.
    for (int32 V = 0; V < 256; ++V)
        ASSERT_EQ(LinearToSRGB8(SRGB8ToLinear(uint8(V))), V);
}

// The tone curve starts at black, rises steadily, stays below white for any light a frame has, and
// its inverse finds the light that shows as a colour (how fog matches the sky).
TEST(RenderColor, ToneCurveRollsHighlightsOffAndKeepsHues)
{
    EXPECT_EQ(FilmicToneMap(0.f), 0.f);
    EXPECT_EQ(FilmicToneMap(-3.f), 0.f);
    float Previous = 0.f;
    // Steps grow by a quarter each time, which samples dim light closely and still reaches about
    // 5.4 in 22 steps. The inverse is therefore checked with a tolerance relative to X.
    for (float X = 0.05f; X < 6.f; X *= 1.25f)
    {
        const float Y = FilmicToneMap(X);
        EXPECT_GT(Y, Previous) << X;
        EXPECT_LT(LinearToSRGB8(Y), 255) << "light " << X << " is not clipped";
        EXPECT_NEAR(FilmicToneMapInverse(Y), X, 1e-3f * X) << X;
        Previous = Y;
    }
    // The input ratios are 2 / 4 = 0.5 and 0.4 / 4 = 0.1. They survive only if all three channels
    // are scaled by one factor; bending each channel separately would push bright colours towards
    // white.
    const FRenderColor Flash = ToneMapColor({4.f, 2.f, 0.4f, 1.f}, 0.8f);
    EXPECT_LT(Flash.R, 1.f);
    EXPECT_NEAR(Flash.G / Flash.R, 0.5f, 1e-4f) << "a bright orange stays orange";
    EXPECT_NEAR(Flash.B / Flash.R, 0.1f, 1e-4f);
    const FRenderColor Horizon{0.62f, 0.76f, 0.92f, 1.f};
    // Both calls must get the same second argument, or the round trip does not return the starting
    // colour.
    const FRenderColor Back = ToneMapColor(SceneColorShownAs(Horizon, 0.8f), 0.8f);
    EXPECT_NEAR(Back.R, Horizon.R, 1e-4f);
    EXPECT_NEAR(Back.G, Horizon.G, 1e-4f);
    EXPECT_NEAR(Back.B, Horizon.B, 1e-4f);
}

TEST(RenderMesh, MalformedMeshesAreRefusedWithAWarning)
{
    FNullRenderer Renderer;
    FRenderMeshData Good;
    Good.Vertices.resize(3);
    Good.Indices = {0, 1, 2};
    EXPECT_NE(Renderer.RegisterMesh(Good), 0u);

    // Each bad mesh is a copy of the accepted one with one thing changed, so nothing else can
    // cause the refusal. With three vertices the highest valid index is 2.
    FRenderMeshData OutOfRange = Good;
    OutOfRange.Indices = {0, 1, 3};
    FRenderMeshData Partial = Good;
    // Two indices do not make a whole triangle.
    Partial.Indices = {0, 1};
    FLogCapture Log;
    EXPECT_EQ(Renderer.RegisterMesh(OutOfRange), 0u);
    EXPECT_EQ(Renderer.RegisterMesh(Partial), 0u);
    EXPECT_EQ(Renderer.RegisterMesh(FRenderMeshData()), 0u);
    // One warning for each refused mesh, the empty one included.
    EXPECT_EQ(Log.CountMessage("not drawn"), 3);
}

TEST(NullRenderer, FrameReadsBackAsTheHorizonColourAtTheRequestedSize)
{
    FNullRenderer Renderer;
    std::vector<uint8> Pixels;
    int32 W = 0, H = 0;
    EXPECT_FALSE(Renderer.ReadPixels(Pixels, W, H)) << "no frame yet";
    FRenderScene Scene;
    Scene.Meshes.resize(3);
    Renderer.RenderFrame(32, 16, Scene, FOverlayDrawList());
    ASSERT_TRUE(Renderer.ReadPixels(Pixels, W, H));
    EXPECT_EQ(W, 32);
    EXPECT_EQ(H, 16);
    ASSERT_EQ(Pixels.size(), 32u * 16u * 4u);
    // The expected byte is the horizon's linear value converted straight to sRGB, with no tone
    // curve in between.
    EXPECT_EQ(Pixels[0], LinearToSRGB8(Scene.Environment.SkyHorizon.R));
    EXPECT_EQ(Pixels[3], 255);
    EXPECT_EQ(Renderer.GetStats().InstancesDrawn, 3);
    // 2 * 2 * 4 is 16, so this buffer is one byte short and the call returns 0, as a refused mesh
    // does.
    EXPECT_EQ(Renderer.CreateTexture(2, 2, std::vector<uint8>(15)), 0u) << "a texture needs width * height * 4 bytes";
}

TEST(FontAtlas, MissingOrBrokenFontFilesLogAndLeaveTextUndrawn)
{
    // The process id in the name keeps test runs going on at the same time from overwriting or
    // deleting each other's files.
    const std::filesystem::path Junk = std::filesystem::temp_directory_path() / ("gf_not_a_font_" + std::to_string(::getpid()) + ".ttf");
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the atlas opens it.
    std::ofstream(Junk) << "this is not a font";
    std::vector<std::string> Paths = {"/nonexistent/font.ttf", Junk.string()};
    // A real font cut short: its table directory points past the end of the file.
    const std::filesystem::path Cut = std::filesystem::temp_directory_path() / ("gf_cut_font_" + std::to_string(::getpid()) + ".ttf");
    if (const FString Real = FFontAtlas::FindDefaultFontPath(); !Real.IsEmpty())
    {
        std::ifstream In(Real.Str(), std::ios::binary);
        std::string Head(4096, '\0');
        In.read(Head.data(), std::streamsize(Head.size()));
        std::ofstream(Cut, std::ios::binary) << Head;
        Paths.push_back(Cut.string());
    }
    for (const std::string& Path : Paths)
    {
        SCOPED_TRACE(Path);
        FFontAtlas Font;
        // A new capture for every path, so a message logged for one file cannot satisfy the check
        // for the next.
        FLogCapture Log;
        EXPECT_FALSE(Font.LoadFromFile(FString(Path)));
        EXPECT_FALSE(Font.IsValid());
        EXPECT_TRUE(Log.ContainsMessage("Cannot load the font"));
        std::vector<FGlyphQuad> Quads;
        EXPECT_EQ(Font.LayoutText(FString("abc"), 20.f, 0.f, Quads), 0);
        EXPECT_EQ(Font.MeasureText(FString("abc"), 20.f), 0.f);
    }
    std::filesystem::remove(Junk);
    // This file exists only if a real font was found; removing a missing path just returns false.
    std::filesystem::remove(Cut);
}

TEST(FontAtlas, LayoutScalesWithSizeAlignsLinesAndSkipsSpaces)
{
    FFontAtlas Font;
    const FString Path = FFontAtlas::FindDefaultFontPath();
    if (Path.IsEmpty() || !Font.LoadFromFile(Path))
        GTEST_SKIP() << "no font installed (fonts-roboto-unhinted)";
    std::vector<FGlyphQuad> Quads;
    EXPECT_EQ(Font.LayoutText(FString("A B"), 20.f, 0.f, Quads), 2) << "a space has no quad";
    const float Small = Font.MeasureText(FString("Hello"), 20.f);
    EXPECT_NEAR(Font.MeasureText(FString("Hello"), 40.f), 2.f * Small, 1e-3f);
    EXPECT_NEAR(Font.MeasureText(FString("Hello\nHi"), 20.f), Small, 1e-3f) << "the widest line counts";
    EXPECT_EQ(FFontAtlas::CountLines(FString("a\nb\nc")), 3);

    // Right-aligned, the short second line ends where the long first line ends.
    Quads.clear();
    Font.LayoutText(FString("WWW\nW"), 20.f, 1.f, Quads);
    // Three quads for the first line and one for the second, as the line break has none. Index 2
    // is thus the last W above and index 3 the W below.
    ASSERT_EQ(Quads.size(), 4u);
    EXPECT_NEAR(Quads[3].X1, Quads[2].X1, 0.5f);
    EXPECT_GT(Quads[3].Y0, Quads[2].Y0 + 10.f) << "the second line is below the first";

    // A character outside the atlas draws as '?', malformed UTF-8 too, and nothing crashes.
    Quads.clear();
    // The first three bytes are one character (U+20AC) and 0xFF can never occur in UTF-8, so four
    // bytes give two quads.
    EXPECT_EQ(Font.LayoutText(FString("\xE2\x82\xAC\xFF"), 20.f, 0.f, Quads), 2);
}

TEST(FontAtlas, SharedAtlasIsBakedOnceAndMatchesAFreshBake)
{
    const FString Path = FFontAtlas::FindDefaultFontPath();
    FFontAtlas Fresh;
    if (Path.IsEmpty() || !Fresh.LoadFromFile(Path))
        GTEST_SKIP() << "no font installed (fonts-roboto-unhinted)";
    FLogCapture Log;
    const std::shared_ptr<const FFontAtlas> First = FFontAtlas::LoadShared(Path);
    const std::shared_ptr<const FFontAtlas> Second = FFontAtlas::LoadShared(Path);
    ASSERT_TRUE(First);
    EXPECT_EQ(First, Second) << "one bake serves every user";
    // Glyphs are baked on several threads; the atlas must not depend on which finished first.
    EXPECT_EQ(First->GetPixels(), Fresh.GetPixels());
    EXPECT_EQ(First->MeasureText(FString("Glimmer"), 20.f), Fresh.MeasureText(FString("Glimmer"), 20.f));

    EXPECT_FALSE(FFontAtlas::LoadShared(FString("/nonexistent/shared.ttf")));
    // The repeated call still returns null but logs nothing, so the failure is remembered by path.
    EXPECT_FALSE(FFontAtlas::LoadShared(FString("/nonexistent/shared.ttf")));
    EXPECT_EQ(Log.CountMessage("Cannot load the font"), 1) << "a missing font is reported once";
}

TEST(Utf8, DecodesMultiByteAndReplacesMalformedBytes)
{
    std::vector<uint32> Out;
    DecodeUtf8(FString("a\xC3\xA9\xE2\x82\xAC"), Out);
    // 0xC3 0xA9 joins the low bits 3 and 0x29 into 0xE9; the three-byte sequence gives 0x2000 +
    // 0x80 + 0x2C = 0x20AC.
    EXPECT_EQ(Out, (std::vector<uint32>{'a', 0xE9, 0x20AC}));
    Out.clear();
    DecodeUtf8(FString("\xC3"), Out);  // cut short
    // Decoding appends to the output, so both calls show up in the result below. The '(' must
    // survive: only the lead byte is replaced, and the byte that broke the sequence is decoded
    // afresh.
    DecodeUtf8(FString("\xC3("), Out); // bad continuation
    EXPECT_EQ(Out, (std::vector<uint32>{0xFFFD, 0xFFFD, '('}));
}

TEST(OverlayDrawList, TransformsAndOpacityNestAndUnbalancedPopsAreHarmless)
{
    FOverlayDrawList List;
    // Popping with nothing pushed must leave the defaults in place, or the positions and opacities
    // checked below would be off.
    List.PopTransform();
    List.PopOpacity();
    List.PushTransform(FOverlayTransform::Translation(10, 0));
    List.PushOpacity(0.5f);
    List.PushTransform(FOverlayTransform::Make(0, 0, 2, 2, 0, 0, 0));
    List.PushOpacity(0.5f);
    // The item keeps the transform and opacity in force when it is added; both are popped before
    // it is read back.
    List.AddRect(1, 1, 4, 4, {1, 1, 1, 1});
    List.PopOpacity();
    List.PopTransform();
    List.AddRect(1, 1, 4, 4, {1, 1, 1, 1});
    ASSERT_EQ(List.GetItems().size(), 2u);
    float X = 0, Y = 0;
    // 1 * 2 + 10 = 12, whereas moving first and scaling after would give 22. The opacities
    // multiply: 0.5 * 0.5 = 0.25.
    List.GetItems()[0].Transform.Apply(1, 1, X, Y);
    EXPECT_FLOAT_EQ(X, 12.f) << "scaled by the inner transform, then moved by the outer";
    EXPECT_FLOAT_EQ(Y, 2.f);
    EXPECT_FLOAT_EQ(List.GetItems()[0].Opacity, 0.25f);
    List.GetItems()[1].Transform.Apply(1, 1, X, Y);
    EXPECT_FLOAT_EQ(X, 11.f);
    EXPECT_FLOAT_EQ(List.GetItems()[1].Opacity, 0.5f);

    // A rotation of 90 degrees about a pivot turns clockwise on screen (+Y down).
    FOverlayTransform Turn = FOverlayTransform::Make(0, 0, 1, 1, 90, 5, 5);
    // The point is 5 right of the pivot (5, 5); a quarter turn puts it 5 below, at (5, 10).
    Turn.Apply(10, 5, X, Y);
    EXPECT_NEAR(X, 5.f, 1e-4f);
    EXPECT_NEAR(Y, 10.f, 1e-4f);

    List.Reset();
    EXPECT_TRUE(List.IsEmpty());
}
