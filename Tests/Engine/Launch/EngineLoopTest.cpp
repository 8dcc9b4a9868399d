// The launcher's drawing paths: refusing to start a window without a display, a screenshot run, and
// platform input reaching the first player's input.
#include "Framework/GameplayStatics.h"
#include "Framework/LocalPlayer.h"
#include "Framework/PlayerController.h"
#include "Input/PlayerInput.h"
#include "Launch/EngineLoop.h"
#include "Launch/PlatformInputRouter.h"
#include "Platform/SdlInputTranslator.h"
#include "Shared/EngineFixture.h"
#include "Shared/ScreenshotRun.h"


#include <SDL.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace
{
// Sets (or with nullptr unsets) an environment variable for the scope, then restores it.
class FScopedEnv
{
public:
    // Keeps the Name pointer itself, so the caller's string must outlive this object; the literals
    // used here do.
    FScopedEnv(const char* InName, const char* Value) : Name(InName)
    {
        // The text from getenv may be overwritten by a later setenv or unsetenv, so the old value
        // is copied into a string before anything changes.
        if (const char* Old = std::getenv(Name))
            Saved = Old;
        if (Value)
            setenv(Name, Value, 1);
        else
            unsetenv(Name);
    }
    ~FScopedEnv()
    {
        // An empty Saved means the variable did not exist. It is then unset again rather than set
        // to "", which other code could tell apart from missing.
        if (Saved)
            setenv(Name, Saved->c_str(), 1);
        else
            unsetenv(Name);
    }

private:
    const char* Name;
    std::optional<std::string> Saved;
};
}  // namespace

class EngineLoopTest : public FEngineFixture
{
};

TEST_F(EngineLoopTest, AWindowWithoutADisplayIsRefusedInOneLine)
{
    // The cast gives both list elements the type const char*; a bare nullptr beside a string
    // literal would not deduce one element type.
    for (const char* Driver : {static_cast<const char*>(nullptr), "offscreen"})
    {
        SCOPED_TRACE(Driver ? Driver : "no driver chosen");
        // The guards live for one pass of the loop, so the environment is back to its old state
        // before the next driver is tried.
        FScopedEnv NoX("DISPLAY", nullptr), NoWayland("WAYLAND_DISPLAY", nullptr), VideoDriver("SDL_VIDEODRIVER", Driver);
        FLaunchOptions Options;
        Options.UserDir = FString(UserDir.string());
        Options.Frames = 1;
        FLogCapture Log;
        // Run reports a missing display through its return value: 1, the same status as an
        // unusable user folder, while an unknown map gives 2.
        EXPECT_EQ(FEngineLoop().Run(Options), 1);
        EXPECT_EQ(Log.CountMessage("No display"), 1);
        EXPECT_TRUE(Log.ContainsMessage("--headless")) << "the line says what to do instead";
    }
}

TEST_F(EngineLoopTest, ScreenshotRunWritesAPngOfTheRequestedSizeShowingTheSky)
{
    FLaunchOptions Options;
    Options.UserDir = FString(UserDir.string());
    Options.MapPath = FString("L_Play");
    Options.Frames = 3;
    Options.ResolutionX = 200;
    Options.ResolutionY = 120;
    const std::string Path = (UserDir / "shot.png").string();
    Options.ScreenshotPath = FString(Path);
    FEngineLoop Loop;
    bool bNoDisplay = false;
    const int32 Code = RunLaunchLoop(Loop, Options, bNoDisplay);
    // Checked before the exit code, so that a machine without a display skips the test instead of
    // failing it.
    if (bNoDisplay)
        GTEST_SKIP() << NoDisplaySkipReason;
    ASSERT_EQ(Code, 0);
    int W = 0, H = 0, Channels = 0;
    // The last argument makes stb_image deliver four bytes per pixel whatever the PNG stores, and
    // the pixel offset below depends on that. Channels receives the file's own count and is not
    // used.
    stbi_uc* Image = stbi_load(Path.c_str(), &W, &H, &Channels, 4);
    ASSERT_NE(Image, nullptr);
    EXPECT_EQ(W, 200);
    EXPECT_EQ(H, 120);
    // The middle pixel of the top row: for a width of 200 it starts at byte 100 * 4 = 400. Top[0]
    // is red and Top[2] is blue.
    const stbi_uc* Top = Image + (size_t(W) / 2) * 4;
    // The margin keeps grey or nearly grey pixels from passing: with red at 120, blue must be at
    // least 161.
    EXPECT_GT(int(Top[2]), int(Top[0]) + 40) << "sky blue at the top";
    stbi_image_free(Image);
}

