// Input modes, focus and button clicks through the widget viewport, on a bare level.
#include "Shared/EngineFixture.h"

#include "Framework/PlayerController.h"
#include "UI/Button.h"
#include "UI/CanvasPanel.h"
#include "UI/Image.h"
#include "UI/UserWidget.h"
#include "UI/WidgetTree.h"
#include "UI/WidgetViewport.h"

namespace
{
// Both buttons report into this one object, so a test reads totals and can't tell from them which
// button fired.
class UClickCounter : public UObject
{
    GF_CLASS(UClickCounter, UObject)
public:
    int32 Clicks = 0, Hovers = 0;
    void OnClick() { ++Clicks; }
    void OnHover() { ++Hovers; }
};
}  // namespace
GF_IMPLEMENT_CLASS(UClickCounter, "/Script/EngineTest")

class WidgetInputTest : public FEngineFixture
{
protected:
    void SetUp() override
    {
        FEngineFixture::SetUp();
        FWidgetViewport::Get().Reset();
        // A fatal failure here ends SetUp and skips the test body, so no test runs with a null PC;
        // TearDown still runs.
        ASSERT_TRUE(StartEngineOnBareMap());
        PC = World()->GetFirstPlayerController();
        Screen = CreateWidget(PC, UUserWidget::StaticClass());
        Screen->WidgetTree = NewObject<UWidgetTree>(Screen);
        auto* Canvas = Screen->WidgetTree->ConstructWidget<UCanvasPanel>();
        Screen->WidgetTree->RootWidget = Canvas;
        for (int32 I = 0; I < 2; ++I)
        {
            Buttons[I] = Screen->WidgetTree->ConstructWidget<UButton>();
            UCanvasPanelSlot* Slot = Canvas->AddChildToCanvas(Buttons[I]);
            // Button 0 covers x 100 to 400 and y 100 to 200, button 1 the same x and y 300 to 400.
            // The tests rely on this: (250, 150) is the middle of button 0 and (1500, 900) lies
            // outside both.
            Slot->SetPosition(FVector2D(100, 100 + 200 * I));
            Slot->SetSize(FVector2D(300, 100));
            Buttons[I]->OnClicked.AddDynamic(Counter, &UClickCounter::OnClick);
            Buttons[I]->OnHovered.AddDynamic(Counter, &UClickCounter::OnHover);
        }
        Screen->AddToViewport(0);
        // One frame lays the buttons out before any test moves the cursor.
        Draw();
    }
    void TearDown() override
    {
        Counter->ConditionalDestroy();
        FEngineFixture::TearDown();
        FWidgetViewport::Get().Reset();
    }
    // The draw list is thrown away; only what Tick and Paint leave behind in the viewport matters
    // here.
    void Draw()
    {
        FOverlayDrawList List;
        FWidgetViewport::Get().Tick(0.016f, 1920, 1080);
        FWidgetViewport::Get().Paint(List, 1920, 1080);
    }
    APlayerController* PC = nullptr;
    UUserWidget* Screen = nullptr;
    UButton* Buttons[2] = {};
    // Made by the member initialiser, so it exists before SetUp binds the buttons to it; TearDown
    // destroys it by hand.
    UClickCounter* Counter = NewObject<UClickCounter>();
};

