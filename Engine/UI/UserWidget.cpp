/*
 * Takes a user widget from creation through its time on screen to destruction. CreateWidget
 * prepares the object and then initializes it; adding and removing keep bInViewport in step with
 * the viewport's list and call the construct and destruct hooks in pairs. Layout, painting order
 * and name lookup go through the root of the widget tree, and a widget without a tree wants no
 * space. The owner is held weakly, so its getters can return null later.
 */
#include "UI/UserWidget.h"

#include "Object/Reflect.h"
#include "Framework/Pawn.h"
#include "Framework/PlayerController.h"
#include "Framework/World.h"
#include "UI/WidgetAsset.h"
#include "UI/WidgetTree.h"
#include "UI/WidgetViewport.h"

GF_IMPLEMENT_CLASS(UUserWidget, "/Script/UMG")

void UUserWidget::StaticReflect(UClass& C)
{
    C.AddProperty("WidgetTree", &ThisClass::WidgetTree, CPF_Instanced | CPF_Transient);
    C.AddProperty("bIsFocusable", &ThisClass::bIsFocusable, CPF_Edit);
}

UUserWidget* CreateWidget(APlayerController* OwningPlayer, UClass* WidgetClass, FName WidgetName)
{
    if (!WidgetClass || !WidgetClass->IsChildOf(UUserWidget::StaticClass()) || !WidgetClass->CanInstantiate())
        return nullptr;
    auto* Widget = NewObject<UUserWidget>(OwningPlayer, WidgetClass, WidgetName);
    if (!Widget)
        return nullptr;
    // The owner and the content tree must be in place before Initialize, because
    // NativeOnInitialized may use both.
    Widget->SetOwningPlayer(OwningPlayer);
    if (WidgetClass->IsContentClass())
        BuildContentWidgetTree(Widget);
    Widget->Initialize();
    return Widget;
}

void UUserWidget::Initialize()
{
    if (bInitialized)
        return;
    // Set before the hook runs, so a nested call to Initialize does not run it again.
    bInitialized = true;
    NativeOnInitialized();
}

APlayerController* UUserWidget::GetOwningPlayer() const { return Cast<APlayerController>(OwningPlayer.Get()); }

void UUserWidget::SetOwningPlayer(APlayerController* Player) { OwningPlayer = Player; }

APawn* UUserWidget::GetOwningPlayerPawn() const
{
    APlayerController* PC = GetOwningPlayer();
    return PC ? PC->GetPawn() : nullptr;
}

UWorld* UUserWidget::GetWorld() const
{
    // The owner's world comes first; without a living owner the base class decides.
    if (APlayerController* PC = GetOwningPlayer())
        return PC->GetWorld();
    return UObject::GetWorld();
}

bool UUserWidget::AddToPlayerScreen(int32 InZOrder)
{
    if (!GetOwningPlayer() || bInViewport)
        return false;
    AddToScreen(InZOrder, true);
    return true;
}

void UUserWidget::AddToViewport(int32 InZOrder) { AddToScreen(InZOrder, false); }

void UUserWidget::AddToScreen(int32 InZOrder, bool bPlayerScreen)
{
    if (bInViewport)
        return;
    bOnPlayerScreen = bPlayerScreen;
    ZOrder = InZOrder;
    // The state is complete before NativeConstruct, so the hook sees the widget as on screen and
    // adding it again there does nothing.
    bInViewport = true;
    FWidgetViewport::Get().AddWidget(this);
    NativeConstruct();
}

void UUserWidget::RemoveFromParent()
{
    // A widget that is not on screen itself may sit inside another panel, so the base class
    // detaches it and no destruct hook runs.
    if (!bInViewport)
    {
        UWidget::RemoveFromParent();
        return;
    }
    // Cleared before the hook, so a removal from inside NativeDestruct cannot call it a second
    // time.
    bInViewport = false;
    FWidgetViewport::Get().RemoveWidget(this);
    NativeDestruct();
}

void UUserWidget::BeginDestroy()
{
    // A widget that goes away with its owner leaves the screen first.
    if (bInViewport)
    {
        bInViewport = false;
        FWidgetViewport::Get().RemoveWidget(this);
        NativeDestruct();
    }
    Super::BeginDestroy();
}

bool UUserWidget::UpdatePlacement(int32 Width, int32 Height, float Scale, FVector2D& InOutPos, FVector2D& InOutSize)
{
    // With no placement set the test stops at once and the widget stays in the frame. A scale of
    // zero or less is passed on as 1, so a placement can divide by it.
    bLeftOut = Placement && !Placement(Width, Height, Scale > 0.f ? Scale : 1.f, InOutPos, InOutSize);
    return !bLeftOut;
}

UObject* UUserWidget::FindContentTarget(FName InName) const
{
    // Widgets of the tree win over other targets of the same name.
    if (WidgetTree)
        if (UWidget* Found = WidgetTree->FindWidget(InName))
            return Found;
    return Super::FindContentTarget(InName);
}

std::vector<UUserWidget*> UUserWidget::GetWidgetsOnScreen() { return FWidgetViewport::Get().GetWidgets(); }

void UUserWidget::ForEachChild(const std::function<void(UWidget*)>& Visit) const
{
    if (WidgetTree && WidgetTree->RootWidget)
        Visit(WidgetTree->RootWidget);
}

FVector2D UUserWidget::ComputeDesiredSize(const FFontAtlas*) const
{
    return WidgetTree && WidgetTree->RootWidget ? WidgetTree->RootWidget->GetDesiredSize() : FVector2D(0.0, 0.0);
}

void UUserWidget::ArrangeChildren()
{
    if (WidgetTree && WidgetTree->RootWidget)
        WidgetTree->RootWidget->Arrange(Geometry.Position, Geometry.Size, Geometry.Scale);
}
