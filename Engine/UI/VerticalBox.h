// UVerticalBox: children stacked top to bottom, each row as tall as its child wants plus its
// padding; the box wants the widest row and the sum of the rows. Collapsed children take no row.
#pragma once

#include "UI/VerticalBoxSlot.h"

class UVerticalBox : public UPanelWidget
{
    GF_CLASS(UVerticalBox, UPanelWidget)
public:
    UVerticalBoxSlot* AddChildToVerticalBox(UWidget* Content) { return static_cast<UVerticalBoxSlot*>(AddChild(Content)); }

protected:
    UClass* GetSlotClass() const override { return UVerticalBoxSlot::StaticClass(); }
    FVector2D ComputeDesiredSize(const FFontAtlas* Font) const override;
    void ArrangeChildren() override;
};
