// IRenderer: the renderer's interface. A backend draws an FRenderScene and an FOverlayDrawList into
// an off-screen target of the requested size; the platform then presents it. Meshes and textures are
// registered once and referred to by handle. Two backends: FGLRenderer (OpenGL 3.3 core, needs a
// current context) and FNullRenderer (draws nothing, for headless runs and tests).
#pragma once

#include "Core/CoreTypes.h"
#include "Render/OverlayDrawList.h"
#include "Render/RenderTypes.h"

#include <vector>

class IRenderer
{
public:
    virtual ~IRenderer() = default;

    // Uploads a mesh; returns its handle (never 0), or 0 for an empty or malformed mesh (indices
    // out of range), which is logged.
    virtual FRenderMeshId RegisterMesh(const FRenderMeshData& Mesh) = 0;
    // Instances of Mesh whose bounding sphere covers fewer than SwitchPixels pixels of screen height
    // draw Distant instead (a cheaper version of the same shape). Distant may have its own distant
    // mesh. Unknown handles, 0 or a mesh pointing at itself are ignored.
    virtual void SetDistantMesh(FRenderMeshId Mesh, FRenderMeshId Distant, float SwitchPixels) = 0;
    // Makes an RGBA8 texture of Width x Height pixels (Pixels holds Width * Height * 4 bytes, rows top
    // first, sRGB); 0 when the size or data is wrong.
    virtual FRenderTextureId CreateTexture(int32 Width, int32 Height, const std::vector<uint8>& Pixels) = 0;

    // Draws one frame into the render target of Width x Height pixels (made or resized as needed):
    // the sky, the scene's meshes and texts, then the overlay on top.
    virtual void RenderFrame(int32 Width, int32 Height, const FRenderScene& Scene, const FOverlayDrawList& Overlay) = 0;
    // Draws one frame of several views of the same scene (split screen): each view from its own
    // camera into its own rectangle, at that rectangle's aspect ratio, with its own culling, lights
    // and shadows; then the overlay once over the whole target. Scene.View is not used. Rectangles
    // are cut to the target and should not overlap; pixels outside every rectangle are black. One
    // view filling the target draws what RenderFrame draws for that view.
    virtual void RenderViews(int32 Width, int32 Height, const FRenderScene& Scene, const std::vector<FRenderViewport>& Views,
                             const FOverlayDrawList& Overlay) = 0;
    // Copies the last frame to the current default framebuffer of DrawableWidth x DrawableHeight.
    virtual void Present(int32 DrawableWidth, int32 DrawableHeight) = 0;
    // The last frame's pixels as RGBA8 sRGB, rows top first; false when there is no frame.
    virtual bool ReadPixels(std::vector<uint8>& OutPixels, int32& OutWidth, int32& OutHeight) = 0;

    virtual const FRenderStats& GetStats() const = 0;
    // The name shown in logs ("OpenGL", "null").
    virtual const char* GetName() const = 0;
};
