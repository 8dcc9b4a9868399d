// The OpenGL renderer on SDL's offscreen driver (Mesa's software rasteriser): what reaches the
// pixels. Skipped when no GL context can be made on this machine.
#include "Framework/Assets/BasicShapes.h"
#include "Framework/Assets/Material.h"
#include "Framework/Assets/MaterialInstanceDynamic.h"
#include "Framework/Actor.h"
#include "Framework/DirectionalLight.h"
#include "Framework/DirectionalLightComponent.h"
#include "Framework/Assets/StaticMesh.h"
#include "Framework/World.h"
#include "Framework/PointLightComponent.h"
#include "Framework/StaticMeshComponent.h"
#include "Framework/TextRenderComponent.h"
#include "Framework/WorldRenderGatherer.h"
#include "Object/Class.h"
#include "Object/ObjectLoading.h"
#include "Platform/PlatformWindow.h"
#include "Shared/OffscreenRenderer.h"
#include "Render/GLRenderer.h"
#include "Shared/EngineFixture.h"

#include <epoxy/gl.h>

#include <cmath>
#include <cstring>
#include <memory>

namespace
{
constexpr int32 TargetW = 160;
constexpr int32 TargetH = 120;

struct FPixel
{
    int32 R, G, B;
};

// A camera at the origin looking along +X, no fog.
FRenderScene MakeScene()
{
    FRenderScene Scene;
    Scene.Environment.FogDensity = 0.f;
    return Scene;
}

FMeshInstance Instance(FRenderMeshId Mesh, float X, float Y, float Z, float Scale, FRenderColor Color)
{
    FMeshInstance I;
    I.Mesh = Mesh;
    I.Rows[0][0] = I.Rows[1][1] = I.Rows[2][2] = Scale;
    I.Rows[0][3] = X, I.Rows[1][3] = Y, I.Rows[2][3] = Z;
    I.Color = Color;
    I.BoundsCenter = {X, Y, Z};
    I.BoundsRadius = 90.f * Scale;
    return I;
}

FRenderMeshData ToRenderMesh(const FStaticMeshGeometry& G)
{
    FRenderMeshData D;
    for (const FStaticMeshVertex& V : G.Vertices)
        D.Vertices.push_back({{float(V.Position.X), float(V.Position.Y), float(V.Position.Z)}, {float(V.Normal.X), float(V.Normal.Y), float(V.Normal.Z)}});
    D.Indices = G.Indices;
    return D;
}
}  // namespace

// Places its cube in its tick: until then the cube stands nearer the eye, mirrored and three times
// as large, as a freshly spawned effect is before its first update.
class ASettlingTestActor : public AActor
{
    GF_CLASS(ASettlingTestActor, AActor)
public:
    ASettlingTestActor()
    {
        PrimaryActorTick.bCanEverTick = true;
        RootComponent = CreateDefaultSubobject<USceneComponent>("Root");
        Body = CreateDefaultSubobject<UStaticMeshComponent>("Body");
        Body->SetupAttachment(RootComponent);
        Body->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, BasicShapeCubePath));
        Body->SetRelativeLocation(FVector(-200, 0, 0));
        Body->SetRelativeScale3D(FVector(-3.0, 3.0, 3.0));
    }
    void Tick(float DeltaSeconds) override
    {
        AActor::Tick(DeltaSeconds);
        Body->SetRelativeScale3D(FVector(1.0));
        Body->SetRelativeLocation(FVector(0, 0, 0));
    }
    UStaticMeshComponent* Body = nullptr;
};
GF_IMPLEMENT_CLASS(ASettlingTestActor, "/Script/RenderTest")

// Spawns one settling actor 400 cm ahead of the eye from its first tick, as gameplay spawns effects.
class ASpawnerTestActor : public AActor
{
    GF_CLASS(ASpawnerTestActor, AActor)
public:
    ASpawnerTestActor() { PrimaryActorTick.bCanEverTick = true; }
    void Tick(float DeltaSeconds) override
    {
        AActor::Tick(DeltaSeconds);
        if (!bSpawned)
            bSpawned = GetWorld()->SpawnActor<ASettlingTestActor>(FVector(400, 0, 0), FRotator::ZeroRotator) != nullptr;
    }
    bool bSpawned = false;
};
GF_IMPLEMENT_CLASS(ASpawnerTestActor, "/Script/RenderTest")

class GLRendererTest : public FEngineFixture
{
protected:
    static void SetUpTestSuite()
    {
        if (!Offscreen.Start())
            return;
        Window = Offscreen.Window.get();
        Renderer = Offscreen.Renderer.get();
        Cube = Renderer->RegisterMesh(ToRenderMesh(FBasicShapes::MakeBox(FVector(50.0))));
    }
    static void TearDownTestSuite()
    {
        Window = nullptr;
        Renderer = nullptr;
        Offscreen.Stop();
    }
    void SetUp() override
    {
        FEngineFixture::SetUp();
        if (!Renderer)
            GTEST_SKIP() << "no OpenGL 3.3 context on this machine (SDL offscreen driver with Mesa needed)";
    }

