// FNavShapeTriangulator: turns collision shapes into the triangle soup a navigation mesh is built
// from. Every shape is convex; each triangle is wound so that (B - A) × (C - A) points out of the
// shape, whatever the transform (mirroring scales included). Curved shapes are approximated by
// polygons whose corners lie on the true surface.
#pragma once

#include "Core/CoreTypes.h"
#include "Core/Math/Box.h"
#include "Core/Math/Transform.h"
#include "Core/Math/Vector.h"

#include <vector>

class FNavShapeTriangulator
{
public:
    // Sides used around curved shapes.
    static constexpr int32 RoundSides = 12;

    // A box of half size Extent around the local point Center. Appends three points per triangle.
    static void AppendBox(const FTransform& Transform, const FVector& Center, const FVector& Extent, std::vector<FVector>& OutTriangles);
    // A sphere (an ellipsoid under non-uniform scale).
    static void AppendSphere(const FTransform& Transform, const FVector& Center, double Radius, std::vector<FVector>& OutTriangles);
    // A capsule standing along local Z; HalfHeight runs from the centre to the tip of a cap.
    static void AppendCapsule(const FTransform& Transform, const FVector& Center, double Radius, double HalfHeight, std::vector<FVector>& OutTriangles);
    // A cylinder along local Z from Center.Z - HalfHeight to Center.Z + HalfHeight.
    static void AppendCylinder(const FTransform& Transform, const FVector& Center, double Radius, double HalfHeight, std::vector<FVector>& OutTriangles);
    // A cone with its base of Radius at Center.Z - HalfHeight and its apex at Center.Z + HalfHeight.
    static void AppendCone(const FTransform& Transform, const FVector& Center, double Radius, double HalfHeight, std::vector<FVector>& OutTriangles);
    // The convex hull of local points. Fewer than four points, or all of them in one plane, give
    // nothing; more than MaxHullPoints give their bounding box instead (false in both cases).
    static bool AppendConvexHull(const FTransform& Transform, const std::vector<FVector>& Points, std::vector<FVector>& OutTriangles);
    static constexpr int32 MaxHullPoints = 64;
};
