// The play level as a player first sees it: the hero on the start beach of the shore, under the sky.
#include "Launch/EngineLoop.h"
#include "Shared/EngineFixture.h"
#include "Shared/ScreenshotRun.h"


// The test runs the launcher's own loop for 30 frames at 320x180, has it save a screenshot in the
// fixture's user folder, then loads that file and judges its colours. It looks at single pixels
// for sky and sand, a central box for the hero, and the whole picture for opacity and clipping.
class PlayLevelScreenshotTest : public FEngineFixture
{
};

TEST_F(PlayLevelScreenshotTest, TheHeroStandsOnTheShoreUnderTheSky)
{
    FLaunchOptions Options;
    Options.UserDir = FString(UserDir.string());
    Options.MapPath = FString("L_Play");
    Options.Frames = 30;
    Options.ResolutionX = 320;
    Options.ResolutionY = 180;
    const std::string Path = (UserDir / "shore.png").string();
    Options.ScreenshotPath = FString(Path);
    FEngineLoop Loop;
    bool bNoDisplay = false;
    const int32 Code = RunLaunchLoop(Loop, Options, bNoDisplay);
    // Checked before the exit code, so a machine without a display skips rather than fails.
    if (bNoDisplay)
        GTEST_SKIP() << NoDisplaySkipReason;
    ASSERT_EQ(Code, 0);
    int W = 0, H = 0, Channels = 0;
    // Asking for 4 channels makes each pixel four bytes whatever the file holds, which the pointer
    // steps below rely on.
    stbi_uc* Image = stbi_load(Path.c_str(), &W, &H, &Channels, 4);
    ASSERT_NE(Image, nullptr);
    ASSERT_EQ(W, 320);
    ASSERT_EQ(H, 180);
    // The pointers returned lead into Image, so they are valid only until stbi_image_free.
    auto At = [&](int X, int Y) { return Image + (size_t(Y) * size_t(W) + size_t(X)) * 4; };

    const stbi_uc* Sky = At(W / 2, 2);
    EXPECT_GT(int(Sky[2]), int(Sky[0]) + 40) << "sky blue at the top";
    const stbi_uc* Sand = At(W / 2, H - 3);
    EXPECT_GT(int(Sand[0]), 150) << "pale sand under the hero";
    EXPECT_GT(int(Sand[0]), int(Sand[2]) + 20) << "warm, not blue";
    EXPECT_LT(int(Sand[0]), 250) << "lit sand keeps its colour, not clipped to white";

    // The hero's teal tunic shows near the middle of the screen.
    int Teal = 0;
    // At 320x180 the box spans rows 54 to 143 and columns 128 to 191.
    for (int Y = H * 3 / 10; Y < H * 8 / 10; ++Y)
        for (int X = W * 4 / 10; X < W * 6 / 10; ++X)
        {
            const stbi_uc* P = At(X, Y);
            Teal += (int(P[1]) > int(P[0]) + 40 && int(P[2]) > int(P[0]) + 30) ? 1 : 0;
        }
    EXPECT_GT(Teal, 20);

    int NotOpaque = 0, White = 0;
    for (int I = 0; I < W * H; ++I)
    {
        const stbi_uc* P = Image + size_t(I) * 4;
        NotOpaque += P[3] != 255 ? 1 : 0;
        White += P[0] >= 250 && P[1] >= 250 && P[2] >= 250 ? 1 : 0;
    }
    EXPECT_EQ(NotOpaque, 0) << "the screenshot is opaque everywhere";
    // One percent of 320x180 is 576 pixels.
    EXPECT_LT(White, W * H / 100) << "highlights roll off: hardly anything is white";
    stbi_image_free(Image);
}
