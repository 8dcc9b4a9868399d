// FPlatformWindow: the game's SDL window with its OpenGL 3.3 core context, and the event pump. With
// SDL's "offscreen" video driver (no display needed; Mesa's software rasteriser through EGL) the
// same window renders invisibly, which is how CI and screenshots run. One window per process.
#pragma once

#include "Core/CoreTypes.h"
#include "Core/String.h"
#include "Platform/PlatformInputEvent.h"

#include <memory>
#include <vector>

struct FWindowSettings
{
    FString Title = FString("GlimmerFen");
    int32 Width = 1280;      // px
    int32 Height = 720;      // px
    bool bFullscreen = false;// desktop fullscreen
    bool bResizable = true;
    bool bVSync = true;
    bool bHidden = false;    // for tests and screenshots
};

// What the pump found besides input.
struct FWindowEvents
{
    bool bQuitRequested = false;  // the window was closed (or the process asked to quit)
    bool bFocusLost = false;      // keyboard focus left the window: held keys must be released
    bool bResized = false;
};

class FPlatformWindow
{
public:
    FPlatformWindow();
    ~FPlatformWindow();
    FPlatformWindow(const FPlatformWindow&) = delete;
    FPlatformWindow& operator=(const FPlatformWindow&) = delete;

    // Whether a window a person can see can open here: a display exists and SDL's driver for it is
    // not one that shows nothing (offscreen, dummy). Does not keep the video subsystem open.
    // OutReason names the problem when it cannot.
    static bool IsVideoAvailable(FString& OutReason);
    // Sets SDL_VIDEODRIVER=offscreen unless a driver is chosen or a display exists (tests, screenshots).
    static void PreferOffscreenWithoutDisplay();

    // Opens the window with a current GL 3.3 core context; false with an Error logged.
    bool Create(const FWindowSettings& Settings);
    bool IsOpen() const;

    // Reads every pending event: input goes to OutInput (appended), the rest into the result.
    // Game controllers are opened as they are plugged in and closed when removed.
    FWindowEvents PumpEvents(std::vector<FPlatformInputEvent>& OutInput);
    // Shows the back buffer.
    void SwapBuffers();
    // Drawable size in pixels (may differ from the window size on high-DPI screens).
    void GetDrawableSize(int32& OutWidth, int32& OutHeight) const;
    // Relative mouse mode: the cursor is hidden and motion is reported without limits (while playing).
    void SetRelativeMouseMode(bool bRelative);
    bool IsRelativeMouseMode() const;
    const char* GetVideoDriverName() const;

private:
    struct FImpl;
    std::unique_ptr<FImpl> Impl;
};
