// UTextRenderComponent: a line (or lines, split at newlines) of text drawn in the world. WorldSize
// is the height of a line in cm before the world scale. The component's local +X axis points out of
// the text's face toward the viewer and +Z is up; the text reads left to right for that viewer, so
// it runs along local -Y. Text does not collide.
#pragma once

#include "Core/Math/Color.h"
#include "Core/Text.h"
#include "Framework/PrimitiveComponent.h"

enum EHorizTextAligment : uint8
{
    EHTA_Left,
    EHTA_Center,
    EHTA_Right,
};

enum EVerticalTextAligment : uint8
{
    EVRTA_TextTop,
    EVRTA_TextCenter,
    EVRTA_TextBottom,
    EVRTA_QuadTop,
};

class UTextRenderComponent : public UPrimitiveComponent
{
    GF_CLASS(UTextRenderComponent, UPrimitiveComponent)
public:
    UTextRenderComponent();
    static void StaticReflect(UClass& C);

    void SetText(const FText& Value);
    void SetWorldSize(float Value);
    void SetTextRenderColor(FColor Value);
    void SetHorizontalAlignment(EHorizTextAligment Value);
    void SetVerticalAlignment(EVerticalTextAligment Value);
    void SetXScale(float Value);
    void SetYScale(float Value);

    const FText& GetText() const { return Text; }
    float GetWorldSize() const { return WorldSize; }
    FColor GetTextRenderColor() const { return TextRenderColor; }
    EHorizTextAligment GetHorizontalAlignment() const { return HorizontalAlignment; }
    EVerticalTextAligment GetVerticalAlignment() const { return VerticalAlignment; }
    float GetXScale() const { return XScale; }
    float GetYScale() const { return YScale; }

private:
    FText Text;
    float WorldSize = 26.f;  // cm per line
    FColor TextRenderColor = FColor(255, 255, 255, 255);
    EHorizTextAligment HorizontalAlignment = EHTA_Left;
    EVerticalTextAligment VerticalAlignment = EVRTA_TextBottom;
    float XScale = 1.f;
    float YScale = 1.f;
};
