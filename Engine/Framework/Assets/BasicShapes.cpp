/*
 * Builds vertices, indices and collision data for simple solids and registers a factory for each
 * with the asset manager. Registering only hands over the factories; geometry is computed when one
 * runs, and the new mesh then asks the manager for the shared material. Flat-sided solids go
 * through MakeConvexFaces, which finds faces from points and directions, while round ones lay out
 * vertices in rows and join them by index arithmetic. Triangles all pass through AddTriangle,
 * which settles winding from the vertex normals, so those normals must already be right.
 */
#include "Framework/Assets/BasicShapes.h"

#include "Core/Math/LinearColor.h"
#include "Framework/Assets/AssetManager.h"
#include "Framework/Assets/Material.h"
#include "Framework/Assets/StaticMesh.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace
{
uint32 AddVertex(FStaticMeshGeometry& G, const FVector& Position, const FVector& Normal, const FVector2D& UV)
{
    G.Vertices.push_back({Position, Normal, UV});
    return uint32(G.Vertices.size() - 1);
}

// Adds a triangle wound to face the side its vertex normals point to, whatever order the caller
// listed the corners in.
void AddTriangle(FStaticMeshGeometry& G, uint32 A, uint32 B, uint32 C)
{
    const FStaticMeshVertex& VA = G.Vertices[A];
    const FStaticMeshVertex& VB = G.Vertices[B];
    const FStaticMeshVertex& VC = G.Vertices[C];
    // The cross product is the normal that the order A, B, C implies; if it points against the
    // summed vertex normals, swapping B and C reverses it. A sum is used because the three normals
    // differ on smooth shapes. Zero keeps the caller's order.
    const FVector Face = (VB.Position - VA.Position) ^ (VC.Position - VA.Position);
    if ((Face | (VA.Normal + VB.Normal + VC.Normal)) < 0.0)
        std::swap(B, C);
    G.Indices.insert(G.Indices.end(), {A, B, C});
}

// A flat-shaded convex solid: for each direction, the polygon of the points furthest along it.
// Each face gets its own vertices with the face normal and UVs spanning 0..1 across the face.
FStaticMeshGeometry MakeConvexFaces(const std::vector<FVector>& Points, const std::vector<FVector>& Directions)
{
    FStaticMeshGeometry G;
    for (const FVector& Direction : Directions)
    {
        const FVector N = Direction.GetSafeNormal();
        double Furthest = -BIG_NUMBER;
        for (const FVector& P : Points)
            Furthest = FMath::Max(Furthest, P | N);
        // Rounding can set corners of one face slightly apart along a slanted direction, so points
        // within a small margin count as on the face. The margin grows with distance: at 50 it is
        // 0.00005.
        const double Tolerance = 1e-6 * FMath::Max(1.0, FMath::Abs(Furthest));
        std::vector<FVector> Face;
        for (const FVector& P : Points)
            if ((P | N) >= Furthest - Tolerance)
                Face.push_back(P);
        // A direction that meets the solid only at an edge or a corner adds no face: among the
        // eight corners of a plain box, (1, 1, 0) would find just two points.
        if (Face.size() < 3)
            continue;

        FVector Centre;
        for (const FVector& P : Face)
            Centre += P;
        Centre /= double(Face.size());
        // T1 and T2 span the face's plane. A reference nearly parallel to N would leave almost
        // nothing to normalise, so faces pointing up or down use the forward axis. N = (1, 0, 0)
        // gives T1 = (0, 1, 0) and T2 = (0, 0, 1).
        const FVector Reference = FMath::Abs(N.Z) > 0.99 ? FVector::ForwardVector : FVector::UpVector;
        const FVector T1 = (Reference ^ N).GetSafeNormal();
        const FVector T2 = N ^ T1;
        // The points arrive in input order, which may zigzag across the polygon. Sorting by angle
        // around the centre makes list neighbours outline neighbours, which the triangle fan below
        // relies on.
        std::sort(Face.begin(), Face.end(), [&](const FVector& A, const FVector& B) {
            return std::atan2((A - Centre) | T2, (A - Centre) | T1) < std::atan2((B - Centre) | T2, (B - Centre) | T1);
        });
        double SpanU = 0.0, SpanV = 0.0;
        for (const FVector& P : Face)
        {
            SpanU = FMath::Max(SpanU, 2.0 * FMath::Abs((P - Centre) | T1));
            SpanV = FMath::Max(SpanV, 2.0 * FMath::Abs((P - Centre) | T2));
        }
        SpanU = FMath::Max(SpanU, SMALL_NUMBER);
        SpanV = FMath::Max(SpanV, SMALL_NUMBER);

        const uint32 First = uint32(G.Vertices.size());
        // On a cube face of half size 50 both spans are 100, so the corner at +50 along T1 and T2
        // gets UV (1, 0): V falls as T2 rises.
        for (const FVector& P : Face)
            AddVertex(G, P, N, FVector2D(0.5 + ((P - Centre) | T1) / SpanU, 0.5 - ((P - Centre) | T2) / SpanV));
        for (uint32 K = 1; K + 1 < uint32(Face.size()); ++K)
            AddTriangle(G, First, First + K, First + K + 1);
    }
    return G;
}

// A flat disc at height Z facing NormalZ (+1 or -1), as a fan around its centre.
void AddCap(FStaticMeshGeometry& G, double Radius, double Z, double NormalZ, int32 Sides)
{
    const FVector N(0.0, 0.0, NormalZ);
    const uint32 Centre = AddVertex(G, FVector(0.0, 0.0, Z), N, FVector2D(0.5, 0.5));
    for (int32 J = 0; J < Sides; ++J)
    {
        const double Phi = TWO_PI * J / Sides;
        const double C = std::cos(Phi), S = std::sin(Phi);
        AddVertex(G, FVector(Radius * C, Radius * S, Z), N, FVector2D(0.5 + 0.5 * C, 0.5 - 0.5 * S));
    }
    // The last side wraps to the first rim vertex: with 32 sides, J = 31 joins Centre + 32 to
    // Centre + 1. The UVs are a flat projection without a jump, so no seam vertex is needed.
    for (int32 J = 0; J < Sides; ++J)
        AddTriangle(G, Centre, Centre + 1 + uint32(J), Centre + 1 + uint32((J + 1) % Sides));
}

FStaticMeshCollision BoxCollision(const FVector& Extent)
{
    FStaticMeshCollision C;
    C.Shape = EMeshCollisionShape::Box;
    C.BoxExtent = Extent;
    return C;
}

// A factory for a built-in mesh drawn with the basic shape material.
FBuiltInAssetFactory MeshFactory(FStaticMeshGeometry (*Build)(), FStaticMeshCollision (*Collide)())
{
    // Build and Collide are plain function pointers, so the lambdas passed in cannot capture
    // anything; the factory keeps copies of the pointers and outlives this call.
    return [Build, Collide](UObject* Outer, FName Name) -> UObject* {
        UStaticMesh* Mesh = NewObject<UStaticMesh>(Outer, nullptr, Name);
        if (!Mesh)
            return nullptr;
        Mesh->SetGeometry(Build());
        Mesh->SetCollision(Collide());
        // Looked up when the mesh is made, not when it is registered, so the material may be
        // registered before or after the meshes.
        Mesh->SetMaterial(0, FAssetManager::Get().LoadAsset<UMaterialInterface>(BasicShapeMaterialPath));
        return Mesh;
    };
}
}  // namespace

