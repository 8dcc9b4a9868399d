/*
 * Keeps only the bookkeeping of a renderer: ids, a frame counter, and the last frame's size and
 * horizon colour, from which ReadPixels later builds its image.
 */
#include "Render/NullRenderer.h"

#include "Render/RenderUtils.h"

FRenderMeshId FNullRenderer::RegisterMesh(const FRenderMeshData& Mesh)
{
    // Ids start at 1, so 0 can mean rejection; a rejected mesh uses up no id.
    if (!ValidateMeshData(Mesh))
        return 0;
    return NextMesh++;
}

FRenderTextureId FNullRenderer::CreateTexture(int32 InWidth, int32 InHeight, const std::vector<uint8>& Pixels)
{
    // Widening before multiplying keeps 40000 x 40000 x 4 from overflowing int32.
    if (InWidth <= 0 || InHeight <= 0 || Pixels.size() != size_t(InWidth) * size_t(InHeight) * 4)
        return 0;
    return NextTexture++;
}

void FNullRenderer::RenderFrame(int32 InWidth, int32 InHeight, const FRenderScene& Scene, const FOverlayDrawList& Overlay)
{
    ++Frames;
    Width = InWidth;
    Height = InHeight;
    Clear = Scene.Environment.SkyHorizon;
    Stats = FRenderStats();
    Stats.InstancesDrawn = int32(Scene.Meshes.size());
}

bool FNullRenderer::ReadPixels(std::vector<uint8>& OutPixels, int32& OutWidth, int32& OutHeight)
{
    // Before the first frame, or after one with an empty size, the outputs stay untouched.
    if (Frames == 0 || Width <= 0 || Height <= 0)
        return false;
    OutWidth = Width;
    OutHeight = Height;
    OutPixels.resize(size_t(Width) * size_t(Height) * 4);
    const uint8 Pixel[4] = {LinearToSRGB8(Clear.R), LinearToSRGB8(Clear.G), LinearToSRGB8(Clear.B), 255};
    for (size_t I = 0; I < OutPixels.size(); I += 4)
        for (int32 C = 0; C < 4; ++C)
            OutPixels[I + C] = Pixel[C];
    return true;
}

void FNullRenderer::RenderViews(int32 InWidth, int32 InHeight, const FRenderScene& Scene, const std::vector<FRenderViewport>& Views, const FOverlayDrawList& Overlay)
{
    // RenderFrame resets Stats, so the count must follow it: 10 meshes in 2 views give 20, still
    // as one frame.
    RenderFrame(InWidth, InHeight, Scene, Overlay);
    Stats.InstancesDrawn = int32(Scene.Meshes.size() * Views.size());
}