    void Render(const FRenderScene& Scene, const FOverlayDrawList& Overlay = FOverlayDrawList())
    {
        Renderer->RenderFrame(TargetW, TargetH, Scene, Overlay);
        ASSERT_TRUE(Renderer->ReadPixels(Pixels, Width, Height));
    }
    FPixel At(int32 X, int32 Y) const
    {
        const size_t I = (size_t(Y) * size_t(Width) + size_t(X)) * 4;
        return {Pixels[I], Pixels[I + 1], Pixels[I + 2]};
    }
    FPixel Centre() const { return At(Width / 2, Height / 2); }
    // An actor 400 cm ahead of the eye whose root is a basic-shape cube of the given colour.
    UStaticMeshComponent* SpawnCube(const FLinearColor& Color, UMaterialInstanceDynamic*& OutMaterial)
    {
        AActor* Actor = World()->SpawnActor<AActor>(FVector(400, 0, 0), FRotator::ZeroRotator);
        auto* Mesh = NewObject<UStaticMeshComponent>(Actor, FName("Body"));
        Actor->SetRootComponent(Mesh);
        Mesh->RegisterComponent();
        Mesh->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, BasicShapeCubePath));
        OutMaterial = Mesh->CreateDynamicMaterialInstance(0);
        if (OutMaterial)
            OutMaterial->SetVectorParameterValue(FName("Color"), Color);
        Actor->SetActorLocation(FVector(400, 0, 0));
        return Mesh;
    }

    static inline FOffscreenRenderer Offscreen;
    static inline FPlatformWindow* Window = nullptr;  // owned by Offscreen
    static inline FGLRenderer* Renderer = nullptr;    // owned by Offscreen
    static FRenderMeshId Cube;
    std::vector<uint8> Pixels;
    int32 Width = 0, Height = 0;
};

FRenderMeshId GLRendererTest::Cube = 0;

TEST_F(GLRendererTest, FrameHasTheRequestedSizeAndTheSkyIsBrighterBlueAtTheTop)
{
    Render(MakeScene());
    EXPECT_EQ(Width, TargetW);
    EXPECT_EQ(Height, TargetH);
    EXPECT_EQ(Pixels.size(), size_t(TargetW) * TargetH * 4);
    const FPixel Top = At(Width / 2, 0);
    EXPECT_GT(Top.B, Top.R + 40) << "sky blue at the top";
}

TEST_F(GLRendererTest, ColouredMeshShowsItsColourAtTheCentre)
{
    FRenderScene Scene = MakeScene();
    Scene.Meshes.push_back(Instance(Cube, 400, 0, 0, 1, {0.8f, 0.05f, 0.05f, 1}));
    Render(Scene);
    const FPixel C = Centre();
    EXPECT_GT(C.R, 100);
    EXPECT_LT(C.G, C.R / 2);
    EXPECT_LT(C.B, C.R / 2);
    const FPixel Top = At(Width / 2, 0);
    EXPECT_GT(Top.B, Top.R + 40) << "the sky stays around the mesh (" << Top.R << ", " << Top.G << ", " << Top.B << ")";
    EXPECT_EQ(Renderer->GetStats().InstancesDrawn, 1);
}

// Split screen: each view draws its own camera into its own rectangle at that rectangle's aspect
// ratio (a cube seen face on stays square in a wide band), outside every rectangle stays black, and
// one view over the whole target draws exactly what the plain frame draws.
TEST_F(GLRendererTest, SplitViewsDrawEachCameraIntoItsRectangleAtItsAspect)
{
    FRenderScene Scene = MakeScene();
    Scene.Meshes.push_back(Instance(Cube, 400, 0, 0, 1, {0.8f, 0.05f, 0.05f, 1}));   // red, ahead along +X
    Scene.Meshes.push_back(Instance(Cube, 0, 400, 0, 1, {0.05f, 0.8f, 0.05f, 1}));   // green, along +Y
    FRenderView AlongY;
    AlongY.Forward = {0.f, 1.f, 0.f};
    AlongY.Right = {-1.f, 0.f, 0.f};
    const int32 Band = TargetH / 2;
    Renderer->RenderViews(TargetW, TargetH, Scene, {{Scene.View, 0, 0, TargetW, Band}, {AlongY, 0, Band, TargetW / 2, TargetH}}, FOverlayDrawList());
    ASSERT_TRUE(Renderer->ReadPixels(Pixels, Width, Height));
    const FPixel Top = At(TargetW / 2, Band / 2);
    EXPECT_TRUE(Top.R > 100 && Top.G < Top.R / 2) << "the top band sees the red cube";
    const FPixel Bottom = At(TargetW / 4, Band + Band / 2);
    EXPECT_TRUE(Bottom.G > 100 && Bottom.R < Bottom.G / 2) << "the bottom-left view sees the green cube";
    const FPixel Uncovered = At(TargetW * 3 / 4, Band + Band / 2);
    EXPECT_EQ(Uncovered.R + Uncovered.G + Uncovered.B, 0) << "no view covers the bottom right";
    // The red face in the 160 x 60 band: as wide as it is high.
    int32 Across = 0, Up = 0;
    for (int32 X = 0; X < TargetW; ++X)
        Across += At(X, Band / 2).R > 100 && At(X, Band / 2).G < 60;
    for (int32 Y = 0; Y < Band; ++Y)
        Up += At(TargetW / 2, Y).R > 100 && At(TargetW / 2, Y).G < 60;
    EXPECT_GT(Across, 16);
    EXPECT_NEAR(Across, Up, 2) << "the band's own aspect ratio";

    Render(Scene);
    const std::vector<uint8> Whole = Pixels;
    Renderer->RenderViews(TargetW, TargetH, Scene, {{Scene.View, 0, 0, TargetW, TargetH}}, FOverlayDrawList());
    ASSERT_TRUE(Renderer->ReadPixels(Pixels, Width, Height));
    EXPECT_TRUE(Pixels == Whole) << "one view over the whole target is the plain frame";
}

