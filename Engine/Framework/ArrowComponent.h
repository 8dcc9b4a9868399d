// UArrowComponent: an editor marker showing which way an actor faces. Never drawn in game, never
// collides.
#pragma once

#include "Core/Math/Color.h"
#include "Framework/PrimitiveComponent.h"

class UArrowComponent : public UPrimitiveComponent
{
    GF_CLASS(UArrowComponent, UPrimitiveComponent)
public:
    UArrowComponent();
    FColor ArrowColor = FColor(150, 200, 255, 255);
    float ArrowSize = 1.f;
};