TEST_F(WidgetInputTest, InputModesDecideWhatTheWidgetsTakeFromTheGame)
{
    FWidgetViewport& V = FWidgetViewport::Get();
    V.SetCursorPosition(250, 150);  // over the first button
    const struct
    {
        const char* What;
        FInputModeDataBase Mode;
        bool bKeyTaken, bClickOnButtonTaken, bClickElsewhereTaken, bMouseMoveTaken;
    } Cases[] = {
        {"game only", FInputModeGameOnly(), false, false, false, false},
        {"UI only", FInputModeUIOnly(), true, true, true, true},
        {"game and UI", FInputModeGameAndUI(), false, true, false, false},
    };
    for (const auto& C : Cases)
    {
        SCOPED_TRACE(C.What);
        PC->SetInputMode(C.Mode);
        EXPECT_EQ(V.HandleKey(PC, FName("W"), true, false), C.bKeyTaken);
        // Lets go of the key so that the next mode starts with W up.
        V.HandleKey(PC, FName("W"), false, false);
        // Needed in each round, because the previous one left the cursor at (1500, 900).
        V.SetCursorPosition(250, 150);
        EXPECT_EQ(V.HandleMouseButton(PC, FName("LeftMouseButton"), true), C.bClickOnButtonTaken);
        V.HandleMouseButton(PC, FName("LeftMouseButton"), false);
        V.SetCursorPosition(1500, 900);
        EXPECT_EQ(V.HandleMouseButton(PC, FName("LeftMouseButton"), true), C.bClickElsewhereTaken);
        V.HandleMouseButton(PC, FName("LeftMouseButton"), false);
        EXPECT_EQ(V.HandleAxis(PC, FName("MouseX"), 3.f), C.bMouseMoveTaken);
    }
    // UI only and game and UI each complete one press and release on the button. Game only adds
    // none, and the clicks at (1500, 900) hit no button.
    EXPECT_EQ(Counter->Clicks, 2) << "the clicks that reached the button";
    EXPECT_GE(Counter->Hovers, 1);

    // Over the button's label, the button counts as hovered and shows its hovered brush.
    auto* Label = Screen->WidgetTree->ConstructWidget<UImage>();
    Label->Brush.ImageSize = FVector2D(280, 80);
    Buttons[0]->SetContent(Label);
    // The label has no place on screen until a frame has run, so this comes before the cursor is
    // set again.
    Draw();
    V.SetCursorPosition(250, 150);
    EXPECT_EQ(V.GetHovered(), Label);
    EXPECT_TRUE(Buttons[0]->IsHovered());
    // Compares addresses: the brush has to be the style's own Hovered member, not an equal copy.
    EXPECT_EQ(&Buttons[0]->GetCurrentBrush(), &Buttons[0]->GetStyle().Hovered);
    EXPECT_FALSE(Buttons[1]->IsHovered());
}

TEST_F(WidgetInputTest, FocusMovesBetweenButtonsAndKeysClickTheFocusedOne)
{
    FWidgetViewport& V = FWidgetViewport::Get();
    FInputModeUIOnly Mode;
    Mode.SetWidgetToFocus(Buttons[0]);
    PC->SetInputMode(Mode);
    EXPECT_TRUE(Buttons[0]->HasKeyboardFocus());
    const struct
    {
        const char* Key;
        float Axis;  // Gamepad_LeftY when the key is empty
        int32 Focused;
    } Steps[] = {{"Down", 0, 1}, {"Down", 0, 1}, {"Gamepad_DPad_Up", 0, 0}, {"", -0.9f, 1}, {"", -0.95f, 1}, {"", 0.f, 1}, {"", 0.8f, 0}};
    // Focus starts on button 0. The first Down moves it to 1 and the second finds nothing below,
    // so it stays there instead of wrapping round. On the stick, negative values move down and
    // positive ones up, and a return to 0 leaves the focus alone.
    for (const auto& S : Steps)
    {
        if (*S.Key)
            V.HandleKey(PC, FName(S.Key), true, false);
        else
            V.HandleAxis(PC, FName("Gamepad_LeftY"), S.Axis);
        EXPECT_TRUE(Buttons[S.Focused]->HasKeyboardFocus()) << S.Key << S.Axis;
    }
    // The last step left button 0 focused, so three keys, each pressed and released once, give
    // three clicks.
    for (const char* Key : {"Enter", "SpaceBar", "Gamepad_FaceButton_Bottom"})
    {
        V.HandleKey(PC, FName(Key), true, false);
        V.HandleKey(PC, FName(Key), false, false);
    }
    EXPECT_EQ(Counter->Clicks, 3);
    Buttons[0]->SetIsEnabled(false);
    V.HandleKey(PC, FName("Enter"), true, false);
    EXPECT_EQ(Counter->Clicks, 3) << "a disabled button raises nothing";
    // A press on nothing focusable clears the focus.
    V.SetCursorPosition(1500, 900);
    V.HandleMouseButton(PC, FName("LeftMouseButton"), true);
    EXPECT_EQ(V.GetFocused(), nullptr);
}
