/*
 * Forwards both life bar calls to content by event name, with the arguments in a JSON array. A
 * colour is one argument made of four numbers; the percentage is passed on unclamped.
 */
#include "GlimmerFen/Variant_Combat/UI/CombatLifeBar.h"
#include "Object/Reflect.h"

GF_IMPLEMENT_CLASS(UCombatLifeBar, "/Script/GlimmerFen")

void UCombatLifeBar::StaticReflect(UClass& C)
{
    C.AddFunction("SetBarColor", &ThisClass::SetBarColor);
    C.AddFunction("SetLifePercentage", &ThisClass::SetLifePercentage);
}

void UCombatLifeBar::SetBarColor(FLinearColor Color)
{
    ProcessContentEvent(this, FName("SetBarColor"), nlohmann::json::array({nlohmann::json::array({Color.R, Color.G, Color.B, Color.A})}));
}

void UCombatLifeBar::SetLifePercentage(float Percent) { ProcessContentEvent(this, FName("SetLifePercentage"), nlohmann::json::array({Percent})); }
