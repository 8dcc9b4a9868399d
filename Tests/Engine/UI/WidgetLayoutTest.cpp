// Widget layout, drawing and hit tests, observed through the overlay draw list.
#include "Framework/PlayerController.h"
#include "UI/Button.h"
#include "UI/CanvasPanel.h"
#include "UI/Image.h"
#include "UI/ProgressBar.h"
#include "UI/TextBlock.h"
#include "UI/UserWidget.h"
#include "UI/VerticalBox.h"
#include "UI/WidgetTree.h"
#include "UI/WidgetViewport.h"

#include <gtest/gtest.h>

namespace
{
// A single canvas on the shared viewport. The viewport is reset on both construction and
// destruction, so two of these must not be alive at once and nothing carries over between tests.
struct FScreen
{
    UUserWidget* Widget = nullptr;
    UCanvasPanel* Canvas = nullptr;

    FScreen()
    {
        FWidgetViewport::Get().Reset();
        Widget = CreateWidget(nullptr, UUserWidget::StaticClass());
        Widget->WidgetTree = NewObject<UWidgetTree>(Widget);
        Canvas = Widget->WidgetTree->ConstructWidget<UCanvasPanel>();
        Widget->WidgetTree->RootWidget = Canvas;
        Widget->AddToViewport(0);
    }
    ~FScreen()
    {
        Widget->ConditionalDestroy();
        FWidgetViewport::Get().Reset();
    }
    // On an axis with a point anchor, the offsets are a position and a size; on a stretched axis
    // they are margins from the two edges. Alignment picks the point of the widget that sits on
    // the position, as a fraction of its size.
    template <class T>
    T* Add(const FAnchors& Anchors, const FMargin& Offsets, const FVector2D& Alignment = FVector2D(0, 0))
    {
        T* W = Widget->WidgetTree->ConstructWidget<T>();
        UCanvasPanelSlot* Slot = Canvas->AddChildToCanvas(W);
        Slot->SetAnchors(Anchors);
        Slot->SetOffsets(Offsets);
        Slot->SetAlignment(Alignment);
        return W;
    }
    // Tick has to come before Paint, with the same size. The returned list holds the painted items
    // in paint order, which the tests use to pick one by index.
    FOverlayDrawList Draw(int32 W, int32 H)
    {
        FOverlayDrawList List;
        FWidgetViewport::Get().Tick(0.016f, W, H);
        FWidgetViewport::Get().Paint(List, W, H);
        return List;
    }
};

// An item's corners on screen (px).
void Corners(const FOverlayItem& I, float& X0, float& Y0, float& X1, float& Y1)
{
    // Two opposite corners are enough for a box that is not rotated; for a rotated one they would
    // not describe its extent.
    I.Transform.Apply(I.X, I.Y, X0, Y0);
    I.Transform.Apply(I.X + I.W, I.Y + I.H, X1, Y1);
}
}  // namespace

