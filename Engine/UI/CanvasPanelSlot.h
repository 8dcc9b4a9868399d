// UCanvasPanelSlot: where a child sits on a canvas. Per axis, a point anchor (minimum = maximum)
// makes the offsets a position from the anchor point and a size; stretched anchors make them
// margins from the two anchor lines (zero offsets fill). The alignment is the point of the child
// (fraction of its size) that sits at that position; auto size takes the child's desired size in
// place of the offsets' size. Higher z orders draw later (on top); equal ones keep their order.
#pragma once

#include "UI/Widget.h"

class UCanvasPanelSlot : public UPanelSlot
{
    GF_CLASS(UCanvasPanelSlot, UPanelSlot)
public:
    FAnchors Anchors;
    FMargin Offsets{0.f, 0.f, 100.f, 30.f};  // point axes: position (left, top) and size (right, bottom)
    FVector2D Alignment{0.0, 0.0};
    bool bAutoSize = false;
    int32 ZOrder = 0;

    void SetAnchors(const FAnchors& In) { Anchors = In; }
    const FAnchors& GetAnchors() const { return Anchors; }
    void SetOffsets(const FMargin& In) { Offsets = In; }
    const FMargin& GetOffsets() const { return Offsets; }
    void SetPosition(const FVector2D& In) { Offsets.Left = float(In.X), Offsets.Top = float(In.Y); }
    FVector2D GetPosition() const { return FVector2D(Offsets.Left, Offsets.Top); }
    void SetSize(const FVector2D& In) { Offsets.Right = float(In.X), Offsets.Bottom = float(In.Y); }
    FVector2D GetSize() const { return FVector2D(Offsets.Right, Offsets.Bottom); }
    void SetAlignment(const FVector2D& In) { Alignment = In; }
    const FVector2D& GetAlignment() const { return Alignment; }
    void SetAutoSize(bool bIn) { bAutoSize = bIn; }
    bool GetAutoSize() const { return bAutoSize; }
    void SetZOrder(int32 In) { ZOrder = In; }
    int32 GetZOrder() const { return ZOrder; }

    // The child's rectangle (units) inside a canvas at ParentPos of ParentSize.
    void ComputeRect(const FVector2D& ParentPos, const FVector2D& ParentSize, FVector2D& OutPos, FVector2D& OutSize) const;
};
