// A ragdoll as the player sees it: a mannequin that simulates from the start lies collapsed on the
// floor beside one that stands.
#include "Launch/EngineLoop.h"
#include "Shared/EngineFixture.h"
#include "Shared/ScreenshotRun.h"

#include <algorithm>


class RagdollScreenshotTest : public FEngineFixture
{
};

TEST_F(RagdollScreenshotTest, ACollapsedMannequinLiesOnTheFloorBesideAStandingOne)
{
    WriteContentFile("Maps/L_RagdollLook.json", R"({
      "WorldSettings": { "DefaultGameMode": "GameModeBase", "KillZ": -100000 },
      "GameMode": { "DefaultPawnClass": "Character", "PlayerControllerClass": "PlayerController" },
      "Actors": [
        { "Class": "PlayerStart", "Name": "Start", "Location": [-380, 0, 100] },
        { "Class": "DirectionalLight", "Name": "Sun", "Rotation": [-50, 30, 0] },
        { "Class": "StaticMeshActor", "Name": "Ground", "Location": [0, 0, -25], "Scale": [20, 20, 0.5],
          "Components": { "StaticMeshComponent0": { "StaticMesh": "/Engine/BasicShapes/Cube" } } },
        { "Class": "Character", "Name": "Fallen", "Location": [140, -110, 89],
          "Components": { "CharacterMesh0": { "SkeletalMesh": "/Game/Characters/SK_Mannequin", "RelativeLocation": [0, 0, -88],
                                              "bSimulatePhysics": true } } },
        { "Class": "Character", "Name": "Standing", "Location": [40, 80, 89],
          "Components": { "CharacterMesh0": { "SkeletalMesh": "/Game/Characters/SK_Mannequin", "RelativeLocation": [0, 0, -88] } } }
      ]
    })");
    FLaunchOptions Options;
    Options.UserDir = FString(UserDir.string());
    Options.MapPath = FString("L_RagdollLook");
    Options.Frames = 150;
    Options.ResolutionX = 320;
    Options.ResolutionY = 180;
    const std::string Path = (UserDir / "ragdoll.png").string();
    Options.ScreenshotPath = FString(Path);
    FEngineLoop Loop;
    bool bNoDisplay = false;
    const int32 Code = RunLaunchLoop(Loop, Options, bNoDisplay);
    if (bNoDisplay)
        GTEST_SKIP() << NoDisplaySkipReason;
    ASSERT_EQ(Code, 0);
    int W = 0, H = 0, Channels = 0;
    stbi_uc* Image = stbi_load(Path.c_str(), &W, &H, &Channels, 4);
    ASSERT_NE(Image, nullptr);
    // The mannequins' blue shirts (the sky is paler: far more red), boxed per half of the screen:
    // the fallen one stands left of the middle, the standing one right of it.
    struct FBox
    {
        int Count = 0, MinX = 1 << 20, MaxX = -1, MinY = 1 << 20, MaxY = -1;
    } Fallen, Standing;
    for (int Y = 0; Y < H; ++Y)
        for (int X = 0; X < W; ++X)
        {
            const stbi_uc* P = Image + (size_t(Y) * size_t(W) + size_t(X)) * 4;
            if (!(int(P[2]) > int(P[0]) + 80 && int(P[0]) < 120))
                continue;
            FBox& B = X < W / 2 ? Fallen : Standing;
            ++B.Count;
            B.MinX = std::min(B.MinX, X), B.MaxX = std::max(B.MaxX, X), B.MinY = std::min(B.MinY, Y), B.MaxY = std::max(B.MaxY, Y);
        }
    stbi_image_free(Image);
    ASSERT_GT(Standing.Count, 30);
    ASSERT_GT(Fallen.Count, 20);
    // The fallen torso lies on the floor, all of it lower on the screen than the standing one, and
    // in one piece (no shirt scattered over the screen).
    EXPECT_GT(Fallen.MinY, Standing.MaxY);
    EXPECT_LT(Fallen.MaxX - Fallen.MinX, W / 8);
    EXPECT_LT(Fallen.MaxY - Fallen.MinY, H / 8);
}
