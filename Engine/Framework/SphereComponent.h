// USphereComponent: a sphere collision shape. The scaled radius is the radius times the smallest
// absolute axis of the world scale, so the shape stays a sphere inside the scaled box.
#pragma once

#include "Framework/ShapeComponent.h"

class USphereComponent : public UShapeComponent
{
    GF_CLASS(USphereComponent, UShapeComponent)
public:
    static void StaticReflect(UClass& C);
    void SetSphereRadius(float InSphereRadius, bool bUpdateOverlaps = true);
    float GetUnscaledSphereRadius() const { return SphereRadius; }
    float GetScaledSphereRadius() const;
    FCollisionShape GetCollisionShape(float Inflation = 0.f) const override;
    FBox GetBounds() const override;

private:
    float SphereRadius = 32.f;  // cm
};
