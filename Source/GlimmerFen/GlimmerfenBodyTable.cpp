/*
 * Turns one body row into a component of the owner. BuildGlimmerfenBodyRow first looks for an
 * existing part to move, then makes either a bare pivot or a mesh part. MeshOf and ParentOf
 * translate the row's shape and parent name, and the result tells the table loop whether there is
 * a new part to colour.
 */
#include "GlimmerFen/GlimmerfenBodyTable.h"

#include "Framework/StaticMeshComponent.h"
#include "GlimmerFen/GlimmerFen.h"
#include "GlimmerFen/GlimmerfenBasicShapes.h"

namespace
{
UStaticMesh* MeshOf(EGlimmerfenBodyShape Shape)
{
    const FGlimmerfenBasicShapes& Shapes = FGlimmerfenBasicShapes::Get();
    switch (Shape)
    {
    case EGlimmerfenBodyShape::Sphere: return Shapes.Sphere;
    case EGlimmerfenBodyShape::Cube: return Shapes.Cube;
    case EGlimmerfenBodyShape::Cylinder: return Shapes.Cylinder;
    case EGlimmerfenBodyShape::Cone: return Shapes.Cone;
    case EGlimmerfenBodyShape::Pivot: break;
    }
    return nullptr;
}

USceneComponent* ParentOf(const AActor& Owner, const char* Parent, const char* Name)
{
    if (!Parent)
        return Owner.GetRootComponent();
    // The search sees only components that exist already, so a parent's row must come before its
    // children's.
    USceneComponent* Found = FindBodyComponent<USceneComponent>(Owner, Parent);
    if (!Found)
        GF_LOG(LogGlimmerFen, Warning, "%s: body row %s names no parent %s", *Owner.GetName(), Name, Parent);
    return Found;
}
}  // namespace

UStaticMeshComponent* BuildGlimmerfenBodyRow(AActor& Owner, const char* Name, EGlimmerfenBodyShape Shape, const char* Parent, const FVector& Location,
                                             const FRotator& Rotation, const FVector& Size)
{
    if (Shape != EGlimmerfenBodyShape::Pivot)
        if (auto* Existing = FindBodyComponent<UStaticMeshComponent>(Owner, Name))
        {
            Existing->SetRelativeLocation(Location);
            Existing->SetRelativeRotation(Rotation);
            Existing->SetRelativeScale3D(Size);
            // Null keeps BuildGlimmerfenBody from calling OnNewPart, so a moved part is not
            // coloured a second time.
            return nullptr;
        }

    if (Shape == EGlimmerfenBodyShape::Pivot)
    {
        auto* Pivot = Owner.CreateDefaultSubobject<USceneComponent>(FName(Name));
        Pivot->SetupAttachment(ParentOf(Owner, Parent, Name));
        Pivot->SetRelativeLocation(Location);
        Pivot->SetRelativeRotation(Rotation);
        Pivot->SetRelativeScale3D(Size);
        return nullptr;
    }
    auto* Part = Owner.CreateDefaultSubobject<UStaticMeshComponent>(FName(Name));
    // A missing parent does not stop the row: the part is still made and returned, just without an
    // attachment.
    SetUpModelPart(*Part, MeshOf(Shape), ParentOf(Owner, Parent, Name), Location, Rotation, Size, FGlimmerfenBasicShapes::Get().Material);
    return Part;
}
