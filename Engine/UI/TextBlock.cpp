/*
 * Measures a text for layout and later queues it for drawing in the rectangle layout gave it.
 * Measuring keeps its last result together with the text, font and atlas it came from, and
 * painting takes the width from the widget's desired size to place the text. Both use the same
 * line height and spacing fraction, so the two must change together.
 */
#include "UI/TextBlock.h"

#include "Object/Reflect.h"
#include "Render/FontAtlas.h"

GF_IMPLEMENT_CLASS(UTextBlock, "/Script/UMG")

namespace
{
int64 GMeasureCount = 0;
// Letter spacing as the atlas takes it: a fraction of the line height.
float SpacingFraction(const FSlateFontInfo& Font) { return float(Font.LetterSpacing) / 1000.f; }
}  // namespace

void UTextBlock::StaticReflect(UClass& C)
{
    C.AddProperty("Text", &ThisClass::Text, CPF_Edit);
    C.AddFunction("SetText", &ThisClass::SetText);
    C.AddProperty("ShadowOffset", &ThisClass::ShadowOffset, CPF_Edit);
    C.AddProperty("ShadowColorAndOpacity", &ThisClass::ShadowColorAndOpacity, CPF_Edit);
}

int64 UTextBlock::GetMeasureCount() { return GMeasureCount; }

FVector2D UTextBlock::ComputeDesiredSize(const FFontAtlas* Atlas) const
{
    // The inputs are compared by value, so setters and direct writes to the public fields need no
    // invalidation. The initial width of -1 marks a text not measured yet.
    if (MeasuredSize.X >= 0 && MeasuredAtlas == Atlas && MeasuredFont == Font && MeasuredText == Text.ToString())
        return MeasuredSize;
    ++GMeasureCount;
    const float Line = Font.LineHeight();
    const float Width = Atlas ? Atlas->MeasureText(Text.ToString(), Line, SpacingFraction(Font)) : 0.f;
    MeasuredText = Text.ToString();
    MeasuredFont = Font;
    MeasuredAtlas = Atlas;
    // Without an atlas the width is 0 but the height still counts: two lines at size 24 want 2 x
    // 32 = 64 units.
    MeasuredSize = FVector2D(Width, Line * float(FFontAtlas::CountLines(Text.ToString())));
    return MeasuredSize;
}

void UTextBlock::OnPaint(FWidgetPaintContext& Context) const
{
    if (Text.IsEmpty())
        return;
    const FLinearColor& C = ColorAndOpacity.GetSpecifiedColor();
    const float Justify = Justification == ETextJustify::Center ? 0.5f : Justification == ETextJustify::Right ? 1.f : 0.f;
    // Justify is the share of the spare width put on the left: a 100-unit text in 300 units moves
    // by 100 when centred and by 200 when right-justified.
    const float X = float(Geometry.Position.X + (Geometry.Size.X - DesiredSize.X) * Justify);
    const FLinearColor& O = Font.OutlineSettings.OutlineColor;
    const float Outline = float(Font.OutlineSettings.OutlineSize);
    const FLinearColor& S = ShadowColorAndOpacity;
    FOverlayItem& Item = Context.List.AddText(X, float(Geometry.Position.Y), Text.ToString(), Font.LineHeight(), {C.R, C.G, C.B, C.A},
                                              {O.R, O.G, O.B, Outline > 0.f ? O.A : 0.f}, Outline, {S.R, S.G, S.B, S.A},
                                              float(ShadowOffset.X), float(ShadowOffset.Y));
    Item.LetterSpacing = SpacingFraction(Font);
    Item.TextHAlign = Justify;
}
