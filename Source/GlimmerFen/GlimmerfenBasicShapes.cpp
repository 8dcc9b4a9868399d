/*
 * Looks up the shared shapes once and gives mesh parts their common setup. Get hands out one
 * process-wide set, and SetUpModelPart takes whichever mesh and material the caller picks from it.
 */
#include "GlimmerFen/GlimmerfenBasicShapes.h"

#include "Framework/Assets/BasicShapes.h"
#include "Framework/Assets/MaterialInterface.h"
#include "Framework/Assets/StaticMesh.h"
#include "Framework/StaticMeshComponent.h"
#include "Object/ConstructorHelpers.h"

const FGlimmerfenBasicShapes& FGlimmerfenBasicShapes::Get()
{
    // The lambda runs only at the first call, which must come from a constructor because the asset
    // finder works only there. A shape that is null then stays null for the rest of the process.
    static const FGlimmerfenBasicShapes Shapes = [] {
        FGlimmerfenBasicShapes S;
        S.Sphere = ConstructorHelpers::FObjectFinder<UStaticMesh>(BasicShapeSpherePath).Object;
        S.Cube = ConstructorHelpers::FObjectFinder<UStaticMesh>(BasicShapeCubePath).Object;
        S.Cylinder = ConstructorHelpers::FObjectFinder<UStaticMesh>(BasicShapeCylinderPath).Object;
        S.Cone = ConstructorHelpers::FObjectFinder<UStaticMesh>(BasicShapeConePath).Object;
        S.ChamferCube = ConstructorHelpers::FObjectFinder<UStaticMesh>(ChamferCubePath).Object;
        S.Material = ConstructorHelpers::FObjectFinder<UMaterialInterface>(BasicShapeMaterialPath).Object;
        return S;
    }();
    return Shapes;
}

void SetUpModelPart(UStaticMeshComponent& Part, UStaticMesh* Mesh, USceneComponent* Parent, const FVector& Location, const FRotator& Rotation,
                    const FVector& Scale, UMaterialInterface* Material)
{
    Part.SetupAttachment(Parent);
    Part.SetStaticMesh(Mesh);
    Part.SetRelativeLocation(Location);
    Part.SetRelativeRotation(Rotation);
    Part.SetRelativeScale3D(Scale);
    Part.SetCollisionEnabled(ECollisionEnabled::NoCollision);
    Part.SetGenerateOverlapEvents(false);
    Part.SetCanEverAffectNavigation(false);
    // A null Material leaves the mesh's own one in place. The campfire relies on this and sets its
    // coloured materials later.
    if (Material)
        Part.SetMaterial(0, Material);
}