// The scale is the shorter side divided by 1080, so 1280x720 gives 2/3 and the canvas still
// measures 1920x1080 units.
TEST(WidgetLayout, CanvasSlotsPlaceWidgetsInLayoutUnitsOfTheShorterSide)
{
    struct FCase
    {
        const char* What;
        FAnchors Anchors;
        FMargin Offsets;
        FVector2D Alignment;
        float X0, Y0, X1, Y1;  // px at 1280x720 (scale 2/3)
    };
    // The centred case, worked through: the anchor is at 960 and 216 units, and half the size
    // comes off, giving 810 and 171. Times 2/3 that is 540 and 114 px. For the bottom right
    // corner, 1920 - 30 - 150 = 1740 units, which is 1160 px.
    const FCase Cases[] = {
        {"point anchor at the top left", FAnchors(0, 0), FMargin(30, 60, 300, 90), FVector2D(0, 0), 20, 40, 220, 100},
        {"centred on an anchor", FAnchors(0.5f, 0.2f), FMargin(0, 0, 300, 90), FVector2D(0.5, 0.5), 540, 114, 740, 174},
        {"bottom right corner by alignment", FAnchors(1, 1), FMargin(-30, -30, 150, 60), FVector2D(1, 1), 1160, 660, 1260, 700},
        {"stretched with zero offsets fills", FAnchors(0, 0, 1, 1), FMargin(0), FVector2D(0, 0), 0, 0, 1280, 720},
        {"stretched with margins", FAnchors(0, 0, 1, 1), FMargin(30, 30, 30, 30), FVector2D(0, 0), 20, 20, 1260, 700},
    };
    for (const FCase& C : Cases)
    {
        SCOPED_TRACE(C.What);
        // A new screen for each case keeps the list at one item, so index 0 is this case's image.
        FScreen Screen;
        UImage* Image = Screen.Add<UImage>(C.Anchors, C.Offsets, C.Alignment);
        Image->Brush.DrawAs = ESlateBrushDrawType::Box;
        const FOverlayDrawList Small = Screen.Draw(1280, 720);
        ASSERT_EQ(Small.GetItems().size(), 1u);
        float X0, Y0, X1, Y1;
        Corners(Small.GetItems()[0], X0, Y0, X1, Y1);
        EXPECT_NEAR(X0, C.X0, 0.01f);
        EXPECT_NEAR(Y0, C.Y0, 0.01f);
        EXPECT_NEAR(X1, C.X1, 0.01f);
        EXPECT_NEAR(Y1, C.Y1, 0.01f);
        // At 1920x1080 a layout unit is a pixel: the same layout, 1.5 times larger.
        const FOverlayDrawList Large = Screen.Draw(1920, 1080);
        Corners(Large.GetItems()[0], X0, Y0, X1, Y1);
        EXPECT_NEAR(X0, C.X0 * 1.5f, 0.01f);
        EXPECT_NEAR(Y1, C.Y1 * 1.5f, 0.01f);
    }
}

TEST(WidgetLayout, VerticalBoxStacksRowsWithPaddingAndCollapsedRowsTakeNoRoom)
{
    FScreen Screen;
    auto* Box = Screen.Add<UVerticalBox>(FAnchors(0, 0), FMargin(100, 100, 0, 0));
    // The slot takes the box's desired size, so the zero width and height in the offsets are not
    // used.
    static_cast<UCanvasPanelSlot*>(Screen.Canvas->GetSlots()[0])->SetAutoSize(true);
    UImage* Rows[3];
    for (int32 I = 0; I < 3; ++I)
    {
        Rows[I] = Screen.Widget->WidgetTree->ConstructWidget<UImage>();
        Rows[I]->Brush.DrawAs = ESlateBrushDrawType::Box;
        // The rows are 200, 150 and 100 wide, so the first one sets the width of the box.
        Rows[I]->Brush.ImageSize = FVector2D(200 - 50 * I, 40);
        UVerticalBoxSlot* Slot = Box->AddChildToVerticalBox(Rows[I]);
        Slot->SetPadding(FMargin(0, 10, 0, 0));
        Slot->SetHorizontalAlignment(HAlign_Center);
    }
    Rows[1]->SetVisibility(ESlateVisibility::Collapsed);
    const FOverlayDrawList List = Screen.Draw(1920, 1080);
    // The collapsed row paints nothing either, which makes item 1 the third row.
    ASSERT_EQ(List.GetItems().size(), 2u);
    EXPECT_NEAR(Box->GetDesiredSize().X, 200, 1e-3);
    EXPECT_NEAR(Box->GetDesiredSize().Y, 100, 1e-3) << "two rows of 40 and their top padding";
    const FOverlayItem& Third = List.GetItems()[1];
    // The box starts at 100, the first row takes 10 + 40, and the third row's own padding adds 10,
    // which makes 160. A row that still took room would push it to 210.
    EXPECT_NEAR(Third.Y, 160, 1e-3) << "the collapsed row takes no room";
    EXPECT_NEAR(Third.X, 100 + (200 - 100) / 2, 1e-3) << "centred across the box";
}

