#include "Render/GLRenderer.h"

#include "Core/Log.h"
#include "Render/RenderUtils.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

DEFINE_LOG_CATEGORY_STATIC(LogGLRender, Log, All);

namespace
{
// ----- shaders -----
const char* MeshVS = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iRow0;
layout(location = 3) in vec4 iRow1;
layout(location = 4) in vec4 iRow2;
layout(location = 5) in vec4 iColor;
layout(location = 6) in uvec4 iLights;
uniform mat4 uViewProj;
// World to the near sun shadow cascade's map: x, y across it (0..1), z its depth (0..1).
uniform mat4 uShadowNear;
out vec3 vWorld;
out vec3 vNormal;
out vec3 vShadow;
flat out vec4 vColor;
flat out uvec4 vLights;
void main()
{
    vec4 P = vec4(aPos, 1.0);
    vWorld = vec3(dot(iRow0, P), dot(iRow1, P), dot(iRow2, P));
    // The inverse transpose of M = R*S is R*S^-1 = M*S^-2; S^2 are the squared column lengths.
    vec3 C0 = vec3(iRow0.x, iRow1.x, iRow2.x);
    vec3 C1 = vec3(iRow0.y, iRow1.y, iRow2.y);
    vec3 C2 = vec3(iRow0.z, iRow1.z, iRow2.z);
    vec3 S2 = max(vec3(dot(C0, C0), dot(C1, C1), dot(C2, C2)), vec3(1e-12));
    vec3 N = aNormal / S2;
    vNormal = vec3(dot(iRow0.xyz, N), dot(iRow1.xyz, N), dot(iRow2.xyz, N));
    vColor = iColor;
    vLights = iLights;
    vShadow = (uShadowNear * vec4(vWorld, 1.0)).xyz;
    gl_Position = uViewProj * vec4(vWorld, 1.0);
}
)";

// Depth only, from the sun: each instance's transform and nothing else.
const char* ShadowVS = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec4 iRow0;
layout(location = 3) in vec4 iRow1;
layout(location = 4) in vec4 iRow2;
uniform mat4 uLightViewProj;
void main()
{
    vec4 P = vec4(aPos, 1.0);
    gl_Position = uLightViewProj * vec4(dot(iRow0, P), dot(iRow1, P), dot(iRow2, P), 1.0);
}
)";

const char* ShadowFS = R"(#version 330 core
void main() {}
)";

const char* FogGLSL = R"(
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform float uFogStart;
uniform float uFogDensity;
vec3 ApplyFog(vec3 Color, vec3 World)
{
    float D = max(length(World - uEye) - uFogStart, 0.0);
    return mix(Color, uFogColor, 1.0 - exp(-D * uFogDensity));
}
// Scene light to screen: the exposure, then a filmic curve (a fit of the common film response) on
// the brightest channel, which scales all three: highlights roll off instead of clipping and keep
// their hue and saturation. Keep in step with FilmicToneMap and SceneColorShownAs.
uniform float uExposure;
vec3 ToneMap(vec3 Color)
{
    vec3 X = max(Color * uExposure, vec3(0.0));
    float M = max(max(X.r, X.g), max(X.b, 1e-6));
    float Shown = min(M * (2.51 * M + 0.03) / (M * (2.43 * M + 0.59) + 0.14), 1.0);
    return X * (Shown / M);
}
)";

const char* MeshFSBody = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec3 vShadow;
flat in vec4 vColor;
// x: how many lights reach this instance; y, z: their indices, one byte each from the low end.
flat in uvec4 vLights;
out vec4 oColor;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec4 uLightPosInvRadiusSq[32];  // xyz: position (cm); w: 1 / radius^2 (1/cm^2)
uniform vec3 uLightColor[32];
// The cascades side by side in one depth map: the near one on the left half, the far one on the right.
// Both look along the sunlight with the same axes, so a point's far-cascade coordinates are its
// near ones scaled and offset.
uniform sampler2DShadow uShadowMap;
uniform vec3 uShadowFarScale;
uniform vec3 uShadowFarOffset;
uniform float uShadowEdge;  // how far inside a cascade's 0..1 square a lookup stays (half a texel and more)
// 1 where the sun reaches the point, 0 in shadow, filtered over the nearest texels: from the near
// cascade where it covers the point, else from the far one; lit beyond both. Written without
// branches, which a software rasteriser would run both sides of anyway.
float SunLight()
{
    vec2 NearFromCentre = abs(vShadow.xy - 0.5);
    float UseNear = step(max(NearFromCentre.x, NearFromCentre.y), 0.5 - uShadowEdge) * step(vShadow.z, 1.0);
    vec3 Far = vShadow * uShadowFarScale + uShadowFarOffset;
    vec2 FarFromCentre = abs(Far.xy - 0.5);
    float Outside = step(0.5, max(FarFromCentre.x, FarFromCentre.y)) * (1.0 - UseNear);
    vec2 FarInside = clamp(Far.xy, vec2(uShadowEdge), vec2(1.0 - uShadowEdge));
    vec3 P = mix(vec3(0.5 + 0.5 * FarInside.x, FarInside.y, Far.z), vec3(0.5 * vShadow.x, vShadow.y, vShadow.z), UseNear);
    return max(texture(uShadowMap, P), Outside);
}
void main()
{
    vec3 N = normalize(vNormal);
    if (!gl_FrontFacing)
        N = -N;
    vec3 Light = mix(uGroundAmbient, uSkyAmbient, N.z * 0.5 + 0.5);
    float SunFacing = max(dot(N, -uSunDir), 0.0);
    Light += uSunColor * (SunFacing * SunLight());
#if POINT_LIGHTS
    // Only the lights whose reach touches this instance. The count is a varying, not a constant, so
    // the loop is not unrolled: a software rasteriser predicates unrolled branches and would pay
    // for every possible light on every fragment, while a real loop stops after the listed ones. It
    // tests at its end (a rasteriser that predicates runs a body once more to find a top test false).
    int Count = int(vLights.x);
    int K = 0;
    if (Count > 0) do
    {
        uint Word = K < 4 ? vLights.y : vLights.z;
        int I = int((Word >> uint(8 * (K & 3))) & 255u);
        vec3 L = uLightPosInvRadiusSq[I].xyz - vWorld;
        float DistSq = dot(L, L);
        // Window (1 - (d/r)^4)^2 over the inverse square law in metres (no nearer than 0.5 m).
        float RatioSq = DistSq * uLightPosInvRadiusSq[I].w;
        float Window = clamp(1.0 - RatioSq * RatioSq, 0.0, 1.0);
        float Falloff = Window * Window / max(DistSq * 1e-4, 0.25);
        Light += uLightColor[I] * (Falloff * max(dot(N, L) * inversesqrt(max(DistSq, 1e-6)), 0.0));
    } while (++K < Count);
#endif
    oColor = vec4(ToneMap(ApplyFog(vColor.rgb * Light, vWorld)), vColor.a);
}
)";

// The view ray through each corner of the screen; across the screen it changes linearly, so the
// interpolated ray is exact and the fragment shader only normalises it.
const char* SkyVS = R"(#version 330 core
uniform vec3 uForward;
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec2 uTanHalf;
out vec3 vRay;
void main()
{
    vec2 P = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vRay = uForward + uRight * (P.x * uTanHalf.x) + uUp * (P.y * uTanHalf.y);
    gl_Position = vec4(P, 1.0, 1.0);
}
)";

// Horizon to zenith above the horizon, horizon to ground below it. Both blends are written as one
// sum (each weight is 0 on the other side) because a software rasteriser runs both sides of a branch.
const char* SkyFS = R"(#version 330 core
in vec3 vRay;
out vec4 oColor;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
void main()
{
    float Z = vRay.z * inversesqrt(dot(vRay, vRay));
    float Up = pow(max(Z, 0.0), 0.55);
    float Down = min(max(-Z, 0.0) * 6.0, 1.0);
    oColor = vec4(uHorizon + (uZenith - uHorizon) * Up + (uGround - uHorizon) * Down, 1.0);
}
)";

const char* TextVS = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec2 vUV;
out vec4 vColor;
void main()
{
    vWorld = aPos;
    vUV = aUV;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

const char* SdfGLSL = R"(
uniform sampler2D uFont;
uniform float uSdfScale;
// Distance to the glyph edge in baked pixels, positive inside.
float GlyphDistance(vec2 UV) { return (texture(uFont, UV).r * 255.0 - 128.0) / uSdfScale; }
)";

const char* TextFSBody = R"(
in vec3 vWorld;
in vec2 vUV;
in vec4 vColor;
out vec4 oColor;
void main()
{
    float D = GlyphDistance(vUV);
    float A = clamp(D / max(fwidth(D), 1e-4) + 0.5, 0.0, 1.0);
    if (A <= 0.0)
        discard;
    oColor = vec4(ToneMap(ApplyFog(vColor.rgb, vWorld)), vColor.a * A);
}
)";

const char* OverlayVS = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aLocal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aOutline;
layout(location = 5) in vec2 aSize;
layout(location = 6) in vec4 aRadii;
layout(location = 7) in vec2 aParams;
layout(location = 8) in vec4 aClip;
uniform vec2 uTarget;
out vec2 vLocal;
flat out vec4 vClip;
out vec2 vUV;
out vec4 vColor;
out vec4 vOutline;
flat out vec2 vSize;
flat out vec4 vRadii;
flat out vec2 vParams;
void main()
{
    vLocal = aLocal;
    vUV = aUV;
    vColor = aColor;
    vOutline = aOutline;
    vSize = aSize;
    vRadii = aRadii;
    vParams = aParams;
    vClip = aClip;
    gl_Position = vec4(aPos.x / uTarget.x * 2.0 - 1.0, 1.0 - aPos.y / uTarget.y * 2.0, 0.0, 1.0);
}
)";

