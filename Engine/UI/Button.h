// UButton: one child on a brush that follows the button's state: disabled, pressed, hovered or
// normal (in that order of precedence), the child inside the state's padding (pressed padding
// while pressed), centred. The brush is tinted by BackgroundColor.
//
// Events: OnHovered / OnUnhovered when the cursor enters / leaves the button or anything in it;
// OnPressed on a mouse press over it; OnClicked on the release of that press over it, or when the
// button has focus and Enter, Space or the gamepad's bottom face button goes down. A disabled
// button raises nothing.
#pragma once

#include "Object/Delegate.h"
#include "UI/Widget.h"

class UButton : public UContentWidget
{
    GF_CLASS(UButton, UContentWidget)
public:
    static void StaticReflect(UClass& C);
    FButtonStyle WidgetStyle;
    FLinearColor BackgroundColor = FLinearColor::White;
    FLinearColor ColorAndOpacity = FLinearColor::White;
    bool bIsFocusable = true;

    TDynamicMulticastDelegate<> OnClicked;
    TDynamicMulticastDelegate<> OnPressed;
    TDynamicMulticastDelegate<> OnReleased;
    TDynamicMulticastDelegate<> OnHovered;
    TDynamicMulticastDelegate<> OnUnhovered;

    void SetStyle(const FButtonStyle& In) { WidgetStyle = In; }
    const FButtonStyle& GetStyle() const { return WidgetStyle; }
    void SetBackgroundColor(const FLinearColor& In) { BackgroundColor = In; }
    void SetColorAndOpacity(const FLinearColor& In) { ColorAndOpacity = In; }
    bool IsPressed() const;
    bool IsFocusable() const override { return bIsFocusable; }
    // The brush of the current state.
    const FSlateBrush& GetCurrentBrush() const;

protected:
    FMargin GetContentPadding() const override { return IsPressed() ? WidgetStyle.PressedPadding : WidgetStyle.NormalPadding; }
    EHorizontalAlignment GetContentHAlign() const override { return HAlign_Center; }
    EVerticalAlignment GetContentVAlign() const override { return VAlign_Center; }
    void OnPaint(FWidgetPaintContext& Context) const override;
};
