// Frames per second of the OpenGL renderer offscreen at 1280x720 (SDL's offscreen driver; on a
// machine without a GPU that is Mesa's software rasteriser), beside an empty frame (sky, present):
//   BM_RenderFrame: a scene of 2,000 mesh instances over the five basic meshes (with their distant
//     versions), 16 point lights and 20 world texts, handed to the renderer as plain structs;
//   BM_RenderWorldFrame: the same numbers as real components of a world (2,000 static mesh
//     components with dynamic "Color" materials, 16 point light and 20 text render components on
//     200 actors), gathered from the world every frame;
//   BM_PlayLevelFrame: a whole frame of the play level from the player's start (game tick, gather,
//     render, present);
//   BM_MenuOverlayFrame: an empty scene under the main menu's widgets (the menu level ticked, its
//     widgets ticked and drawn into the overlay, then rendered): the overlay's cost beside
//     BM_EmptyFrame.
// BM_RenderFrame and BM_PlayLevelFrame run with the sun's shadows (shadows:1) and without
// (shadows:0: the shadow map is only cleared); the difference is the cost of the shadow pass.
// BM_RenderFrame also runs split for two local players (players:2): the same scene from two
// cameras, each in its half of the target as a horizontal band, through RenderViews; players:1 is
// the plain frame.
// Each iteration renders, presents and waits for the GPU to finish. The counter "cpu_ms_all_threads"
// is the process's CPU time per frame over every thread, the software rasteriser's included: on a
// shared machine it moves less with the other load than the wall-clock time does.
#include "Framework/Assets/AssetManager.h"
#include "Framework/Assets/BasicShapes.h"
#include "Core/Paths.h"
#include "Framework/Assets/MaterialInstanceDynamic.h"
#include "Framework/Assets/StaticMesh.h"
#include "Framework/GameEngine.h"
#include "Framework/PointLightComponent.h"
#include "Framework/StaticMeshComponent.h"
#include "Framework/TextRenderComponent.h"
#include "Framework/World.h"
#include "Core/ModuleManager.h"
#include "Framework/WorldRenderGatherer.h"
#include "Platform/PlatformWindow.h"
#include "Render/GLRenderer.h"
#include "UI/WidgetViewport.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <sys/resource.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <unistd.h>

