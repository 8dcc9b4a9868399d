// The side-scrolling sample's game mode (see AVariantGameMode) with the pickup counter and its widget.
#pragma once

#include "GlimmerFen/VariantGameMode.h"
#include "Object/SubclassOf.h"

class USideScrollingUI;

class ASideScrollingGameMode : public AVariantGameMode
{
    GF_CLASS(ASideScrollingGameMode, AVariantGameMode)
public:
    static void StaticReflect(UClass& C);

    // The widget class made at BeginPlay (before the extra players) and shown from the first pickup.
    TSubclassOf<USideScrollingUI> UserInterfaceClass;
    USideScrollingUI* UserInterface = nullptr;
    int32 PickupsCollected = 0;
    // Counts a pickup; shows the widget at the first and tells it the count.
    virtual void ProcessPickup();

protected:
    void BeginPlay() override;
};
