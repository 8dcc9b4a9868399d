// UShapeComponent: a primitive whose collision is a simple shape (box, sphere, capsule) and that is
// not drawn in game. Its default profile is "OverlapAllDynamic"-like blocking as set by subclasses.
#pragma once

#include "Core/Math/Color.h"
#include "Framework/PrimitiveComponent.h"

class UShapeComponent : public UPrimitiveComponent
{
    GF_CLASS(UShapeComponent, UPrimitiveComponent)
public:
    UShapeComponent();
    FColor ShapeColor = FColor(223, 149, 157, 255);  // editor display only
    float LineThickness = 0.f;
};