// A white face turned to a full sun is bright but not clipped, and a stronger sun still shows
// brighter: the exposure and the tone curve keep highlights.
TEST_F(GLRendererTest, AWhitePartUnderTheFullSunIsNotClipped)
{
    FRenderScene Scene = MakeScene();
    Scene.Environment.SunDirection = {1.f, 0.f, 0.f};  // shining along the view, onto the face we see
    Scene.Meshes.push_back(Instance(Cube, 400, 0, 0, 1, {1, 1, 1, 1}));
    int32 Previous = 0;
    for (const float Intensity : {1.1f, 2.5f, 5.f})
    {
        SCOPED_TRACE(Intensity);
        Scene.Environment.SunIntensity = Intensity;
        Render(Scene);
        const FPixel C = Centre();
        EXPECT_GT(C.R, 200);
        EXPECT_LT(C.R, 255);
        EXPECT_LT(C.G, 255);
        EXPECT_LT(C.B, 255);
        EXPECT_GT(C.R, Previous) << "more light shows brighter";
        Previous = C.R;
    }
}

// The sun, slanting toward the eye, throws a box's shadow on the floor in front of it, unless the
// box casts none.
TEST_F(GLRendererTest, ABoxAboveAFloorShadowsItUnlessItCastsNoShadow)
{
    FRenderScene Scene = MakeScene();
    Scene.Environment.SunDirection = {-0.6f, 0.f, -0.8f};
    FMeshInstance Floor = Instance(Cube, 600, 0, -100, 1, {0.7f, 0.7f, 0.7f, 1});
    Floor.Rows[0][0] = Floor.Rows[1][1] = 10.f;  // 1000 x 1000 cm, 10 cm thick: its top at z -95
    Floor.Rows[2][2] = 0.1f;
    Floor.BoundsRadius = 720.f;
    Scene.Meshes = {Floor, Instance(Cube, 600, 0, 50, 1, {0.7f, 0.2f, 0.2f, 1})};
    const FPixel InShadow{80, 75, 0}, Beside{128, 75, 0};  // floor points at (500, 0) and (500, 300)
    for (const bool bCast : {true, false})
    {
        SCOPED_TRACE(bCast ? "casting" : "not casting");
        Scene.Meshes[1].bCastShadow = bCast;
        Render(Scene);
        const FPixel Shade = At(InShadow.R, InShadow.G), Lit = At(Beside.R, Beside.G);
        if (bCast)
            EXPECT_LT(Shade.R + 40, Lit.R) << "the floor under the box is darker";
        else
            EXPECT_NEAR(Shade.R, Lit.R, 6) << "no shadow from a box that casts none";
        EXPECT_GE(Renderer->GetStats().ShadowCastersDrawn, bCast ? 2 : 1);
    }
}

TEST_F(GLRendererTest, TrianglesDrawFromTheSideTheyFaceOnly)
{
    // One triangle at x = 300 around the view axis. Wound (A, B, C) it faces -X, toward the eye.
    FRenderMeshData Tri;
    Tri.Vertices = {{{0, -100, -100}, {-1, 0, 0}}, {{0, 0, 100}, {-1, 0, 0}}, {{0, 100, -100}, {-1, 0, 0}}};
    const FPixel Sky = [&] {
        Render(MakeScene());
        return Centre();
    }();
    for (const bool bFacingEye : {true, false})
    {
        SCOPED_TRACE(bFacingEye ? "facing the eye" : "facing away");
        Tri.Indices = bFacingEye ? std::vector<uint32>{0, 1, 2} : std::vector<uint32>{0, 2, 1};
        auto Corner = [&](int32 I) {
            const FRenderVec3& P = Tri.Vertices[Tri.Indices[size_t(I)]].Position;
            return FVector(P.X, P.Y, P.Z);
        };
        const FVector Face = (Corner(1) - Corner(0)) ^ (Corner(2) - Corner(0));
        ASSERT_EQ(Face.X < 0, bFacingEye) << "the winding rule of the mesh data";
        const FRenderMeshId Id = Renderer->RegisterMesh(Tri);
        FRenderScene Scene = MakeScene();
        Scene.Meshes.push_back(Instance(Id, 300, 0, 0, 1, {0.05f, 0.8f, 0.05f, 1}));
        Render(Scene);
        const FPixel C = Centre();
        if (bFacingEye)
            EXPECT_GT(C.G, C.R + 60);
        else
            EXPECT_EQ(C.G, Sky.G) << "a back face is culled";
    }
}

TEST_F(GLRendererTest, PointLightBrightensTheSurfaceUnderIt)
{
    FRenderScene Scene = MakeScene();
    Scene.Environment.SunIntensity = 0.f;  // a wall facing away from the sun would show nothing else
    Scene.Meshes.push_back(Instance(Cube, 600, 0, 0, 3, {0.5f, 0.5f, 0.5f, 1}));
    Render(Scene);
    const FPixel Unlit = Centre();
    FRenderPointLight& Light = Scene.PointLights.emplace_back();
    Light.Position = {300, 0, 0};
    Light.IntensityCandelas = 60.f;
    Light.AttenuationRadius = 800.f;
    Render(Scene);
    const FPixel Lit = Centre();
    EXPECT_GT(Lit.R, Unlit.R + 30);
    EXPECT_EQ(Renderer->GetStats().PointLightsUsed, 1);

    // Beyond its attenuation radius the light adds nothing.
    Scene.PointLights[0].AttenuationRadius = 100.f;
    Render(Scene);
    EXPECT_EQ(Centre().R, Unlit.R);
}

