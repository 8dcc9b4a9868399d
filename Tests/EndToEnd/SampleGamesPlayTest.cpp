// The two sample games from their maps, driven by scripted keys through the launcher's frame loop:
// the platforming runner dashes over the gap in mid-air, the side-scroller runs, jumps onto soft
// platforms and collects pickups; each run ends with a screenshot that is checked for the figure.
#include "Launch/EngineLoop.h"
#include "Shared/EngineFixture.h"
#include "Shared/ScreenshotRun.h"

#include "Core/Math/RotationMatrix.h"
#include "Framework/CharacterMovementComponent.h"
#include "Framework/GameInstance.h"
#include "Framework/GameplayStatics.h"
#include "Framework/LocalPlayer.h"
#include "Framework/PlayerCameraManager.h"
#include "Framework/PlayerController.h"
#include "GlimmerFen/Variant_Platforming/PlatformingCharacter.h"
#include "GlimmerFen/Variant_SideScrolling/SideScrollingCharacter.h"
#include "GlimmerFen/Variant_SideScrolling/SideScrollingGameMode.h"
#include "Input/PlayerInput.h"
#include "Launch/PlatformInputRouter.h"
#include "UI/TextBlock.h"
#include "UI/WidgetTree.h"


#include <cmath>
#include <fstream>
#include <functional>
#include <map>

namespace
{
// A key script: at each frame, the keys to press and release.
struct FKeyScript
{
    std::multimap<int64, std::pair<FKey, bool>> Steps;  // frame -> (key, pressed)
    void Hold(const FKey& Key, int64 From, int64 To)
    {
        Steps.insert({From, {Key, true}});
        Steps.insert({To, {Key, false}});
    }
    void Feed(UWorld* World, int64 Frame) const
    {
        APlayerController* PC = UGameplayStatics::GetPlayerController(World, 0);
        UPlayerInput* Input = UPlayerInput::ForController(PC);
        if (!Input)
            return;
        auto [Begin, End] = Steps.equal_range(Frame);
        for (auto It = Begin; It != End; ++It)
            Input->InputKey(It->second.first, It->second.second ? IE_Pressed : IE_Released);
    }
};

// Counts the pixels of the mannequin's blue shirt (blue well above red and green) in the rows
// [FromRow, ToRow) of the picture (all rows by default).
int32 CountFigurePixels(const std::string& Path, int32& OutW, int32& OutH, int32 FromRow = 0, int32 ToRow = 1 << 30)
{
    int W = 0, H = 0, Channels = 0;
    stbi_uc* Image = stbi_load(Path.c_str(), &W, &H, &Channels, 4);
    if (!Image)
        return -1;
    OutW = W;
    OutH = H;
    int32 Shirt = 0;
    for (int Y = std::max(FromRow, 0); Y < std::min(ToRow, H); ++Y)
        for (int X = 0; X < W; ++X)
        {
            const stbi_uc* P = Image + (size_t(Y) * W + X) * 4;
            if (P[2] > 120 && P[2] > P[0] + 60 && P[2] > P[1] + 25 && P[0] < 110)
                ++Shirt;
        }
    stbi_image_free(Image);
    return Shirt;
}

// Counts the gold pixels (the pickup counter's digits, the jump trail's puffs: red above green well
// above blue) in the part of the picture right of FromX and above ToY (fractions of its size).
int32 CountGoldPixels(const std::string& Path, double FromX = 0.0, double ToY = 1.0)
{
    int W = 0, H = 0, Channels = 0;
    stbi_uc* Image = stbi_load(Path.c_str(), &W, &H, &Channels, 4);
    if (!Image)
        return -1;
    int32 Gold = 0;
    for (int Y = 0; Y < int(ToY * H); ++Y)
        for (int X = int(FromX * W); X < W; ++X)
        {
            const stbi_uc* P = Image + (size_t(Y) * W + X) * 4;
            if (P[0] > 120 && P[0] >= P[1] && P[0] > P[2] + 70 && P[1] > P[2] + 40)
                ++Gold;
        }
    stbi_image_free(Image);
    return Gold;
}

// Where a world point falls across a view: -1 at the left edge, +1 at the right one (beyond: out
// of view; behind the camera: a large value).
double AcrossView(const FMinimalViewInfo& View, const FVector& Point)
{
    const FVector ToPoint = Point - View.Location;
    const FRotationMatrix Axes(View.Rotation);
    const double Ahead = ToPoint | Axes.GetUnitAxis(EAxis::X);
    if (Ahead <= 1.0)
        return 1e9;
    return (ToPoint | Axes.GetUnitAxis(EAxis::Y)) / Ahead / std::tan(FMath::DegreesToRadians(double(View.FOV)) * 0.5);
}
}  // namespace

