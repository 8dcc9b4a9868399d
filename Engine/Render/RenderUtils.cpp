/*
 * Turns scene light into screen colours and back, converts channels to and from sRGB, checks mesh
 * indices, culls spheres against a view and saves images. Both colour mappers derive one gain from
 * the brightest channel, through the scalar curve or its inverse, and apply it to all three. The
 * frustum tests rely on the unit, inward-facing normals that FromView builds.
 */
#include "Render/RenderUtils.h"

#include "Core/Log.h"

#include <algorithm>
#include <cmath>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

DEFINE_LOG_CATEGORY_STATIC(LogRender, Log, All);

namespace
{
// y = x (A x + B) / (x (C x + D) + E), the curve the mesh and text shaders apply.
constexpr float ToneA = 2.51f, ToneB = 0.03f, ToneC = 2.43f, ToneD = 0.59f, ToneE = 0.14f;
}  // namespace

float FilmicToneMap(float X)
{
    X = std::max(X, 0.f);
    // The curve itself climbs toward 2.51 / 2.43, about 1.03, so the upper clamp is what holds it
    // at 1. With X at or above 0 the denominator is at least 0.14.
    return std::clamp(X * (ToneA * X + ToneB) / (X * (ToneC * X + ToneD) + ToneE), 0.f, 1.f);
}

float FilmicToneMapInverse(float Y)
{
    // y (C x^2 + D x + E) = A x^2 + B x, a quadratic in x; its root at or above 0. At y = 1 the root
    // is where the curve reaches 1 (about 7.2), the largest input worth giving.
    Y = std::clamp(Y, 0.f, 1.f);
    // QA stays negative, since Y * 2.43 cannot reach 2.51, and QC is never negative. So the square
    // root is real and the division is never by zero.
    const double QA = double(Y) * ToneC - ToneA, QB = double(Y) * ToneD - ToneB, QC = double(Y) * ToneE;
    // With QA negative, subtracting the square root picks the root at or above 0: Y = 0 gives 0.
    return float((-QB - std::sqrt(QB * QB - 4.0 * QA * QC)) / (2.0 * QA));
}

FRenderColor SceneColorShownAs(const FRenderColor& Shown, float Exposure)
{
    // The curve scales a colour by its brightest channel, so the inverse does the same.
    const float M = std::clamp(std::max({Shown.R, Shown.G, Shown.B}), 1e-6f, 1.f);
    // M's lower bound keeps this division defined for black. A channel above 1 counts as 1 here,
    // so at an exposure of 0.8 the gain stops near 7.24 / 0.8 = 9.05.
    const float K = FilmicToneMapInverse(M) / M / std::max(Exposure, 1e-4f);
    return {std::max(Shown.R, 0.f) * K, std::max(Shown.G, 0.f) * K, std::max(Shown.B, 0.f) * K, Shown.A};
}

FRenderColor ToneMapColor(const FRenderColor& Light, float Exposure)
{
    const float E = std::max(Exposure, 0.f);
    const float R = std::max(Light.R * E, 0.f), G = std::max(Light.G * E, 0.f), B = std::max(Light.B * E, 0.f);
    const float M = std::max({R, G, B, 1e-6f});
    // Light (2, 1, 0) at exposure 0.8 becomes (1.6, 0.8, 0); the curve takes 1.6 to about 0.886,
    // so K is about 0.554 and the result (0.886, 0.443, 0) keeps the 2:1 ratio.
    const float K = FilmicToneMap(M) / M;
    return {R * K, G * K, B * K, Light.A};
}

uint8 LinearToSRGB8(float Linear)
{
    const float C = std::clamp(Linear, 0.f, 1.f);
    const float S = C <= 0.0031308f ? C * 12.92f : 1.055f * std::pow(C, 1.f / 2.4f) - 0.055f;
    return uint8(std::lround(S * 255.f));
}

float SRGB8ToLinear(uint8 Value)
{
    const float S = float(Value) / 255.f;
    return S <= 0.04045f ? S / 12.92f : std::pow((S + 0.055f) / 1.055f, 2.4f);
}

bool ValidateMeshData(const FRenderMeshData& Mesh)
{
    // The size test also catches an empty index list, which the remainder test alone would pass.
    if (Mesh.Vertices.empty() || Mesh.Indices.size() < 3 || Mesh.Indices.size() % 3 != 0)
    {
        GF_LOG(LogRender, Warning, "Mesh with %zu vertices and %zu indices has no whole triangles; it is not drawn.", Mesh.Vertices.size(), Mesh.Indices.size());
        return false;
    }
    for (uint32 Index : Mesh.Indices)
        if (Index >= Mesh.Vertices.size())
        {
            GF_LOG(LogRender, Warning, "Mesh index %u is out of range (%zu vertices); the mesh is not drawn.", Index, Mesh.Vertices.size());
            return false;
        }
    return true;
}

