// The three screens drawn offscreen at 1280x720 and 1920x1080 and checked at known places: the
// menu, the heads-up display over the play level with a toast, and the end screen. The pictures
// are left in the working folder (ui-<screen>-<w>x<h>.png) for a person to look at.
#include "Shared/WidgetFixture.h"

#include "Framework/WorldRenderGatherer.h"
#include "GlimmerFen/GlimmerfenPlayerHUD.h"
#include "GlimmerFen/UI/GlimmerfenEndScreen.h"
#include "Shared/OffscreenRenderer.h"
#include "Render/RenderUtils.h"

#include <functional>
#include <memory>

namespace
{
// Each test hands Shoot a setup step and a check. Shoot starts the engine at one size, draws the
// world with the widget overlay on top, reads the frame back into Pixels and runs the check on it.
// At and Count index that buffer through the fixture's Width and Height, so they are valid only
// inside a check, after the read. One renderer serves the whole suite, and when it can't be
// created each test is skipped.
struct FRGB
{
    int R, G, B;
};
}  // namespace

class InterfaceScreenshotTest : public FWidgetTestFixture
{
protected:
    static void SetUpTestSuite()
    {
        Offscreen.Start();
        Renderer = Offscreen.Renderer.get();
    }
    // The viewport lets go of the renderer before Offscreen.Stop, since it would otherwise keep a
    // pointer to something Offscreen owns.
    static void TearDownTestSuite()
    {
        FWidgetViewport::Get().SetRenderer(nullptr);
        Renderer = nullptr;
        Offscreen.Stop();
    }
    void SetUp() override
    {
        FWidgetTestFixture::SetUp();
        // Renderer stays null when Offscreen could not provide one, which turns the tests into
        // skips instead of failures.
        if (!Renderer)
            GTEST_SKIP() << "no OpenGL 3.3 context on this machine (SDL offscreen driver with Mesa needed)";
        FWidgetViewport::Get().SetRenderer(Renderer);
    }

    // Runs Setup on a fresh engine at each size, steps a second, draws and checks the picture.
    void Shoot(const char* Name, const FString& Map, const std::function<void()>& Setup, const std::function<void(int32, int32)>& Check)
    {
        for (const auto [W, H] : {std::pair{1280, 720}, std::pair{1920, 1080}})
        {
            SCOPED_TRACE(testing::Message() << Name << " " << W << "x" << H);
            // Set before StartEngine, and read again by At and Count as the row length and height
            // of Pixels.
            Width = W, Height = H;
            ASSERT_TRUE(StartEngine(Map));
            Frames();
            Setup();
            Frames(60);
            FWorldRenderGatherer Gatherer(*Renderer);
            FRenderScene Scene;
            Gatherer.Gather(*World(), Scene);
            Renderer->RenderFrame(W, H, Scene, Overlay);
            int32 RW = 0, RH = 0;
            ASSERT_TRUE(Renderer->ReadPixels(Pixels, RW, RH));
            // At multiplies by Width, so a picture of another width would make it read the wrong
            // pixels.
            ASSERT_EQ(RW, W);
            WritePng(FString::Printf("ui-%s-%dx%d.png", Name, W, H), RW, RH, Pixels);
            Check(W, H);
            StopEngine();
        }
    }
    FRGB At(int32 X, int32 Y) const
    {
        // Four bytes per pixel, rows from the top; the fourth byte is dropped. At width 1280,
        // pixel (64, 24) starts at byte (24 * 1280 + 64) * 4 = 123136.
        const size_t I = (size_t(Y) * size_t(Width) + size_t(X)) * 4;
        return {Pixels[I], Pixels[I + 1], Pixels[I + 2]};
    }
    // Pixels of the fraction rectangle that pass Test.
    int32 Count(float X0, float Y0, float X1, float Y1, const std::function<bool(const FRGB&)>& Test) const
    {
        int32 N = 0;
        // Both ranges leave out their end, and fractions round down: at 1280x720, 0.25 to 0.75
        // across covers columns 320 to 959.
        for (int32 Y = int32(Y0 * Height); Y < int32(Y1 * Height); ++Y)
            for (int32 X = int32(X0 * Width); X < int32(X1 * Width); ++X)
                N += Test(At(X, Y));
        return N;
    }
    // The green range separates gold from its neighbours: (255, 200, 60) passes, pure yellow (255,
    // 255, 0) has too much green, and white fails on blue as well.
    static bool IsGold(const FRGB& P) { return P.R > 220 && P.G > 150 && P.G < 235 && P.B < 110; }

