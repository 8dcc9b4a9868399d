/*
 * Places each child from its slot's anchors, offsets and alignment, and visits children from the
 * lowest ZOrder to the highest. Arranging uses plain slot order, since one child's rectangle does
 * not depend on another's.
 */
#include "UI/CanvasPanel.h"

#include <algorithm>
#include <cmath>

GF_IMPLEMENT_CLASS(UCanvasPanelSlot, "/Script/UMG")
GF_IMPLEMENT_CLASS(UCanvasPanel, "/Script/UMG")

void UCanvasPanelSlot::ComputeRect(const FVector2D& ParentPos, const FVector2D& ParentSize, FVector2D& OutPos, FVector2D& OutSize) const
{
    const FVector2D Desired = Content ? Content->GetDesiredSize() : FVector2D(0.0, 0.0);
    auto Axis = [&](double Min, double Max, float Near, float Far, double Align, double Parent, double Want, double& Pos, double& Size) {
        // Equal anchors make Far a size, not a margin. With Min 0.5, Parent 1000, Near 20, Far 200
        // and Align 0.5, Size is 200 and Pos is 500 + 20 - 100 = 420.
        if (std::fabs(Max - Min) < 1e-8)
        {
            Size = bAutoSize ? Want : double(Far);
            Pos = Min * Parent + double(Near) - Align * Size;
        }
        else
        {
            const double Start = Min * Parent + double(Near), End = Max * Parent - double(Far);
            // Between separate anchors Far is an inset, and margins wider than the span give size
            // 0, not a negative one.
            Size = bAutoSize ? Want : std::max(End - Start, 0.0);
            Pos = Start;
        }
    };
    Axis(Anchors.Minimum.X, Anchors.Maximum.X, Offsets.Left, Offsets.Right, Alignment.X, ParentSize.X, Desired.X, OutPos.X, OutSize.X);
    Axis(Anchors.Minimum.Y, Anchors.Maximum.Y, Offsets.Top, Offsets.Bottom, Alignment.Y, ParentSize.Y, Desired.Y, OutPos.Y, OutSize.Y);
    OutPos = OutPos + ParentPos;
}

void UCanvasPanel::ForEachChild(const std::function<void(UWidget*)>& Visit) const
{
    std::vector<UPanelSlot*> Order = Slots;
    // Sorting a copy leaves Slots untouched; stability keeps slot order among equal ZOrder values.
    std::stable_sort(Order.begin(), Order.end(), [](const UPanelSlot* A, const UPanelSlot* B) {
        return static_cast<const UCanvasPanelSlot*>(A)->ZOrder < static_cast<const UCanvasPanelSlot*>(B)->ZOrder;
    });
    for (UPanelSlot* S : Order)
        if (S->Content)
            Visit(S->Content);
}

void UCanvasPanel::ArrangeChildren()
{
    for (UPanelSlot* S : Slots)
    {
        if (!S->Content)
            continue;
        FVector2D Pos, Size;
        static_cast<UCanvasPanelSlot*>(S)->ComputeRect(Geometry.Position, Geometry.Size, Pos, Size);
        S->Content->Arrange(Pos, Size, Geometry.Scale);
    }
}
