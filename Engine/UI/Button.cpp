/*
 * Works out the button's state, picks the matching brush and paints it over the whole geometry.
 */
#include "UI/Button.h"

#include "Object/Reflect.h"
#include "UI/WidgetViewport.h"

GF_IMPLEMENT_CLASS(UButton, "/Script/UMG")

void UButton::StaticReflect(UClass& C)
{
    C.AddProperty("BackgroundColor", &ThisClass::BackgroundColor, CPF_Edit);
    C.AddProperty("bIsFocusable", &ThisClass::bIsFocusable, CPF_Edit);
}

// No flag is stored here: the viewport's pressed widget decides, so GetCurrentBrush and the
// content padding agree on the state.
bool UButton::IsPressed() const { return FWidgetViewport::Get().GetPressed() == this; }

const FSlateBrush& UButton::GetCurrentBrush() const
{
    if (!IsEnabledInHierarchy())
        return WidgetStyle.Disabled;
    if (IsPressed())
        return WidgetStyle.Pressed;
    if (IsHovered())
        return WidgetStyle.Hovered;
    return WidgetStyle.Normal;
}

void UButton::OnPaint(FWidgetPaintContext& Context) const { Context.DrawBrush(GetCurrentBrush(), Geometry.Position, Geometry.Size, BackgroundColor); }