TEST(WidgetLayout, HitTestsFollowZOrderAndRenderTransformsAndSkipNotHitTestableBoxes)
{
    FScreen Screen;
    // A tall thin button turned 90 degrees about its centre lies across the screen centre.
    auto* Button = Screen.Add<UButton>(FAnchors(0.5f, 0.5f), FMargin(0, 0, 40, 400), FVector2D(0.5, 0.5));
    // Upright, the button covers x 940 to 980 and y 340 to 740. Turned, it covers x 760 to 1160
    // and y 520 to 560.
    Button->SetRenderTransformAngle(90.f);
    // A box on top of the button's right end that is drawn but not hit-testable.
    auto* Glass = Screen.Add<UImage>(FAnchors(0.5f, 0.5f), FMargin(100, 0, 200, 200), FVector2D(0, 0.5));
    static_cast<UCanvasPanelSlot*>(Glass->Slot)->SetZOrder(5);
    Glass->SetVisibility(ESlateVisibility::HitTestInvisible);
    // An opaque box above the left end.
    auto* Lid = Screen.Add<UImage>(FAnchors(0.5f, 0.5f), FMargin(-200, 0, 100, 200), FVector2D(0, 0.5));
    static_cast<UCanvasPanelSlot*>(Lid->Slot)->SetZOrder(5);
    // Hit tests work on laid-out widgets, so a frame has to run first; its draw list is not
    // needed.
    Screen.Draw(1920, 1080);
    FWidgetViewport& V = FWidgetViewport::Get();
    struct FCase
    {
        const char* What;
        float X, Y;
        UWidget* Expected;
    };
    // The glass spans x 1060 to 1260 and the lid 760 to 860, so the points at 1110 and 810 fall
    // under them. The point at y 390 was inside the upright button but misses the turned one, and
    // the canvas behind answers instead.
    const FCase Cases[] = {
        {"right end, under the glass", 960 + 150, 540, Button},
        {"left end, under the lid", 960 - 150, 540, Lid},
        {"where the unturned button was", 960, 540 - 150, Screen.Canvas},
        {"centre", 960, 540, Button},
    };
    for (const FCase& C : Cases)
        EXPECT_EQ(V.HitTest(C.X, C.Y), C.Expected) << C.What;
}

TEST(WidgetLayout, ProgressFillIsTheWholeBrushClippedAtThePercentage)
{
    FScreen Screen;
    auto* Bar = Screen.Add<UProgressBar>(FAnchors(0, 0), FMargin(0, 0, 400, 40));
    Bar->WidgetStyle.BackgroundImage.DrawAs = ESlateBrushDrawType::Box;
    Bar->WidgetStyle.FillImage.DrawAs = ESlateBrushDrawType::RoundedBox;
    Bar->SetPercent(0.25f);
    const FOverlayDrawList List = Screen.Draw(1920, 1080);
    ASSERT_EQ(List.GetItems().size(), 2u);
    // Item 0 is the background and item 1 the fill.
    const FOverlayItem& Fill = List.GetItems()[1];
    EXPECT_FLOAT_EQ(Fill.W, 400.f) << "the whole brush";
    EXPECT_TRUE(Fill.bClip);
    // A quarter of 400 is 100. The fill keeps its full width and is cut there, so its rounded
    // right end is not squeezed into the filled part.
    EXPECT_FLOAT_EQ(Fill.Clip[2], 100.f);
}

TEST(WidgetLayout, TextIsMeasuredOnlyWhenItChanges)
{
    FScreen Screen;
    auto* Text = Screen.Add<UTextBlock>(FAnchors(0, 0), FMargin(0, 0, 0, 0));
    static_cast<UCanvasPanelSlot*>(Text->Slot)->SetAutoSize(true);
    Text->SetText(FText::FromString("HELLO"));
    Text->Font.Size = 30;
    Screen.Draw(1280, 720);
    // The counter is static and shared by all text blocks, so only differences mean anything. It
    // is read after the first draw, which has already measured the text.
    const int64 Before = UTextBlock::GetMeasureCount();
    Screen.Draw(1280, 720);
    EXPECT_EQ(UTextBlock::GetMeasureCount(), Before) << "nothing changed";
    const double Narrow = Text->GetDesiredSize().X;
    // Written straight to the field with no setter called, so the block has to notice the change
    // by itself at the next draw.
    Text->Font.LetterSpacing = 40;
    Screen.Draw(1280, 720);
    EXPECT_GT(UTextBlock::GetMeasureCount(), Before);
    // Four gaps of 1.6 units add 6.4. The desired size is in layout units, so the 2/3 scale of
    // this screen does not enter into it.
    EXPECT_NEAR(Text->GetDesiredSize().X, Narrow + 4 * 0.04 * 40, 0.01) << "40/1000 of a 40-unit line after each of the first four glyphs";
    EXPECT_NEAR(Text->GetDesiredSize().Y, 40, 1e-3) << "30 points are 40 units";
}