const char* OverlayFSBody = R"(
in vec2 vLocal;
in vec2 vUV;
in vec4 vColor;
in vec4 vOutline;
flat in vec2 vSize;
flat in vec4 vRadii;
flat in vec2 vParams;
flat in vec4 vClip;
uniform sampler2D uImage;
out vec4 oColor;
void main()
{
    if (vLocal.x < vClip.x || vLocal.y < vClip.y || vLocal.x > vClip.z || vLocal.y > vClip.w)
        discard;
    int Mode = int(vParams.x + 0.5);
    float Outline = vParams.y;
    if (Mode == 0 || Mode == 3)
    {
        vec4 Fill = Mode == 3 ? vColor * texture(uImage, vUV) : vColor;
        // A plain rectangle needs no distance: the quad is the box (the software rasteriser pays
        // for every instruction of every full-screen fragment).
        if (Outline <= 0.0 && max(max(vRadii.x, vRadii.y), max(vRadii.z, vRadii.w)) <= 0.0)
        {
            oColor = Fill;
            return;
        }
        // Rounded box: signed distance in px, negative inside; radii TL, TR, BR, BL.
        vec2 P = vLocal - vSize * 0.5;
        float R = P.x < 0.0 ? (P.y < 0.0 ? vRadii.x : vRadii.w) : (P.y < 0.0 ? vRadii.y : vRadii.z);
        R = min(R, min(vSize.x, vSize.y) * 0.5);
        vec2 Q = abs(P) - vSize * 0.5 + R;
        float D = length(max(Q, 0.0)) + min(max(Q.x, Q.y), 0.0) - R;
        float Coverage = clamp(0.5 - D, 0.0, 1.0);
        vec4 C = Fill;
        if (Outline > 0.0)
            C = mix(Fill, vOutline, clamp(D + Outline + 0.5, 0.0, 1.0));
        oColor = vec4(C.rgb, C.a * Coverage);
    }
    else if (Mode == 1)
    {
        oColor = texture(uImage, vUV) * vColor;
    }
    else
    {
        float D = GlyphDistance(vUV);
        float W = max(fwidth(D), 1e-4);
        float Fill = clamp(D / W + 0.5, 0.0, 1.0);
        if (Outline > 0.0)
        {
            float Around = clamp((D + Outline) / W + 0.5, 0.0, 1.0);
            vec4 C = mix(vOutline, vColor, Fill);
            oColor = vec4(C.rgb, C.a * Around);
        }
        else
            oColor = vec4(vColor.rgb, vColor.a * Fill);
    }
}
)";

GLuint CompileStage(GLenum Stage, const std::string& Source)
{
    GLuint Shader = glCreateShader(Stage);
    const char* Text = Source.c_str();
    glShaderSource(Shader, 1, &Text, nullptr);
    glCompileShader(Shader);
    GLint Ok = 0;
    glGetShaderiv(Shader, GL_COMPILE_STATUS, &Ok);
    if (!Ok)
    {
        char Log[2048] = {};
        glGetShaderInfoLog(Shader, sizeof(Log), nullptr, Log);
        GF_LOG(LogGLRender, Error, "Shader compile failed: %s", Log);
        glDeleteShader(Shader);
        return 0;
    }
    return Shader;
}

GLuint LinkProgram(const std::string& VS, const std::string& FS)
{
    GLuint V = CompileStage(GL_VERTEX_SHADER, VS);
    GLuint F = CompileStage(GL_FRAGMENT_SHADER, FS);
    if (!V || !F)
    {
        glDeleteShader(V);
        glDeleteShader(F);
        return 0;
    }
    GLuint P = glCreateProgram();
    glAttachShader(P, V);
    glAttachShader(P, F);
    glLinkProgram(P);
    glDeleteShader(V);
    glDeleteShader(F);
    GLint Ok = 0;
    glGetProgramiv(P, GL_LINK_STATUS, &Ok);
    if (!Ok)
    {
        char Log[2048] = {};
        glGetProgramInfoLog(P, sizeof(Log), nullptr, Log);
        GF_LOG(LogGLRender, Error, "Shader link failed: %s", Log);
        glDeleteProgram(P);
        return 0;
    }
    return P;
}

const std::string FSHeader = "#version 330 core\n";

struct FMat4
{
    float M[4][4] = {};  // [row][column], for column vectors: clip = M * P
};

FMat4 Multiply(const FMat4& A, const FMat4& B)
{
    FMat4 R;
    for (int I = 0; I < 4; ++I)
        for (int J = 0; J < 4; ++J)
            for (int K = 0; K < 4; ++K)
                R.M[I][J] += A.M[I][K] * B.M[K][J];
    return R;
}

// Engine world to GL clip space: the view looks down -Z with +X right and +Y up.
FMat4 MakeViewProj(const FRenderView& V, float Aspect, float& OutTanH, float& OutTanV)
{
    const float TanH = std::tan(std::clamp(V.HorizontalFOVDegrees, 5.f, 170.f) * 0.5f * 3.14159265f / 180.f);
    const float TanV = TanH / std::max(Aspect, 1e-3f);
    OutTanH = TanH;
    OutTanV = TanV;
    const FRenderVec3 &R = V.Right, &U = V.Up, &F = V.Forward, &E = V.Location;
    FMat4 View;
    const float Rows[3][3] = {{R.X, R.Y, R.Z}, {U.X, U.Y, U.Z}, {-F.X, -F.Y, -F.Z}};
    for (int I = 0; I < 3; ++I)
    {
        View.M[I][0] = Rows[I][0];
        View.M[I][1] = Rows[I][1];
        View.M[I][2] = Rows[I][2];
        View.M[I][3] = -(Rows[I][0] * E.X + Rows[I][1] * E.Y + Rows[I][2] * E.Z);
    }
    View.M[3][3] = 1.f;
    const float N = std::max(V.NearPlane, 0.01f), Far = std::max(V.FarPlane, N * 2.f);
    FMat4 Proj;
    Proj.M[0][0] = 1.f / TanH;
    Proj.M[1][1] = 1.f / TanV;
    Proj.M[2][2] = -(Far + N) / (Far - N);
    Proj.M[2][3] = -2.f * Far * N / (Far - N);
    Proj.M[3][2] = -1.f;
    return Multiply(Proj, View);
}

// The sun's shadow map: two cascades of ShadowCascadeTexels square, side by side in one depth map.
// The near one covers the view up to ShadowNearEnd from the eye (the hero and what is around it,
// crisp); the far one up to ShadowFarEnd, about where the fog takes over. Each is the bounding
// sphere of its slice of the view, so its size and texel stay the same however the camera turns,
// and its centre moves in whole texels, so shadows do not crawl as the camera moves.
constexpr int32 ShadowCascadeTexels = 1024;
constexpr float ShadowNearEnd = 1500.f;   // cm from the eye
constexpr float ShadowFarEnd = 25000.f;   // cm from the eye
// Casters whose middle width (of their three widths along their own axes) is under this many shadow
// texels are left out of a cascade (near, far): a post or a twig that thin throws no more than a
// faint line, while a board thin only one way still casts its broad shadow.
constexpr float MinShadowCasterTexels[2] = {1.f, 3.f};
// A caster draws with the distant version a view would use for a shape this many times its size in
// texels: shadows are filtered soft, so a coarser outline does not show.
constexpr float ShadowDetailScale = 0.35f;
// cm along the sunlight: the longest shadow a caster throws onto something in view.
constexpr float ShadowReach = 20000.f;

float Dot(const FRenderVec3& A, const FRenderVec3& B) { return A.X * B.X + A.Y * B.Y + A.Z * B.Z; }
FRenderVec3 Cross(const FRenderVec3& A, const FRenderVec3& B) { return {A.Y * B.Z - A.Z * B.Y, A.Z * B.X - A.X * B.Z, A.X * B.Y - A.Y * B.X}; }
FRenderVec3 Normalized(const FRenderVec3& V)
{
    const float L = std::sqrt(Dot(V, V));
    return L > 0.f ? FRenderVec3{V.X / L, V.Y / L, V.Z / L} : FRenderVec3{0.f, 0.f, -1.f};
}

// One cascade of the sun's shadow map: an orthographic view along the sunlight. Light space has x
// along Right, y along Up and depth along the sunlight (Forward), centred on (CentreX, CentreY).
struct FShadowCascade
{
    FRenderVec3 Forward, Right, Up;  // unit; Right = Up x Forward, as for the eye
    float CentreX = 0.f, CentreY = 0.f;  // cm in light space, whole texels
    float Radius = 1.f;                  // cm: half the cascade's width
    float NearDepth = 0.f, FarDepth = 1.f;  // cm along Forward
    float Texel = 1.f;                   // cm per texel

    // World to clip space for drawing the cascade (depth -1 at NearDepth, +1 at FarDepth).
    FMat4 ClipMatrix() const
    {
        FMat4 M;
        const float InvR = 1.f / Radius, InvD = 2.f / std::max(FarDepth - NearDepth, 1.f);
        const FRenderVec3* Axes[3] = {&Right, &Up, &Forward};
        const float Scales[3] = {InvR, InvR, InvD};
        const float Offsets[3] = {-CentreX * InvR, -CentreY * InvR, -NearDepth * InvD - 1.f};
        for (int I = 0; I < 3; ++I)
        {
            M.M[I][0] = Axes[I]->X * Scales[I];
            M.M[I][1] = Axes[I]->Y * Scales[I];
            M.M[I][2] = Axes[I]->Z * Scales[I];
            M.M[I][3] = Offsets[I];
        }
        M.M[3][3] = 1.f;
        return M;
    }
    // World to the cascade's map: x, y in 0..1 across it, z the depth in 0..1 less DepthBias (cm),
    // which keeps a lit surface from shadowing itself.
    FMat4 TextureMatrix(float DepthBias) const
    {
        FMat4 M = ClipMatrix();
        for (int I = 0; I < 3; ++I)
            for (int J = 0; J < 4; ++J)
                M.M[I][J] = 0.5f * M.M[I][J] + (J == 3 ? 0.5f : 0.f);
        M.M[2][3] -= DepthBias / std::max(FarDepth - NearDepth, 1.f);
        return M;
    }
};

