// A small hidden window (SDL's offscreen driver where there is no display) with the OpenGL
// renderer, for tests that look at pixels. Renderer stays null when the machine has no OpenGL 3.3
// context; tests then skip.
#pragma once

#include "Platform/PlatformWindow.h"
#include "Render/GLRenderer.h"

#include <memory>

struct FOffscreenRenderer
{
    std::unique_ptr<FPlatformWindow> Window;
    std::unique_ptr<FGLRenderer> Renderer;

    // Opens the window and the renderer; false (Renderer null) when they cannot run here.
    bool Start()
    {
        FPlatformWindow::PreferOffscreenWithoutDisplay();
        Window = std::make_unique<FPlatformWindow>();
        FWindowSettings Settings;
        Settings.Width = 64;
        Settings.Height = 64;
        Settings.bHidden = true;
        Settings.bVSync = false;
        if (!Window->Create(Settings))
            return false;
        Renderer = std::make_unique<FGLRenderer>();
        if (!Renderer->Initialize())
            Renderer.reset();
        return Renderer != nullptr;
    }
    void Stop()
    {
        Renderer.reset();
        Window.reset();
    }
};