namespace
{
float Dot(const FRenderVec3& A, const FRenderVec3& B) { return A.X * B.X + A.Y * B.Y + A.Z * B.Z; }

void SetPlane(float Out[4], FRenderVec3 N, const FRenderVec3& Point)
{
    // Unit length makes the plane equation a distance in cm, comparable with a sphere's radius. A
    // zero normal is left alone, giving a plane that rejects nothing.
    const float Len = std::sqrt(Dot(N, N));
    if (Len > 0.f)
        N = {N.X / Len, N.Y / Len, N.Z / Len};
    Out[0] = N.X;
    Out[1] = N.Y;
    Out[2] = N.Z;
    Out[3] = -Dot(N, Point);
}
}  // namespace

FRenderFrustum FRenderFrustum::FromView(const FRenderView& View, float Aspect)
{
    const float HalfH = std::tan(std::clamp(View.HorizontalFOVDegrees, 5.f, 170.f) * 0.5f * 3.14159265f / 180.f);
    const float HalfV = HalfH / std::max(Aspect, 1e-3f);
    const FRenderVec3& F = View.Forward;
    const FRenderVec3& R = View.Right;
    const FRenderVec3& U = View.Up;
    const FRenderVec3& E = View.Location;
    FRenderFrustum Out;
    // A point on the right edge is E + t * (F + HalfH * R). Its dot product with HalfH * F - R
    // cancels to 0 when the view axes are unit and perpendicular; the other three sides follow the
    // same pattern.
    SetPlane(Out.Planes[0], {HalfH * F.X - R.X, HalfH * F.Y - R.Y, HalfH * F.Z - R.Z}, E);
    SetPlane(Out.Planes[1], {HalfH * F.X + R.X, HalfH * F.Y + R.Y, HalfH * F.Z + R.Z}, E);
    SetPlane(Out.Planes[2], {HalfV * F.X - U.X, HalfV * F.Y - U.Y, HalfV * F.Z - U.Z}, E);
    SetPlane(Out.Planes[3], {HalfV * F.X + U.X, HalfV * F.Y + U.Y, HalfV * F.Z + U.Z}, E);
    SetPlane(Out.Planes[4], F, {E.X + F.X * View.NearPlane, E.Y + F.Y * View.NearPlane, E.Z + F.Z * View.NearPlane});
    SetPlane(Out.Planes[5], {-F.X, -F.Y, -F.Z}, {E.X + F.X * View.FarPlane, E.Y + F.Y * View.FarPlane, E.Z + F.Z * View.FarPlane});
    return Out;
}

bool FRenderFrustum::IntersectsSphere(const FRenderVec3& C, float Radius) const
{
    if (Radius <= 0.f)
        return true;
    for (const auto& P : Planes)
        if (P[0] * C.X + P[1] * C.Y + P[2] * C.Z + P[3] < -Radius)
            return false;
    return true;
}

bool FRenderFrustum::IntersectsSweptSphere(const FRenderVec3& C, float Radius, const FRenderVec3& Sweep) const
{
    if (Radius <= 0.f)
        return true;
    for (const auto& P : Planes)
    {
        const float Start = P[0] * C.X + P[1] * C.Y + P[2] * C.Z + P[3];
        // Sweep is a direction, so D is not added again. Distance changes linearly along it, so
        // the larger end value decides: from -50 to 10 with radius 20 passes.
        const float End = Start + P[0] * Sweep.X + P[1] * Sweep.Y + P[2] * Sweep.Z;
        if (std::max(Start, End) < -Radius)
            return false;
    }
    return true;
}

bool WritePng(const FString& Path, int32 Width, int32 Height, const std::vector<uint8>& Pixels)
{
    // Widening each factor to size_t first keeps the product from overflowing int32.
    if (Width <= 0 || Height <= 0 || Pixels.size() != size_t(Width) * size_t(Height) * 4)
    {
        GF_LOG(LogRender, Error, "Cannot write %s: the image is %dx%d with %zu bytes.", *Path, Width, Height, Pixels.size());
        return false;
    }
    if (!stbi_write_png(*Path, Width, Height, 4, Pixels.data(), Width * 4))
    {
        GF_LOG(LogRender, Error, "Cannot write the screenshot %s.", *Path);
        return false;
    }
    return true;
}
