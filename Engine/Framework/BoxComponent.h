// UBoxComponent: a box collision shape. BoxExtent is the half size along each local axis before
// the world scale; the scaled extent multiplies it by the world scale per axis.
#pragma once

#include "Framework/ShapeComponent.h"

class UBoxComponent : public UShapeComponent
{
    GF_CLASS(UBoxComponent, UShapeComponent)
public:
    static void StaticReflect(UClass& C);
    void SetBoxExtent(FVector InBoxExtent, bool bUpdateOverlaps = true);
    FVector GetUnscaledBoxExtent() const { return BoxExtent; }
    FVector GetScaledBoxExtent() const;
    FCollisionShape GetCollisionShape(float Inflation = 0.f) const override;
    FBox GetBounds() const override;

private:
    FVector BoxExtent = FVector(32, 32, 32);  // cm, half size
};
