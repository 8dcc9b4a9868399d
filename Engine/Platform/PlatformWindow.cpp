/*
 * Owns one SDL window and its OpenGL context and turns SDL's event queue into engine input. Create
 * starts the SDL subsystems, then the window, then the context, and undoes the earlier steps if a
 * later one fails; the destructor takes them down in reverse. PumpEvents handles window and
 * gamepad hot-plug events itself, passes the rest to the translator, then scales cursor positions
 * to drawable pixels. The two static functions deal with the choice of video driver and need no
 * instance.
 */
#include "Platform/PlatformWindow.h"

#include "Core/Log.h"
#include "Platform/SdlInputTranslator.h"

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <unordered_map>

DEFINE_LOG_CATEGORY_STATIC(LogPlatform, Log, All);

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
// Sanitizer builds only: Mesa's EGL and driver libraries keep a few small allocations until they are
// unloaded, where the leak checker can no longer name them. Keep them loaded and suppress their
// leaks by library name; leaks in our own code are still reported.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:swrast_dri.so\nleak:libEGL_mesa.so\nleak:libgallium\nleak:libLLVM\nleak:libglapi.so\n";
}
namespace
{
// Runs before SDL starts video, so these libraries already carry RTLD_NODELETE when the driver
// stack is loaded. A failed dlopen is ignored: a library absent on this machine is simply not
// pinned.
void KeepGraphicsDriversLoaded()
{
    for (const char* Library : {"libEGL_mesa.so.0", "libglapi.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
        dlopen(Library, RTLD_NOW | RTLD_NODELETE | RTLD_GLOBAL);
}
}  // namespace
#else
namespace
{
// Empty counterpart, so Create can call it in every build without its own #if.
void KeepGraphicsDriversLoaded() {}
}  // namespace
#endif

// Keeps SDL types out of the header. A null Window means "not open", and it also tells the
// destructor that there is no subsystem start to undo.
struct FPlatformWindow::FImpl
{
    SDL_Window* Window = nullptr;
    SDL_GLContext Context = nullptr;
    FSdlInputTranslator Translator;
    // Opened controllers by instance id, the id that the removal event carries. Each entry is
    // closed once, on removal or in the destructor.
    std::unordered_map<SDL_JoystickID, SDL_GameController*> Controllers;
    // The mode last passed on to SDL, used to skip calls that would change nothing.
    bool bRelative = false;
};

FPlatformWindow::FPlatformWindow() : Impl(std::make_unique<FImpl>()) {}

// Defined here because unique_ptr needs the complete FImpl to delete it. Controllers and context
// go before the window, and the subsystems they depend on go last.
FPlatformWindow::~FPlatformWindow()
{
    for (auto& [Id, Controller] : Impl->Controllers)
        SDL_GameControllerClose(Controller);
    if (Impl->Context)
        SDL_GL_DeleteContext(Impl->Context);
    // Create leaves Window set only on success and quits the subsystems itself on failure, so this
    // quit matches exactly one start.
    if (Impl->Window)
    {
        SDL_DestroyWindow(Impl->Window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
    }
}

// Must run before SDL video starts, since SDL reads the variable at that point. A display variable
// that is set but empty counts as no display.
void FPlatformWindow::PreferOffscreenWithoutDisplay()
{
    const char* Display = std::getenv("DISPLAY");
    const char* Wayland = std::getenv("WAYLAND_DISPLAY");
    if (!std::getenv("SDL_VIDEODRIVER") && (!Display || !*Display) && (!Wayland || !*Wayland))
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
}

bool FPlatformWindow::IsVideoAvailable(FString& OutReason)
{
    const char* Display = std::getenv("DISPLAY");
    const char* Wayland = std::getenv("WAYLAND_DISPLAY");
    const char* Driver = std::getenv("SDL_VIDEODRIVER");
    // With no display and no chosen driver the answer is already known, so SDL is not started at
    // all.
    if ((!Display || !*Display) && (!Wayland || !*Wayland) && (!Driver || !*Driver))
    {
        OutReason = FString("neither DISPLAY nor WAYLAND_DISPLAY is set");
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        OutReason = FString(SDL_GetError());
        return false;
    }
    // SDL falls back to drivers that show nothing; a window there is no window at all.
    const std::string Current = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    // The driver name was copied into a std::string first, because SDL has no current driver to
    // report once video has quit. SDL counts subsystem starts, so this ends only the start made
    // above and leaves a window opened earlier alone.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (Current == "offscreen" || Current == "dummy" || Current == "evdev")
    {
        OutReason = FString("the only video driver is '" + Current + "', which shows nothing");
        return false;
    }
    return true;
}

bool FPlatformWindow::Create(const FWindowSettings& S)
{
    // A second call keeps the open window and ignores the new settings.
    if (Impl->Window)
        return true;
    KeepGraphicsDriversLoaded();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0)
    {
        GF_LOG(LogPlatform, Error, "Cannot start SDL video: %s", SDL_GetError());
        return false;
    }
    // SDL applies these attributes while creating the window and the context, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    uint32 Flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (S.bResizable)
        Flags |= SDL_WINDOW_RESIZABLE;
    if (S.bFullscreen)
        Flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (S.bHidden)
        Flags |= SDL_WINDOW_HIDDEN;
    Impl->Window = SDL_CreateWindow(*S.Title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, S.Width, S.Height, Flags);
    if (!Impl->Window)
    {
        GF_LOG(LogPlatform, Error, "Cannot open a %dx%d window: %s", S.Width, S.Height, SDL_GetError());
        // Every failure after the subsystem start has to undo it here, as the destructor does
        // nothing while Window is null.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
        return false;
    }
    Impl->Context = SDL_GL_CreateContext(Impl->Window);
    if (!Impl->Context)
    {
        GF_LOG(LogPlatform, Error, "Cannot make an OpenGL 3.3 core context: %s", SDL_GetError());
        SDL_DestroyWindow(Impl->Window);
        // Back to null so that IsOpen reports false, the destructor does not destroy the window
        // twice, and Create can be tried again.
        Impl->Window = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
        return false;
    }
    SDL_GL_MakeCurrent(Impl->Window, Impl->Context);
    // The swap interval belongs to the current context, hence after MakeCurrent. A refusal is not
    // fatal and is logged only when vertical sync was asked for.
    if (SDL_GL_SetSwapInterval(S.bVSync ? 1 : 0) != 0 && S.bVSync)
        GF_LOG(LogPlatform, Log, "Vertical sync is not available (%s); frames are paced by the loop.", SDL_GetError());
    GF_LOG(LogPlatform, Log, "Window %dx%d open on the '%s' video driver.", S.Width, S.Height, SDL_GetCurrentVideoDriver());
    return true;
}

bool FPlatformWindow::IsOpen() const { return Impl->Window != nullptr; }

// SDL returns null while video is not running; "none" keeps the result printable.
const char* FPlatformWindow::GetVideoDriverName() const
{
    const char* Name = SDL_GetCurrentVideoDriver();
    return Name ? Name : "none";
}

FWindowEvents FPlatformWindow::PumpEvents(std::vector<FPlatformInputEvent>& OutInput)
{
    FWindowEvents Result;
    SDL_Event E;
    while (SDL_PollEvent(&E))
    {
        switch (E.type)
        {
        // Quit and window close set the same flag, so it does not matter whether SDL sends one or
        // both for a closed window.
        case SDL_QUIT: Result.bQuitRequested = true; break;
        case SDL_WINDOWEVENT:
            if (E.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                Result.bFocusLost = true;
            else if (E.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                Result.bResized = true;
            else if (E.window.event == SDL_WINDOWEVENT_CLOSE)
                Result.bQuitRequested = true;
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // On arrival "which" is a device index, valid only for opening. The lasting instance
            // id is read from the opened controller and becomes the map key.
            if (SDL_GameController* Controller = SDL_GameControllerOpen(E.cdevice.which))
            {
                const SDL_JoystickID Id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(Controller));
                Impl->Controllers[Id] = Controller;
                GF_LOG(LogPlatform, Log, "Gamepad connected: %s", SDL_GameControllerName(Controller));
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            // On removal "which" is the instance id, so it can be looked up directly. An unknown
            // id is ignored.
            if (auto It = Impl->Controllers.find(E.cdevice.which); It != Impl->Controllers.end())
            {
                SDL_GameControllerClose(It->second);
                Impl->Controllers.erase(It);
                GF_LOG(LogPlatform, Log, "Gamepad disconnected.");
            }
            break;
        default: Impl->Translator.Translate(E, OutInput); break;
        }
    }
    // Cursor positions come in window points; widgets lay out in drawable pixels.
    int32 WindowW = 0, WindowH = 0, DrawW = 0, DrawH = 0;
    // Without a window all four sizes stay 0 and the check below skips scaling, which also rules
    // out a division by zero.
    if (Impl->Window)
    {
        SDL_GetWindowSize(Impl->Window, &WindowW, &WindowH);
        SDL_GL_GetDrawableSize(Impl->Window, &DrawW, &DrawH);
    }
    for (FPlatformInputEvent& Event : OutInput)
        if (Event.Type == EPlatformInputType::Cursor && WindowW > 0 && WindowH > 0)
        {
            // With a 1280x720 window and a 2560x1440 drawable, a cursor at (100, 50) becomes (200,
            // 100). When both sizes match, the factor is 1.
            Event.CursorX *= float(DrawW) / float(WindowW);
            Event.CursorY *= float(DrawH) / float(WindowH);
        }
    return Result;
}

void FPlatformWindow::SwapBuffers()
{
    if (Impl->Window)
        SDL_GL_SwapWindow(Impl->Window);
}

void FPlatformWindow::GetDrawableSize(int32& OutWidth, int32& OutHeight) const
{
    // Zeroed first, so a caller without an open window reads 0x0 rather than leftover values.
    OutWidth = OutHeight = 0;
    if (Impl->Window)
        SDL_GL_GetDrawableSize(Impl->Window, &OutWidth, &OutHeight);
}

void FPlatformWindow::SetRelativeMouseMode(bool bRelative)
{
    // A request made before the window exists is dropped, not remembered: bRelative keeps its
    // value and the caller has to ask again after Create.
    if (bRelative == Impl->bRelative || !Impl->Window)
        return;
    Impl->bRelative = bRelative;
    SDL_SetRelativeMouseMode(bRelative ? SDL_TRUE : SDL_FALSE);
}

bool FPlatformWindow::IsRelativeMouseMode() const { return Impl->bRelative; }
