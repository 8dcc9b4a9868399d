// UTextBlock: a text in a font, colour, outline and drop shadow. It wants the size of its text as
// the font atlas measures it (cached until the text or font changes, so an unchanged text costs no
// glyph layout); a text given more room than it wants is placed by its justification.
#pragma once

#include "Core/Text.h"
#include "UI/Widget.h"

class UTextBlock : public UWidget
{
    GF_CLASS(UTextBlock, UWidget)
public:
    static void StaticReflect(UClass& C);
    FText Text;
    FSlateFontInfo Font;
    FSlateColor ColorAndOpacity{FLinearColor::White};
    FVector2D ShadowOffset{1.0, 1.0};               // units
    FLinearColor ShadowColorAndOpacity = FLinearColor::Transparent;
    ETextJustify::Type Justification = ETextJustify::Left;

    void SetText(const FText& In) { Text = In; }
    const FText& GetText() const { return Text; }
    void SetFont(const FSlateFontInfo& In) { Font = In; }
    void SetColorAndOpacity(const FSlateColor& In) { ColorAndOpacity = In; }
    void SetShadowOffset(const FVector2D& In) { ShadowOffset = In; }
    void SetShadowColorAndOpacity(const FLinearColor& In) { ShadowColorAndOpacity = In; }
    void SetJustification(ETextJustify::Type In) { Justification = In; }

    // Times the text was measured (tests and benchmarks check the cache with it).
    static int64 GetMeasureCount();

protected:
    FVector2D ComputeDesiredSize(const FFontAtlas* Atlas) const override;
    void OnPaint(FWidgetPaintContext& Context) const override;

private:
    // The measured size and what it was measured for.
    mutable FString MeasuredText;
    mutable FSlateFontInfo MeasuredFont;
    mutable const FFontAtlas* MeasuredAtlas = nullptr;
    mutable FVector2D MeasuredSize{-1.0, -1.0};
};