class SampleGamesPlayTest : public FEngineFixture
{
protected:
    int32 RunScripted(const char* Map, int32 Frames, const FKeyScript& Script, const std::function<void(UWorld*, int64)>& Check, const std::string& Shot)
    {
        FLaunchOptions Options;
        Options.UserDir = FString(UserDir.string());
        Options.MapPath = FString(Map);
        Options.Frames = Frames;
        Options.ResolutionX = 480;
        Options.ResolutionY = 270;
        Options.ScreenshotPath = FString((UserDir / Shot).string());
        FEngineLoop Loop;
        Loop.OnBeforeFrame = [&](UWorld* World, int64 Frame) {
            Script.Feed(World, Frame);
            Check(World, Frame);
        };
        const int32 Code = RunLaunchLoop(Loop, Options, bNoDisplay);
        return Code;
    }
    bool bNoDisplay = false;
};

TEST_F(SampleGamesPlayTest, ThePlatformingRunnerJumpsAndDashesInMidAir)
{
    // Run forward (+X, the camera's yaw), jump, double-jump and dash; the shot is taken mid-dash.
    FKeyScript Script;
    Script.Hold(EKeys::W, 30, 200);
    Script.Hold(EKeys::SpaceBar, 60, 62);
    Script.Hold(EKeys::SpaceBar, 75, 77);
    Script.Hold(EKeys::LeftShift, 88, 90);
    double StartX = 0.0, DashStartX = 0.0, LastX = 0.0, MinGravity = 10.0;
    bool bDashedInAir = false;
    const auto Check = [&](UWorld* World, int64 Frame) {
        auto* Hero = Cast<APlatformingCharacter>(UGameplayStatics::GetPlayerPawn(World, 0));
        if (!Hero)
            return;
        if (Frame == 30)
            StartX = Hero->GetActorLocation().X;
        if (Frame == 89)
            DashStartX = Hero->GetActorLocation().X;
        if (Hero->IsDashing() && Hero->GetCharacterMovement()->IsFalling())
            bDashedInAir = true;
        MinGravity = std::min(MinGravity, double(Hero->GetCharacterMovement()->GravityScale));
        LastX = Hero->GetActorLocation().X;
    };
    const int32 Code = RunScripted("L_Platforming", 100, Script, Check, "dash.png");
    if (bNoDisplay)
        GTEST_SKIP() << "no OpenGL 3.3 context on this machine";
    ASSERT_EQ(Code, 0);
    EXPECT_TRUE(bDashedInAir);
    EXPECT_EQ(MinGravity, 0.0) << "the dash hangs the character in the air";
    EXPECT_GT(LastX - DashStartX, 150.0) << "the dash's root motion carries it forward";
    EXPECT_GT(LastX - StartX, 400.0);
    int32 W = 0, H = 0;
    EXPECT_GT(CountFigurePixels((UserDir / "dash.png").string(), W, H), 200) << "the mannequin is on screen";
    EXPECT_GT(CountGoldPixels((UserDir / "dash.png").string()), 40) << "the jump trail's puffs behind it";
}

TEST_F(SampleGamesPlayTest, TheSideScrollerRunsJumpsCollectsAndIsSeenFromTheSide)
{
    // Run right along the course, jumping now and then.
    FKeyScript Script;
    Script.Hold(EKeys::D, 20, 400);
    for (int64 F = 60; F < 400; F += 70)
        Script.Hold(EKeys::SpaceBar, F, F + 20);
    double MaxX = 0.0, MaxAbsY = 0.0;
    int32 Pickups = 0;
    const auto Check = [&](UWorld* World, int64 Frame) {
        auto* Hero = Cast<ASideScrollingCharacter>(UGameplayStatics::GetPlayerPawn(World, 0));
        if (auto* Mode = Cast<ASideScrollingGameMode>(UGameplayStatics::GetGameMode(World)))
            Pickups = Mode->PickupsCollected;
        if (!Hero)
            return;
        MaxX = std::max(MaxX, Hero->GetActorLocation().X);
        MaxAbsY = std::max(MaxAbsY, std::abs(Hero->GetActorLocation().Y));
    };
    const int32 Code = RunScripted("L_SideScrolling", 420, Script, Check, "side.png");
    if (bNoDisplay)
        GTEST_SKIP() << "no OpenGL 3.3 context on this machine";
    ASSERT_EQ(Code, 0);
    EXPECT_GT(MaxX, 1500.0);
    EXPECT_LT(MaxAbsY, 1.0) << "the plane keeps the runner at Y = 0";
    EXPECT_GE(Pickups, 2);
    int32 W = 0, H = 0;
    EXPECT_GT(CountFigurePixels((UserDir / "side.png").string(), W, H), 30) << "the runner is in view";
    EXPECT_GT(CountGoldPixels((UserDir / "side.png").string(), 0.75, 0.25), 15) << "the pickup counter shows at the top right";
}

