/*
 * Computes a mesh's bounding box and its triangles' face directions.
 */
#include "Framework/Assets/StaticMeshGeometry.h"

FBox FStaticMeshGeometry::ComputeBoundingBox() const
{
    FBox Box;
    for (const FStaticMeshVertex& V : Vertices)
        Box += V.Position;
    return Box;
}

FVector FStaticMeshGeometry::GetTriangleFaceVector(int32 TriangleIndex) const
{
    // Widening to size_t first keeps the product from overflowing int32. With 6 indices, triangle
    // 1 needs index 5 and passes; triangle 2 needs 8 and gives zero.
    if (TriangleIndex < 0 || size_t(TriangleIndex) * 3 + 2 >= Indices.size())
        return FVector::ZeroVector;
    const size_t First = size_t(TriangleIndex) * 3;
    for (size_t I = First; I < First + 3; ++I)
        if (Indices[I] >= Vertices.size())
            return FVector::ZeroVector;
    const FVector& A = Vertices[Indices[First]].Position;
    const FVector& B = Vertices[Indices[First + 1]].Position;
    const FVector& C = Vertices[Indices[First + 2]].Position;
    return (B - A) ^ (C - A);
}
