#include "Launch/EngineLoop.h"

#include "Core/Log.h"
#include "Core/ModuleManager.h"
#include "Core/Paths.h"
#include "Core/PlatformTime.h"
#include "Audio/SDLAudioDevice.h"
#include "Framework/Audio/AudioDevice.h"
#include "Framework/GameEngine.h"
#include "Framework/GameInstance.h"
#include "Framework/LocalPlayer.h"
#include "Framework/MapLoader.h"
#include "Framework/PlayerController.h"
#include "Framework/World.h"
#include "Framework/WorldRenderGatherer.h"
#include "Launch/PlatformInputRouter.h"
#include "Object/Class.h"
#include "Platform/PlatformWindow.h"
#include "Render/GLRenderer.h"
#include "Render/NullRenderer.h"
#include "Render/RenderUtils.h"
#include "UI/WidgetViewport.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

DEFINE_LOG_CATEGORY_STATIC(LogLaunch, Log, All);

void StartAudioForLaunch(bool bHeadless)
{
    if (!bHeadless)
    {
        FString Error;
        if (FAudioDevice::Startup(EAudioDeviceMode::Speakers, &Error, std::make_unique<FSDLAudioDevice>()))
        {
            GF_LOG(LogAudio, Log, "Audio output: %s, %d Hz stereo.", *FAudioDevice::Get()->GetOutputName(), FAudioMixer::SampleRate);
            return;
        }
        GF_LOG(LogAudio, Log, "No audio device (%s); running silent.", *Error);
    }
    FAudioDevice::Startup(EAudioDeviceMode::Headless);
}

namespace
{
std::atomic<bool> GExitRequested{false};

// Longest real step a frame takes: after a stall the game slows down instead of jumping.
constexpr double MaxRealDeltaSeconds = 0.1;
// Frame pacing without a display: about 60 frames per second.
constexpr double HeadlessFrameSeconds = 1.0 / 60.0;
// Shortest windowed frame, in case vertical sync is off: at most about 250 frames per second.
constexpr double WindowedMinFrameSeconds = 1.0 / 250.0;
// Game step of a screenshot run without --fixed-dt, so the picture is the same on every machine.
constexpr double ScreenshotFrameSeconds = 1.0 / 60.0;

// The renderer of a run and its bridge from the world: OpenGL in a window (windowed, or hidden for a
// screenshot), or the null renderer for a headless run.
struct FDrawing
{
    FPlatformWindow Window;
    std::unique_ptr<IRenderer> Renderer;
    std::unique_ptr<FWorldRenderGatherer> Gatherer;
    FRenderScene Scene;
    FOverlayDrawList Overlay;
    std::vector<FRenderViewport> Views;  // empty while one player has the screen

    bool StartHeadless()
    {
        Renderer = std::make_unique<FNullRenderer>();
        Gatherer = std::make_unique<FWorldRenderGatherer>(*Renderer);
        return true;
    }

    bool StartWindow(const FLaunchOptions& Options, bool bHidden)
    {
        FWindowSettings Settings;
        Settings.Width = Options.ResolutionX;
        Settings.Height = Options.ResolutionY;
        Settings.bFullscreen = Options.bFullscreen && !bHidden;
        Settings.bHidden = bHidden;
        Settings.bResizable = !bHidden;
        if (!Window.Create(Settings))
            return false;
        auto GL = std::make_unique<FGLRenderer>();
        if (!GL->Initialize())
            return false;
        Renderer = std::move(GL);
        Gatherer = std::make_unique<FWorldRenderGatherer>(*Renderer);
        return true;
    }

    // Ticks the widgets on real time and draws them into the overlay for a target of Width x Height.
    void TickWidgets(float RealDelta, int32 Width, int32 Height)
    {
        FWidgetViewport& Widgets = FWidgetViewport::Get();
        Widgets.SetRenderer(Renderer.get());
        Widgets.Tick(RealDelta, Width, Height);
        Overlay.Reset();
        Widgets.Paint(Overlay, Width, Height);
    }

    // Draws the world and the overlay into a target of Width x Height: the first player's view over
    // the whole target, or each local player's view in its band when they share the screen.
    void Draw(UWorld* World, int32 Width, int32 Height)
    {
        Scene.Reset();
        Views.clear();
        if (World)
        {
            Gatherer->Gather(*World, Scene);
            Gatherer->GatherViews(*World, Width, Height, Views);
        }
        if (Views.empty())
            Renderer->RenderFrame(Width, Height, Scene, Overlay);
        else
            Renderer->RenderViews(Width, Height, Scene, Views, Overlay);
    }
};

void PaceFrame(double& Last, double MinSeconds)
{
    const double Target = Last + MinSeconds;
    for (double Now = FPlatformTime::Seconds(); Now < Target; Now = FPlatformTime::Seconds())
        std::this_thread::sleep_for(std::chrono::duration<double>(Target - Now));
}
}  // namespace

