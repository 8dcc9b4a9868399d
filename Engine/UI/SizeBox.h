// USizeBox: one child in a box of a fixed width and/or height; an axis without an override takes
// the child's desired size.
#pragma once

#include "UI/Widget.h"

class USizeBox : public UContentWidget
{
    GF_CLASS(USizeBox, UContentWidget)
public:
    static void StaticReflect(UClass& C);
    float WidthOverride = 0.f;   // units, used when bOverride_WidthOverride
    float HeightOverride = 0.f;  // units, used when bOverride_HeightOverride
    bool bOverride_WidthOverride = false;
    bool bOverride_HeightOverride = false;

    void SetWidthOverride(float In) { WidthOverride = In, bOverride_WidthOverride = true; }
    void SetHeightOverride(float In) { HeightOverride = In, bOverride_HeightOverride = true; }

protected:
    FVector2D ComputeDesiredSize(const FFontAtlas* Font) const override;
};
