// UWidgetBlueprintLibrary: widget calls content makes (a level's begin-play list, a button).
#pragma once

#include "Object/Class.h"

class UWidgetBlueprintLibrary : public UObject
{
    GF_CLASS(UWidgetBlueprintLibrary, UObject)
public:
    static void StaticReflect(UClass& C);

    // Shows the widget asset for the context's first player at ZOrder. InputMode "UIOnly" or
    // "GameAndUI" also sets that input mode, shows the cursor and focuses the widget named
    // FocusWidget (when given); "GameOnly" sets game-only input and hides the cursor; "" leaves
    // both. Warnings for a bad asset or mode.
    static void ShowWidget(UObject* WorldContextObject, FString AssetPath, int32 ZOrder, FString InputMode, FString FocusWidget);
};