namespace
{
constexpr int32 Width = 1280;
constexpr int32 Height = 720;

// CPU time of the whole process so far, every thread (ms).
double ProcessCpuMs()
{
    rusage Usage{};
    getrusage(RUSAGE_SELF, &Usage);
    const auto Ms = [](const timeval& T) { return double(T.tv_sec) * 1e3 + double(T.tv_usec) * 1e-3; };
    return Ms(Usage.ru_utime) + Ms(Usage.ru_stime);
}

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

// One frame as the window build shows it: render (split into Views when there are any), present,
// swap, and wait for the GPU to finish.
void DrawFrame(FBenchRenderer& B, const FRenderScene& Scene, const FOverlayDrawList& Overlay, const std::vector<FRenderViewport>& Views = {})
{
    if (Views.empty())
        B.Renderer->RenderFrame(Width, Height, Scene, Overlay);
    else
        B.Renderer->RenderViews(Width, Height, Scene, Views, Overlay);
    B.Renderer->Present(Width, Height);
    B.Window.SwapBuffers();
    glFinish();
}

// The frame rate, the CPU time per frame over every thread (from the process CPU time at the start
// of the timed loop) and the last frame's draw statistics.
void SetFrameCounters(benchmark::State& State, const FBenchRenderer& B, double CpuMsAtStart)
{
    if (State.iterations() > 0)
        State.counters["cpu_ms_all_threads"] = (ProcessCpuMs() - CpuMsAtStart) / double(State.iterations());
    State.counters["fps"] = benchmark::Counter(double(State.iterations()), benchmark::Counter::kIsRate);
    State.counters["draw_calls"] = double(B.Renderer->GetStats().DrawCalls);
    State.counters["instances_drawn"] = double(B.Renderer->GetStats().InstancesDrawn);
    State.counters["triangles"] = double(B.Renderer->GetStats().TrianglesDrawn);
    State.counters["shadow_casters"] = double(B.Renderer->GetStats().ShadowCastersDrawn);
    State.counters["shadow_triangles"] = double(B.Renderer->GetStats().ShadowTriangles);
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

void RunFrames(benchmark::State& State, const FRenderScene& Scene, const std::vector<FRenderViewport>& Views = {})
{
    FBenchRenderer* B = GetRenderer();
    if (!B)
    {
        State.SkipWithError("no OpenGL 3.3 context (SDL offscreen driver with Mesa needed)");
        return;
    }
    const FOverlayDrawList Overlay;
    const double CpuStart = ProcessCpuMs();
    for (auto _ : State)
    {
        DrawFrame(*B, Scene, Overlay, Views);
    }
    SetFrameCounters(State, *B, CpuStart);
}

// A game engine on a map with a user folder of its own, shut down and cleaned up at scope exit.
struct FBenchEngine
{
    std::filesystem::path UserDir;
    UGameEngine* Engine = nullptr;

    UGameEngine* Start(benchmark::State& State, const char* Map)
    {
        UserDir = std::filesystem::temp_directory_path() / ("gf_bench_render_" + std::to_string(::getpid()));
        std::filesystem::create_directories(UserDir);
        FPaths::SetUserDir(UserDir.string());
        Engine = NewObject<UGameEngine>(nullptr);
        if (Engine->Start(FString(Map)))
            return Engine;
        State.SkipWithError("the level did not open");
        return nullptr;
    }
    ~FBenchEngine()
    {
        if (Engine)
        {
            Engine->Shutdown();
            Engine->ConditionalDestroy();
        }
        FWidgetViewport::Get().Reset();
        std::error_code Ec;
        std::filesystem::remove_all(UserDir, Ec);
    }
};

// The bench scene's layout, built as actors and components in a headless game world.
UWorld* MakeWorld(const FRenderScene& Layout)
{
    static UGameEngine* Engine = nullptr;
    if (Engine)
        return Engine->GetCurrentWorld();
    FPaths::SetUserDir(FString((std::filesystem::temp_directory_path() / "gf_bench_user").string()));
    FModuleManager::Get().StartupModules();
    Engine = NewObject<UGameEngine>(nullptr, FName("BenchEngine"));
    if (!Engine->Start(FString("L_Play")))
        return nullptr;
    UWorld* World = Engine->GetCurrentWorld();
    const char* Paths[5] = {BasicShapeCubePath, BasicShapeSpherePath, BasicShapeCylinderPath, BasicShapeConePath, ChamferCubePath};
    constexpr int32 PartsPerActor = 10;
    for (int32 A = 0; A < 200; ++A)
    {
        AActor* Actor = World->SpawnActor<AActor>(FVector::ZeroVector, FRotator::ZeroRotator);
        USceneComponent* Root = NewObject<USceneComponent>(Actor, FName("Root"));
        Actor->SetRootComponent(Root);
        Root->RegisterComponent();
        for (int32 P = 0; P < PartsPerActor; ++P)
        {
            const int32 I = A * PartsPerActor + P;
            const FMeshInstance& Src = Layout.Meshes[size_t(I)];
            auto* Part = NewObject<UStaticMeshComponent>(Actor, FName(("Part" + std::to_string(P)).c_str()));
            Part->SetupAttachment(Root);
            Part->RegisterComponent();
            Part->SetStaticMesh(FAssetManager::Get().LoadAsset<UStaticMesh>(FString(Paths[I % 5])));
            Part->SetRelativeLocation(FVector(Src.Rows[0][3], Src.Rows[1][3], Src.Rows[2][3]));
            Part->SetRelativeScale3D(FVector(Src.Rows[0][0]));
            if (UMaterialInstanceDynamic* Material = Part->CreateDynamicMaterialInstance(0))
                Material->SetVectorParameterValue(FName("Color"), FLinearColor(Src.Color.R, Src.Color.G, Src.Color.B, 1.f));
        }
        if (A < int32(Layout.PointLights.size()))
        {
            auto* Light = NewObject<UPointLightComponent>(Actor, FName("Light"));
            Light->SetupAttachment(Root);
            Light->RegisterComponent();
            const FRenderPointLight& L = Layout.PointLights[size_t(A)];
            Light->SetRelativeLocation(FVector(L.Position.X, L.Position.Y, L.Position.Z));
            Light->SetIntensityUnits(ELightUnits::Candelas);
            Light->SetIntensity(L.IntensityCandelas);
            Light->SetAttenuationRadius(L.AttenuationRadius);
            Light->SetLightColor(FLinearColor(L.Color.R, L.Color.G, L.Color.B, 1.f));
        }
        if (A < int32(Layout.Texts.size()))
        {
            auto* Text = NewObject<UTextRenderComponent>(Actor, FName("Label"));
            Text->SetupAttachment(Root);
            Text->RegisterComponent();
            const FRenderText& T = Layout.Texts[size_t(A)];
            Text->SetRelativeLocation(FVector(T.Rows[0][3], T.Rows[1][3], T.Rows[2][3]));
            Text->SetRelativeRotation(FRotator(0, 180, 0));
            Text->SetText(FText::FromString(T.Text));
            Text->SetWorldSize(T.WorldSize);
            Text->SetHorizontalAlignment(EHTA_Center);
            Text->SetVerticalAlignment(EVRTA_TextCenter);
        }
    }
    return World;
}

void BM_RenderWorldFrame(benchmark::State& State)
{
    FBenchRenderer* B = GetRenderer();
    if (!B)
    {
        State.SkipWithError("no OpenGL 3.3 context (SDL offscreen driver with Mesa needed)");
        return;
    }
    const FRenderScene Layout = MakeScene(*B);
    UWorld* World = MakeWorld(Layout);
    if (!World)
    {
        State.SkipWithError("the play level did not open");
        return;
    }
    FRenderScene Scene;
    const FOverlayDrawList Overlay;
    const double CpuStart = ProcessCpuMs();
    for (auto _ : State)
    {
        B->Gatherer->Gather(*World, Scene);
        Scene.View = Layout.View;  // the bench camera, not the player's
        DrawFrame(*B, Scene, Overlay);
    }
    SetFrameCounters(State, *B, CpuStart);
    State.counters["mesh_components"] = double(Scene.Meshes.size());
}

// The framework side alone: walking the same world into plain structs when nothing moved.
void BM_GatherWorld(benchmark::State& State)
{
    FBenchRenderer* B = GetRenderer();
    UWorld* World = B ? MakeWorld(MakeScene(*B)) : nullptr;
    if (!World)
    {
        State.SkipWithError("no renderer or no world");
        return;
    }
    FRenderScene Scene;
    for (auto _ : State)
    {
        B->Gatherer->Gather(*World, Scene);
        benchmark::DoNotOptimize(Scene.Meshes.data());
    }
    State.counters["mesh_components"] = double(Scene.Meshes.size());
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
    FBenchEngine Bench;
    UGameEngine* Engine = Bench.Start(State, "/Game/Maps/L_Play");
    if (!Engine)
        return;
    constexpr float FrameDelta = 1.f / 60.f;  // s
    Engine->Tick(FrameDelta);  // the camera has a view after the first frame
    const FOverlayDrawList Overlay;
    FRenderScene Scene;
    const double CpuStart = ProcessCpuMs();
    for (auto _ : State)
    {
        Engine->Tick(FrameDelta);
        Scene.Reset();
        B->Gatherer->Gather(*Engine->GetCurrentWorld(), Scene);
        Scene.Environment.bSunCastsShadows = State.range(0) != 0;
        DrawFrame(*B, Scene, Overlay);
    }
    SetFrameCounters(State, *B, CpuStart);
    State.counters["meshes_gathered"] = double(Scene.Meshes.size());
}

void BM_EmptyFrame(benchmark::State& State) { RunFrames(State, FRenderScene()); }

void BM_RenderFrame(benchmark::State& State)
{
    FBenchRenderer* B = GetRenderer();
    FRenderScene Scene = B ? MakeScene(*B) : FRenderScene();
    Scene.Environment.bSunCastsShadows = State.range(0) != 0;
    std::vector<FRenderViewport> Views;
    if (State.range(1) == 2)
    {
        // The second player stands 1,500 cm to the side of the first, looking the same way.
        FRenderView Second = Scene.View;
        Second.Location.Y += 1500.f;
        Views = {{Scene.View, 0, 0, Width, Height / 2}, {Second, 0, Height / 2, Width, Height - Height / 2}};
    }
    RunFrames(State, Scene, Views);
}
}  // namespace

void BM_MenuOverlayFrame(benchmark::State& State)
{
    FBenchRenderer* B = GetRenderer();
    if (!B)
    {
        State.SkipWithError("no OpenGL 3.3 context (SDL offscreen driver with Mesa needed)");
        return;
    }
    FBenchEngine Bench;
    UGameEngine* Engine = Bench.Start(State, "/Game/Maps/L_MainMenu");
    if (!Engine)
        return;
    constexpr float FrameDelta = 1.f / 60.f;  // s
    FWidgetViewport& Widgets = FWidgetViewport::Get();
    Widgets.SetRenderer(B->Renderer.get());
    FOverlayDrawList Overlay;
    const FRenderScene Scene;
    const double CpuStart = ProcessCpuMs();
    for (auto _ : State)
    {
        Engine->Tick(FrameDelta);
        Widgets.Tick(FrameDelta, Width, Height);
        Overlay.Reset();
        Widgets.Paint(Overlay, Width, Height);
        DrawFrame(*B, Scene, Overlay);
    }
    SetFrameCounters(State, *B, CpuStart);
    State.counters["overlay_items"] = double(Overlay.GetItems().size());
    Widgets.SetRenderer(nullptr);
}

BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderFrame)->ArgNames({"shadows", "players"})->Args({1, 1})->Args({0, 1})->Args({1, 2})->Args({0, 2})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderWorldFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GatherWorld)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayLevelFrame)->ArgName("shadows")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MenuOverlayFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