// An instance keeps a short list of the lights that reach it; the one that lights the wall may sit
// anywhere in it. Black lights nearer the eye come first in the list and add nothing.
TEST_F(GLRendererTest, ALightLightsItsSurfaceWhereverItSitsInTheInstancesLightList)
{
    FRenderScene Scene = MakeScene();
    Scene.Environment.SunIntensity = 0.f;
    Scene.Meshes.push_back(Instance(Cube, 600, 0, 0, 3, {0.5f, 0.5f, 0.5f, 1}));
    Render(Scene);
    const FPixel Unlit = Centre();
    for (const int32 BlackLightsBefore : {0, 3, 4, 7})
    {
        SCOPED_TRACE(BlackLightsBefore);
        Scene.PointLights.clear();
        for (int32 K = 0; K < BlackLightsBefore; ++K)
        {
            FRenderPointLight& Black = Scene.PointLights.emplace_back();
            Black.Position = {100.f + 20.f * float(K), 0, 0};
            Black.Color = {0, 0, 0, 1};
            Black.IntensityCandelas = 60.f;
            Black.AttenuationRadius = 800.f;
        }
        FRenderPointLight& Light = Scene.PointLights.emplace_back();
        Light.Position = {300, 0, 0};
        Light.IntensityCandelas = 60.f;
        Light.AttenuationRadius = 800.f;
        Render(Scene);
        EXPECT_GT(Centre().R, Unlit.R + 30);
        EXPECT_EQ(Renderer->GetStats().PointLightsUsed, BlackLightsBefore + 1);
    }
}

// Instances a light reaches and instances none reaches draw in one frame, in both passes: one that
// no light reaches looks exactly as it does when a light that adds nothing reaches it (fog included).
TEST_F(GLRendererTest, AnInstanceNoLightReachesShadesLikeOneALightAddsNothingTo)
{
    for (const float Alpha : {1.f, 0.6f})
    {
        SCOPED_TRACE(Alpha);
        FRenderScene Scene = MakeScene();
        Scene.Environment.FogStart = 100.f;
        Scene.Environment.FogDensity = 0.0005f;
        Scene.Meshes.push_back(Instance(Cube, 600, -200, 0, 1, {0.5f, 0.5f, 0.5f, Alpha}));  // left
        Scene.Meshes.push_back(Instance(Cube, 600, 200, 0, 1, {0.5f, 0.5f, 0.5f, Alpha}));   // right
        FRenderPointLight& Black = Scene.PointLights.emplace_back();
        Black.Position = {600, 0, 300};
        Black.Color = {0, 0, 0, 1};
        Black.IntensityCandelas = 60.f;
        Black.AttenuationRadius = 1000.f;  // reaches both
        Render(Scene);
        const FPixel LeftBefore = At(Width / 2 - 27, Height / 2), RightBefore = At(Width / 2 + 27, Height / 2);

        FRenderPointLight& Light = Scene.PointLights[0];
        Light.Position = {450, -200, 0};
        Light.Color = {1, 1, 1, 1};
        Light.AttenuationRadius = 250.f;  // reaches the left one only
        Render(Scene);
        const FPixel Left = At(Width / 2 - 27, Height / 2), Right = At(Width / 2 + 27, Height / 2);
        EXPECT_GT(Left.R, LeftBefore.R + 20) << "the lit one brightens";
        EXPECT_EQ(Right.R, RightBefore.R) << "the one no light reaches is unchanged";
        EXPECT_EQ(Right.G, RightBefore.G);
        EXPECT_EQ(Right.B, RightBefore.B);
    }
}

// Only an instance marked translucent blends; an opaque one with a low alpha hides what is behind
// it. Either way the frame stays fully opaque, texts and overlay included.
TEST_F(GLRendererTest, OnlyTranslucentInstancesBlendAndTheFrameStaysOpaque)
{
    FRenderScene Scene = MakeScene();
    Scene.Meshes.push_back(Instance(Cube, 800, 0, 0, 4, {0.05f, 0.05f, 0.8f, 1}));  // blue wall behind
    Scene.Meshes.push_back(Instance(Cube, 300, 0, 0, 1, {0.8f, 0.05f, 0.05f, 0.5f}));  // red in front, alpha 0.5
    FRenderText& Text = Scene.Texts.emplace_back();
    Text.Text = FString("Ag");
    Text.Rows[0][3] = 250.f;
    Text.Rows[2][3] = 30.f;
    Text.WorldSize = 30.f;
    Text.Color = {1, 1, 1, 0.6f};
    FOverlayDrawList Overlay;
    Overlay.AddRect(4, 4, 40, 20, {1, 1, 1, 0.5f});
    for (const bool bTranslucent : {false, true})
    {
        SCOPED_TRACE(bTranslucent ? "translucent" : "opaque");
        Scene.Meshes[1].bTranslucent = bTranslucent;
        Render(Scene, Overlay);
        const FPixel C = Centre();
        EXPECT_GT(C.R, 60) << "the red in front shows";
        if (bTranslucent)
            EXPECT_GT(C.B, 60) << "the blue behind shows through";
        else
            EXPECT_LT(C.B, 45) << "an opaque instance hides the blue whatever its alpha";
        EXPECT_EQ(Renderer->GetStats().TranslucentDrawn, bTranslucent ? 1 : 0);
        int32 NotOpaque = 0;
        for (size_t I = 3; I < Pixels.size(); I += 4)
            NotOpaque += Pixels[I] != 255 ? 1 : 0;
        EXPECT_EQ(NotOpaque, 0) << "every pixel has alpha 255";
    }
}

