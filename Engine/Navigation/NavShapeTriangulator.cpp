#include "Navigation/NavShapeTriangulator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{
// Appends the triangle wound so that its normal points away from Inside (a point inside the
// convex shape). Degenerate triangles are dropped.
void AppendOriented(const FVector& A, const FVector& B, const FVector& C, const FVector& Inside, std::vector<FVector>& Out)
{
    const FVector Normal = FVector::CrossProduct(B - A, C - A);
    if (Normal.SizeSquared() < 1e-8)
        return;
    const FVector Centroid = (A + B + C) / 3.0;
    Out.push_back(A);
    if (FVector::DotProduct(Normal, Centroid - Inside) >= 0.0)
    {
        Out.push_back(B);
        Out.push_back(C);
    }
    else
    {
        Out.push_back(C);
        Out.push_back(B);
    }
}

// Rings of points around local Z, from bottom to top, joined into a closed surface. Each ring is
// (radius, z); a radius of zero is a pole.
void AppendRevolved(const FTransform& Transform, const FVector& Center, const std::vector<std::pair<double, double>>& Rings, std::vector<FVector>& Out)
{
    const int32 Sides = FNavShapeTriangulator::RoundSides;
    std::vector<std::vector<FVector>> Points;
    for (const auto& [Radius, Z] : Rings)
    {
        std::vector<FVector> Ring;
        for (int32 S = 0; S < Sides; ++S)
        {
            const double Angle = 2.0 * std::numbers::pi * S / Sides;
            Ring.push_back(Transform.TransformPosition(Center + FVector(Radius * std::cos(Angle), Radius * std::sin(Angle), Z)));
        }
        Points.push_back(std::move(Ring));
    }
    const FVector Inside = Transform.TransformPosition(Center + FVector(0, 0, (Rings.front().second + Rings.back().second) * 0.5));
    // Caps close rings that are not poles.
    for (size_t R : {size_t(0), Rings.size() - 1})
        if (Rings[R].first > 0.0)
            for (int32 S = 1; S + 1 < Sides; ++S)
                AppendOriented(Points[R][0], Points[R][S], Points[R][S + 1], Inside, Out);
    for (size_t R = 0; R + 1 < Points.size(); ++R)
        for (int32 S = 0; S < Sides; ++S)
        {
            const int32 N = (S + 1) % Sides;
            AppendOriented(Points[R][S], Points[R][N], Points[R + 1][N], Inside, Out);
            AppendOriented(Points[R][S], Points[R + 1][N], Points[R + 1][S], Inside, Out);
        }
}

// Rings of a capsule: two hemispheres of Radius whose centres are CylinderHalf above and below
// the centre (a sphere when CylinderHalf is zero).
std::vector<std::pair<double, double>> CapsuleRings(double Radius, double CylinderHalf)
{
    constexpr int32 HemisphereRings = 3;
    std::vector<std::pair<double, double>> Rings;
    for (int32 I = 0; I <= HemisphereRings; ++I)
    {
        const double Phi = -std::numbers::pi / 2 + (std::numbers::pi / 2) * I / HemisphereRings;
        Rings.emplace_back(Radius * std::cos(Phi), Radius * std::sin(Phi) - CylinderHalf);
    }
    for (int32 I = 0; I <= HemisphereRings; ++I)
    {
        const double Phi = (std::numbers::pi / 2) * I / HemisphereRings;
        if (I == 0 && CylinderHalf <= 0.0)
            continue;  // the equator is already there
        Rings.emplace_back(Radius * std::cos(Phi), Radius * std::sin(Phi) + CylinderHalf);
    }
    Rings.front().first = 0.0;
    Rings.back().first = 0.0;
    return Rings;
}
}  // namespace