FStaticMeshGeometry FBasicShapes::MakeBox(const FVector& E)
{
    std::vector<FVector> Corners;
    for (int32 I = 0; I < 8; ++I)
        Corners.emplace_back((I & 1) ? E.X : -E.X, (I & 2) ? E.Y : -E.Y, (I & 4) ? E.Z : -E.Z);
    const std::vector<FVector> Faces = {FVector(1, 0, 0), FVector(-1, 0, 0), FVector(0, 1, 0), FVector(0, -1, 0), FVector(0, 0, 1), FVector(0, 0, -1)};
    return MakeConvexFaces(Corners, Faces);
}

// Lays out a grid of Rings + 1 rows by Segments + 1 columns, then joins neighbouring rows. With 32
// segments and 16 rings that is 561 vertices and 960 triangles.
FStaticMeshGeometry FBasicShapes::MakeSphere(double R, int32 Segments, int32 Rings)
{
    Segments = FMath::Max(Segments, 3);
    // At least two rings are needed to have a row between the poles, and to keep the first and
    // last bands distinct in the index loop.
    Rings = FMath::Max(Rings, 2);
    FStaticMeshGeometry G;
    for (int32 I = 0; I <= Rings; ++I)
    {
        const double Theta = PI * I / Rings;  // from +Z
        // Column Segments repeats the positions of column 0 with U = 1 instead of 0; sharing them
        // would run the texture backwards across the last column.
        for (int32 J = 0; J <= Segments; ++J)
        {
            const double Phi = TWO_PI * J / Segments;
            FVector N(std::sin(Theta) * std::cos(Phi), std::sin(Theta) * std::sin(Phi), std::cos(Theta));
            // The computed sine of PI is not exactly zero, so the bottom row would not quite meet
            // in one point; fixed normals make each pole row coincide exactly.
            if (I == 0 || I == Rings)
                N = FVector(0.0, 0.0, I == 0 ? 1.0 : -1.0);  // exact poles
            AddVertex(G, N * R, N, FVector2D(double(J) / Segments, double(I) / Rings));
        }
    }
    const auto Index = [Segments](int32 I, int32 J) { return uint32(I * (Segments + 1) + J); };
    for (int32 I = 0; I < Rings; ++I)
        for (int32 J = 0; J < Segments; ++J)
        {
            const uint32 A = Index(I, J), B = Index(I, J + 1), C = Index(I + 1, J), D = Index(I + 1, J + 1);
            // The bands next to the poles have one triangle per column (their pole corners coincide).
            if (I == 0)
                AddTriangle(G, A, C, D);
            else if (I == Rings - 1)
                AddTriangle(G, A, B, C);
            else
            {
                AddTriangle(G, A, B, D);
                AddTriangle(G, A, D, C);
            }
        }
    return G;
}

