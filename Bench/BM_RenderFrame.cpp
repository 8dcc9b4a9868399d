// Frames per second of the OpenGL renderer offscreen at 1280x720 (SDL's offscreen driver; on a
// machine without a GPU that is Mesa's software rasteriser): a scene of 2,000 mesh instances over
// the five basic meshes (with their distant versions), 16 point lights and 20 world texts, beside an empty frame (sky, present),
// and a whole frame of the play level from the player's start.
// Each iteration renders, presents and waits for the GPU to finish.
#include "Core/Paths.h"
#include "Framework/Assets/AssetManager.h"
#include "Framework/Assets/BasicShapes.h"
#include "Framework/Assets/StaticMesh.h"
#include "Framework/GameEngine.h"
#include "Framework/World.h"
#include "Framework/WorldRenderGatherer.h"
#include "Platform/PlatformWindow.h"
#include "Render/GLRenderer.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <unistd.h>

namespace
{
constexpr int32 Width = 1280;
constexpr int32 Height = 720;

struct FBenchRenderer
{
    FPlatformWindow Window;
    std::unique_ptr<FGLRenderer> Renderer;
    std::unique_ptr<FWorldRenderGatherer> Gatherer;
    FRenderMeshId Meshes[5] = {};

    bool Start()
    {
        FPlatformWindow::PreferOffscreenWithoutDisplay();
        FWindowSettings Settings;
        Settings.Width = Width;
        Settings.Height = Height;
        Settings.bHidden = true;
        Settings.bVSync = false;
        if (!Window.Create(Settings))
            return false;
        Renderer = std::make_unique<FGLRenderer>();
        if (!Renderer->Initialize())
            return false;
        // The meshes as the game draws them: the engine's assets through the world gatherer.
        Gatherer = std::make_unique<FWorldRenderGatherer>(*Renderer);
        const char* Paths[5] = {BasicShapeCubePath, BasicShapeSpherePath, BasicShapeCylinderPath, BasicShapeConePath, ChamferCubePath};
        for (int32 I = 0; I < 5; ++I)
            if (!(Meshes[I] = Gatherer->GetMeshId(FAssetManager::Get().LoadAsset<UStaticMesh>(FString(Paths[I])))))
                return false;
        return true;
    }
};

FBenchRenderer* GetRenderer()
{
    static std::unique_ptr<FBenchRenderer> Bench = [] {
        auto B = std::make_unique<FBenchRenderer>();
        if (!B->Start())
            B.reset();
        return B;
    }();
    return Bench.get();
}

// A toy level seen from a raised camera: a floor, then a field of parts in a 50 x 40 grid ahead.
FRenderScene MakeScene(const FBenchRenderer& B)
{
    FRenderScene Scene;
    Scene.View.Location = {-600.f, 0.f, 500.f};
    const float Pitch = -0.35f;  // radians, looking down
    Scene.View.Forward = {std::cos(Pitch), 0.f, std::sin(Pitch)};
    Scene.View.Up = {-std::sin(Pitch), 0.f, std::cos(Pitch)};
    for (int32 I = 0; I < 2000; ++I)
    {
        const int32 Row = I / 50, Col = I % 50;
        FMeshInstance M;
        M.Mesh = B.Meshes[I % 5];
        const float X = float(Row) * 150.f, Y = float(Col - 25) * 150.f, Z = 50.f + float((I * 37) % 5) * 20.f;
        const float S = 0.6f + float(I % 3) * 0.2f;
        M.Rows[0][0] = M.Rows[1][1] = M.Rows[2][2] = S;
        M.Rows[0][3] = X, M.Rows[1][3] = Y, M.Rows[2][3] = Z;
        M.Color = {0.2f + float(I % 7) * 0.1f, 0.3f + float(I % 5) * 0.1f, 0.25f + float(I % 3) * 0.2f, 1.f};
        M.BoundsCenter = {X, Y, Z};
        M.BoundsRadius = 90.f * S;
        Scene.Meshes.push_back(M);
    }
    for (int32 I = 0; I < 16; ++I)
    {
        FRenderPointLight& L = Scene.PointLights.emplace_back();
        L.Position = {float(I / 4) * 1200.f + 300.f, float(I % 4 - 2) * 1500.f + 750.f, 250.f};
        L.Color = {1.f, 0.6f + float(I % 3) * 0.15f, 0.3f, 1.f};
        L.IntensityCandelas = 150.f;
        L.AttenuationRadius = 1200.f;
    }
    for (int32 I = 0; I < 20; ++I)
    {
        FRenderText& T = Scene.Texts.emplace_back();
        T.Text = FString("Zone " + std::to_string(I + 1) + "\nThe sunny shore");
        // Face the camera: local +X toward -X in the world, reading along world +Y.
        T.Rows[0][0] = -1.f;
        T.Rows[1][1] = -1.f;
        T.Rows[0][3] = float(I % 5) * 900.f + 400.f;
        T.Rows[1][3] = float(I / 5 - 2) * 1200.f + 600.f;
        T.Rows[2][3] = 300.f;
        T.WorldSize = 40.f;
        T.HAlign = ERenderTextHAlign::Center;
        T.VAlign = ERenderTextVAlign::TextCenter;
    }
    return Scene;
}

void RunFrames(benchmark::State& State, const FRenderScene& Scene)
{
    FBenchRenderer* B = GetRenderer();
    if (!B)
    {
        State.SkipWithError("no OpenGL 3.3 context (SDL offscreen driver with Mesa needed)");
        return;
    }
    const FOverlayDrawList Overlay;
    for (auto _ : State)
    {
        B->Renderer->RenderFrame(Width, Height, Scene, Overlay);
        B->Renderer->Present(Width, Height);
        B->Window.SwapBuffers();
        glFinish();
    }
    State.counters["fps"] = benchmark::Counter(double(State.iterations()), benchmark::Counter::kIsRate);
    State.counters["draw_calls"] = double(B->Renderer->GetStats().DrawCalls);
    State.counters["instances_drawn"] = double(B->Renderer->GetStats().InstancesDrawn);
}

void BM_EmptyFrame(benchmark::State& State) { RunFrames(State, FRenderScene()); }

void BM_RenderFrame(benchmark::State& State)
{
    FBenchRenderer* B = GetRenderer();
    RunFrames(State, B ? MakeScene(*B) : FRenderScene());
}

// A whole frame of the window build on the play level, seen through the player's camera as the
// level starts (on the start beach, looking up the course): the game tick, the world gather, the
// render, the present and the wait for the GPU.
void BM_PlayLevelFrame(benchmark::State& State)
{
    FBenchRenderer* B = GetRenderer();
    if (!B)
    {
        State.SkipWithError("no OpenGL 3.3 context (SDL offscreen driver with Mesa needed)");
        return;
    }
    const auto UserDir = std::filesystem::temp_directory_path() / ("gf_bench_render_" + std::to_string(::getpid()));
    std::filesystem::create_directories(UserDir);
    FPaths::SetUserDir(UserDir.string());
    auto* Engine = NewObject<UGameEngine>(nullptr);
    if (!Engine->Start(FString("/Game/Maps/L_Play")))
    {
        State.SkipWithError("the play level did not open");
        return;
    }
    constexpr float FrameDelta = 1.f / 60.f;  // s
    Engine->Tick(FrameDelta);  // the camera has a view after the first frame
    const FOverlayDrawList Overlay;
    FRenderScene Scene;
    for (auto _ : State)
    {
        Engine->Tick(FrameDelta);
        Scene.Reset();
        B->Gatherer->Gather(*Engine->GetCurrentWorld(), Scene);
        B->Renderer->RenderFrame(Width, Height, Scene, Overlay);
        B->Renderer->Present(Width, Height);
        B->Window.SwapBuffers();
        glFinish();
    }
    State.counters["fps"] = benchmark::Counter(double(State.iterations()), benchmark::Counter::kIsRate);
    State.counters["meshes_gathered"] = double(Scene.Meshes.size());
    State.counters["draw_calls"] = double(B->Renderer->GetStats().DrawCalls);
    State.counters["instances_drawn"] = double(B->Renderer->GetStats().InstancesDrawn);
    Engine->Shutdown();
    Engine->ConditionalDestroy();
    std::error_code Ec;
    std::filesystem::remove_all(UserDir, Ec);
}
}  // namespace

BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlayLevelFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
