/*
 * Forwards a new pickup count to the widget's content as the single argument of its UpdatePickups
 * event.
 */
#include "GlimmerFen/Variant_SideScrolling/SideScrollingUI.h"
#include "Object/Reflect.h"

GF_IMPLEMENT_CLASS(USideScrollingUI, "/Script/GlimmerFen")

void USideScrollingUI::StaticReflect(UClass& C) { C.AddFunction("UpdatePickups", &USideScrollingUI::UpdatePickups); }

void USideScrollingUI::UpdatePickups(int32 Amount) { ProcessContentEvent(this, FName("UpdatePickups"), nlohmann::json::array({Amount})); }
