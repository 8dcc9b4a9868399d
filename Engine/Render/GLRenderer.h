// FGLRenderer: the OpenGL 3.3 core backend. It first draws the sun's shadow map (two cascades
// fitted to the view, from the instances that cast shadows), then into its own sRGB render target:
// every opaque mesh instanced per mesh, nearest depth slice first (a few draw calls per mesh), the
// sky gradient where they left the target empty, world texts, then translucent instances sorted back
// to front, then the 2D overlay. Lighting is a shadowed sun, a sky/ground ambient and the
// MaxPointLights point lights nearest the eye (each instance lit by those of them that reach it;
// they cast no shadows), with distance fog toward the horizon colour, through the exposure and a
// filmic tone curve; the overlay is drawn as it is. The target stays opaque (alpha 255). Every call
// needs the GL context that was current at Initialize.
#pragma once

#include "Render/FontAtlas.h"
#include "Render/Renderer.h"

#include <memory>

class FGLRenderer : public IRenderer
{
public:
    static constexpr int32 MaxPointLights = 32;  // nearest to the eye per frame; the rest are skipped

    FGLRenderer();
    ~FGLRenderer() override;

    // Compiles the shaders and bakes the font (FontPath; empty: FFontAtlas::FindDefaultFontPath).
    // False, with an Error logged, when the context cannot run them; without a font, text is skipped.
    bool Initialize(const FString& FontPath = FString());

    FRenderMeshId RegisterMesh(const FRenderMeshData& Mesh) override;
    void SetDistantMesh(FRenderMeshId Mesh, FRenderMeshId Distant, float SwitchPixels) override;
    FRenderTextureId CreateTexture(int32 Width, int32 Height, const std::vector<uint8>& Pixels) override;
    void RenderFrame(int32 Width, int32 Height, const FRenderScene& Scene, const FOverlayDrawList& Overlay) override;
    void RenderViews(int32 Width, int32 Height, const FRenderScene& Scene, const std::vector<FRenderViewport>& Views, const FOverlayDrawList& Overlay) override;
    void Present(int32 DrawableWidth, int32 DrawableHeight) override;
    bool ReadPixels(std::vector<uint8>& OutPixels, int32& OutWidth, int32& OutHeight) override;
    const FRenderStats& GetStats() const override;
    const char* GetName() const override { return "OpenGL"; }

    const FFontAtlas& GetFont() const;

private:
    struct FImpl;
    std::unique_ptr<FImpl> Impl;
};