    static inline FOffscreenRenderer Offscreen;
    static inline FGLRenderer* Renderer = nullptr;  // owned by Offscreen
    std::vector<uint8> Pixels;
};

TEST_F(InterfaceScreenshotTest, TheMenuShowsItsSkyTitleAndButtons)
{
    Shoot("menu", FString(), [] {}, [this](int32 W, int32 H) {
        const FRGB Sky = At(W / 20, H / 30);
        EXPECT_GT(Sky.B, 200) << "sky blue in the top corner";
        EXPECT_GT(Sky.B, Sky.R + 60);
        // Thresholds are shares of the picture, so the same check holds at both sizes: 1% is 9216
        // pixels at 1280x720 and 20736 at 1920x1080.
        const float Area = float(W * H);
        EXPECT_GT(Count(0.25f, 0.12f, 0.75f, 0.36f, IsGold), int32(0.01f * Area)) << "the gold title";
        EXPECT_GT(Count(0.42f, 0.46f, 0.58f, 0.66f, IsGold), int32(0.004f * Area)) << "the gold buttons";
        const FRGB Hill = At(W / 10, H - H / 20);
        EXPECT_GT(Hill.G, Hill.R + 30) << "green hills at the bottom";
        EXPECT_GT(Hill.G, Hill.B + 30);
    });
}

TEST_F(InterfaceScreenshotTest, TheHudShowsHealthIconsAndAToastOverThePlayLevel)
{
    Shoot("hud", FString("/Game/Maps/L_Play"), [this] {
        UGlimmerfenPlayerHUD::ShowToast(World(), FText::FromString("CAMPFIRE LIT"), FText::FromString("Progress saved"), FLinearColor(0.2f, 1.f, 0.2f, 1.f), 3.f);
    }, [this](int32 W, int32 H) {
        // Probe points are given for a 1080-pixel short side and scaled down: at 1280x720 S is
        // 2/3, so the health probe (200, 82) lands on (133, 54).
        const float S = float(std::min(W, H)) / 1080.f;
        const FRGB Health = At(int32(200 * S), int32(82 * S));
        EXPECT_GT(Health.G, 180) << "the full health bar is green";
        EXPECT_GT(Health.G, Health.R + 60);
        const FRGB Dash = At(int32(66 * S), int32((1080 - 60) * S));
        EXPECT_GT(Dash.B, Dash.R + 60) << "the dash icon's blue tile";
        const float Area = float(W * H);
        const int32 Green = Count(0.3f, 0.3f, 0.7f, 0.38f, [](const FRGB& P) { return P.G > 200 && P.R < 170 && P.B < 170; });
        EXPECT_GT(Green, int32(0.0015f * Area)) << "the toast's green title";
    });
}

TEST_F(InterfaceScreenshotTest, TheEndScreenDimsThePlayLevelAndShowsTheCard)
{
    Shoot("end", FString("/Game/Maps/L_Play"), [this] { UGlimmerfenEndScreen::ShowEndScreen(PC(), 754.f, 5, 7); }, [this](int32 W, int32 H) {
        const FRGB Corner = At(W / 40, H - H / 40);
        EXPECT_LT(Corner.R, 190) << "the backdrop dims the pale sand";
        EXPECT_LT(Corner.R + Corner.G + Corner.B, 3 * 170);
        const float Area = float(W * H);
        EXPECT_GT(Count(0.3f, 0.12f, 0.7f, 0.35f, IsGold), int32(0.01f * Area)) << "VICTORY! in gold";
        // The upper limit on red keeps pure white from counting as pale blue.
        const int32 Stats = Count(0.25f, 0.4f, 0.75f, 0.55f, [](const FRGB& P) { return P.B > 220 && P.G > 200 && P.R > 150 && P.R < 235; });
        EXPECT_GT(Stats, int32(0.0005f * Area)) << "the pale blue stats line";
    });
}
