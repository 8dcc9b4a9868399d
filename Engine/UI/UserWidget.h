// UUserWidget: a widget a player sees on screen. Made with CreateWidget for an owning player
// controller; NativeOnInitialized runs once when it is made, NativeConstruct when it is added to
// the screen, NativeDestruct when it is removed, and NativeTick every frame on real time while it
// is on screen.
#pragma once

#include "Object/Class.h"
#include "Object/SubclassOf.h"
#include "Object/WeakObjectPtr.h"

#include <vector>

class APlayerController;
class UWorld;

class UUserWidget : public UObject
{
    GF_CLASS(UUserWidget, UObject)
public:
    // Adds the widget to its owning player's part of the screen; false when it has no owner or is
    // already on screen.
    bool AddToPlayerScreen(int32 ZOrder = 0);
    // Adds the widget to the whole screen.
    void AddToViewport(int32 ZOrder = 0);
    void RemoveFromParent();
    bool IsInViewport() const { return bInViewport; }
    int32 GetZOrder() const { return ZOrder; }

    APlayerController* GetOwningPlayer() const;
    void SetOwningPlayer(APlayerController* Player);
    UWorld* GetWorld() const override;

    // Called by the engine.
    void Initialize();
    void Tick(float InDeltaTime) { NativeTick(InDeltaTime); }

    // Every widget on screen, in z order (lowest first), for the renderer and the UI tick.
    static std::vector<UUserWidget*> GetWidgetsOnScreen();

protected:
    virtual void NativeOnInitialized() {}
    virtual void NativeConstruct() {}
    virtual void NativeDestruct() {}
    virtual void NativeTick(float InDeltaTime) {}
    void BeginDestroy() override;

private:
    TWeakObjectPtr<UObject> OwningPlayer;  // an APlayerController
    int32 ZOrder = 0;
    bool bInitialized = false;
    bool bInViewport = false;
};

// Makes a widget of WidgetClass owned by a player controller (its outer, so the widget goes with
// the level). Null when the class is null or cannot be made.
UUserWidget* CreateWidget(APlayerController* OwningPlayer, UClass* WidgetClass, FName WidgetName = FName());

template <class T = UUserWidget>
T* CreateWidget(APlayerController* OwningPlayer, TSubclassOf<UUserWidget> WidgetClass, FName WidgetName = FName())
{
    return Cast<T>(CreateWidget(OwningPlayer, WidgetClass.Get(), WidgetName));
}