// The cascade around the slice of the view from NearDist to FarDist (cm from the eye): the slice's
// bounding sphere, whose size depends only on the field of view, its centre snapped to whole texels.
FShadowCascade FitShadowCascade(const FRenderView& View, const FRenderVec3& SunDirection, float TanH, float TanV, float NearDist, float FarDist)
{
    FShadowCascade C;
    C.Forward = Normalized(SunDirection);
    const FRenderVec3 Reference = std::fabs(C.Forward.Z) > 0.99f ? FRenderVec3{1.f, 0.f, 0.f} : FRenderVec3{0.f, 0.f, 1.f};
    C.Right = Normalized(Cross(Reference, C.Forward));
    C.Up = Cross(C.Forward, C.Right);
    // A corner of the slice at distance D lies K * D off the view axis; the sphere's centre sits on
    // the axis where the near and far corners are equally far, or at the far end if that is nearer.
    const float KSq = TanH * TanH + TanV * TanV;
    const float Along = std::min(0.5f * (NearDist + FarDist) * (1.f + KSq), FarDist);
    C.Radius = std::sqrt((FarDist - Along) * (FarDist - Along) + KSq * FarDist * FarDist);
    C.Texel = 2.f * C.Radius / float(ShadowCascadeTexels);
    const FRenderVec3 Centre{View.Location.X + View.Forward.X * Along, View.Location.Y + View.Forward.Y * Along, View.Location.Z + View.Forward.Z * Along};
    C.CentreX = std::round(Dot(Centre, C.Right) / C.Texel) * C.Texel;
    C.CentreY = std::round(Dot(Centre, C.Up) / C.Texel) * C.Texel;
    const float CentreDepth = Dot(Centre, C.Forward);
    C.NearDepth = CentreDepth - C.Radius;
    C.FarDepth = CentreDepth + C.Radius;
    return C;
}

struct FGPUMesh
{
    GLuint Vao = 0, Vbo = 0, Ebo = 0;
    GLsizei IndexCount = 0;
    FRenderMeshId Distant = 0;  // drawn instead below SwitchPixels of screen height
    float SwitchPixels = 0.f;
    float Extent[3] = {0.f, 0.f, 0.f};  // cm: the largest distance of a vertex from the origin along x, y, z
};

// Depth slices of the opaque instances, drawn nearest first (each costs up to one draw per mesh).
constexpr uint32 OpaqueDepthSlices = 4;

// Parts the opaque pass is submitted in (a flush between parts).
constexpr size_t OpaqueSubmitParts = 4;

// Longest chain of distant meshes followed (guards against loops).
constexpr int32 MaxDistantSteps = 8;


// Per-instance data as the mesh shader reads it.
// Most point lights one instance is lit by; the nearest to the eye of those that reach it.
constexpr int32 MaxLightsPerInstance = 8;

struct FInstanceGPU
{
    float Rows[3][4];
    float Color[4];
    // [0]: the number of lights that reach the instance; [1], [2]: their indices into the frame's
    // light arrays, one byte each from the low byte up; [3] unused.
    uint32 Lights[4];
};
static_assert(MaxLightsPerInstance <= 8 && FGLRenderer::MaxPointLights <= 256, "light indices are packed as bytes, four to a word");

// Draws Count instances of Mesh whose FInstanceGPU records start at record First of the bound
// array buffer.
void DrawMeshInstances(const FGPUMesh& Mesh, size_t First, size_t Count)
{
    glBindVertexArray(Mesh.Vao);
    const size_t Offset = First * sizeof(FInstanceGPU);
    for (GLuint A = 0; A < 4; ++A)
        glVertexAttribPointer(2 + A, 4, GL_FLOAT, GL_FALSE, sizeof(FInstanceGPU), reinterpret_cast<void*>(Offset + A * 16));
    glVertexAttribIPointer(6, 4, GL_UNSIGNED_INT, sizeof(FInstanceGPU), reinterpret_cast<void*>(Offset + offsetof(FInstanceGPU, Lights)));
    glDrawElementsInstanced(GL_TRIANGLES, Mesh.IndexCount, GL_UNSIGNED_INT, nullptr, GLsizei(Count));
}

struct FTextVertex
{
    float Pos[3];
    float UV[2];
    float Color[4];
};

struct FOverlayVertex
{
    float Pos[2];
    float Local[2];
    float UV[2];
    float Color[4];
    float Outline[4];
    float Size[2];
    float Radii[4];
    float Params[2];  // mode (0 box, 1 image, 2 text, 3 textured box), outline width
    float Clip[4];    // px in the frame of Local: left, top, right, bottom
};

// Blends colour by the source alpha and leaves the target's alpha as it is (1 everywhere, since the
// opaque pass and the sky write 1), so frames and screenshots stay fully opaque.
void BlendOverOpaque() { glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE); }

void SetVec3(GLuint Program, const char* Name, const FRenderVec3& V) { glUniform3f(glGetUniformLocation(Program, Name), V.X, V.Y, V.Z); }
void SetColor3(GLuint Program, const char* Name, const FRenderColor& C, float Scale = 1.f)
{
    glUniform3f(glGetUniformLocation(Program, Name), C.R * Scale, C.G * Scale, C.B * Scale);
}
// The exposure, and the fog colour as scene light that the tone curve shows as the sky's horizon,
// so fully fogged meshes melt into the sky, which is drawn in its colours as they are.
void SetFogAndExposure(GLuint Program, const FRenderEnvironment& Env)
{
    const FRenderColor Fog = SceneColorShownAs(Env.SkyHorizon, Env.Exposure);
    SetColor3(Program, "uFogColor", Fog);
    glUniform1f(glGetUniformLocation(Program, "uExposure"), Env.Exposure);
}
}  // namespace

struct FGLRenderer::FImpl
{
    GLuint MeshProgram = 0, SkyProgram = 0, TextProgram = 0, OverlayProgram = 0;
    // The mesh shader without the point light loop, for instances no light reaches: even a loop
    // that runs no time costs a software rasteriser one pass through its body on every fragment.
    GLuint MeshUnlitProgram = 0;
    GLuint EmptyVao = 0;
    GLuint InstanceVbo = 0;
    GLuint TextVao = 0, TextVbo = 0;
    GLuint OverlayVao = 0, OverlayVbo = 0;
    GLuint FontTexture = 0, WhiteTexture = 0;
    GLuint Fbo = 0, ColorTexture = 0, DepthBuffer = 0;
    GLuint ShadowProgram = 0, ShadowFbo = 0, ShadowTexture = 0, ShadowInstanceVbo = 0;
    // This frame's world-to-map matrices of the cascades (near, far; x, y, z in 0..1) for the mesh
    // shaders. Zero until a frame draws shadows, which reads "lit" from a cleared map.
    FMat4 ShadowTextures[2];
    int32 TargetW = 0, TargetH = 0;
    bool bHasFrame = false;
    std::unordered_map<FRenderMeshId, FGPUMesh> Meshes;
    std::unordered_map<FRenderTextureId, GLuint> Textures;
    FRenderMeshId NextMesh = 1;
    FRenderTextureId NextTexture = 1;
    std::shared_ptr<const FFontAtlas> Font;  // shared with the widget layout
    FFontAtlas NoFont;
    FRenderStats Stats;

    // Per-frame scratch, kept to avoid allocation.
    std::vector<std::pair<FRenderMeshId, uint32>> Visible;  // (mesh drawn, instance index)
    std::vector<std::pair<FRenderMeshId, uint32>> Sorted;
    std::vector<float> OpaqueDistance;  // squared, per Visible entry
    std::vector<std::pair<uint64, uint32>> OpaqueKeys;  // (sort key, Visible entry)
    std::vector<std::pair<float, std::pair<FRenderMeshId, uint32>>> Translucent;
    std::vector<FInstanceGPU> InstanceData;
    std::vector<FTextVertex> TextVerts;
    std::vector<FOverlayVertex> OverlayVerts;
    std::vector<FGlyphQuad> Quads;
    std::vector<std::pair<float, const FRenderPointLight*>> Lights;
    float FrameLights[MaxPointLights][4] = {};  // this frame's lights: position (cm) and radius (cm)
    float FrameLightPosInvRadiusSq[MaxPointLights][4] = {};  // as the shader reads them
    float FrameLightColors[MaxPointLights][3] = {};          // linear, times the intensity
    int32 NumFrameLights = 0;
    std::vector<uint8> OpaqueLit;  // per Visible entry: 1 when a frame light reaches it
    std::vector<std::pair<FRenderMeshId, uint32>> ShadowCasters;  // (mesh drawn, instance index)
    std::vector<FInstanceGPU> ShadowData;

