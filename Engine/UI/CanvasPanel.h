// UCanvasPanel: children placed freely by their canvas slots (anchors, offsets, alignment, auto
// size), drawn and hit-tested in z order. A canvas fills the room it is given and wants no size.
#pragma once

#include "UI/CanvasPanelSlot.h"

class UCanvasPanel : public UPanelWidget
{
    GF_CLASS(UCanvasPanel, UPanelWidget)
public:
    UCanvasPanelSlot* AddChildToCanvas(UWidget* Content) { return static_cast<UCanvasPanelSlot*>(AddChild(Content)); }
    // Children in z order (stable for equal z orders): the drawing order.
    void ForEachChild(const std::function<void(UWidget*)>& Visit) const override;

protected:
    UClass* GetSlotClass() const override { return UCanvasPanelSlot::StaticClass(); }
    void ArrangeChildren() override;
};
