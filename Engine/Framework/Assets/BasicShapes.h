// The engine's basic shapes: procedural meshes 100 cm across with the pivot at their centre, built
// when first loaded and registered as built-in assets, plus the plain material they are drawn with.
// Flat faces have their own vertices (hard edges); the sphere, the cylinder's side and the cone's
// side are smooth. Every surface faces outward (see StaticMeshGeometry.h for the winding).
#pragma once

#include "Core/CoreTypes.h"
#include "Framework/Assets/StaticMeshGeometry.h"

#include <vector>

class FAssetManager;

// Built-in asset paths.
inline constexpr const char* BasicShapeCubePath = "/Engine/BasicShapes/Cube.Cube";
inline constexpr const char* BasicShapeSpherePath = "/Engine/BasicShapes/Sphere.Sphere";
inline constexpr const char* BasicShapeCylinderPath = "/Engine/BasicShapes/Cylinder.Cylinder";
inline constexpr const char* BasicShapeConePath = "/Engine/BasicShapes/Cone.Cone";
inline constexpr const char* BasicShapeMaterialPath = "/Engine/BasicShapes/BasicShapeMaterial.BasicShapeMaterial";
inline constexpr const char* ChamferCubePath = "/Game/LevelPrototyping/Meshes/SM_ChamferCube.SM_ChamferCube";

struct FBasicShapes
{
    static constexpr double Radius = 50.0;              // cm: half of every basic shape's width
    static constexpr int32 SphereSegments = 32;         // around Z
    static constexpr int32 SphereRings = 16;            // from pole to pole
    static constexpr int32 RoundSides = 32;             // sides of the cylinder and the cone
    static constexpr double ChamferSize = 5.0;          // cm cut from each face along every edge of the chamfered cube

    // A box HalfExtent from the centre on each axis.
    static FStaticMeshGeometry MakeBox(const FVector& HalfExtent);
    // A UV sphere: Rings bands from +Z to -Z, Segments columns around Z (UV seam at +X).
    static FStaticMeshGeometry MakeSphere(double InRadius, int32 Segments, int32 Rings);
    // A capped cylinder along Z from -HalfHeight to +HalfHeight.
    static FStaticMeshGeometry MakeCylinder(double InRadius, double HalfHeight, int32 Sides);
    // A cone along Z: base of InRadius at -HalfHeight (capped), apex at +HalfHeight.
    static FStaticMeshGeometry MakeCone(double InRadius, double HalfHeight, int32 Sides);
    // A box whose 12 edges are bevelled flat by Chamfer (cm from each edge) and whose 8 corners are
    // cut by a triangle.
    static FStaticMeshGeometry MakeChamferBox(const FVector& HalfExtent, double Chamfer);
    // The 24 corners of that chamfered box: its convex hull.
    static std::vector<FVector> ChamferBoxCorners(const FVector& HalfExtent, double Chamfer);
};

// Registers the basic shapes, their material and the chamfered cube with the manager.
void RegisterEngineBasicShapes(FAssetManager& Manager);
