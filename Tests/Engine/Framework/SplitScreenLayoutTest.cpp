// How local players share the screen: the bands for one to five players, their pixel edges, the
// players that take part, and player-screen widgets laid out in their player's band.
#include "Framework/GameplayStatics.h"
#include "Framework/PlayerController.h"
#include "Framework/SplitScreenLayout.h"
#include "Framework/WorldRenderGatherer.h"
#include "Render/NullRenderer.h"
#include "Shared/EngineFixture.h"
#include "UI/UserWidget.h"
#include "UI/WidgetViewport.h"

class SplitScreenLayoutTest : public FEngineFixture
{
protected:
    void TearDown() override
    {
        FWidgetViewport::Get().Reset();
        FEngineFixture::TearDown();
    }
};

TEST_F(SplitScreenLayoutTest, BandsTileTheScreenWithoutGapsOrOverlaps)
{
    struct FCase
    {
        int32 Players;
        int32 Index;
        FScreenBand Expected;
    };
    const FCase Cases[] = {
        {1, 0, {0.0, 0.0, 1.0, 1.0}},   {2, 0, {0.0, 0.0, 1.0, 0.5}},   {2, 1, {0.0, 0.5, 1.0, 0.5}},
        {3, 0, {0.0, 0.0, 1.0, 0.5}},   {3, 1, {0.0, 0.5, 0.5, 0.5}},   {3, 2, {0.5, 0.5, 0.5, 0.5}},
        {4, 3, {0.5, 0.5, 0.5, 0.5}},   {2, 2, {0.0, 0.0, 1.0, 1.0}},   {2, -1, {0.0, 0.0, 1.0, 1.0}},
    };
    for (const FCase& C : Cases)
    {
        SCOPED_TRACE(testing::Message() << C.Players << " players, band " << C.Index);
        const FScreenBand B = FSplitScreenLayout::GetBand(C.Players, C.Index);
        EXPECT_DOUBLE_EQ(B.X, C.Expected.X);
        EXPECT_DOUBLE_EQ(B.Y, C.Expected.Y);
        EXPECT_DOUBLE_EQ(B.Width, C.Expected.Width);
        EXPECT_DOUBLE_EQ(B.Height, C.Expected.Height);
    }
    // Every pixel of an odd-sized screen belongs to exactly one band, for 1 to 5 players.
    constexpr int32 W = 101, H = 57;
    for (int32 Players = 1; Players <= 5; ++Players)
    {
        std::vector<int32> Owners(size_t(W) * H, 0);
        for (int32 Index = 0; Index < Players; ++Index)
        {
            int32 X = 0, Y = 0, BW = 0, BH = 0;
            FSplitScreenLayout::ToPixels(FSplitScreenLayout::GetBand(Players, Index), W, H, X, Y, BW, BH);
            for (int32 PY = Y; PY < Y + BH; ++PY)
                for (int32 PX = X; PX < X + BW; ++PX)
                    ++Owners[size_t(PY) * W + size_t(PX)];
        }
        // Five players fill five of the six cells of a 3 x 2 grid; the last cell stays free.
        const int32 Covered = int32(std::count(Owners.begin(), Owners.end(), 1));
        EXPECT_EQ(std::count_if(Owners.begin(), Owners.end(), [](int32 N) { return N > 1; }), 0) << Players;
        if (Players < 5)
            EXPECT_EQ(Covered, W * H) << Players;
        else
            EXPECT_EQ(Covered, W * H - (W - 67) * (H - 29)) << "the grid's last cell is empty";
    }
}

// The bands follow the local players that have a controller in the world; a player's own widgets sit
// in its band, whole-screen widgets over everything; the gatherer gives one view per band only when
// the screen is shared.
TEST_F(SplitScreenLayoutTest, PlayerScreenWidgetsAndViewsFollowTheirPlayersBand)
{
    ASSERT_TRUE(StartEngineOnBareMap());
    APlayerController* First = World()->GetFirstPlayerController();
    ASSERT_NE(First, nullptr);
    FNullRenderer Renderer;
    FWorldRenderGatherer Gatherer(Renderer);
    std::vector<FRenderViewport> Views;
    Gatherer.GatherViews(*World(), 1280, 720, Views);
    EXPECT_TRUE(Views.empty()) << "one player: the frame keeps its single whole view";
    EXPECT_DOUBLE_EQ(FSplitScreenLayout::GetPlayerBand(First).Height, 1.0);

    APlayerController* Second = UGameplayStatics::CreatePlayer(World(), -1, true);
    ASSERT_NE(Second, nullptr);
    Engine->Tick(1.f / 60.f);
    ASSERT_EQ(FSplitScreenLayout::GetScreenPlayers(*World()), (std::vector<APlayerController*>{First, Second}));
    Gatherer.GatherViews(*World(), 1280, 721, Views);
    ASSERT_EQ(Views.size(), 2u);
    EXPECT_EQ(Views[0].Y, 0);
    EXPECT_EQ(Views[0].Height + Views[1].Height, 721);
    EXPECT_EQ(Views[1].Y, Views[0].Height);
    EXPECT_EQ(Views[1].Width, 1280);

    UUserWidget* Own = CreateWidget(Second, UUserWidget::StaticClass());
    UUserWidget* Shared = CreateWidget(Second, UUserWidget::StaticClass());
    ASSERT_TRUE(Own->AddToPlayerScreen(0));
    Shared->AddToViewport(0);
    EXPECT_TRUE(Own->IsOnPlayerScreen());
    EXPECT_FALSE(Shared->IsOnPlayerScreen());
    FWidgetViewport::Get().Tick(0.f, 1920, 1080);  // 1 px per layout unit
    EXPECT_EQ(Own->GetCachedGeometry().Position, FVector2D(0.0, 540.0)) << "the second player's band is the bottom half";
    EXPECT_EQ(Own->GetCachedGeometry().Size, FVector2D(1920.0, 540.0));
    EXPECT_EQ(Shared->GetCachedGeometry().Position, FVector2D(0.0, 0.0));
    EXPECT_EQ(Shared->GetCachedGeometry().Size, FVector2D(1920.0, 1080.0));

    // The second player's controller leaves: the first has the whole screen again.
    Second->Destroy();
    Engine->Tick(1.f / 60.f);
    EXPECT_EQ(FSplitScreenLayout::GetScreenPlayers(*World()).size(), 1u);
    Gatherer.GatherViews(*World(), 1280, 720, Views);
    EXPECT_TRUE(Views.empty());
}
