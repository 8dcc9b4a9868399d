// The life bar above a combat character or enemy (shown by their LifeBar widget component): no code
// of its own; content draws it and implements the two events.
#pragma once

#include "Core/Math/LinearColor.h"
#include "UI/UserWidget.h"

class UCombatLifeBar : public UUserWidget
{
    GF_CLASS(UCombatLifeBar, UUserWidget)
public:
    static void StaticReflect(UClass& C);

    // The bar's colour (content decides what it tints).
    virtual void SetBarColor(FLinearColor Color);
    // Current over maximum hit points, 0 to 1.
    virtual void SetLifePercentage(float Percent);
};
