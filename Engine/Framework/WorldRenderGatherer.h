// FWorldRenderGatherer: the framework side of drawing. Each frame it walks a world's actors and turns
// what should render into the renderer's plain structs: every static mesh component with a mesh
// (its first material's "Color" vector parameter, white when there is none; translucent only when
// that material's blend mode says so; casting a sun shadow when CastShadow is set), every point light
// with intensity, every text render component, and the view of the first player's camera manager
// (GatherViews gives each player's view when the screen is split).
// An actor whose tick is enabled is left out until it has ticked once (until the frame after the one
// it was spawned in), so nothing is drawn where it stood before its first update.
// A component's instance is rebuilt only when its transform, render state, mesh, material or
// material revision changed; meshes are uploaded to the renderer the first time they are seen.
#pragma once

#include "Core/CoreTypes.h"
#include "Render/RenderTypes.h"
#include "Object/WeakObjectPtr.h"

#include <unordered_map>
#include <vector>

class IRenderer;
class UWorld;
class UStaticMesh;
class UStaticMeshComponent;
class UMaterialInterface;

class FWorldRenderGatherer
{
public:
    // Renderer is not owned and must outlive this gatherer.
    explicit FWorldRenderGatherer(IRenderer& InRenderer) : Renderer(InRenderer) {}

    // Clears Out and fills it from World. Of the environment only the sun changes, and only when the
    // world has a visible directional light: the first one sets its direction, colour, intensity
    // and shadows; the rest stays as the caller set it.
    void Gather(const UWorld& World, FRenderScene& Out);
    // Clears Out and, when two or more local players share the screen (see FSplitScreenLayout),
    // fills it with one view per player, its camera manager's view in its band of a Width x Height
    // target, in band order (a player without a camera manager keeps its band empty). With one player
    // Out stays empty: the frame is the scene's own view over the whole target.
    void GatherViews(const UWorld& World, int32 Width, int32 Height, std::vector<FRenderViewport>& Out) const;

    // Uploads (once) and returns the renderer's handle of a mesh; 0 for a mesh without geometry. The
    // round basic shapes (sphere, cylinder, cone) also get cheaper versions for distant instances.
    FRenderMeshId GetMeshId(const UStaticMesh* Mesh);

private:
    struct FCachedInstance
    {
        TWeakObjectPtr<UStaticMeshComponent> Component;
        uint64 TransformRevision = 0;
        uint64 RenderRevision = 0;
        const UStaticMesh* Mesh = nullptr;
        const UMaterialInterface* Material = nullptr;
        uint32 MaterialRevision = 0;
        uint64 LastFrame = 0;
        FMeshInstance Instance;
    };

    IRenderer& Renderer;
    std::unordered_map<const UStaticMesh*, FRenderMeshId> MeshIds;  // assets live for the whole run
    std::unordered_map<const UStaticMeshComponent*, FCachedInstance> Instances;
    uint64 Frame = 0;
};