FStaticMeshGeometry FBasicShapes::MakeCylinder(double R, double HalfHeight, int32 Sides)
{
    Sides = FMath::Max(Sides, 3);
    FStaticMeshGeometry G;
    const uint32 First = 0;
    for (int32 J = 0; J <= Sides; ++J)
    {
        const double Phi = TWO_PI * J / Sides;
        const FVector N(std::cos(Phi), std::sin(Phi), 0.0);
        AddVertex(G, FVector(R * N.X, R * N.Y, HalfHeight), N, FVector2D(double(J) / Sides, 0.0));
        AddVertex(G, FVector(R * N.X, R * N.Y, -HalfHeight), N, FVector2D(double(J) / Sides, 1.0));
    }
    for (uint32 J = 0; J < uint32(Sides); ++J)
    {
        // Side vertices alternate top and bottom, so each column starts two indices on: J = 1
        // gives 2, 3, 4 and 5. The extra column stored at J = Sides spares the last side from
        // wrapping.
        const uint32 Top = First + 2 * J, Bottom = Top + 1, NextTop = Top + 2, NextBottom = Top + 3;
        AddTriangle(G, Top, NextTop, Bottom);
        AddTriangle(G, NextTop, NextBottom, Bottom);
    }
    AddCap(G, R, HalfHeight, 1.0, Sides);
    AddCap(G, R, -HalfHeight, -1.0, Sides);
    return G;
}

FStaticMeshGeometry FBasicShapes::MakeCone(double R, double HalfHeight, int32 Sides)
{
    Sides = FMath::Max(Sides, 3);
    FStaticMeshGeometry G;
    // The side normal leans up by the slope: perpendicular to the line from the rim to the apex.
    const double Height = 2.0 * HalfHeight;
    // Dividing by the slant length gives a unit normal. With R = 50 and HalfHeight = 50 the slant
    // is about 111.8 and the normal at angle 0 is about (0.894, 0, 0.447).
    const double Slant = std::sqrt(Height * Height + R * R);
    const auto SideNormal = [&](double Phi) { return FVector(std::cos(Phi) * Height / Slant, std::sin(Phi) * Height / Slant, R / Slant); };
    for (int32 J = 0; J <= Sides; ++J)
    {
        const double Phi = TWO_PI * J / Sides;
        AddVertex(G, FVector(R * std::cos(Phi), R * std::sin(Phi), -HalfHeight), SideNormal(Phi), FVector2D(double(J) / Sides, 1.0));
    }
    // One apex vertex per side, with the normal of the side's middle, so shading stays smooth.
    const uint32 FirstApex = uint32(G.Vertices.size());
    for (int32 J = 0; J < Sides; ++J)
    {
        const double Phi = TWO_PI * (J + 0.5) / Sides;
        AddVertex(G, FVector(0.0, 0.0, HalfHeight), SideNormal(Phi), FVector2D((J + 0.5) / Sides, 0.0));
    }
    // Rim vertices were added first, so J and J + 1 index them directly; the last side ends on the
    // repeated rim vertex, whose U is 1.
    for (uint32 J = 0; J < uint32(Sides); ++J)
        AddTriangle(G, FirstApex + J, J, J + 1);
    AddCap(G, R, -HalfHeight, -1.0, Sides);
    return G;
}

// Three axes times eight sign patterns give the 24 corners. Chamfer has to stay below every half
// size, or the pulled-in coordinates cross the centre.
std::vector<FVector> FBasicShapes::ChamferBoxCorners(const FVector& E, double Chamfer)
{
    // On each face the corners sit Chamfer in from the edges: one coordinate at the full extent,
    // the other two pulled in.
    const FVector Inner = E - FVector(Chamfer);
    std::vector<FVector> Corners;
    for (int32 Axis = 0; Axis < 3; ++Axis)
        for (int32 Signs = 0; Signs < 8; ++Signs)
        {
            FVector P;
            for (int32 K = 0; K < 3; ++K)
            {
                const double Sign = (Signs & (1 << K)) ? 1.0 : -1.0;
                // With half size 50 and chamfer 5, Axis = 0 and Signs = 3 give (50, 45, -45).
                P[K] = Sign * (K == Axis ? E[K] : Inner[K]);
            }
            Corners.push_back(P);
        }
    return Corners;
}

