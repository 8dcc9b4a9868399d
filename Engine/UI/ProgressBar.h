// UProgressBar: a background brush and a fill. The fill is the whole fill brush, tinted by
// FillColorAndOpacity and clipped at Percent of the width from the left, so a rounded fill keeps
// its right end squared off mid-bar and rounded when full.
#pragma once

#include "UI/Widget.h"

class UProgressBar : public UWidget
{
    GF_CLASS(UProgressBar, UWidget)
public:
    static void StaticReflect(UClass& C);
    FProgressBarStyle WidgetStyle;
    float Percent = 0.f;  // 0..1 (clamped when drawn)
    FLinearColor FillColorAndOpacity = FLinearColor::White;
    bool bIsMarquee = false;

    void SetWidgetStyle(const FProgressBarStyle& In) { WidgetStyle = In; }
    void SetPercent(float In) { Percent = In; }
    float GetPercent() const { return Percent; }
    void SetFillColorAndOpacity(const FLinearColor& In) { FillColorAndOpacity = In; }
    void SetIsMarquee(bool bIn) { bIsMarquee = bIn; }

protected:
    FVector2D ComputeDesiredSize(const FFontAtlas* Font) const override { return WidgetStyle.BackgroundImage.ImageSize; }
    void OnPaint(FWidgetPaintContext& Context) const override;
};
