/*
 * Paints a bar in two layers from one rectangle, the background first and the fill over it, and
 * reads Percent afresh at every paint.
 */
#include "UI/ProgressBar.h"

#include "Object/Reflect.h"
#include <algorithm>

GF_IMPLEMENT_CLASS(UProgressBar, "/Script/UMG")

void UProgressBar::StaticReflect(UClass& C)
{
    C.AddProperty("Percent", &ThisClass::Percent, CPF_Edit);
    C.AddProperty("FillColorAndOpacity", &ThisClass::FillColorAndOpacity, CPF_Edit);
    C.AddFunction("SetPercent", &ThisClass::SetPercent);
    C.AddFunction("SetFillColorAndOpacity", &ThisClass::SetFillColorAndOpacity);
}

void UProgressBar::OnPaint(FWidgetPaintContext& Context) const
{
    Context.DrawBrush(WidgetStyle.BackgroundImage, Geometry.Position, Geometry.Size, FLinearColor::White);
    const float P = std::clamp(Percent, 0.f, 1.f);
    if (P <= 0.f)
        return;
    // The edges are left, top, right and bottom: a bar at X 100, 200 wide, at 0.25 is cut at X
    // 150. A full bar passes no clip.
    const float Clip[4] = {float(Geometry.Position.X), float(Geometry.Position.Y), float(Geometry.Position.X + Geometry.Size.X * P),
                           float(Geometry.Position.Y + Geometry.Size.Y)};
    Context.DrawBrush(WidgetStyle.FillImage, Geometry.Position, Geometry.Size, FillColorAndOpacity, P < 1.f ? Clip : nullptr);
}
