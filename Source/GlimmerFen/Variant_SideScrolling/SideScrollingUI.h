// The side-scrolling sample's pickup counter widget: no code of its own; content shows the count.
#pragma once

#include "UI/UserWidget.h"

class USideScrollingUI : public UUserWidget
{
    GF_CLASS(USideScrollingUI, UUserWidget)
public:
    static void StaticReflect(UClass& C);
    // The count changed (content shows it).
    virtual void UpdatePickups(int32 Amount);
};