    void EnsureTarget(int32 W, int32 H);
    // Orders Visible roughly front to back, so that hidden pixels fail the depth test before they
    // are shaded, in few draw calls: the instances are cut by distance into OpaqueDepthSlices
    // slices of equal count and drawn slice after slice, grouped by mesh within a slice and front
    // to back within a group. The mesh order alternates between slices so that a mesh ending one
    // slice begins the next and the two groups share a draw call.
    // Opaque instances that a light reaches and those none reaches form separate groups (they draw
    // with different programs).
    void SortOpaqueFrontToBack();
    // Draws the shadow-casting instances into both cascades of the sun's shadow map (cleared to
    // "lit" when the sun casts no shadows) and sets ShadowTexture0/1.
    void DrawSunShadows(const FRenderScene& Scene, const FRenderView& View, const FRenderFrustum& Frustum, float TanH, float TanV);
    // cm: the middle one of an instance's widths along its own three axes (its mesh's extents
    // scaled by its transform); 0 for an unknown mesh.
    float MiddleWidth(const FMeshInstance& Instance) const;
    // Picks this frame's lights: the MaxPointLights nearest the eye whose reach is in view.
    void SelectLights(const FRenderScene& Scene, const FRenderView& View, const FRenderFrustum& Frustum);
    // True when frame light L reaches the instance's bounds (always, for unbounded instances).
    bool LightReaches(int32 L, const FMeshInstance& Instance) const;
    // Sets the frame's view, sun, ambient, fog and (on the lit program) light uniforms of a mesh program.
    void SetMeshUniforms(GLuint Program, const FRenderScene& Scene, const FRenderView& View, const FMat4& ViewProj) const;
    void DrawInstances(const FRenderScene& Scene, const std::vector<std::pair<FRenderMeshId, uint32>>& Order, bool bTranslucent);
    // The mesh an instance draws with when its bounds cover ScreenPixels of screen height.
    FRenderMeshId ChooseMesh(FRenderMeshId Mesh, float ScreenPixels) const;
    void DrawTexts(const FRenderScene& Scene, const FRenderView& View, const FMat4& ViewProj);
    void DrawOverlay(const FOverlayDrawList& Overlay);
    // Draws the scene seen from View into the rectangle of Width x Height px at (X, Y) from the
    // target's top left, at the rectangle's aspect ratio: the sun's shadow map fitted to this view,
    // then the opaque meshes, the sky, world texts and translucent meshes. bClearTarget clears the
    // whole target first (the first view of a frame).
    void DrawView(const FRenderScene& Scene, const FRenderView& View, int32 X, int32 Y, int32 Width, int32 Height, bool bClearTarget);
    // The frame of Count views (RenderFrame is one view over the whole target).
    void RenderViews(int32 Width, int32 Height, const FRenderScene& Scene, const FRenderViewport* Views, size_t Count, const FOverlayDrawList& Overlay);
};

FGLRenderer::FGLRenderer() : Impl(std::make_unique<FImpl>()) {}

FGLRenderer::~FGLRenderer()
{
    if (!Impl->MeshProgram)
        return;
    for (auto& [Id, Mesh] : Impl->Meshes)
    {
        glDeleteVertexArrays(1, &Mesh.Vao);
        glDeleteBuffers(1, &Mesh.Vbo);
        glDeleteBuffers(1, &Mesh.Ebo);
    }
    for (auto& [Id, Texture] : Impl->Textures)
        glDeleteTextures(1, &Texture);
    for (GLuint P : {Impl->MeshProgram, Impl->MeshUnlitProgram, Impl->SkyProgram, Impl->TextProgram, Impl->OverlayProgram, Impl->ShadowProgram})
        glDeleteProgram(P);
    GLuint Buffers[] = {Impl->InstanceVbo, Impl->TextVbo, Impl->OverlayVbo, Impl->ShadowInstanceVbo};
    glDeleteBuffers(4, Buffers);
    glDeleteTextures(1, &Impl->ShadowTexture);
    glDeleteFramebuffers(1, &Impl->ShadowFbo);
    GLuint Vaos[] = {Impl->EmptyVao, Impl->TextVao, Impl->OverlayVao};
    glDeleteVertexArrays(3, Vaos);
    GLuint Texs[] = {Impl->FontTexture, Impl->WhiteTexture, Impl->ColorTexture};
    glDeleteTextures(3, Texs);
    glDeleteRenderbuffers(1, &Impl->DepthBuffer);
    glDeleteFramebuffers(1, &Impl->Fbo);
}

