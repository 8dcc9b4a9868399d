// UImage: a brush drawn over the widget's rectangle, tinted by ColorAndOpacity. It wants the
// brush's image size.
#pragma once

#include "UI/Widget.h"

class UImage : public UWidget
{
    GF_CLASS(UImage, UWidget)
public:
    static void StaticReflect(UClass& C);
    FSlateBrush Brush;
    FLinearColor ColorAndOpacity = FLinearColor::White;

    void SetBrush(const FSlateBrush& In) { Brush = In; }
    void SetColorAndOpacity(const FLinearColor& In) { ColorAndOpacity = In; }
    // Shows the texture (null: a plain brush).
    void SetBrushFromTexture(UTexture2D* Texture);

protected:
    FVector2D ComputeDesiredSize(const FFontAtlas* Font) const override { return Brush.ImageSize; }
    void OnPaint(FWidgetPaintContext& Context) const override;
};
