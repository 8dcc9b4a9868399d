// Small helpers shared by the render backends and their callers: colour conversion, mesh checks,
// frustum culling and the PNG writer.
#pragma once

#include "Core/CoreTypes.h"
#include "Core/String.h"
#include "Render/RenderTypes.h"

#include <vector>

// Linear 0..1 (clamped) to an 8-bit sRGB value.
uint8 LinearToSRGB8(float Linear);
// 8-bit sRGB to linear 0..1.
float SRGB8ToLinear(uint8 Value);

// The renderer's filmic tone curve: scene light times the exposure to a linear screen value 0..1.
// It rises like a film's response, nearly linear in the middle, and rolls highlights off toward 1.
// A colour goes through it by its brightest channel, which scales all three (ToneMapColor), so a
// bright colour keeps its hue and saturation.
float FilmicToneMap(float ExposedLight);
// The exposed scene light the curve maps to Shown (0..1; values at or above the curve's top give
// its largest finite input).
float FilmicToneMapInverse(float Shown);
// A scene colour as the exposure and the tone curve show it on screen (linear, alpha kept).
FRenderColor ToneMapColor(const FRenderColor& Light, float Exposure);
// The scene colour that the exposure and the tone curve show as Shown (alpha kept): the inverse of
// ToneMapColor.
FRenderColor SceneColorShownAs(const FRenderColor& Shown, float Exposure);

// True when the mesh has triangles and every index is in range; logs why not otherwise.
bool ValidateMeshData(const FRenderMeshData& Mesh);

// The six planes of a view's frustum for a target of the given aspect (width / height). A plane is
// (Nx, Ny, Nz, D) with the inside where N.P + D >= 0.
struct FRenderFrustum
{
    float Planes[6][4];

    static FRenderFrustum FromView(const FRenderView& View, float Aspect);
    // False when the sphere lies wholly outside one plane. A radius of 0 or less is never culled.
    bool IntersectsSphere(const FRenderVec3& Center, float Radius) const;
    // False when the sphere swept from Center along Sweep (cm) lies wholly outside one plane: what
    // a shadow caster's shadow can reach at most, with Sweep along the light.
    bool IntersectsSweptSphere(const FRenderVec3& Center, float Radius, const FRenderVec3& Sweep) const;
};

// Writes RGBA8 pixels (rows top first) as a PNG; false with an Error logged when it cannot.
bool WritePng(const FString& Path, int32 Width, int32 Height, const std::vector<uint8>& Pixels);