TEST_F(GLRendererTest, MeshesOutsideTheViewAreCulledAndOneMeshIsOneDrawCall)
{
    FRenderScene Scene = MakeScene();
    for (int32 I = 0; I < 50; ++I)
        Scene.Meshes.push_back(Instance(Cube, 2000, float(I - 25) * 60.f, 0, 0.5f, {1, 1, 1, 1}));
    Scene.Meshes.push_back(Instance(Cube, -500, 0, 0, 1, {1, 1, 1, 1}));  // behind the eye
    Render(Scene);
    EXPECT_EQ(Renderer->GetStats().InstancesDrawn, 50);
    EXPECT_EQ(Renderer->GetStats().InstancesCulled, 1);
    EXPECT_EQ(Renderer->GetStats().DrawCalls, 2) << "the sky and one instanced draw";
}

TEST_F(GLRendererTest, WorldTextAndOverlayTextDrawGlyphs)
{
    ASSERT_TRUE(Renderer->GetFont().IsValid()) << "a font is installed (fonts-dejavu-core)";
    FRenderScene Scene = MakeScene();
    FRenderText& Text = Scene.Texts.emplace_back();
    Text.Text = FString("HI");
    Text.Rows[0][3] = 200.f;  // 2 m ahead, facing the eye
    Text.WorldSize = 120.f;
    Text.Color = {0, 0, 0, 1};
    Text.HAlign = ERenderTextHAlign::Center;
    Text.VAlign = ERenderTextVAlign::TextCenter;
    Render(Scene);
    int32 Dark = 0;
    for (int32 Y = 0; Y < Height; ++Y)
        for (int32 X = 0; X < Width; ++X)
            Dark += At(X, Y).R < 40 ? 1 : 0;
    EXPECT_GT(Dark, 200) << "black glyphs over the sky";
    EXPECT_EQ(Renderer->GetStats().TextGlyphs, 2);

    FOverlayDrawList Overlay;
    Overlay.AddText(10, 10, FString("Hello"), 40, {1, 1, 1, 1}, {0, 0, 0, 1}, 2.f);
    Render(MakeScene(), Overlay);
    EXPECT_EQ(Renderer->GetStats().TextGlyphs, 5);
}

TEST_F(GLRendererTest, OverlayBoxesFollowTheirTransformAndOpacity)
{
    FOverlayDrawList Overlay;
    Overlay.AddRect(0, 0, 20, 20, {1, 0, 0, 1});
    Overlay.PushTransform(FOverlayTransform::Translation(100, 60));
    Overlay.PushOpacity(0.f);
    Overlay.AddRect(0, 0, 20, 20, {0, 1, 0, 1});  // fully transparent: not seen
    Overlay.PopOpacity();
    const float Radii[4] = {6, 6, 6, 6};
    Overlay.AddRoundedBox(0, 0, 40, 40, {0, 0, 1, 1}, Radii, {1, 1, 1, 1}, 3.f);
    Overlay.PopTransform();
    Render(MakeScene());
    const FPixel Sky = At(100, 60);
    Render(MakeScene(), Overlay);
    EXPECT_GT(At(10, 10).R, 200);
    const FPixel Inside = At(120, 80);
    EXPECT_GT(Inside.B, 200);
    EXPECT_LT(Inside.G, 50) << "the transparent green box does not show";
    const FPixel Edge = At(101, 80);
    EXPECT_GT(Edge.R, 200) << "the white outline inside the edge";
    EXPECT_EQ(At(100, 60).B, Sky.B) << "the rounded corner leaves the sky";
    EXPECT_EQ(At(100, 60).R, Sky.R);
}

// The framework side: components of a real world through the gatherer into the renderer.
TEST_F(GLRendererTest, WorldComponentsAreDrawnUnlessHidden)
{
    ASSERT_TRUE(StartEngineOnBareMap());
    UMaterialInstanceDynamic* Material = nullptr;
    UStaticMeshComponent* Mesh = SpawnCube(FLinearColor(0.9f, 0.6f, 0.02f, 1.f), Material);
    ASSERT_NE(Material, nullptr);
    AActor* Actor = Mesh->GetOwner();

    FWorldRenderGatherer Gatherer(*Renderer);
    FRenderScene Scene = MakeScene();
    Gatherer.Gather(*World(), Scene);
    Scene.View = FRenderView();  // the eye at the origin, whatever the player's camera says
    Render(Scene);
    const FPixel Shown = Centre();
    EXPECT_GT(Shown.R, 120);
    EXPECT_GT(Shown.G, 60);
    EXPECT_LT(Shown.B, 40);

    Material->SetVectorParameterValue(FName("Color"), FLinearColor(0.02f, 0.02f, 0.9f, 1.f));
    Gatherer.Gather(*World(), Scene);
    Scene.View = FRenderView();
    Render(Scene);
    EXPECT_GT(Centre().B, Centre().R + 50) << "a colour change reaches the next frame";

    Mesh->SetVisibility(false);
    Gatherer.Gather(*World(), Scene);
    EXPECT_TRUE(Scene.Meshes.empty()) << "a hidden component is not drawn";
    Mesh->SetVisibility(true);
    Actor->SetActorHiddenInGame(true);
    Gatherer.Gather(*World(), Scene);
    EXPECT_TRUE(Scene.Meshes.empty()) << "nor one whose actor is hidden";
}

