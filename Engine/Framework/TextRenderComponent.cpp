/*
 * Stores a text with its layout settings and marks the render state dirty when one of them really
 * changes. The constructor switches off collision, overlap events and navigation influence, and
 * StaticReflect registers properties by name for content to set.
 */
#include "Framework/TextRenderComponent.h"

#include "Object/Reflect.h"
GF_IMPLEMENT_CLASS(UTextRenderComponent, "/Script/Engine")
GF_ENUM_NAMES(EHorizTextAligment, "EHTA_Left", "EHTA_Center", "EHTA_Right")
GF_ENUM_NAMES(EVerticalTextAligment, "EVRTA_TextTop", "EVRTA_TextCenter", "EVRTA_TextBottom", "EVRTA_QuadTop")

UTextRenderComponent::UTextRenderComponent()
{
    SetCollisionProfileName(FName("NoCollision"), false);
    SetGenerateOverlapEvents(false);
    SetCanEverAffectNavigation(false);
}

void UTextRenderComponent::StaticReflect(UClass& C)
{
    C.AddProperty("Text", &UTextRenderComponent::Text, CPF_Edit);
    C.AddProperty("WorldSize", &UTextRenderComponent::WorldSize, CPF_Edit);
    C.AddProperty("HorizontalAlignment", &UTextRenderComponent::HorizontalAlignment, CPF_Edit);
    C.AddProperty("VerticalAlignment", &UTextRenderComponent::VerticalAlignment, CPF_Edit);
}

// Each use defines one setter. An equal value returns early, so code that sets the same value
// every frame does not keep dirtying the render state; the comparison is exact, for floats too.
#define GF_TEXT_SETTER(Func, Member, Type) \
    void UTextRenderComponent::Func(Type Value) \
    {                                          \
        if (Member == Value)                   \
            return;                            \
        Member = Value;                        \
        MarkRenderStateDirty();                \
    }
GF_TEXT_SETTER(SetWorldSize, WorldSize, float)
GF_TEXT_SETTER(SetTextRenderColor, TextRenderColor, FColor)
GF_TEXT_SETTER(SetHorizontalAlignment, HorizontalAlignment, EHorizTextAligment)
GF_TEXT_SETTER(SetVerticalAlignment, VerticalAlignment, EVerticalTextAligment)
GF_TEXT_SETTER(SetXScale, XScale, float)
GF_TEXT_SETTER(SetYScale, YScale, float)
#undef GF_TEXT_SETTER

void UTextRenderComponent::SetText(const FText& Value)
{
    // Compares the resulting strings, so a different FText that reads the same leaves the stored
    // one in place.
    if (Text.ToString() == Value.ToString())
        return;
    Text = Value;
    MarkRenderStateDirty();
}
