// UBorder: a brush behind one child, the brush tinted by BrushColor, the child inside Padding.
#pragma once

#include "UI/Widget.h"

// Holds the brush, its tint and the child's layout settings as public fields. The base class gets
// the layout settings through the protected getters, while OnPaint uses only the brush and tint,
// so the two can change independently.
class UBorder : public UContentWidget
{
    GF_CLASS(UBorder, UContentWidget)
public:
    static void StaticReflect(UClass& C);
    FSlateBrush Background;
    FLinearColor BrushColor = FLinearColor::White;
    FMargin Padding{4.f, 2.f, 4.f, 2.f};
    EHorizontalAlignment HorizontalAlignment = HAlign_Fill;
    EVerticalAlignment VerticalAlignment = VAlign_Fill;

    void SetBrush(const FSlateBrush& In) { Background = In; }
    void SetBrushColor(const FLinearColor& In) { BrushColor = In; }
    void SetPadding(const FMargin& In) { Padding = In; }

protected:
    // Insets the child only; the brush still covers the full geometry.
    FMargin GetContentPadding() const override { return Padding; }
    EHorizontalAlignment GetContentHAlign() const override { return HorizontalAlignment; }
    EVerticalAlignment GetContentVAlign() const override { return VerticalAlignment; }
    void OnPaint(FWidgetPaintContext& Context) const override;
};