bool FGLRenderer::Initialize(const FString& FontPath)
{
    FImpl& I = *Impl;
    const std::string Fog = FogGLSL, Sdf = SdfGLSL;
    I.MeshProgram = LinkProgram(MeshVS, FSHeader + "#define POINT_LIGHTS 1\n" + Fog + MeshFSBody);
    I.MeshUnlitProgram = LinkProgram(MeshVS, FSHeader + "#define POINT_LIGHTS 0\n" + Fog + MeshFSBody);
    I.SkyProgram = LinkProgram(SkyVS, SkyFS);
    I.TextProgram = LinkProgram(TextVS, FSHeader + Fog + Sdf + TextFSBody);
    I.OverlayProgram = LinkProgram(OverlayVS, FSHeader + Sdf + OverlayFSBody);
    I.ShadowProgram = LinkProgram(ShadowVS, ShadowFS);
    if (!I.MeshProgram || !I.MeshUnlitProgram || !I.SkyProgram || !I.TextProgram || !I.OverlayProgram || !I.ShadowProgram)
    {
        GF_LOG(LogGLRender, Error, "The OpenGL renderer cannot start: its shaders did not build (GL %s).", reinterpret_cast<const char*>(glGetString(GL_VERSION)));
        return false;
    }
    glGenVertexArrays(1, &I.EmptyVao);
    glGenBuffers(1, &I.InstanceVbo);
    glGenBuffers(1, &I.ShadowInstanceVbo);

    // The sun's shadow map: depth, compared on lookup and filtered over neighbouring texels.
    glGenTextures(1, &I.ShadowTexture);
    glBindTexture(GL_TEXTURE_2D, I.ShadowTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, 2 * ShadowCascadeTexels, ShadowCascadeTexels, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &I.ShadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, I.ShadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, I.ShadowTexture, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        GF_LOG(LogGLRender, Error, "The sun's shadow map target is incomplete; shadows may be wrong.");
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    glGenVertexArrays(1, &I.TextVao);
    glGenBuffers(1, &I.TextVbo);
    glBindVertexArray(I.TextVao);
    glBindBuffer(GL_ARRAY_BUFFER, I.TextVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(FTextVertex), reinterpret_cast<void*>(offsetof(FTextVertex, Pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(FTextVertex), reinterpret_cast<void*>(offsetof(FTextVertex, UV)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(FTextVertex), reinterpret_cast<void*>(offsetof(FTextVertex, Color)));

    glGenVertexArrays(1, &I.OverlayVao);
    glGenBuffers(1, &I.OverlayVbo);
    glBindVertexArray(I.OverlayVao);
    glBindBuffer(GL_ARRAY_BUFFER, I.OverlayVbo);
    struct FAttr
    {
        GLint Size;
        size_t Offset;
    };
    const FAttr Attrs[] = {{2, offsetof(FOverlayVertex, Pos)},     {2, offsetof(FOverlayVertex, Local)}, {2, offsetof(FOverlayVertex, UV)},
                           {4, offsetof(FOverlayVertex, Color)},   {4, offsetof(FOverlayVertex, Outline)}, {2, offsetof(FOverlayVertex, Size)},
                           {4, offsetof(FOverlayVertex, Radii)},   {2, offsetof(FOverlayVertex, Params)}, {4, offsetof(FOverlayVertex, Clip)}};
    for (GLuint A = 0; A < GLuint(std::size(Attrs)); ++A)
    {
        glEnableVertexAttribArray(A);
        glVertexAttribPointer(A, Attrs[A].Size, GL_FLOAT, GL_FALSE, sizeof(FOverlayVertex), reinterpret_cast<void*>(Attrs[A].Offset));
    }
    glBindVertexArray(0);

    const uint8 White[4] = {255, 255, 255, 255};
    glGenTextures(1, &I.WhiteTexture);
    glBindTexture(GL_TEXTURE_2D, I.WhiteTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_SRGB8_ALPHA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, White);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    const FString Path = FontPath.IsEmpty() ? FFontAtlas::FindDefaultFontPath() : FontPath;
    I.Font = FFontAtlas::LoadShared(Path);
    if (I.Font)
    {
        glGenTextures(1, &I.FontTexture);
        glBindTexture(GL_TEXTURE_2D, I.FontTexture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, I.Font->GetWidth(), I.Font->GetHeight(), 0, GL_RED, GL_UNSIGNED_BYTE, I.Font->GetPixels().data());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    GF_LOG(LogGLRender, Log, "OpenGL renderer on %s (%s).", reinterpret_cast<const char*>(glGetString(GL_RENDERER)), reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    return true;
}

const FRenderStats& FGLRenderer::GetStats() const { return Impl->Stats; }
const FFontAtlas& FGLRenderer::GetFont() const { return Impl->Font ? *Impl->Font : Impl->NoFont; }

FRenderMeshId FGLRenderer::RegisterMesh(const FRenderMeshData& Data)
{
    if (!ValidateMeshData(Data))
        return 0;
    FGPUMesh Mesh;
    glGenVertexArrays(1, &Mesh.Vao);
    glGenBuffers(1, &Mesh.Vbo);
    glGenBuffers(1, &Mesh.Ebo);
    glBindVertexArray(Mesh.Vao);
    glBindBuffer(GL_ARRAY_BUFFER, Mesh.Vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(Data.Vertices.size() * sizeof(FRenderMeshData::FVertex)), Data.Vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(FRenderMeshData::FVertex), reinterpret_cast<void*>(offsetof(FRenderMeshData::FVertex, Position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(FRenderMeshData::FVertex), reinterpret_cast<void*>(offsetof(FRenderMeshData::FVertex, Normal)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, Mesh.Ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(Data.Indices.size() * sizeof(uint32)), Data.Indices.data(), GL_STATIC_DRAW);
    for (GLuint A = 2; A <= 6; ++A)
    {
        glEnableVertexAttribArray(A);
        glVertexAttribDivisor(A, 1);
    }
    glBindVertexArray(0);
    Mesh.IndexCount = GLsizei(Data.Indices.size());
    for (const FRenderMeshData::FVertex& V : Data.Vertices)
    {
        Mesh.Extent[0] = std::max(Mesh.Extent[0], std::fabs(V.Position.X));
        Mesh.Extent[1] = std::max(Mesh.Extent[1], std::fabs(V.Position.Y));
        Mesh.Extent[2] = std::max(Mesh.Extent[2], std::fabs(V.Position.Z));
    }
    const FRenderMeshId Id = Impl->NextMesh++;
    Impl->Meshes[Id] = Mesh;
    return Id;
}

void FGLRenderer::SetDistantMesh(FRenderMeshId Mesh, FRenderMeshId Distant, float SwitchPixels)
{
    const auto It = Impl->Meshes.find(Mesh);
    if (It == Impl->Meshes.end() || Mesh == Distant || (Distant != 0 && !Impl->Meshes.count(Distant)))
        return;
    It->second.Distant = Distant;
    It->second.SwitchPixels = SwitchPixels;
}

FRenderTextureId FGLRenderer::CreateTexture(int32 Width, int32 Height, const std::vector<uint8>& Pixels)
{
    if (Width <= 0 || Height <= 0 || Pixels.size() != size_t(Width) * size_t(Height) * 4)
    {
        GF_LOG(LogGLRender, Warning, "Texture of %dx%d with %zu bytes is malformed; not created.", Width, Height, Pixels.size());
        return 0;
    }
    GLuint Texture = 0;
    glGenTextures(1, &Texture);
    glBindTexture(GL_TEXTURE_2D, Texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_SRGB8_ALPHA8, Width, Height, 0, GL_RGBA, GL_UNSIGNED_BYTE, Pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    const FRenderTextureId Id = Impl->NextTexture++;
    Impl->Textures[Id] = Texture;
    return Id;
}

void FGLRenderer::FImpl::EnsureTarget(int32 W, int32 H)
{
    if (Fbo && W == TargetW && H == TargetH)
        return;
    if (!Fbo)
    {
        glGenFramebuffers(1, &Fbo);
        glGenTextures(1, &ColorTexture);
        glGenRenderbuffers(1, &DepthBuffer);
    }
    TargetW = W;
    TargetH = H;
    glBindTexture(GL_TEXTURE_2D, ColorTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_SRGB8_ALPHA8, W, H, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindRenderbuffer(GL_RENDERBUFFER, DepthBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, W, H);
    glBindFramebuffer(GL_FRAMEBUFFER, Fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, ColorTexture, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, DepthBuffer);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        GF_LOG(LogGLRender, Error, "The %dx%d render target is incomplete; frames will be blank.", W, H);
}

void FGLRenderer::FImpl::DrawSunShadows(const FRenderScene& Scene, const FRenderView& View, const FRenderFrustum& Frustum, float TanH, float TanV)
{
    const FRenderEnvironment& Env = Scene.Environment;
    glBindFramebuffer(GL_FRAMEBUFFER, ShadowFbo);
    glViewport(0, 0, 2 * ShadowCascadeTexels, ShadowCascadeTexels);
    glDepthMask(GL_TRUE);
    glClearDepth(1.0);
    glClear(GL_DEPTH_BUFFER_BIT);
    if (!Env.bSunCastsShadows || Env.SunIntensity <= 0.f)
        return;  // a cleared map reads "lit" everywhere

    FShadowCascade Fitted[2] = {FitShadowCascade(View, Env.SunDirection, TanH, TanV, View.NearPlane, ShadowNearEnd),
                                FitShadowCascade(View, Env.SunDirection, TanH, TanV, ShadowNearEnd, ShadowFarEnd)};
    // The near cascade reaches down the sunlight as far as any shadow does, so every point inside
    // its square reads it; a caster inside that square then shadows nothing the far cascade serves.
    Fitted[0].FarDepth += ShadowReach;
    const FShadowCascade& Near = Fitted[0];
    const float NearRoom = Near.Radius - 2.f * Near.Texel;
    glUseProgram(ShadowProgram);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Only the faces turned away from the sun are drawn: the depth stored is that of a shape's far
    // side, so its lit side never shadows itself, and its dark side is dark anyway.
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glCullFace(GL_FRONT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.f, 2.f);
    glBindBuffer(GL_ARRAY_BUFFER, ShadowInstanceVbo);
    const FRenderVec3 Sweep{Fitted[0].Forward.X * ShadowReach, Fitted[0].Forward.Y * ShadowReach, Fitted[0].Forward.Z * ShadowReach};
    for (int32 Index = 0; Index < 2; ++Index)
    {
        FShadowCascade C = Fitted[Index];
        // Casters whose bounds reach the cascade's square and lie before its far end; the near end
        // moves toward the sun to take in every one of them.
        ShadowCasters.clear();
        float NearDepth = C.NearDepth;
        constexpr float MaxCasterReach = 50000.f;  // cm toward the sun beyond the cascade's sphere
        for (uint32 I = 0; I < Scene.Meshes.size(); ++I)
        {
            const FMeshInstance& M = Scene.Meshes[I];
            if (M.Mesh == 0 || !M.bCastShadow || M.bTranslucent)
                continue;
            const bool bBounded = M.BoundsRadius > 0.f;
            const float R = bBounded ? M.BoundsRadius : 0.f;
            if (bBounded && MiddleWidth(M) < MinShadowCasterTexels[Index] * C.Texel)
                continue;
            const float X = Dot(M.BoundsCenter, C.Right) - C.CentreX, Y = Dot(M.BoundsCenter, C.Up) - C.CentreY;
            const float Depth = Dot(M.BoundsCenter, C.Forward);
            if (bBounded && (std::fabs(X) > C.Radius + R || std::fabs(Y) > C.Radius + R || Depth - R > C.FarDepth))
                continue;
            // A caster whose shadow, cast down the sunlight as far as ShadowReach, stays out of view
            // darkens nothing that is drawn.
            if (bBounded && !Frustum.IntersectsSweptSphere(M.BoundsCenter, R, Sweep))
                continue;
            if (Index == 1 && bBounded && std::fabs(Dot(M.BoundsCenter, Near.Right) - Near.CentreX) + R < NearRoom &&
                std::fabs(Dot(M.BoundsCenter, Near.Up) - Near.CentreY) + R < NearRoom)
                continue;
            if (bBounded)
                NearDepth = std::min(NearDepth, Depth - R);
            ShadowCasters.emplace_back(ChooseMesh(M.Mesh, bBounded ? ShadowDetailScale * 2.f * R / C.Texel : 1e9f), I);
        }
        C.NearDepth = std::max(NearDepth, C.NearDepth - MaxCasterReach) - 1.f;
        ShadowTextures[Index] = C.TextureMatrix(1.5f * C.Texel);
        if (ShadowCasters.empty())
            continue;
        std::sort(ShadowCasters.begin(), ShadowCasters.end());
        ShadowData.resize(ShadowCasters.size());
        for (size_t K = 0; K < ShadowCasters.size(); ++K)
            std::memcpy(ShadowData[K].Rows, Scene.Meshes[ShadowCasters[K].second].Rows, sizeof(ShadowData[K].Rows));
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(ShadowData.size() * sizeof(FInstanceGPU)), ShadowData.data(), GL_STREAM_DRAW);
        const FMat4 Clip = C.ClipMatrix();
        glUniformMatrix4fv(glGetUniformLocation(ShadowProgram, "uLightViewProj"), 1, GL_TRUE, &Clip.M[0][0]);
        glViewport(Index * ShadowCascadeTexels, 0, ShadowCascadeTexels, ShadowCascadeTexels);
        for (size_t Start = 0; Start < ShadowCasters.size();)
        {
            const FRenderMeshId MeshId = ShadowCasters[Start].first;
            size_t End = Start + 1;
            while (End < ShadowCasters.size() && ShadowCasters[End].first == MeshId)
                ++End;
            const auto It = Meshes.find(MeshId);
            if (It != Meshes.end())
            {
                DrawMeshInstances(It->second, Start, End - Start);
                Stats.ShadowCastersDrawn += int32(End - Start);
                Stats.ShadowTriangles += It->second.IndexCount / 3 * GLsizei(End - Start);
            }
            Start = End;
        }
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glCullFace(GL_BACK);
    glFlush();  // the rasteriser starts on the shadow map while the main pass is recorded
}

float FGLRenderer::FImpl::MiddleWidth(const FMeshInstance& Instance) const
{
    const auto It = Meshes.find(Instance.Mesh);
    if (It == Meshes.end())
        return 0.f;
    float Widths[3];
    for (int Axis = 0; Axis < 3; ++Axis)
    {
        const float* R0 = Instance.Rows[0];
        const float* R1 = Instance.Rows[1];
        const float* R2 = Instance.Rows[2];
        const float Scale = std::sqrt(R0[Axis] * R0[Axis] + R1[Axis] * R1[Axis] + R2[Axis] * R2[Axis]);
        Widths[Axis] = 2.f * It->second.Extent[Axis] * Scale;
    }
    std::sort(Widths, Widths + 3);
    return Widths[1];
}

void FGLRenderer::FImpl::SelectLights(const FRenderScene& Scene, const FRenderView& View, const FRenderFrustum& Frustum)
{
    Lights.clear();
    const FRenderVec3& E = View.Location;
    for (const FRenderPointLight& L : Scene.PointLights)
    {
        if (L.IntensityCandelas <= 0.f || L.AttenuationRadius <= 0.f || !Frustum.IntersectsSphere(L.Position, L.AttenuationRadius))
            continue;
        const float DX = L.Position.X - E.X, DY = L.Position.Y - E.Y, DZ = L.Position.Z - E.Z;
        Lights.emplace_back(DX * DX + DY * DY + DZ * DZ, &L);
    }
    const size_t Count = std::min<size_t>(Lights.size(), MaxPointLights);
    std::partial_sort(Lights.begin(), Lights.begin() + std::ptrdiff_t(Count), Lights.end(),
                      [](const auto& A, const auto& B) { return A.first < B.first; });
    float (&PosRadius)[MaxPointLights][4] = FrameLights;
    float (&PosInvRadiusSq)[MaxPointLights][4] = FrameLightPosInvRadiusSq;
    float (&Colors)[MaxPointLights][3] = FrameLightColors;
    for (size_t I = 0; I < Count; ++I)
    {
        const FRenderPointLight& L = *Lights[I].second;
        const float K = L.IntensityCandelas * Scene.Environment.PointLightScale;
        PosRadius[I][0] = L.Position.X, PosRadius[I][1] = L.Position.Y, PosRadius[I][2] = L.Position.Z, PosRadius[I][3] = L.AttenuationRadius;
        PosInvRadiusSq[I][0] = L.Position.X, PosInvRadiusSq[I][1] = L.Position.Y, PosInvRadiusSq[I][2] = L.Position.Z;
        PosInvRadiusSq[I][3] = 1.f / (L.AttenuationRadius * L.AttenuationRadius);
        Colors[I][0] = L.Color.R * K, Colors[I][1] = L.Color.G * K, Colors[I][2] = L.Color.B * K;
    }
    NumFrameLights = int32(Count);
    Stats.PointLightsUsed = int32(Count);
}

bool FGLRenderer::FImpl::LightReaches(int32 L, const FMeshInstance& Instance) const
{
    const float* P = FrameLights[L];
    const float DX = P[0] - Instance.BoundsCenter.X, DY = P[1] - Instance.BoundsCenter.Y, DZ = P[2] - Instance.BoundsCenter.Z;
    const float Reach = P[3] + (Instance.BoundsRadius > 0.f ? Instance.BoundsRadius : 1e9f);
    return DX * DX + DY * DY + DZ * DZ < Reach * Reach;
}

void FGLRenderer::FImpl::SetMeshUniforms(GLuint Program, const FRenderScene& Scene, const FRenderView& View, const FMat4& ViewProj) const
{
    const FRenderEnvironment& Env = Scene.Environment;
    glUseProgram(Program);
    glUniformMatrix4fv(glGetUniformLocation(Program, "uViewProj"), 1, GL_TRUE, &ViewProj.M[0][0]);
    FRenderVec3 Sun = Env.SunDirection;
    const float SunLen = std::sqrt(Sun.X * Sun.X + Sun.Y * Sun.Y + Sun.Z * Sun.Z);
    if (SunLen > 0.f)
        Sun = {Sun.X / SunLen, Sun.Y / SunLen, Sun.Z / SunLen};
    SetVec3(Program, "uSunDir", Sun);
    SetColor3(Program, "uSunColor", Env.SunColor, Env.SunIntensity);
    SetColor3(Program, "uSkyAmbient", Env.SkyAmbient);
    SetColor3(Program, "uGroundAmbient", Env.GroundAmbient);
    SetVec3(Program, "uEye", View.Location);
    SetFogAndExposure(Program, Env);
    // The far cascade's map coordinates from the near one's, row by row (the rows share their axes).
    float FarScale[3] = {1.f, 1.f, 1.f}, FarOffset[3] = {0.f, 0.f, 0.f};
    for (int Row = 0; Row < 3; ++Row)
    {
        const float* Near = ShadowTextures[0].M[Row];
        const float* Far = ShadowTextures[1].M[Row];
        int Axis = 0;
        for (int K = 1; K < 3; ++K)
            Axis = std::fabs(Near[K]) > std::fabs(Near[Axis]) ? K : Axis;
        if (Near[Axis] != 0.f)
            FarScale[Row] = Far[Axis] / Near[Axis];
        FarOffset[Row] = Far[3] - FarScale[Row] * Near[3];
    }
    glUniformMatrix4fv(glGetUniformLocation(Program, "uShadowNear"), 1, GL_TRUE, &ShadowTextures[0].M[0][0]);
    glUniform3fv(glGetUniformLocation(Program, "uShadowFarScale"), 1, FarScale);
    glUniform3fv(glGetUniformLocation(Program, "uShadowFarOffset"), 1, FarOffset);
    glUniform1i(glGetUniformLocation(Program, "uShadowMap"), 2);
    glUniform1f(glGetUniformLocation(Program, "uShadowEdge"), 1.5f / float(ShadowCascadeTexels));
    glUniform1f(glGetUniformLocation(Program, "uFogStart"), Env.FogStart);
    glUniform1f(glGetUniformLocation(Program, "uFogDensity"), Env.FogDensity);
    if (Program == MeshProgram && NumFrameLights > 0)
    {
        glUniform4fv(glGetUniformLocation(Program, "uLightPosInvRadiusSq"), GLsizei(NumFrameLights), &FrameLightPosInvRadiusSq[0][0]);
        glUniform3fv(glGetUniformLocation(Program, "uLightColor"), GLsizei(NumFrameLights), &FrameLightColors[0][0]);
    }
}

void FGLRenderer::FImpl::SortOpaqueFrontToBack()
{
    const size_t Count = Visible.size();
    // A non-negative float's bits order as the float does.
    auto DistanceBits = [this](uint32 Entry) {
        uint32 Bits = 0;
        std::memcpy(&Bits, &OpaqueDistance[Entry], sizeof(Bits));
        return uint64(Bits);
    };
    OpaqueKeys.resize(Count);
    for (uint32 K = 0; K < Count; ++K)
        OpaqueKeys[K] = {DistanceBits(K), K};
    std::sort(OpaqueKeys.begin(), OpaqueKeys.end());
    // Key: slice (top byte), lit and mesh (ascending in even slices, descending in odd ones), distance.
    for (size_t Rank = 0; Rank < Count; ++Rank)
    {
        const uint32 Entry = OpaqueKeys[Rank].second;
        const uint64 Slice = uint64(Rank * OpaqueDepthSlices / Count);
        const uint64 Group = (uint64(OpaqueLit[Entry]) << 23) | (uint64(Visible[Entry].first) & 0x7FFFFFu);
        const uint64 MeshKey = (Slice & 1) ? 0xFFFFFFu - Group : Group;
        OpaqueKeys[Rank].first = (Slice << 56) | (MeshKey << 32) | DistanceBits(Entry);
    }
    std::sort(OpaqueKeys.begin(), OpaqueKeys.end());
    Sorted.clear();
    for (const auto& Key : OpaqueKeys)
        Sorted.push_back(Visible[Key.second]);
    Visible.swap(Sorted);
}

FRenderMeshId FGLRenderer::FImpl::ChooseMesh(FRenderMeshId Mesh, float ScreenPixels) const
{
    for (int32 Step = 0; Step < MaxDistantSteps; ++Step)
    {
        const auto It = Meshes.find(Mesh);
        if (It == Meshes.end() || It->second.Distant == 0 || ScreenPixels >= It->second.SwitchPixels)
            break;
        Mesh = It->second.Distant;
    }
    return Mesh;
}

void FGLRenderer::FImpl::DrawInstances(const FRenderScene& Scene, const std::vector<std::pair<FRenderMeshId, uint32>>& Order, bool bTranslucent)
{
    if (Order.empty())
        return;
    InstanceData.resize(Order.size());
    for (size_t I = 0; I < Order.size(); ++I)
    {
        const FMeshInstance& Src = Scene.Meshes[Order[I].second];
        std::memcpy(InstanceData[I].Rows, Src.Rows, sizeof(Src.Rows));
        InstanceData[I].Color[0] = Src.Color.R;
        InstanceData[I].Color[1] = Src.Color.G;
        InstanceData[I].Color[2] = Src.Color.B;
        InstanceData[I].Color[3] = bTranslucent ? std::clamp(Src.Color.A, 0.f, 1.f) : 1.f;
        uint32 Used = 0;
        uint32 Packed[2] = {0, 0};
        for (int32 L = 0; L < NumFrameLights && Used < uint32(MaxLightsPerInstance); ++L)
        {
            if (LightReaches(L, Src))
            {
                Packed[Used / 4] |= uint32(L) << (8 * (Used % 4));
                ++Used;
            }
        }
        InstanceData[I].Lights[0] = Used;
        InstanceData[I].Lights[1] = Packed[0];
        InstanceData[I].Lights[2] = Packed[1];
        InstanceData[I].Lights[3] = 0;
    }
    glBindBuffer(GL_ARRAY_BUFFER, InstanceVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(InstanceData.size() * sizeof(FInstanceGPU)), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(InstanceData.size() * sizeof(FInstanceGPU)), InstanceData.data());
    // Consecutive instances of one mesh make one draw call, with the lit or the unlit program.
    GLuint Bound = 0;
    for (size_t Start = 0; Start < Order.size();)
    {
        const FRenderMeshId MeshId = Order[Start].first;
        const bool bLit = InstanceData[Start].Lights[0] > 0;
        size_t End = Start + 1;
        while (End < Order.size() && Order[End].first == MeshId && (InstanceData[End].Lights[0] > 0) == bLit)
            ++End;
        const auto It = Meshes.find(MeshId);
        if (It != Meshes.end())
        {
            const GLuint Program = bLit ? MeshProgram : MeshUnlitProgram;
            if (Program != Bound)
                glUseProgram(Bound = Program);
            DrawMeshInstances(It->second, Start, End - Start);
            ++Stats.DrawCalls;
            Stats.InstancesDrawn += int32(End - Start);
            Stats.TrianglesDrawn += It->second.IndexCount / 3 * GLsizei(End - Start);
            if (bTranslucent)
                Stats.TranslucentDrawn += int32(End - Start);
        }
        // Hand the opaque pass over in parts: the GPU (or a software rasteriser's threads) starts
        // on the nearest instances while the farther ones are still being recorded.
        if (!bTranslucent && End < Order.size() && Start * OpaqueSubmitParts / Order.size() != End * OpaqueSubmitParts / Order.size())
            glFlush();
        Start = End;
    }
}

void FGLRenderer::FImpl::DrawTexts(const FRenderScene& Scene, const FRenderView& View, const FMat4& ViewProj)
{
    if (Scene.Texts.empty() || !Font)
        return;
    TextVerts.clear();
    for (const FRenderText& T : Scene.Texts)
    {
        Quads.clear();
        const float HAlign = T.HAlign == ERenderTextHAlign::Left ? 0.f : T.HAlign == ERenderTextHAlign::Center ? 0.5f : 1.f;
        const float Size = T.WorldSize;
        if (Font->LayoutText(T.Text, Size, HAlign, Quads) == 0)
            continue;
        const float BlockW = Font->MeasureText(T.Text, Size);
        const float BlockH = Size * float(FFontAtlas::CountLines(T.Text));
        // Layout x runs right along the line and y down; the origin moves by the alignment.
        const float OriginX = BlockW * HAlign;
        const float OriginY = T.VAlign == ERenderTextVAlign::TextCenter ? BlockH * 0.5f : T.VAlign == ERenderTextVAlign::TextBottom ? BlockH : 0.f;
        for (const FGlyphQuad& Q : Quads)
        {
            const float Corners[4][4] = {{Q.X0, Q.Y0, Q.U0, Q.V0}, {Q.X1, Q.Y0, Q.U1, Q.V0}, {Q.X1, Q.Y1, Q.U1, Q.V1}, {Q.X0, Q.Y1, Q.U0, Q.V1}};
            FTextVertex V[4];
            for (int C = 0; C < 4; ++C)
            {
                // Local frame: reading direction is -Y, up is +Z, the face at x = 0.
                const float LY = -(Corners[C][0] - OriginX);
                const float LZ = OriginY - Corners[C][1];
                for (int R = 0; R < 3; ++R)
                    V[C].Pos[R] = T.Rows[R][1] * LY + T.Rows[R][2] * LZ + T.Rows[R][3];
                V[C].UV[0] = Corners[C][2];
                V[C].UV[1] = Corners[C][3];
                V[C].Color[0] = T.Color.R, V[C].Color[1] = T.Color.G, V[C].Color[2] = T.Color.B, V[C].Color[3] = T.Color.A;
            }
            for (int Index : {0, 1, 2, 0, 2, 3})
                TextVerts.push_back(V[Index]);
            ++Stats.TextGlyphs;
        }
    }
    if (TextVerts.empty())
        return;
    glUseProgram(TextProgram);
    glUniformMatrix4fv(glGetUniformLocation(TextProgram, "uViewProj"), 1, GL_TRUE, &ViewProj.M[0][0]);
    SetVec3(TextProgram, "uEye", View.Location);
    SetFogAndExposure(TextProgram, Scene.Environment);
    glUniform1f(glGetUniformLocation(TextProgram, "uFogStart"), Scene.Environment.FogStart);
    glUniform1f(glGetUniformLocation(TextProgram, "uFogDensity"), Scene.Environment.FogDensity);
    glUniform1f(glGetUniformLocation(TextProgram, "uSdfScale"), FFontAtlas::SdfPixelScale);
    glUniform1i(glGetUniformLocation(TextProgram, "uFont"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, FontTexture);
    glBindVertexArray(TextVao);
    glBindBuffer(GL_ARRAY_BUFFER, TextVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(TextVerts.size() * sizeof(FTextVertex)), TextVerts.data(), GL_STREAM_DRAW);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    BlendOverOpaque();
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(TextVerts.size()));
    ++Stats.DrawCalls;
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
}

void FGLRenderer::FImpl::DrawOverlay(const FOverlayDrawList& Overlay)
{
    if (Overlay.IsEmpty())
        return;
    glUseProgram(OverlayProgram);
    glUniform2f(glGetUniformLocation(OverlayProgram, "uTarget"), float(TargetW), float(TargetH));
    glUniform1f(glGetUniformLocation(OverlayProgram, "uSdfScale"), FFontAtlas::SdfPixelScale);
    glUniform1i(glGetUniformLocation(OverlayProgram, "uFont"), 0);
    glUniform1i(glGetUniformLocation(OverlayProgram, "uImage"), 1);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, FontTexture);
    glBindVertexArray(OverlayVao);
    glBindBuffer(GL_ARRAY_BUFFER, OverlayVbo);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    BlendOverOpaque();

    GLuint BoundImage = 0;
    float ClipShiftX = 0.f, ClipShiftY = 0.f;  // a shadow's offset, which its clip follows
    auto Flush = [&]() {
        if (OverlayVerts.empty())
            return;
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(OverlayVerts.size() * sizeof(FOverlayVertex)), OverlayVerts.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, GLsizei(OverlayVerts.size()));
        ++Stats.DrawCalls;
        OverlayVerts.clear();
    };
    auto BindImage = [&](FRenderTextureId Id) {
        const auto It = Textures.find(Id);
        const GLuint Texture = Id != 0 && It != Textures.end() ? It->second : WhiteTexture;
        if (Texture == BoundImage)
            return;
        Flush();
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, Texture);
        glActiveTexture(GL_TEXTURE0);
        BoundImage = Texture;
    };
    auto Emit = [&](const FOverlayItem& Item, float X0, float Y0, float X1, float Y1, float U0, float V0, float U1, float V1, const FRenderColor& Color,
                    float Mode, float OutlineWidth) {
        FOverlayVertex Corner[4];
        const float Xs[4] = {X0, X1, X1, X0}, Ys[4] = {Y0, Y0, Y1, Y1}, Us[4] = {U0, U1, U1, U0}, Vs[4] = {V0, V0, V1, V1};
        for (int C = 0; C < 4; ++C)
        {
            FOverlayVertex& V = Corner[C];
            Item.Transform.Apply(Xs[C], Ys[C], V.Pos[0], V.Pos[1]);
            V.Local[0] = Xs[C] - X0;
            V.Local[1] = Ys[C] - Y0;
            V.UV[0] = Us[C];
            V.UV[1] = Vs[C];
            V.Color[0] = Color.R, V.Color[1] = Color.G, V.Color[2] = Color.B, V.Color[3] = Color.A * Item.Opacity;
            V.Outline[0] = Item.OutlineColor.R, V.Outline[1] = Item.OutlineColor.G, V.Outline[2] = Item.OutlineColor.B;
            V.Outline[3] = Item.OutlineColor.A * Item.Opacity;
            V.Size[0] = X1 - X0;
            V.Size[1] = Y1 - Y0;
            std::copy_n(Item.CornerRadii, 4, V.Radii);
            V.Params[0] = Mode;
            V.Params[1] = OutlineWidth;
            if (Item.bClip)
            {
                // The command's clip, moved into this quad's local frame (and the shadow's offset with it).
                V.Clip[0] = Item.Clip[0] - X0 + ClipShiftX, V.Clip[1] = Item.Clip[1] - Y0 + ClipShiftY;
                V.Clip[2] = Item.Clip[2] - X0 + ClipShiftX, V.Clip[3] = Item.Clip[3] - Y0 + ClipShiftY;
            }
            else
                V.Clip[0] = V.Clip[1] = -1e9f, V.Clip[2] = V.Clip[3] = 1e9f;
        }
        for (int Index : {0, 1, 2, 0, 2, 3})
            OverlayVerts.push_back(Corner[Index]);
    };

    for (const FOverlayItem& Item : Overlay.GetItems())
    {
        switch (Item.Type)
        {
        case EOverlayCommand::Box:
            // Mode 3 fills the box with its texture, mode 0 with its colour alone.
            if (Item.Texture != 0)
                BindImage(Item.Texture);
            Emit(Item, Item.X, Item.Y, Item.X + Item.W, Item.Y + Item.H, 0, 0, 1, 1, Item.Color, Item.Texture != 0 ? 3.f : 0.f, Item.OutlineWidth);
            break;
        case EOverlayCommand::Image:
        {
            BindImage(Item.Texture);
            Emit(Item, Item.X, Item.Y, Item.X + Item.W, Item.Y + Item.H, 0, 0, 1, 1, Item.Color, 1.f, 0.f);
            break;
        }
        case EOverlayCommand::Text:
        {
            if (!Font || Item.FontSize <= 0.f)
                break;
            Quads.clear();
            Font->LayoutText(Item.Text, Item.FontSize, Item.TextHAlign, Quads, Item.LetterSpacing);
            // Outline width in baked pixels of the distance field, which is as far as it reaches.
            const float BakedOutline = std::min(Item.OutlineWidth * FFontAtlas::BakedPixelHeight / Item.FontSize, float(FFontAtlas::SdfPadding) - 0.5f);
            if (Item.ShadowColor.A > 0.f)
            {
                ClipShiftX = Item.ShadowOffsetX, ClipShiftY = Item.ShadowOffsetY;
                for (const FGlyphQuad& Q : Quads)
                    Emit(Item, Item.X + Item.ShadowOffsetX + Q.X0, Item.Y + Item.ShadowOffsetY + Q.Y0, Item.X + Item.ShadowOffsetX + Q.X1,
                         Item.Y + Item.ShadowOffsetY + Q.Y1, Q.U0, Q.V0, Q.U1, Q.V1, Item.ShadowColor, 2.f, 0.f);
                ClipShiftX = ClipShiftY = 0.f;
            }
            for (const FGlyphQuad& Q : Quads)
                Emit(Item, Item.X + Q.X0, Item.Y + Q.Y0, Item.X + Q.X1, Item.Y + Q.Y1, Q.U0, Q.V0, Q.U1, Q.V1, Item.Color, 2.f,
                     Item.OutlineColor.A > 0.f ? BakedOutline : 0.f);
            Stats.TextGlyphs += int32(Quads.size());
            break;
        }
        }
    }
    Flush();
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

void FGLRenderer::FImpl::DrawView(const FRenderScene& Scene, const FRenderView& View, int32 X, int32 Y, int32 Width, int32 Height, bool bClearTarget)
{
    FImpl& I = *this;
    const float Aspect = float(Width) / float(Height);
    float TanH = 1.f, TanV = 1.f;
    const FMat4 ViewProj = MakeViewProj(View, Aspect, TanH, TanV);
    const FRenderFrustum Frustum = FRenderFrustum::FromView(View, Aspect);
    I.DrawSunShadows(Scene, View, Frustum, TanH, TanV);
    glBindFramebuffer(GL_FRAMEBUFFER, I.Fbo);
    glEnable(GL_FRAMEBUFFER_SRGB);
    if (bClearTarget)
    {
        glViewport(0, 0, TargetW, TargetH);
        glClearColor(0.f, 0.f, 0.f, 1.f);
        glClearDepth(1.0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // GL counts rows from the bottom; the rectangle is given from the top.
    glViewport(X, TargetH - Y - Height, Width, Height);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);

    const FRenderEnvironment& Env = Scene.Environment;

    I.SelectLights(Scene, View, Frustum);
    // Cull, then split opaque (grouped by mesh) from translucent (back to front).
    I.Visible.clear();
    I.OpaqueDistance.clear();
    I.OpaqueLit.clear();
    I.Translucent.clear();
    const FRenderVec3& Eye = View.Location;
    const float PixelsPerRadius = float(Height) / TanV;  // screen height covered by a radius-1 sphere at distance 1
    for (uint32 Index = 0; Index < Scene.Meshes.size(); ++Index)
    {
        const FMeshInstance& M = Scene.Meshes[Index];
        if (M.Mesh == 0 || (M.bTranslucent && M.Color.A <= 0.f))
            continue;
        if (!Frustum.IntersectsSphere(M.BoundsCenter, M.BoundsRadius))
        {
            ++I.Stats.InstancesCulled;
            continue;
        }
        const float DX = M.BoundsCenter.X - Eye.X, DY = M.BoundsCenter.Y - Eye.Y, DZ = M.BoundsCenter.Z - Eye.Z;
        const float DistSq = DX * DX + DY * DY + DZ * DZ;
        const float ScreenPixels = M.BoundsRadius > 0.f ? M.BoundsRadius * PixelsPerRadius / std::max(std::sqrt(DistSq), 1.f) : 1e9f;
        const FRenderMeshId Drawn = I.ChooseMesh(M.Mesh, ScreenPixels);
        if (M.bTranslucent)
            I.Translucent.emplace_back(DistSq, std::make_pair(Drawn, Index));
        else
        {
            I.Visible.emplace_back(Drawn, Index);
            I.OpaqueDistance.push_back(DistSq);
            bool bLit = false;
            for (int32 L = 0; L < I.NumFrameLights && !bLit; ++L)
                bLit = I.LightReaches(L, M);
            I.OpaqueLit.push_back(bLit ? 1 : 0);
        }
    }
    I.SortOpaqueFrontToBack();

    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, I.ShadowTexture);
    glActiveTexture(GL_TEXTURE0);
    I.SetMeshUniforms(I.MeshUnlitProgram, Scene, View, ViewProj);
    I.SetMeshUniforms(I.MeshProgram, Scene, View, ViewProj);

    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // engine triangles run clockwise seen from their front
    I.DrawInstances(Scene, I.Visible, false);

    // Sky: a full-screen gradient at the far plane, drawn after the opaque meshes so that only the
    // pixels they left empty pay for it (its triangle's winding is not the meshes').
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_LEQUAL);
    glUseProgram(I.SkyProgram);
    SetVec3(I.SkyProgram, "uForward", View.Forward);
    SetVec3(I.SkyProgram, "uRight", View.Right);
    SetVec3(I.SkyProgram, "uUp", View.Up);
    glUniform2f(glGetUniformLocation(I.SkyProgram, "uTanHalf"), TanH, TanV);
    SetColor3(I.SkyProgram, "uZenith", Env.SkyZenith);
    SetColor3(I.SkyProgram, "uHorizon", Env.SkyHorizon);
    SetColor3(I.SkyProgram, "uGround", Env.GroundHorizon);
    glBindVertexArray(I.EmptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++I.Stats.DrawCalls;
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);

    I.DrawTexts(Scene, View, ViewProj);

    if (!I.Translucent.empty())
    {
        std::sort(I.Translucent.begin(), I.Translucent.end(), [&](const auto& A, const auto& B) {
            const int32 PA = Scene.Meshes[A.second.second].SortPriority, PB = Scene.Meshes[B.second.second].SortPriority;
            if (PA != PB)
                return PA < PB;
            return A.first > B.first;
        });
        I.Visible.clear();
        for (const auto& Entry : I.Translucent)
            I.Visible.push_back(Entry.second);
        glUseProgram(I.MeshProgram);
        glEnable(GL_BLEND);
        BlendOverOpaque();
        glDepthMask(GL_FALSE);
        I.DrawInstances(Scene, I.Visible, true);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
}

void FGLRenderer::RenderFrame(int32 Width, int32 Height, const FRenderScene& Scene, const FOverlayDrawList& Overlay)
{
    const FRenderViewport Whole{Scene.View, 0, 0, Width, Height};
    Impl->RenderViews(Width, Height, Scene, &Whole, 1, Overlay);
}

void FGLRenderer::RenderViews(int32 Width, int32 Height, const FRenderScene& Scene, const std::vector<FRenderViewport>& Views, const FOverlayDrawList& Overlay)
{
    Impl->RenderViews(Width, Height, Scene, Views.data(), Views.size(), Overlay);
}

void FGLRenderer::FImpl::RenderViews(int32 Width, int32 Height, const FRenderScene& Scene, const FRenderViewport* Views, size_t Count,
                                     const FOverlayDrawList& Overlay)
{
    FImpl& I = *this;
    if (!I.MeshProgram || Width <= 0 || Height <= 0)
        return;
    I.Stats = FRenderStats();
    I.EnsureTarget(Width, Height);
    bool bCleared = false;
    for (size_t Index = 0; Index < Count; ++Index)
    {
        const FRenderViewport& V = Views[Index];
        // Each rectangle is kept inside the target; one left empty draws nothing.
        const int32 X0 = std::clamp(V.X, 0, Width), Y0 = std::clamp(V.Y, 0, Height);
        const int32 X1 = std::clamp(V.X + std::max(V.Width, 0), 0, Width), Y1 = std::clamp(V.Y + std::max(V.Height, 0), 0, Height);
        if (X1 <= X0 || Y1 <= Y0)
            continue;
        I.DrawView(Scene, V.View, X0, Y0, X1 - X0, Y1 - Y0, !bCleared);
        bCleared = true;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, I.Fbo);
    glEnable(GL_FRAMEBUFFER_SRGB);
    glViewport(0, 0, Width, Height);
    if (!bCleared)
    {
        glClearColor(0.f, 0.f, 0.f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    I.DrawOverlay(Overlay);
    glBindVertexArray(0);
    glDisable(GL_FRAMEBUFFER_SRGB);
    I.bHasFrame = true;
}

void FGLRenderer::Present(int32 DrawableWidth, int32 DrawableHeight)
{
    FImpl& I = *Impl;
    if (!I.bHasFrame || DrawableWidth <= 0 || DrawableHeight <= 0)
        return;
    // With sRGB writes off the blit copies the stored sRGB bytes as they are.
    glDisable(GL_FRAMEBUFFER_SRGB);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, I.Fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    const bool bSameSize = DrawableWidth == I.TargetW && DrawableHeight == I.TargetH;
    glBlitFramebuffer(0, 0, I.TargetW, I.TargetH, 0, 0, DrawableWidth, DrawableHeight, GL_COLOR_BUFFER_BIT, bSameSize ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool FGLRenderer::ReadPixels(std::vector<uint8>& OutPixels, int32& OutWidth, int32& OutHeight)
{
    FImpl& I = *Impl;
    if (!I.bHasFrame)
        return false;
    OutWidth = I.TargetW;
    OutHeight = I.TargetH;
    std::vector<uint8> Raw(size_t(OutWidth) * size_t(OutHeight) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, I.Fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, OutWidth, OutHeight, GL_RGBA, GL_UNSIGNED_BYTE, Raw.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL rows run bottom first; images top first.
    const size_t Row = size_t(OutWidth) * 4;
    OutPixels.resize(Raw.size());
    for (int32 Y = 0; Y < OutHeight; ++Y)
        std::memcpy(OutPixels.data() + size_t(Y) * Row, Raw.data() + size_t(OutHeight - 1 - Y) * Row, Row);
    return true;
}
