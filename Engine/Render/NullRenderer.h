// FNullRenderer: the headless backend. It accepts meshes and textures, counts frames and reports
// how many instances it was given, and draws nothing: ReadPixels returns a frame of the requested
// size filled with the environment's horizon colour, so a headless screenshot is still a valid PNG.
#pragma once

#include "Render/Renderer.h"

class FNullRenderer : public IRenderer
{
public:
    FRenderMeshId RegisterMesh(const FRenderMeshData& Mesh) override;
    void SetDistantMesh(FRenderMeshId Mesh, FRenderMeshId Distant, float SwitchPixels) override {}
    FRenderTextureId CreateTexture(int32 Width, int32 Height, const std::vector<uint8>& Pixels) override;
    void RenderFrame(int32 Width, int32 Height, const FRenderScene& Scene, const FOverlayDrawList& Overlay) override;
    void RenderViews(int32 Width, int32 Height, const FRenderScene& Scene, const std::vector<FRenderViewport>& Views, const FOverlayDrawList& Overlay) override;
    void Present(int32 DrawableWidth, int32 DrawableHeight) override {}
    bool ReadPixels(std::vector<uint8>& OutPixels, int32& OutWidth, int32& OutHeight) override;
    const FRenderStats& GetStats() const override { return Stats; }
    const char* GetName() const override { return "null"; }

    int64 GetFrameCount() const { return Frames; }

private:
    FRenderStats Stats;
    uint32 NextMesh = 1;
    uint32 NextTexture = 1;
    int64 Frames = 0;
    int32 Width = 0, Height = 0;
    FRenderColor Clear;
};