// Blending and shadow casting come from the material and the component: the basic-shape material is
// opaque whatever the colour's alpha, a material that says translucent blends, and CastShadow off
// (or translucency) casts nothing.
TEST_F(GLRendererTest, TheGathererTakesBlendingFromTheMaterialAndShadowsFromTheComponent)
{
    ASSERT_TRUE(StartEngineOnBareMap());
    UMaterialInstanceDynamic* Material = nullptr;
    UStaticMeshComponent* Mesh = SpawnCube(FLinearColor(0.9f, 0.6f, 0.02f, 0.7f), Material);
    ASSERT_NE(Material, nullptr);

    FWorldRenderGatherer Gatherer(*Renderer);
    FRenderScene Scene = MakeScene();
    Gatherer.Gather(*World(), Scene);
    ASSERT_EQ(Scene.Meshes.size(), 1u);
    EXPECT_FALSE(Scene.Meshes[0].bTranslucent) << "the basic-shape material is opaque at alpha 0.7";
    EXPECT_TRUE(Scene.Meshes[0].bCastShadow);
    Scene.View = FRenderView();
    Render(Scene);
    EXPECT_GT(Centre().R, 120) << "and draws as a solid part";
    EXPECT_EQ(Renderer->GetStats().TranslucentDrawn, 0);

    Mesh->SetCastShadow(false);
    Gatherer.Gather(*World(), Scene);
    ASSERT_EQ(Scene.Meshes.size(), 1u);
    EXPECT_FALSE(Scene.Meshes[0].bCastShadow) << "CastShadow off reaches the next frame";

    auto* Glass = NewObject<UMaterial>(nullptr, FName("GlassMaterial"));
    Glass->BlendMode = EBlendMode::BLEND_Translucent;
    Glass->SetVectorParameterDefault(FName("Color"), FLinearColor(0.2f, 0.4f, 0.9f, 0.5f));
    Mesh->SetCastShadow(true);
    Mesh->SetMaterial(0, UMaterialInstanceDynamic::Create(Glass, Mesh));
    Gatherer.Gather(*World(), Scene);
    ASSERT_EQ(Scene.Meshes.size(), 1u);
    EXPECT_TRUE(Scene.Meshes[0].bTranslucent) << "an instance of a translucent material blends";
    EXPECT_FALSE(Scene.Meshes[0].bCastShadow) << "and casts no shadow";

    // The level's directional light is the sun: its forward axis is the way the light travels.
    auto* Sun = World()->SpawnActor<ADirectionalLight>(FVector::ZeroVector, FRotator(-90, 0, 0));
    ASSERT_NE(Sun, nullptr);
    Sun->GetLightComponent()->Intensity = 2.f;
    Sun->GetLightComponent()->bCastShadows = false;
    Gatherer.Gather(*World(), Scene);
    EXPECT_NEAR(Scene.Environment.SunDirection.Z, -1.f, 1e-4f) << "pitch -90 shines straight down";
    EXPECT_EQ(Scene.Environment.SunIntensity, 2.f);
    EXPECT_FALSE(Scene.Environment.bSunCastsShadows);

    // Without a sun (the next level has none) the same scene goes back to the default sun.
    Sun->Destroy();
    Gatherer.Gather(*World(), Scene);
    const FRenderEnvironment Default;
    EXPECT_EQ(Scene.Environment.SunIntensity, Default.SunIntensity);
    EXPECT_EQ(Scene.Environment.bSunCastsShadows, Default.bSunCastsShadows);
    EXPECT_EQ(Scene.Environment.SunDirection.Z, Default.SunDirection.Z);
}

// An actor spawned during a frame is first drawn once it has ticked: every frame shows either no
// cube or the placed cube, never the cube where it stood before its first update.
TEST_F(GLRendererTest, ASpawnedActorIsFirstDrawnWhereItsFirstTickPutsIt)
{
    ASSERT_TRUE(StartEngineOnBareMap());
    FWorldRenderGatherer Gatherer(*Renderer);
    auto DrawFrame = [&]() {
        FRenderScene Scene = MakeScene();
        Gatherer.Gather(*World(), Scene);
        Scene.View = FRenderView();
        Render(Scene);
        return Pixels;
    };
    const std::vector<uint8> Empty = DrawFrame();
    ASSERT_NE(World()->SpawnActor<ASpawnerTestActor>(FVector::ZeroVector, FRotator::ZeroRotator), nullptr);
    std::vector<std::vector<uint8>> Frames;
    for (int32 Frame = 0; Frame < 3; ++Frame)
    {
        Tick();  // the first frame spawns the cube
        Frames.push_back(DrawFrame());
    }
    EXPECT_TRUE(Frames[2] != Empty) << "the cube is drawn by the third frame";
    for (size_t Frame = 0; Frame < 2; ++Frame)
        EXPECT_TRUE(Frames[Frame] == Empty || Frames[Frame] == Frames[2]) << "frame " << Frame + 1 << " pops";
    EXPECT_EQ(Frames[1], Frames[2]) << "the cube shows from the frame after its spawn on";
}

