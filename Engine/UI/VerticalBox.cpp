/*
 * Stacks children from top to bottom in slot order. The desired size is the widest padded child by
 * the sum of the padded heights, and arranging walks the same slots with a running Y, so both
 * passes must count rows alike.
 */
#include "UI/VerticalBox.h"

#include <algorithm>

GF_IMPLEMENT_CLASS(UVerticalBoxSlot, "/Script/UMG")
GF_IMPLEMENT_CLASS(UVerticalBox, "/Script/UMG")

FVector2D UVerticalBox::ComputeDesiredSize(const FFontAtlas*) const
{
    FVector2D Size(0.0, 0.0);
    for (UPanelSlot* S : Slots)
    {
        if (!S->Content || S->Content->GetVisibility() == ESlateVisibility::Collapsed)
            continue;
        const FMargin& P = static_cast<UVerticalBoxSlot*>(S)->Padding;
        const FVector2D D = S->Content->GetDesiredSize();
        Size.X = std::max(Size.X, D.X + P.Horizontal());
        Size.Y += D.Y + P.Vertical();
    }
    return Size;
}

void UVerticalBox::ArrangeChildren()
{
    float Y = float(Geometry.Position.Y);
    for (UPanelSlot* S : Slots)
    {
        if (!S->Content)
            continue;
        const auto* Row = static_cast<UVerticalBoxSlot*>(S);
        const FMargin& P = Row->Padding;
        const FVector2D D = S->Content->GetDesiredSize();
        if (S->Content->GetVisibility() == ESlateVisibility::Collapsed)
        {
            // A collapsed child still gets an empty rectangle at the current Y, but Y does not
            // advance and its padding is dropped.
            S->Content->Arrange(FVector2D(Geometry.Position.X, Y), FVector2D(0.0, 0.0), Geometry.Scale);
            continue;
        }
        float X, W, CY, H;
        // Padding wider than the box leaves a width of 0, not a negative one.
        AlignInRoom(float(Geometry.Position.X) + P.Left, std::max(float(Geometry.Size.X) - P.Horizontal(), 0.f), float(D.X), int32(Row->HorizontalAlignment), X, W);
        AlignInRoom(Y + P.Top, float(D.Y), float(D.Y), int32(Row->VerticalAlignment), CY, H);
        S->Content->Arrange(FVector2D(X, CY), FVector2D(W, H), Geometry.Scale);
        // A 20-unit child with padding 4 above and 6 below, starting at Y 10, puts the next row at
        // 40.
        Y += float(D.Y) + P.Vertical();
    }
}
