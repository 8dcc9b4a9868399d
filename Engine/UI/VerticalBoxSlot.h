// UVerticalBoxSlot: a child's row in a vertical box: padding around it and its alignment across
// the box (fill, left, centre, right) and in its row.
#pragma once

#include "UI/Widget.h"

class UVerticalBoxSlot : public UPanelSlot
{
    GF_CLASS(UVerticalBoxSlot, UPanelSlot)
public:
    FMargin Padding;
    EHorizontalAlignment HorizontalAlignment = HAlign_Fill;
    EVerticalAlignment VerticalAlignment = VAlign_Fill;

    void SetPadding(const FMargin& In) { Padding = In; }
    void SetHorizontalAlignment(EHorizontalAlignment In) { HorizontalAlignment = In; }
    void SetVerticalAlignment(EVerticalAlignment In) { VerticalAlignment = In; }
};
