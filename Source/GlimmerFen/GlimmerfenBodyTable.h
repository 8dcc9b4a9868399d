// Figures as data: the hero and the enemies declare their bodies as constexpr tables of rows, and
// one builder turns a table into default sub-objects of the actor, in row order. A row is either a
// pivot (an empty scene component the animation turns and moves) or a part (a basic shape with
// the shared basic-shape material, no collision, no overlap events, no influence on navigation).
// Every row hangs under the component of the owner named in its Parent column, found by name: a
// pivot of an earlier row, of an earlier table or made by the constructor; no parent is the
// owner's root component. A part's colour is a slot of the owner's own colour table.
//
// A subclass adds its rows with a table of its own after the base constructor has built its own
// (an enemy subclass calls the base's BuildBody with it, and gives it out through a static
// GetBodyRows of its own, as the brute does).
// A row that names a part the owner already has re-places that part instead of making another:
// its location, rotation and size are set, the rest of the row is not read (a part keeps its shape,
// parent and slot).
//
// Usage, in a constructor:
//
//     using enum EGlimmerfenBodyShape;
//     using S = EMyColorSlot;
//     // name        shape    parent       location (cm)   rotation (deg)  size (× 100 cm)      slot
//     constexpr TGlimmerfenBodyRow<S> Rows[] = {
//         {"HeadPivot", Pivot,  "BodyPivot", {0, 0, 110}},
//         {"Head",      Sphere, "HeadPivot", {0, 0, 15},    {},            {0.78, 0.78, 0.72}, S::Skin},
//     };
//     BuildGlimmerfenBody(*this, Rows, [this](UStaticMeshComponent& Part, S Slot) { ... });
//     Head = FindBodyComponent<UStaticMeshComponent>(*this, "Head");
#pragma once

#include "Core/Math/Rotator.h"
#include "Core/Math/Vector.h"
#include "Framework/Actor.h"

#include <span>

class USceneComponent;
class UStaticMeshComponent;

enum class EGlimmerfenBodyShape : uint8
{
    Pivot,  // an empty scene component; its Size is its scale
    Sphere,
    Cube,
    Cylinder,
    Cone,
};

// One row of a body table. Slot is the owner's colour-slot enumeration.
template <class SlotType>
struct TGlimmerfenBodyRow
{
    const char* Name;                        // the component's name, unique in the owner
    EGlimmerfenBodyShape Shape;
    const char* Parent = nullptr;            // name of the component it hangs under; null: the root
    FVector Location = FVector(0, 0, 0);     // cm, relative to the parent
    FRotator Rotation = FRotator(0, 0, 0);   // degrees (pitch, yaw, roll), relative to the parent
    FVector Size = FVector(1, 1, 1);         // relative scale; a basic shape is 100 cm across
    SlotType Slot = SlotType{};              // colour slot of a part (a pivot has none)
};

// The owner's component named Name as a T; null when it has none or it is no T.
template <class T = USceneComponent>
T* FindBodyComponent(const AActor& Owner, const char* Name)
{
    return Cast<T>(Owner.FindComponentByName(FName(Name)));
}

// Makes (or re-places) the component of one row; returns the part when a new one was made, null
// for a pivot or a re-placed part. A parent that cannot be found leaves the component unattached
// with a warning. Used by BuildGlimmerfenBody.
UStaticMeshComponent* BuildGlimmerfenBodyRow(AActor& Owner, const char* Name, EGlimmerfenBodyShape Shape, const char* Parent, const FVector& Location,
                                             const FRotator& Rotation, const FVector& Size);

// Builds the rows (an array or span of TGlimmerfenBodyRow) in order as default sub-objects of Owner
// (constructor only) and calls OnNewPart(UStaticMeshComponent&, SlotType) for each new part, in row
// order.
template <class FRows, class FOnNewPart>
void BuildGlimmerfenBody(AActor& Owner, const FRows& Rows, FOnNewPart&& OnNewPart)
{
    for (const auto& Row : Rows)
        if (UStaticMeshComponent* Part = BuildGlimmerfenBodyRow(Owner, Row.Name, Row.Shape, Row.Parent, Row.Location, Row.Rotation, Row.Size))
            OnNewPart(*Part, Row.Slot);
}