// The gatherer registers cheaper versions of the round shapes and the chamfered cube: near, the full
// mesh is drawn; farther away, never more triangles, and the shape still shows in its colour.
TEST_F(GLRendererTest, FartherShapesDrawWithFewerTrianglesInTheirColour)
{
    ASSERT_TRUE(StartEngineOnBareMap());
    FWorldRenderGatherer Gatherer(*Renderer);
    for (const char* Path : {BasicShapeSpherePath, BasicShapeCylinderPath, BasicShapeConePath, ChamferCubePath})
    {
        SCOPED_TRACE(Path);
        const UStaticMesh* Asset = LoadObject<UStaticMesh>(nullptr, Path);
        ASSERT_NE(Asset, nullptr);
        const FRenderMeshId Mesh = Gatherer.GetMeshId(Asset);
        ASSERT_NE(Mesh, 0u);
        const int32 FullTriangles = int32(Asset->GetGeometry().Indices.size() / 3);
        int32 Previous = FullTriangles;
        for (const float Distance : {250.f, 400.f, 700.f, 1400.f, 2000.f, 4000.f, 8000.f})
        {
            FRenderScene Scene = MakeScene();
            Scene.Meshes.push_back(Instance(Mesh, Distance, 0, 0, 4, {0.8f, 0.05f, 0.05f, 1}));
            Render(Scene);
            const int32 Triangles = Renderer->GetStats().TrianglesDrawn;
            if (Distance == 250.f)
            {
                EXPECT_EQ(Triangles, FullTriangles) << "near, the full mesh";
            }
            EXPECT_LE(Triangles, Previous) << Distance;
            EXPECT_GT(Centre().R, Centre().B + 40) << "drawn in its colour at " << Distance;
            Previous = Triangles;
        }
        EXPECT_LT(Previous, FullTriangles) << "far, a cheaper mesh";
    }
}

// A snow cap sits on the top of a much larger cone and only just covers it. However far away, the
// cone's edges never cut through the cap, whichever cheaper versions the two are drawn with.
TEST_F(GLRendererTest, ANestedCapHidesTheConeUnderItAtEveryDistance)
{
    ASSERT_TRUE(StartEngineOnBareMap());
    FWorldRenderGatherer Gatherer(*Renderer);
    const FRenderMeshId Cone = Gatherer.GetMeshId(LoadObject<UStaticMesh>(nullptr, BasicShapeConePath));
    ASSERT_NE(Cone, 0u);
    // A background mountain of radius R and height H as the course builds it, the cap's centre at z 0.
    const float R = 5200.f, H = 9000.f;
    auto Part = [](FRenderMeshId Mesh, float X, float Z, float Width, float Height, float YawDegrees, FRenderColor Color) {
        FMeshInstance I;
        I.Mesh = Mesh;
        const float Yaw = YawDegrees * 3.14159265f / 180.f, C = std::cos(Yaw), S = std::sin(Yaw);
        const float SX = Width * 0.01f, SZ = Height * 0.01f;
        const float Rows[3][4] = {{C * SX, -S * SX, 0, X}, {S * SX, C * SX, 0, 0}, {0, 0, SZ, Z}};
        std::memcpy(I.Rows, Rows, sizeof(Rows));
        I.Color = Color;
        I.BoundsCenter = {X, 0, Z};
        I.BoundsRadius = 50.f * std::sqrt(2.f * SX * SX + SZ * SZ) + 1.f;
        return I;
    };
    for (const float Distance : {12000.f, 20000.f, 30000.f, 45000.f, 60000.f, 90000.f})
    {
        SCOPED_TRACE(Distance);
        FRenderScene Scene = MakeScene();
        Scene.View.HorizontalFOVDegrees = 20.f;
        const FMeshInstance Mountain = Part(Cone, Distance, (0.5f - 0.86f) * H, 2 * R, H, 0.1f * R, {0.5f, 0.04f, 0.04f, 1});
        const FMeshInstance Cap = Part(Cone, Distance, 0.f, 0.58f * R, 0.29f * H, 0.f, {0.9f, 0.9f, 0.9f, 1});
        Scene.Meshes = {Cap};
        Render(Scene);
        std::vector<bool> CapPixels(size_t(Width * Height));
        int32 CapArea = 0;
        for (int32 Y = 0; Y < Height; ++Y)
            for (int32 X = 0; X < Width; ++X)
            {
                const FPixel P = At(X, Y);
                CapArea += (CapPixels[size_t(Y * Width + X)] = P.R > P.B - 20 && P.R > 120) ? 1 : 0;
            }
        ASSERT_GT(CapArea, 30) << "the cap is in view";
        Scene.Meshes = {Mountain, Cap};
        Render(Scene);
        // Inside the cap's outline (not on it, where the two rims may differ by a pixel), no red.
        auto InCap = [&](int32 X, int32 Y) { return X >= 0 && Y >= 0 && X < Width && Y < Height && CapPixels[size_t(Y * Width + X)]; };
        int32 CutThrough = 0;
        for (int32 Y = 0; Y < Height; ++Y)
            for (int32 X = 0; X < Width; ++X)
            {
                const FPixel P = At(X, Y);
                const bool bInside = InCap(X, Y) && InCap(X - 1, Y) && InCap(X + 1, Y) && InCap(X, Y - 1) && InCap(X, Y + 1);
                CutThrough += bInside && P.R > P.G + 60 ? 1 : 0;
            }
        // Far away the two may differ by under a pixel: a stray pixel, never a stripe.
        EXPECT_LE(CutThrough, 1) << "of " << CapArea << " cap pixels, " << Renderer->GetStats().TrianglesDrawn << " triangles";
    }
}