TEST_F(EngineLoopTest, PlatformInputReachesTheFirstPlayersInputAndFocusLossReleasesIt)
{
    ASSERT_TRUE(StartEngine("L_Play"));
    APlayerController* PC = World()->GetFirstPlayerController();
    ASSERT_NE(PC, nullptr);
    auto Event = [](EPlatformInputType Type, const FKey& Key, float Value, bool bGamepad = false) {
        FPlatformInputEvent E;
        E.Type = Type;
        E.Key = Key.GetFName();
        E.Value = Value;
        E.bGamepad = bGamepad;
        return E;
    };
    // All four events go through in one call. W goes down and up within the batch and must end up
    // released, while the space bar and the stick keep their last state.
    RoutePlatformInput({Event(EPlatformInputType::Pressed, EKeys::SpaceBar, 1.f), Event(EPlatformInputType::Axis, EKeys::Gamepad_LeftX, -0.5f, true),
                        Event(EPlatformInputType::Pressed, EKeys::W, 1.f), Event(EPlatformInputType::Released, EKeys::W, 0.f)},
                       PC, 1.f / 60.f);
    UPlayerInput* Input = UPlayerInput::ForController(PC);
    EXPECT_TRUE(Input->IsPressed(EKeys::SpaceBar));
    EXPECT_FALSE(Input->IsPressed(EKeys::W));
    EXPECT_FLOAT_EQ(Input->GetKeyValue(EKeys::Gamepad_LeftX), -0.5f);

    // No release event is sent for the space bar or the stick, so the flush alone has to bring
    // both back to rest.
    FlushPlatformInput(PC);
    EXPECT_FALSE(Input->IsPressed(EKeys::SpaceBar));
    EXPECT_FLOAT_EQ(Input->GetKeyValue(EKeys::Gamepad_LeftX), 0.f);

    RoutePlatformInput({Event(EPlatformInputType::Pressed, EKeys::SpaceBar, 1.f)}, nullptr, 1.f / 60.f);  // no player: dropped
}

TEST_F(EngineLoopTest, EachGamepadDrivesItsOwnLocalPlayerAndTheKeyboardThePlayerWithId0)
{
    ASSERT_TRUE(StartEngine("L_Play"));
    APlayerController* First = World()->GetFirstPlayerController();
    // An id of -1 asks for a free one. The first player has id 0, so the new player gets 1.
    APlayerController* Second = UGameplayStatics::CreatePlayer(World(), -1, true);
    ASSERT_NE(First, nullptr);
    ASSERT_NE(Second, nullptr);
    EXPECT_EQ(Second->GetLocalPlayer()->ControllerId, 1) << "the next free id";
    // An explicit id is not swapped for another free one; the call returns null instead.
    EXPECT_EQ(UGameplayStatics::CreatePlayer(World(), 1, true), nullptr) << "an id already taken";

    // Two gamepads (SDL instance ids 7 and 3, numbered in the order they are first heard from).
    FSdlInputTranslator Translator;
    std::vector<FPlatformInputEvent> Events;
    // The lambda shares one translator and one event list by reference, so the gamepad numbering
    // carries over between calls and the translated events pile up in order.
    const auto Pad = [&](int32 Which, uint8 Button) {
        SDL_Event E{};
        E.type = SDL_CONTROLLERBUTTONDOWN;
        E.cbutton.which = Which;
        E.cbutton.button = Button;
        Translator.Translate(E, Events);
    };
    Pad(7, SDL_CONTROLLER_BUTTON_A);
    Pad(3, SDL_CONTROLLER_BUTTON_B);
    SDL_Event Key{};
    Key.type = SDL_KEYDOWN;
    Key.key.keysym.sym = SDLK_SPACE;
    Translator.Translate(Key, Events);
    ASSERT_EQ(Events.size(), 3u);
    // Id 7 spoke first and becomes index 0, and id 3 becomes index 1. Numbering by the size of the
    // id would give the reverse.
    EXPECT_EQ(Events[0].GamepadIndex, 0);
    EXPECT_EQ(Events[1].GamepadIndex, 1);

    const auto ForId = [&](int32 Id) -> APlayerController* { return Id == 0 ? First : Id == 1 ? Second : nullptr; };
    RoutePlatformInputToPlayers(Events, ForId, 1.f / 60.f);
    UPlayerInput* InputA = UPlayerInput::ForController(First);
    UPlayerInput* InputB = UPlayerInput::ForController(Second);
    // Each input is checked for its own button and for the absence of the other's, so sending
    // every event to both players would fail here.
    EXPECT_TRUE(InputA->IsPressed(EKeys::Gamepad_FaceButton_Bottom));
    EXPECT_FALSE(InputA->IsPressed(EKeys::Gamepad_FaceButton_Right));
    EXPECT_TRUE(InputA->IsPressed(EKeys::SpaceBar));
    EXPECT_TRUE(InputB->IsPressed(EKeys::Gamepad_FaceButton_Right));
    EXPECT_FALSE(InputB->IsPressed(EKeys::Gamepad_FaceButton_Bottom));
    EXPECT_FALSE(InputB->IsPressed(EKeys::SpaceBar));
}

