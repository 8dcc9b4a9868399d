// Plain data the renderer draws from. The renderer knows nothing of actors or components: each frame
// the framework fills an FRenderScene with mesh instances, point lights and texts in world space
// (engine frame: left-handed, +X forward, +Y right, +Z up, centimetres) and hands it over. Colours
// are linear RGB; the renderer writes sRGB.
#pragma once

#include "Core/CoreTypes.h"
#include "Core/String.h"

#include <vector>

// A 3-component float vector for GPU-bound data.
struct FRenderVec3
{
    float X = 0.f, Y = 0.f, Z = 0.f;
};

// A linear RGBA colour.
struct FRenderColor
{
    float R = 1.f, G = 1.f, B = 1.f, A = 1.f;
};

// Mesh geometry as uploaded to the renderer. Triangles (A, B, C) face along (B - A) x (C - A): their
// corners run clockwise seen from the side they face, in the engine's left-handed frame.
struct FRenderMeshData
{
    struct FVertex
    {
        FRenderVec3 Position;  // cm, mesh-local
        FRenderVec3 Normal;    // unit length
    };
    std::vector<FVertex> Vertices;
    std::vector<uint32> Indices;  // three per triangle
};

// Handle of a mesh registered with a renderer; 0 is "no mesh".
using FRenderMeshId = uint32;
// Handle of a texture created by a renderer; 0 is "no texture".
using FRenderTextureId = uint32;

// One drawn copy of a mesh.
struct FMeshInstance
{
    FRenderMeshId Mesh = 0;
    // Local-to-world transform as three rows of a 3x4 matrix: world = M * (x, y, z, 1). Scale,
    // rotation and translation in one.
    float Rows[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
    FRenderColor Color;  // alpha is used by translucent instances only
    // Opaque instances hide what is behind them whatever their alpha; translucent ones blend by
    // their alpha, back to front, after the opaque ones (an alpha of 0 or less draws nothing).
    bool bTranslucent = false;
    bool bCastShadow = true;   // casts a shadow from the sun (translucent instances never do)
    FRenderVec3 BoundsCenter;  // world-space bounding sphere for culling
    float BoundsRadius = 0.f;  // cm; 0 or less: never culled
    int32 SortPriority = 0;    // translucent only: higher draws later (on top)
};

struct FRenderPointLight
{
    FRenderVec3 Position;            // cm, world
    FRenderColor Color;              // linear RGB; alpha unused
    float IntensityCandelas = 0.f;   // cd
    float AttenuationRadius = 1000.f;// cm: the light reaches nothing beyond it
};

enum class ERenderTextHAlign : uint8
{
    Left,
    Center,
    Right,
};

enum class ERenderTextVAlign : uint8
{
    TextTop,     // the top of the first line at the origin
    TextCenter,  // the middle of the block of lines at the origin
    TextBottom,  // the bottom of the last line at the origin
    QuadTop,     // like TextTop
};

// A text drawn in the world. Its frame: local +X points out of the face toward the viewer and +Z
// up; the text reads left to right for a viewer in front of the face, which is along local -Y.
struct FRenderText
{
    FString Text;  // UTF-8; '\n' starts a new line
    float Rows[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};  // local-to-world (scale included)
    float WorldSize = 26.f;  // cm: height of one line before the transform's scale
    FRenderColor Color;
    ERenderTextHAlign HAlign = ERenderTextHAlign::Left;
    ERenderTextVAlign VAlign = ERenderTextVAlign::TextBottom;
};

// Where the frame is seen from.
struct FRenderView
{
    FRenderVec3 Location;                 // cm, world
    FRenderVec3 Forward{1.f, 0.f, 0.f};   // unit
    FRenderVec3 Right{0.f, 1.f, 0.f};     // unit
    FRenderVec3 Up{0.f, 0.f, 1.f};        // unit
    float HorizontalFOVDegrees = 90.f;    // degrees, 5..170
    float NearPlane = 10.f;               // cm
    float FarPlane = 200000.f;            // cm
};

// One view of a split frame: where it is seen from and the rectangle of the target it fills, in
// pixels from the target's top left. The view's horizontal field of view spans the rectangle's width.
struct FRenderViewport
{
    FRenderView View;
    int32 X = 0, Y = 0;           // px, top-left corner
    int32 Width = 0, Height = 0;  // px
};

// Sun, ambient, fog, sky and exposure of a frame: a bright toy-world day by default. Lights are scene
// light: the renderer multiplies what they light by Exposure and maps it through a filmic tone
// curve, so bright surfaces roll off toward white instead of clipping. The sky colours are shown as
// they are (no tone curve), and fog fades toward what shows as the horizon colour.
struct FRenderEnvironment
{
    FRenderVec3 SunDirection{-0.45f, 0.35f, -0.82f};  // unit, the way the sunlight travels
    FRenderColor SunColor{1.0f, 0.93f, 0.82f, 1.f};   // linear, times intensity
    float SunIntensity = 1.1f;                        // multiplier of SunColor
    bool bSunCastsShadows = true;                     // the sun casts shadows of the instances that cast them
    FRenderColor SkyAmbient{0.34f, 0.45f, 0.62f, 1.f};    // ambient from above (linear)
    FRenderColor GroundAmbient{0.20f, 0.17f, 0.13f, 1.f}; // ambient from below (linear)
    FRenderColor SkyZenith{0.16f, 0.36f, 0.80f, 1.f};     // sky straight up (linear)
    FRenderColor SkyHorizon{0.62f, 0.76f, 0.92f, 1.f};    // sky at the horizon; also the fog colour
    FRenderColor GroundHorizon{0.36f, 0.40f, 0.42f, 1.f}; // below the horizon
    float FogStart = 6000.f;    // cm from the eye where fog begins
    float FogDensity = 0.00004f;// per cm beyond FogStart (exponential)
    float PointLightScale = 0.06f; // brightness per (cd / m^2) of point light illuminance
    // Multiplier of scene light before the tone curve: at 0.8 the course's mid-tones stay about where
    // the colours put them, and a white top under the full sun (about 1.6) shows at about 0.85.
    float Exposure = 0.8f;
};

// Everything a frame draws in the world.
struct FRenderScene
{
    FRenderView View;
    FRenderEnvironment Environment;
    std::vector<FMeshInstance> Meshes;
    std::vector<FRenderPointLight> PointLights;  // the renderer keeps the nearest MaxPointLights
    std::vector<FRenderText> Texts;

    void Reset()
    {
        Meshes.clear();
        PointLights.clear();
        Texts.clear();
    }
};

// What the last frame cost.
struct FRenderStats
{
    int32 DrawCalls = 0;         // of the view (the shadow map's are not counted)
    int32 InstancesDrawn = 0;    // after culling
    int32 TrianglesDrawn = 0;    // of the instances drawn, with the distant meshes they drew with
    int32 InstancesCulled = 0;
    int32 TranslucentDrawn = 0;
    int32 PointLightsUsed = 0;
    int32 TextGlyphs = 0;
    int32 ShadowCastersDrawn = 0;  // instances drawn into the sun's shadow map, over all cascades
    int32 ShadowTriangles = 0;     // their triangles
};
