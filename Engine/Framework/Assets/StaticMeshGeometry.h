// Mesh geometry as the renderer and the physics module read it: a flat vertex list and a triangle
// index list.
//
// Winding: a triangle (A, B, C) faces along (B - A) ^ (C - A), which in the engine's left-handed
// frame means its corners run clockwise when seen from the side it faces. Every engine-made mesh
// faces outward, and each vertex normal points to the same side as the triangles that use it.
#pragma once

#include "Core/CoreTypes.h"
#include "Core/Math/Box.h"
#include "Core/Math/Vector.h"
#include "Core/Math/Vector2D.h"

#include <vector>

struct FStaticMeshVertex
{
    FVector Position;  // cm, in the mesh's local frame
    FVector Normal;    // unit length
    FVector2D UV;      // texture coordinates, 0..1 across a face or around a shape
};

struct FStaticMeshGeometry
{
    std::vector<FStaticMeshVertex> Vertices;
    // Three per triangle, each an index into Vertices, wound as the banner above states.
    std::vector<uint32> Indices;

    int32 GetNumVertices() const { return int32(Vertices.size()); }
    int32 GetNumTriangles() const { return int32(Indices.size() / 3); }
    // The box around every vertex; empty for no vertices.
    FBox ComputeBoundingBox() const;
    // The face direction of triangle I by the winding rule (unnormalised; its length is twice the
    // triangle's area).
    FVector GetTriangleFaceVector(int32 TriangleIndex) const;
};