void FNavShapeTriangulator::AppendBox(const FTransform& Transform, const FVector& Center, const FVector& Extent, std::vector<FVector>& Out)
{
    FVector Corners[8];
    for (int32 I = 0; I < 8; ++I)
        Corners[I] = Transform.TransformPosition(Center + FVector((I & 1) ? Extent.X : -Extent.X, (I & 2) ? Extent.Y : -Extent.Y, (I & 4) ? Extent.Z : -Extent.Z));
    const FVector Inside = Transform.TransformPosition(Center);
    // Faces by corner index: -X, +X, -Y, +Y, -Z, +Z.
    static constexpr int32 Faces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
    for (const auto& F : Faces)
    {
        AppendOriented(Corners[F[0]], Corners[F[1]], Corners[F[2]], Inside, Out);
        AppendOriented(Corners[F[0]], Corners[F[2]], Corners[F[3]], Inside, Out);
    }
}

void FNavShapeTriangulator::AppendSphere(const FTransform& Transform, const FVector& Center, double Radius, std::vector<FVector>& Out)
{
    if (Radius > 0.0)
        AppendRevolved(Transform, Center, CapsuleRings(Radius, 0.0), Out);
}

void FNavShapeTriangulator::AppendCapsule(const FTransform& Transform, const FVector& Center, double Radius, double HalfHeight, std::vector<FVector>& Out)
{
    if (Radius > 0.0)
        AppendRevolved(Transform, Center, CapsuleRings(Radius, std::max(0.0, HalfHeight - Radius)), Out);
}

void FNavShapeTriangulator::AppendCylinder(const FTransform& Transform, const FVector& Center, double Radius, double HalfHeight, std::vector<FVector>& Out)
{
    if (Radius > 0.0 && HalfHeight > 0.0)
        AppendRevolved(Transform, Center, {{Radius, -HalfHeight}, {Radius, HalfHeight}}, Out);
}

void FNavShapeTriangulator::AppendCone(const FTransform& Transform, const FVector& Center, double Radius, double HalfHeight, std::vector<FVector>& Out)
{
    if (Radius > 0.0 && HalfHeight > 0.0)
        AppendRevolved(Transform, Center, {{Radius, -HalfHeight}, {0.0, HalfHeight}}, Out);
}

bool FNavShapeTriangulator::AppendConvexHull(const FTransform& Transform, const std::vector<FVector>& Points, std::vector<FVector>& Out)
{
    if (Points.size() < 4)
        return false;
    if (Points.size() > size_t(MaxHullPoints))
    {
        const FBox Bounds(Points);
        AppendBox(Transform, Bounds.GetCenter(), Bounds.GetExtent(), Out);
        return false;
    }
    FVector Inside = FVector::ZeroVector;
    for (const FVector& P : Points)
        Inside += P;
    Inside /= double(Points.size());
    const FBox Bounds(Points);
    const double Tolerance = 1e-4 * std::max(1.0, Bounds.GetSize().GetMax());
    const size_t Before = Out.size();
    bool bSolid = false;  // some point lies strictly inside a face's plane: the hull has volume
    // A triple of points spans a hull face when every point lies on its inner side. Coplanar
    // points give overlapping triangles on the same face, which rasterise the same.
    const size_t N = Points.size();
    for (size_t I = 0; I < N; ++I)
        for (size_t J = I + 1; J < N; ++J)
            for (size_t K = J + 1; K < N; ++K)
            {
                FVector Normal = FVector::CrossProduct(Points[J] - Points[I], Points[K] - Points[I]);
                const double Length = Normal.Size();
                if (Length < 1e-6)
                    continue;
                Normal /= Length;
                if (FVector::DotProduct(Normal, Inside - Points[I]) > 0.0)
                    Normal = -Normal;
                bool bFace = true;
                bool bBehind = false;
                for (size_t M = 0; M < N && bFace; ++M)
                {
                    const double Distance = FVector::DotProduct(Normal, Points[M] - Points[I]);
                    bFace = Distance <= Tolerance;
                    bBehind = bBehind || Distance < -Tolerance;
                }
                bSolid = bSolid || (bFace && bBehind);
                if (bFace)
                    AppendOriented(Transform.TransformPosition(Points[I]), Transform.TransformPosition(Points[J]), Transform.TransformPosition(Points[K]),
                                   Transform.TransformPosition(Inside), Out);
            }
    if (!bSolid)
        Out.resize(Before);
    return Out.size() > Before;
}
