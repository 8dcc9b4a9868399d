/*
 * Loads images into a process-wide table and turns their pixels into a renderer texture when one
 * is asked for. The two steps are separate, so loading works without a renderer. The pixels stay
 * in memory after the upload because a later renderer needs them again.
 */
#include "UI/Texture2D.h"

#include "Core/Log.h"
#include "Framework/Assets/AssetManager.h"
#include "Render/RenderUtils.h"
#include "Render/Renderer.h"
#include "UI/WidgetViewport.h"

#include <string>
#include <unordered_map>

GF_IMPLEMENT_CLASS(UTexture2D, "/Script/Engine")

UTexture2D* UTexture2D::LoadFromPath(const FString& AssetPath)
{
    static std::unordered_map<std::string, TWeakObjectPtr<UTexture2D>> Loaded;
    // Paths that differ only in case share one entry.
    const std::string Key = AssetPath.ToLower().Str();
    if (auto It = Loaded.find(Key); It != Loaded.end())
        return It->second.Get();
    UTexture2D* Texture = nullptr;
    const FString File = FAssetManager::Get().ResolveContentFile(AssetPath, "png");
    int32 W = 0, H = 0;
    std::vector<uint8> Pixels;
    if (File.IsEmpty())
        GF_LOG(LogAssets, Warning, "Texture path '%s' is not a safe /Game/ path; no texture.", *AssetPath);
    else if (ReadPng(File, W, H, Pixels))
    {
        Texture = NewObject<UTexture2D>(FAssetManager::Get().GetAssetPackage());
        Texture->Width = W;
        Texture->Height = H;
        Texture->Pixels = std::move(Pixels);
    }
    // Failures are stored too, as null, so a bad path is read and warned about just once.
    Loaded[Key] = Texture;
    return Texture;
}

uint32 UTexture2D::GetRenderTexture() const
{
    const FWidgetViewport& Viewport = FWidgetViewport::Get();
    IRenderer* Renderer = Viewport.GetRenderer();
    if (!Renderer)
        return 0;
    // A handle belongs to the renderer that made it; a changed generation makes a new one from the
    // kept pixels.
    if (RenderTextureGeneration != Viewport.GetRendererGeneration())
    {
        RenderTexture = Renderer->CreateTexture(Width, Height, Pixels);
        RenderTextureGeneration = Viewport.GetRendererGeneration();
    }
    return RenderTexture;
}
