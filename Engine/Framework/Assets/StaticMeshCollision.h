// The simple collision of a mesh: one primitive or convex hull in the mesh's local frame, which the
// physics module turns into a body shape (scaled by the component's world scale). Meshes carry no
// per-triangle collision.
#pragma once

#include "Core/CoreTypes.h"
#include "Core/Math/Vector.h"

#include <vector>

enum class EMeshCollisionShape : uint8
{
    Box,         // BoxExtent around Center
    Sphere,      // Radius around Center
    Cylinder,    // Radius, along local Z from Center.Z - HalfHeight to Center.Z + HalfHeight
    Cone,        // base of Radius at Center.Z - HalfHeight, apex at Center.Z + HalfHeight
    ConvexHull,  // the hull of HullPoints
};

struct FStaticMeshCollision
{
    EMeshCollisionShape Shape = EMeshCollisionShape::Box;
    FVector Center;                   // cm, local centre of the primitive
    FVector BoxExtent;                // cm, half size along each local axis (Box)
    double Radius = 0.0;              // cm (Sphere, Cylinder, Cone base)
    double HalfHeight = 0.0;          // cm, half the length along local Z (Cylinder, Cone)
    std::vector<FVector> HullPoints;  // cm, local points whose hull is the shape (ConvexHull)
};
