// UCapsuleComponent: a capsule standing along local Z. CapsuleHalfHeight runs from the centre to
// the tip of a cap and is never below the radius. Scaled: the radius uses the smaller of the X and
// Y world scale, the half height the Z scale (and stays at least the scaled radius).
#pragma once

#include "Framework/ShapeComponent.h"

class UCapsuleComponent : public UShapeComponent
{
    GF_CLASS(UCapsuleComponent, UShapeComponent)
public:
    static void StaticReflect(UClass& C);
    void InitCapsuleSize(float InRadius, float InHalfHeight);
    void SetCapsuleSize(float InRadius, float InHalfHeight, bool bUpdateOverlaps = true);
    void SetCapsuleRadius(float InRadius, bool bUpdateOverlaps = true) { SetCapsuleSize(InRadius, CapsuleHalfHeight, bUpdateOverlaps); }
    void SetCapsuleHalfHeight(float InHalfHeight, bool bUpdateOverlaps = true) { SetCapsuleSize(CapsuleRadius, InHalfHeight, bUpdateOverlaps); }
    float GetUnscaledCapsuleRadius() const { return CapsuleRadius; }
    float GetUnscaledCapsuleHalfHeight() const { return CapsuleHalfHeight; }
    float GetScaledCapsuleRadius() const;
    float GetScaledCapsuleHalfHeight() const;
    void GetScaledCapsuleSize(float& OutRadius, float& OutHalfHeight) const;
    FCollisionShape GetCollisionShape(float Inflation = 0.f) const override;
    FBox GetBounds() const override;

private:
    float CapsuleRadius = 22.f;      // cm
    float CapsuleHalfHeight = 44.f;  // cm
};
