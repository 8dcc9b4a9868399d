/*
 * Wants its content's size, with each overridden axis replaced.
 */
#include "UI/SizeBox.h"

#include "Object/Reflect.h"

GF_IMPLEMENT_CLASS(USizeBox, "/Script/UMG")

void USizeBox::StaticReflect(UClass& C)
{
    C.AddProperty("WidthOverride", &ThisClass::WidthOverride, CPF_Edit);
    C.AddProperty("HeightOverride", &ThisClass::HeightOverride, CPF_Edit);
    C.AddProperty("bOverride_WidthOverride", &ThisClass::bOverride_WidthOverride, CPF_Edit);
    C.AddProperty("bOverride_HeightOverride", &ThisClass::bOverride_HeightOverride, CPF_Edit);
}

FVector2D USizeBox::ComputeDesiredSize(const FFontAtlas* Font) const
{
    // Both axes start from the base class's size, so an override is neither a minimum nor a
    // maximum: content 300 x 40 with only a width override of 200 gives 200 x 40.
    FVector2D Size = UContentWidget::ComputeDesiredSize(Font);
    if (bOverride_WidthOverride)
        Size.X = WidthOverride;
    if (bOverride_HeightOverride)
        Size.Y = HeightOverride;
    return Size;
}