FStaticMeshGeometry FBasicShapes::MakeChamferBox(const FVector& E, double Chamfer)
{
    // Faces: 6 along the axes, 12 bevels along the edges (two non-zero components), 8 corner
    // triangles (three).
    std::vector<FVector> Directions;
    for (int32 X = -1; X <= 1; ++X)
        for (int32 Y = -1; Y <= 1; ++Y)
            for (int32 Z = -1; Z <= 1; ++Z)
                if (X || Y || Z)
                    Directions.emplace_back(X, Y, Z);
    // With half size 50 and chamfer 5, direction (1, 1, 0) finds the four points with X and Y of
    // 50 and 45 in either order and Z of 45 or -45; (1, 1, 1) finds the three with one 50 and two
    // 45s.
    return MakeConvexFaces(ChamferBoxCorners(E, Chamfer), Directions);
}

void RegisterEngineBasicShapes(FAssetManager& Manager)
{
    Manager.RegisterBuiltIn(BasicShapeMaterialPath, [](UObject* Outer, FName Name) -> UObject* {
        UMaterial* Material = NewObject<UMaterial>(Outer, nullptr, Name);
        if (Material)
            Material->SetVectorParameterDefault(FName("Color"), FLinearColor::White);
        return Material;
    });

    Manager.RegisterBuiltIn(BasicShapeCubePath, MeshFactory(
        [] { return FBasicShapes::MakeBox(FVector(FBasicShapes::Radius)); },
        [] { return BoxCollision(FVector(FBasicShapes::Radius)); }));

    Manager.RegisterBuiltIn(BasicShapeSpherePath, MeshFactory(
        [] { return FBasicShapes::MakeSphere(FBasicShapes::Radius, FBasicShapes::SphereSegments, FBasicShapes::SphereRings); },
        [] {
            FStaticMeshCollision C;
            C.Shape = EMeshCollisionShape::Sphere;
            C.Radius = FBasicShapes::Radius;
            return C;
        }));

    // Radius also serves as the half height, so the cylinder is as tall as it is wide.
    Manager.RegisterBuiltIn(BasicShapeCylinderPath, MeshFactory(
        [] { return FBasicShapes::MakeCylinder(FBasicShapes::Radius, FBasicShapes::Radius, FBasicShapes::RoundSides); },
        [] {
            FStaticMeshCollision C;
            C.Shape = EMeshCollisionShape::Cylinder;
            C.Radius = FBasicShapes::Radius;
            C.HalfHeight = FBasicShapes::Radius;
            return C;
        }));

    // The cone's collision is the hull of its rim and apex, which is what a convex body of the
    // drawn shape is.
    Manager.RegisterBuiltIn(BasicShapeConePath, MeshFactory(
        [] { return FBasicShapes::MakeCone(FBasicShapes::Radius, FBasicShapes::Radius, FBasicShapes::RoundSides); },
        [] {
            FStaticMeshCollision C;
            C.Shape = EMeshCollisionShape::ConvexHull;
            C.Radius = FBasicShapes::Radius;
            C.HalfHeight = FBasicShapes::Radius;
            // These are the angles of MakeCone's rim, so the hull follows the drawn base; 32 rim
            // points and the apex make 33.
            for (int32 J = 0; J < FBasicShapes::RoundSides; ++J)
            {
                const double Phi = TWO_PI * J / FBasicShapes::RoundSides;
                C.HullPoints.emplace_back(FBasicShapes::Radius * std::cos(Phi), FBasicShapes::Radius * std::sin(Phi), -FBasicShapes::Radius);
            }
            C.HullPoints.emplace_back(0.0, 0.0, FBasicShapes::Radius);
            return C;
        }));

    // Made by a factory like the other shapes, although "/Game/" paths otherwise name content
    // files.
    Manager.RegisterBuiltIn(ChamferCubePath, MeshFactory(
        [] { return FBasicShapes::MakeChamferBox(FVector(FBasicShapes::Radius), FBasicShapes::ChamferSize); },
        [] {
            FStaticMeshCollision C;
            C.Shape = EMeshCollisionShape::ConvexHull;
            C.BoxExtent = FVector(FBasicShapes::Radius);
            // The mesh is built from this same corner list, so changing ChamferSize moves the
            // drawn shape and its hull together.
            C.HullPoints = FBasicShapes::ChamferBoxCorners(FVector(FBasicShapes::Radius), FBasicShapes::ChamferSize);
            return C;
        }));
}
