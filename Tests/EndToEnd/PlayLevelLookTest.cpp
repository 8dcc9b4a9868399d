// The play level as drawn: sign texts fit their boards, and the woods are lit by the sun, shadowed
// and free of clipped highlights, with the real renderer offscreen (skipped without a GL context).
#include "Framework/GameplayStatics.h"
#include "Framework/Pawn.h"
#include "Framework/PlayerController.h"
#include "Framework/StaticMeshComponent.h"
#include "Framework/TextRenderComponent.h"
#include "Framework/World.h"
#include "Framework/WorldRenderGatherer.h"
#include "Platform/PlatformWindow.h"
#include "Render/FontAtlas.h"
#include "Render/GLRenderer.h"
#include "Shared/EngineFixture.h"

#include <memory>

class PlayLevelLookTest : public FEngineFixture
{
protected:
    void SetUp() override
    {
        FEngineFixture::SetUp();
        ASSERT_TRUE(StartEngine("/Game/Maps/L_Play"));
        Tick(60);  // the hero lands on the beach
    }
};

// Each text on a board (a text whose attach parent also holds mesh parts) is no wider than the
// widest of those parts, measured with the font the renderer draws with.
TEST_F(PlayLevelLookTest, SignTextsFitTheirBoards)
{
    FFontAtlas Font;
    ASSERT_TRUE(Font.LoadFromFile(FFontAtlas::FindDefaultFontPath())) << "no font installed (fonts-roboto-unhinted)";
    int32 Checked = 0;
    for (AActor* Actor : World()->GetActorList())
        for (UActorComponent* Component : Actor->GetComponents())
        {
            auto* Text = Cast<UTextRenderComponent>(Component);
            if (!Text || !Text->GetAttachParent())
                continue;
            double Board = 0.0;
            for (USceneComponent* Sibling : Text->GetAttachParent()->GetAttachChildren())
                if (auto* Part = Cast<UStaticMeshComponent>(Sibling))
                    Board = std::max(Board, 100.0 * Part->GetRelativeScale3D().Y);  // basic shapes are 100 cm across
            if (Board <= 0.0)
                continue;
            const FString String = Text->GetText().ToString();
            const double Width = Font.MeasureText(String, Text->GetWorldSize()) * Text->GetXScale();
            EXPECT_LE(Width, Board) << "\"" << *String << "\" is " << Width << " cm wide on a board of " << Board << " cm";
            ++Checked;
        }
    EXPECT_GT(Checked, 20) << "the course's signs were found";
}

// At the edge of the woods, lit from behind the player, the hero's, the sign's and the trees'
// shadows darken the ground and nothing is clipped to white; the frame is opaque.
TEST_F(PlayLevelLookTest, TheWoodsAreShadowedWithoutClippedHighlights)
{
    FPlatformWindow::PreferOffscreenWithoutDisplay();
    FPlatformWindow Window;
    FWindowSettings Settings;
    Settings.Width = 64;
    Settings.Height = 64;
    Settings.bHidden = true;
    Settings.bVSync = false;
    FGLRenderer Renderer;
    if (!Window.Create(Settings) || !Renderer.Initialize())
        GTEST_SKIP() << "no OpenGL 3.3 context on this machine (SDL offscreen driver with Mesa needed)";
    APawn* Hero = UGameplayStatics::GetPlayerPawn(World(), 0);
    ASSERT_NE(Hero, nullptr);
    Hero->SetActorLocation(FVector(15200, -300, 700));  // on the first terrace of the woods, facing +X
    Tick(90);

    FWorldRenderGatherer Gatherer(Renderer);
    constexpr int32 W = 480, H = 270;
    auto Draw = [&](bool bShadows, std::vector<uint8>& Pixels) {
        FRenderScene Scene;
        Gatherer.Gather(*World(), Scene);
        Scene.Environment.bSunCastsShadows = bShadows;
        Renderer.RenderFrame(W, H, Scene, FOverlayDrawList());
        int32 Width = 0, Height = 0;
        return Renderer.ReadPixels(Pixels, Width, Height) && Width == W && Height == H;
    };
    std::vector<uint8> Shadowed, Unshadowed;
    ASSERT_TRUE(Draw(true, Shadowed));
    ASSERT_TRUE(Draw(false, Unshadowed));
    EXPECT_GT(Renderer.GetStats().InstancesDrawn, 200) << "the woods are in view";

    int64 Darkened = 0, White = 0, NotOpaque = 0;
    for (size_t I = 0; I < Shadowed.size(); I += 4)
    {
        const int32 Drop = int32(Unshadowed[I]) + Unshadowed[I + 1] + Unshadowed[I + 2] - Shadowed[I] - Shadowed[I + 1] - Shadowed[I + 2];
        Darkened += Drop > 60 ? 1 : 0;
        White += Shadowed[I] >= 250 && Shadowed[I + 1] >= 250 && Shadowed[I + 2] >= 250 ? 1 : 0;
        NotOpaque += Shadowed[I + 3] != 255 ? 1 : 0;
    }
    EXPECT_GT(Darkened, int64(W) * H / 100) << "shadows fall on the ground";
    EXPECT_LT(White, int64(W) * H / 200) << "hardly anything is clipped to white";
    EXPECT_EQ(NotOpaque, 0);
}
