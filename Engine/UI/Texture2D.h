// UTexture2D: an RGBA image for widget brushes, read from a PNG under Content/ by asset path
// ("/Game/UI/T_Icon_Dash" is Content/UI/T_Icon_Dash.png). Loads are shared per process; a missing
// or broken file gives null with a Warning. The renderer copy is made on first draw.
#pragma once

#include "Object/Class.h"

#include <vector>

class UTexture2D : public UObject
{
    GF_CLASS(UTexture2D, UObject)
public:
    // The texture at the asset path, loaded once per process; null when there is none.
    static UTexture2D* LoadFromPath(const FString& AssetPath);

    int32 GetSizeX() const { return Width; }
    int32 GetSizeY() const { return Height; }
    const std::vector<uint8>& GetPixels() const { return Pixels; }
    // The renderer's handle, made on first use; 0 without a renderer.
    uint32 GetRenderTexture() const;

private:
    int32 Width = 0, Height = 0;
    std::vector<uint8> Pixels;  // RGBA8, rows top first
    mutable uint32 RenderTexture = 0;
    mutable uint32 RenderTextureGeneration = 0;  // the viewport's renderer generation that made it
};