// Mistakes on the command line or in the user folder stop the run before anything starts, with one
// line and an exit status a script can see.
TEST_F(EngineLoopTest, AnUnknownMapOrAnUnusableUserFolderEndsTheRunBeforeItStarts)
{
    FLaunchOptions Options;
    Options.bHeadless = true;
    Options.Frames = 1;
    Options.UserDir = FString(UserDir.string());
    for (const char* Known : {"", "L_Play", "/Game/Maps/L_Play", "/Game/Maps/L_Play.L_Play", "l_mainmenu"})
        EXPECT_TRUE(FEngineLoop::CheckMapOption(Known).IsEmpty()) << Known;

    Options.MapPath = "L_Nowhere";
    // GoogleTest allows one stderr capture at a time, so each capture is collected before the next
    // begins.
    testing::internal::CaptureStderr();
    EXPECT_EQ(FEngineLoop().Run(Options), 2);
    const std::string MapError = testing::internal::GetCapturedStderr();
    // The whole text is compared, so adding or renaming a map changes the expected string too.
    EXPECT_EQ(MapError, "glimmerfen: --map: unknown map 'L_Nowhere' (the maps are: L_Combat, L_MainMenu, L_Platforming, L_Play, L_SideScrolling)\nTry 'glimmerfen --help'.\n");

    // A user folder that is a file: no save could ever be written there.
    Options.MapPath = "L_Play";
    const std::filesystem::path NotAFolder = UserDir / "taken";
    // The temporary stream closes at the end of the statement, so the file is on disk before Run
    // looks at the path.
    std::ofstream(NotAFolder) << "x";
    Options.UserDir = FString(NotAFolder.string());
    testing::internal::CaptureStderr();
    EXPECT_EQ(FEngineLoop().Run(Options), 1);
    const std::string FolderError = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(FolderError.begin(), FolderError.end(), '\n'), 1) << FolderError;
    EXPECT_TRUE(FolderError.starts_with("glimmerfen: cannot use the user folder '" + NotAFolder.string() + "'")) << FolderError;
}

// A save killed mid-write leaves its temporary file; the next start removes it and keeps the rest.
TEST_F(EngineLoopTest, StartRemovesTemporaryFilesOfInterruptedSaves)
{
    const std::filesystem::path Saves = UserDir / "SaveGames";
    // An ofstream does not create missing folders, so this has to come before the two files are
    // written.
    std::filesystem::create_directories(Saves);
    std::ofstream(Saves / "GlimmerfenProgress_0.sav.tmp4194305_7") << "half a record";
    std::ofstream(Saves / "Keep.sav") << "x";
    FLaunchOptions Options;
    Options.bHeadless = true;
    Options.Frames = 1;
    Options.FixedDeltaSeconds = 1.0 / 60.0;
    Options.UserDir = FString(UserDir.string());
    EXPECT_EQ(FEngineLoop().Run(Options), 0);
    EXPECT_FALSE(std::filesystem::exists(Saves / "GlimmerfenProgress_0.sav.tmp4194305_7"));
    EXPECT_TRUE(std::filesystem::exists(Saves / "Keep.sav"));
}
