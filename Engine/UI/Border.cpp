/*
 * Paints Background over the border's whole rectangle, tinted by BrushColor, and registers that
 * colour for reflection.
 */
#include "UI/Border.h"

#include "Object/Reflect.h"

GF_IMPLEMENT_CLASS(UBorder, "/Script/UMG")

void UBorder::StaticReflect(UClass& C) { C.AddProperty("BrushColor", &ThisClass::BrushColor, CPF_Edit); }

void UBorder::OnPaint(FWidgetPaintContext& Context) const { Context.DrawBrush(Background, Geometry.Position, Geometry.Size, BrushColor); }