// Split screen: two local players, each on a gamepad of its own, each see their own runner in their
// own band (the first the top half, the second the bottom half).
TEST_F(SampleGamesPlayTest, TwoPlayersOnTwoGamepadsEachSeeTheirOwnRunnerInTheirBand)
{
    UseTempContent();
    const std::filesystem::path MapFile = TempContent / "Maps" / "L_SideScrolling.json";
    std::string Map;
    {
        std::ifstream In(MapFile);
        Map.assign(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
    }
    const size_t GameMode = Map.find("\"GameMode\": {");
    ASSERT_NE(GameMode, std::string::npos);
    Map.insert(GameMode + 13, "\"NumberOfLocalPlayers\": 2, ");
    std::ofstream(MapFile) << Map;

    // The first gamepad runs its player right (the second player starts behind it, to the left); the
    // second gamepad leaves its player at the start.
    constexpr int64 Frames = 260;
    const auto Stick = [](int32 Pad, float Value) {
        FPlatformInputEvent E;
        E.Type = EPlatformInputType::Axis;
        E.Key = FName("Gamepad_LeftX");
        E.Value = Value;
        E.bGamepad = true;
        E.GamepadIndex = Pad;
        return E;
    };
    FVector Runner[2];
    FMinimalViewInfo Views[2];
    int32 Players = 0;
    FLaunchOptions Options;
    Options.UserDir = FString(UserDir.string());
    Options.MapPath = FString("L_SideScrolling");
    Options.Frames = int32(Frames);
    Options.ResolutionX = 480;
    Options.ResolutionY = 270;
    Options.ScreenshotPath = FString((UserDir / "split.png").string());
    FEngineLoop Loop;
    Loop.OnBeforeFrame = [&](UWorld* World, int64 Frame) {
        const UGameInstance* GI = World ? World->GetGameInstance() : nullptr;
        if (!GI)
            return;
        const auto ForId = [GI](int32 Id) -> APlayerController* {
            for (const ULocalPlayer* Player : GI->GetLocalPlayers())
                if (Player->ControllerId == Id)
                    return Player->PlayerController;
            return nullptr;
        };
        RoutePlatformInputToPlayers({Stick(0, Frame >= 20 && Frame < 200 ? 1.f : 0.f), Stick(1, 0.f)}, ForId, 1.f / 60.f);
        Players = int32(GI->GetLocalPlayers().size());
        for (int32 Index = 0; Index < 2; ++Index)
            if (APlayerController* PC = UGameplayStatics::GetPlayerController(World, Index); PC && PC->GetPawn() && PC->PlayerCameraManager)
            {
                Runner[Index] = PC->GetPawn()->GetActorLocation();
                Views[Index] = PC->PlayerCameraManager->GetCameraCacheView();
            }
    };
    const int32 Code = RunLaunchLoop(Loop, Options, bNoDisplay);
    if (bNoDisplay)
        GTEST_SKIP() << NoDisplaySkipReason;
    ASSERT_EQ(Code, 0);
    ASSERT_EQ(Players, 2);
    EXPECT_NEAR(Runner[1].X, -150.0, 60.0) << "the second gamepad's player stayed at its start";
    EXPECT_GT(Runner[0].X - Runner[1].X, 1200.0) << "the first gamepad's player ran right";
    // Each camera has its own runner near the middle of its view and the other runner out of it.
    for (int32 Index = 0; Index < 2; ++Index)
    {
        SCOPED_TRACE(Index);
        EXPECT_LT(std::abs(AcrossView(Views[Index], Runner[Index])), 0.5);
        EXPECT_GT(std::abs(AcrossView(Views[Index], Runner[1 - Index])), 1.0);
    }
    // And the picture shows a runner in each band.
    int32 W = 0, H = 0;
    const std::string Shot = (UserDir / "split.png").string();
    ASSERT_GE(CountFigurePixels(Shot, W, H), 0);
    EXPECT_GT(CountFigurePixels(Shot, W, H, 0, H / 2), 20) << "the first player's runner in the top band";
    EXPECT_GT(CountFigurePixels(Shot, W, H, H / 2, H), 20) << "the second player's runner in the bottom band";
}
