// The shapes the game builds its figures, effects and course from: the engine's basic shapes, the
// chamfered cube and their plain material, found once per process (at the first request, through
// the constructor-time asset finder, which warns about a missing one) and shared by every class.
// A shape that cannot be found stays null; parts made from it then have no mesh.
#pragma once

#include "Core/Math/Rotator.h"
#include "Core/Math/Vector.h"

class UMaterialInterface;
class USceneComponent;
class UStaticMesh;
class UStaticMeshComponent;

struct FGlimmerfenBasicShapes
{
    UStaticMesh* Sphere = nullptr;
    UStaticMesh* Cube = nullptr;
    UStaticMesh* Cylinder = nullptr;
    UStaticMesh* Cone = nullptr;
    UStaticMesh* ChamferCube = nullptr;
    UMaterialInterface* Material = nullptr;

    static const FGlimmerfenBasicShapes& Get();
};

// Sets up a body part of the hero or an enemy, in this order: attached to Parent, the mesh, the
// relative location, rotation and scale, collision off, no overlap events, no influence on
// navigation, and Material on element 0 when there is one.
void SetUpModelPart(UStaticMeshComponent& Part, UStaticMesh* Mesh, USceneComponent* Parent, const FVector& Location, const FRotator& Rotation,
                    const FVector& Scale, UMaterialInterface* Material);