void FEngineLoop::RequestExit() { GExitRequested = true; }
bool FEngineLoop::IsExitRequested() { return GExitRequested; }

FString FEngineLoop::CheckUserFolder()
{
    // Saves go to SaveGames/ through temporary files beside the slot, so that folder must take a
    // new file; a probe file of our temporary naming is made and removed again.
    const FString SaveDir = FPaths::SaveDir();
    if (!FPaths::MakeDirectories(SaveDir.Str()))
        return FString::Printf("cannot use the user folder '%s': '%s' cannot be made there", *FString::ForLog(FPaths::UserDir().Str()), *FString::ForLog(SaveDir.Str()));
    const FString Probe = FPaths::Combine(SaveDir, FString::Printf(".probe.tmp%d_0", int(::getpid())));
    const int Fd = ::open(*Probe, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (Fd < 0)
        return FString::Printf("cannot use the user folder '%s': cannot write in '%s' (%s)", *FString::ForLog(FPaths::UserDir().Str()), *FString::ForLog(SaveDir.Str()), std::strerror(errno));
    ::close(Fd);
    ::unlink(*Probe);
    return FString();
}

FString FEngineLoop::CheckMapOption(const FString& MapPath)
{
    if (MapPath.IsEmpty())
        return FString();
    const FString Name = FMapLoader::ToShortName(MapPath);
    const std::vector<FString> Known = FMapLoader::GetKnownMaps();
    for (const FString& Map : Known)
        if (!Name.IsEmpty() && Map.Equals(Name.Str(), true))
            return FString();
    FString List;
    for (const FString& Map : Known)
        List += (List.IsEmpty() ? "" : ", ") + std::string(Map.Str());
    return FString::Printf("--map: unknown map '%s' (the maps are: %s)", *FString::ForLog(MapPath.Str()), List.IsEmpty() ? "none" : *List);
}

int32 FEngineLoop::Run(const FLaunchOptions& Options)
{
    const double LaunchSeconds = FPlatformTime::Seconds();
    bool bFirstFrameReported = false;
    // One line tells how long the launch took, up to the first frame on screen (or, headless,
    // the first frame stepped).
    auto ReportFirstFrame = [&] {
        if (bFirstFrameReported)
            return;
        bFirstFrameReported = true;
        GF_LOG(LogLaunch, Log, "First frame %s %.0f ms after launch.", Options.bHeadless && Options.ScreenshotPath.IsEmpty() ? "stepped" : "drawn",
               (FPlatformTime::Seconds() - LaunchSeconds) * 1000.0);
    };
    // What the command line names is checked before anything starts: a mistake is the command
    // line's error (exit 2), and a run that could not keep its saves does not start (exit 1).
    if (const FString MapError = CheckMapOption(Options.MapPath); !MapError.IsEmpty())
    {
        std::fputs(*FormatError(MapError), stderr);
        return 2;
    }
    if (!Options.UserDir.IsEmpty())
        FPaths::SetUserDir(Options.UserDir);
    if (const FString FolderError = CheckUserFolder(); !FolderError.IsEmpty())
    {
        std::fprintf(stderr, "glimmerfen: %s\n", *FolderError);
        return 1;
    }
    if (!FPaths::MakeDirectories(FPaths::LogDir().Str()) || !FLog::OpenFile(FPaths::Combine(FPaths::LogDir(), "GlimmerFen.log")))
        GF_LOG(LogLaunch, Warning, "Cannot write the log file in %s; logging to the terminal only.", *FPaths::LogDir());
    if (const int32 Removed = FPaths::RemoveStaleTemporaryFiles(FPaths::SaveDir().Str()); Removed > 0)
        GF_LOG(LogLaunch, Log, "Removed %d temporary file(s) left in %s by an interrupted save.", Removed, *FPaths::SaveDir());

    const bool bScreenshot = !Options.ScreenshotPath.IsEmpty();
    const bool bWindowed = !Options.bHeadless && !bScreenshot;
    auto Drawing = std::make_unique<FDrawing>();
    if (bScreenshot)
        FPlatformWindow::PreferOffscreenWithoutDisplay();
    if (bWindowed)
    {
        FString Reason;
        if (!FPlatformWindow::IsVideoAvailable(Reason))
        {
            GF_LOG(LogLaunch, Error, "No display to open a window on (%s); run with --headless, or --screenshot FILE.png to render offscreen.", *Reason);
            FLog::CloseFile();
            return 1;
        }
    }
    const bool bDrawingStarted = bWindowed || bScreenshot ? Drawing->StartWindow(Options, bScreenshot) : Drawing->StartHeadless();
    if (!bDrawingStarted)
    {
        GF_LOG(LogLaunch, Error, "Cannot open the window and renderer; run with --headless to play without them.");
        FLog::CloseFile();
        return 1;
    }

    FModuleManager::Get().StartupModules();
    StartAudioForLaunch(Options.bHeadless);
    GF_LOG(LogLaunch, Log, "%s starting (content %s, user files %s).", *FModuleManager::GetTargetName(), *FPaths::ContentDir(), *FPaths::UserDir());

    auto* Engine = NewObject<UGameEngine>(nullptr, FName("GameEngine"));
    if (!Engine->Start(Options.MapPath))
    {
        Engine->Shutdown();
        Engine->ConditionalDestroy();
        FAudioDevice::Shutdown();
        FModuleManager::Get().ShutdownModules();
        return 1;
    }

    // A screenshot run steps a fixed delta and draws once, after its last frame.
    const double FixedDelta = Options.FixedDeltaSeconds > 0 ? Options.FixedDeltaSeconds : bScreenshot ? ScreenshotFrameSeconds : 0.0;
    const int32 Frames = bScreenshot && Options.Frames < 0 ? 1 : Options.Frames;
    const bool bFixed = FixedDelta > 0;
    int32 ExitCode = 0;
    std::vector<FPlatformInputEvent> InputEvents;
    double Last = FPlatformTime::Seconds();
    for (int64 Frame = 0; (Frames < 0 || Frame < Frames) && !GExitRequested; ++Frame)
    {
        double Delta = FixedDelta;
        if (!bFixed)
        {
            // Pace real-time runs so they do not spin a core (vertical sync paces a window too).
            PaceFrame(Last, bWindowed ? WindowedMinFrameSeconds : HeadlessFrameSeconds);
            const double Now = FPlatformTime::Seconds();
            Delta = std::min(Now - Last, MaxRealDeltaSeconds);
            Last = Now;
        }
        if (bWindowed)
        {
            InputEvents.clear();
            const FWindowEvents Events = Drawing->Window.PumpEvents(InputEvents);
            APlayerController* PC = Engine->GetCurrentWorld() ? Engine->GetCurrentWorld()->GetFirstPlayerController() : nullptr;
            if (Events.bQuitRequested)
                RequestExit();
            if (Events.bFocusLost)
                FlushPlatformInput(PC);
            RoutePlatformInputToPlayers(
                InputEvents,
                [&](int32 Id) -> APlayerController* {
                    const UGameInstance* GI = Engine->GetGameInstance();
                    if (GI)
                        for (const ULocalPlayer* Player : GI->GetLocalPlayers())
                            if (Player->ControllerId == Id && IsValid(Player->PlayerController))
                                return Player->PlayerController;
                    return nullptr;
                },
                float(Delta));
            // While playing the mouse steers the camera; a UI that shows the cursor frees it.
            Drawing->Window.SetRelativeMouseMode(PC && !PC->bShowMouseCursor);
        }
        if (OnBeforeFrame)
            OnBeforeFrame(Engine->GetCurrentWorld(), Frame);
        Engine->Tick(float(Delta));
        if (Engine->IsExitRequested())
            RequestExit();
        if (bWindowed)
        {
            int32 Width = 0, Height = 0;
            Drawing->Window.GetDrawableSize(Width, Height);
            Drawing->TickWidgets(float(Delta), Width, Height);
            Drawing->Draw(Engine->GetCurrentWorld(), Width, Height);
            Drawing->Renderer->Present(Width, Height);
            Drawing->Window.SwapBuffers();
            ReportFirstFrame();
        }
        else
        {
            Drawing->TickWidgets(float(Delta), Options.ResolutionX, Options.ResolutionY);
            if (!bScreenshot)
            {
                Drawing->Draw(Engine->GetCurrentWorld(), Options.ResolutionX, Options.ResolutionY);
                ReportFirstFrame();
            }
        }
    }

    if (bScreenshot)
    {
        Drawing->Draw(Engine->GetCurrentWorld(), Options.ResolutionX, Options.ResolutionY);
        ReportFirstFrame();
        std::vector<uint8> Pixels;
        int32 Width = 0, Height = 0;
        if (Drawing->Renderer->ReadPixels(Pixels, Width, Height) && WritePng(Options.ScreenshotPath, Width, Height, Pixels))
            GF_LOG(LogLaunch, Log, "Screenshot %dx%d written to %s.", Width, Height, *Options.ScreenshotPath);
        else
            ExitCode = 1;
    }

    Engine->Shutdown();
    Engine->ConditionalDestroy();
    FWidgetViewport::Get().SetRenderer(nullptr);
    FWidgetViewport::Get().Reset();
    FAudioDevice::Shutdown();
    FModuleManager::Get().ShutdownModules();
    GF_LOG(LogLaunch, Log, "Exited cleanly.");
    FLog::CloseFile();
    return ExitCode;
}
