#include "Launch/EngineLoop.h"

#include "Core/Log.h"
#include "Core/ModuleManager.h"
#include "Core/Paths.h"
#include "Core/PlatformTime.h"
#include "Framework/Audio/AudioDevice.h"
#include "Framework/GameEngine.h"
#include "Object/Class.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

DEFINE_LOG_CATEGORY_STATIC(LogLaunch, Log, All);

namespace
{
std::atomic<bool> GExitRequested{false};

// Longest real step a frame takes: after a stall the game slows down instead of jumping.
constexpr double MaxRealDeltaSeconds = 0.1;
// Frame pacing without a display: about 60 frames per second.
constexpr double HeadlessFrameSeconds = 1.0 / 60.0;
}  // namespace

void FEngineLoop::RequestExit() { GExitRequested = true; }
bool FEngineLoop::IsExitRequested() { return GExitRequested; }

int32 FEngineLoop::Run(const FLaunchOptions& Options)
{
    if (!Options.UserDir.IsEmpty())
        FPaths::SetUserDir(Options.UserDir);
    if (!FPaths::MakeDirectories(FPaths::LogDir().Str()) || !FLog::OpenFile(FPaths::Combine(FPaths::LogDir(), "GlimmerFen.log")))
        GF_LOG(LogLaunch, Warning, "Cannot write the log file in %s; logging to the terminal only.", *FPaths::LogDir());

    if (!Options.bHeadless)
    {
        GF_LOG(LogLaunch, Error, "This build has no window or renderer yet; run with --headless.");
        return 1;
    }

    FModuleManager::Get().StartupModules();
    FAudioDevice::StartupForLaunch(Options.bHeadless);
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

    const bool bFixed = Options.FixedDeltaSeconds > 0;
    double Last = FPlatformTime::Seconds();
    for (int64 Frame = 0; (Options.Frames < 0 || Frame < Options.Frames) && !GExitRequested; ++Frame)
    {
        double Delta = Options.FixedDeltaSeconds;
        if (!bFixed)
        {
            // Pace headless real-time runs so they do not spin a core.
            const double Target = Last + HeadlessFrameSeconds;
            for (double Now = FPlatformTime::Seconds(); Now < Target; Now = FPlatformTime::Seconds())
                std::this_thread::sleep_for(std::chrono::duration<double>(Target - Now));
            const double Now = FPlatformTime::Seconds();
            Delta = std::min(Now - Last, MaxRealDeltaSeconds);
            Last = Now;
        }
        Engine->Tick(float(Delta));
    }

    Engine->Shutdown();
    Engine->ConditionalDestroy();
    FAudioDevice::Shutdown();
    FModuleManager::Get().ShutdownModules();
    GF_LOG(LogLaunch, Log, "Exited cleanly.");
    FLog::CloseFile();
    return 0;
}