TEST_F(GLRendererTest, PresentShowsTheFrameWithTheSameColours)
{
    FRenderScene Scene = MakeScene();
    Scene.Meshes.push_back(Instance(Cube, 400, 0, 0, 1, {0.8f, 0.3f, 0.05f, 1}));
    Renderer->RenderFrame(64, 64, Scene, FOverlayDrawList());
    ASSERT_TRUE(Renderer->ReadPixels(Pixels, Width, Height));
    int32 DrawW = 0, DrawH = 0;
    Window->GetDrawableSize(DrawW, DrawH);
    ASSERT_EQ(DrawW, 64);
    Renderer->Present(DrawW, DrawH);
    uint8 Shown[4] = {};
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadPixels(32, 31, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, Shown);  // GL rows run bottom up
    const FPixel Frame = At(32, 32);
    EXPECT_NEAR(Shown[0], Frame.R, 2);
    EXPECT_NEAR(Shown[1], Frame.G, 2);
    EXPECT_NEAR(Shown[2], Frame.B, 2);
    glReadPixels(32, 63, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, Shown);
    EXPECT_NEAR(Shown[2], At(32, 0).B, 2) << "the sky keeps its colour on screen";
}

TEST_F(GLRendererTest, OverlayImagesShowTheirTextureTimesTheTint)
{
    const std::vector<uint8> Red = {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
    const FRenderTextureId Texture = Renderer->CreateTexture(2, 2, Red);
    ASSERT_NE(Texture, 0u);
    EXPECT_EQ(Renderer->CreateTexture(2, 2, std::vector<uint8>(3)), 0u);
    FOverlayDrawList Overlay;
    Overlay.AddImage(0, 0, 40, 40, Texture, {1, 1, 1, 1});
    Overlay.AddImage(50, 0, 40, 40, Texture, {0, 0, 0, 1});  // tinted black
    Render(MakeScene(), Overlay);
    EXPECT_GT(At(20, 20).R, 250);
    EXPECT_LT(At(20, 20).G, 5);
    EXPECT_LT(At(70, 20).R, 5);
}

TEST_F(GLRendererTest, OverlayClipsTurnWithTheirCommandAndBoxesCanBeTextured)
{
    const std::vector<uint8> Red = {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
    const FRenderTextureId Texture = Renderer->CreateTexture(2, 2, Red);
    FOverlayDrawList Overlay;
    const float Radii[4] = {4, 4, 4, 4};
    // A green bar clipped to its left half.
    FOverlayItem& Bar = Overlay.AddRoundedBox(0, 0, 40, 20, {0, 1, 0, 1}, Radii, {0, 0, 0, 0}, 0.f);
    FOverlayDrawList::SetClip(Bar, 0, 0, 20, 20);
    // A white rounded box filled with the red texture.
    Overlay.AddRoundedBox(0, 30, 30, 30, {1, 1, 1, 1}, Radii, {0, 0, 0, 0}, 0.f).Texture = Texture;
    Render(MakeScene(), Overlay);
    EXPECT_GT(At(10, 10).G, 250) << "inside the clip";
    EXPECT_LT(At(30, 10).G, 200) << "clipped away: the sky shows";
    EXPECT_GT(At(15, 45).R, 250);
    EXPECT_LT(At(15, 45).G, 5) << "the texture, not the white tint";
}

TEST_F(GLRendererTest, TranslucentMeshesDrawBackToFrontUnlessTheirPriorityOrdersThem)
{
    // Listed near first: drawing in list order would put the far blue over the near red.
    FRenderScene Scene = MakeScene();
    Scene.Environment.SunIntensity = 0.f;
    Scene.Meshes.push_back(Instance(Cube, 300, 0, 0, 1, {0.9f, 0.02f, 0.02f, 0.6f}));
    Scene.Meshes.push_back(Instance(Cube, 600, 0, 0, 3, {0.02f, 0.02f, 0.9f, 0.6f}));
    Scene.Meshes[0].bTranslucent = Scene.Meshes[1].bTranslucent = true;
    Render(Scene);
    EXPECT_GT(Centre().R, Centre().B) << "the near red is blended last, on top";

    Scene.Meshes[1].SortPriority = 1;  // the far one asks to be drawn later
    Render(Scene);
    EXPECT_GT(Centre().B, Centre().R);
}

TEST_F(GLRendererTest, WorldTextReadsLeftToRightForAViewerInFrontOfItsFace)
{
    ASSERT_TRUE(Renderer->GetFont().IsValid());
    // The text 3 m ahead, turned half round so its face (+X) looks back at the eye; left aligned
    // at its origin, which sits on the view axis.
    FRenderScene Scene = MakeScene();
    FRenderText& Text = Scene.Texts.emplace_back();
    Text.Text = FString("MMMM");
    Text.Rows[0][0] = -1.f;
    Text.Rows[1][1] = -1.f;
    Text.Rows[0][3] = 300.f;
    Text.WorldSize = 60.f;
    Text.Color = {0, 0, 0, 1};
    Text.HAlign = ERenderTextHAlign::Left;
    Text.VAlign = ERenderTextVAlign::TextCenter;
    Render(Scene);
    int32 LeftDark = 0, RightDark = 0;
    for (int32 Y = 0; Y < Height; ++Y)
        for (int32 X = 0; X < Width; ++X)
            if (At(X, Y).R < 40)
                (X < Width / 2 ? LeftDark : RightDark) += 1;
    EXPECT_GT(RightDark, 100) << "the line runs to the viewer's right from its origin";
    EXPECT_EQ(LeftDark, 0);
}
