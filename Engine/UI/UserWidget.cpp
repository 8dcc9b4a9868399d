#include "UI/UserWidget.h"

#include "Framework/PlayerController.h"
#include "Framework/World.h"

#include <algorithm>

GF_IMPLEMENT_CLASS(UUserWidget, "/Script/UMG")

namespace
{
std::vector<TWeakObjectPtr<UUserWidget>>& Screen()
{
    static std::vector<TWeakObjectPtr<UUserWidget>> Widgets;
    return Widgets;
}
}  // namespace

UUserWidget* CreateWidget(APlayerController* OwningPlayer, UClass* WidgetClass, FName WidgetName)
{
    if (!WidgetClass || !WidgetClass->IsChildOf(UUserWidget::StaticClass()) || !WidgetClass->CanInstantiate())
        return nullptr;
    auto* Widget = NewObject<UUserWidget>(OwningPlayer, WidgetClass, WidgetName);
    if (!Widget)
        return nullptr;
    Widget->SetOwningPlayer(OwningPlayer);
    Widget->Initialize();
    return Widget;
}

void UUserWidget::Initialize()
{
    if (bInitialized)
        return;
    bInitialized = true;
    NativeOnInitialized();
}

APlayerController* UUserWidget::GetOwningPlayer() const { return Cast<APlayerController>(OwningPlayer.Get()); }

void UUserWidget::SetOwningPlayer(APlayerController* Player) { OwningPlayer = Player; }

UWorld* UUserWidget::GetWorld() const
{
    if (APlayerController* PC = GetOwningPlayer())
        return PC->GetWorld();
    return UObject::GetWorld();
}

bool UUserWidget::AddToPlayerScreen(int32 InZOrder)
{
    if (!GetOwningPlayer() || bInViewport)
        return false;
    AddToViewport(InZOrder);
    return true;
}

void UUserWidget::AddToViewport(int32 InZOrder)
{
    if (bInViewport)
        return;
    ZOrder = InZOrder;
    bInViewport = true;
    Screen().emplace_back(this);
    NativeConstruct();
}

void UUserWidget::RemoveFromParent()
{
    if (!bInViewport)
        return;
    bInViewport = false;
    auto& S = Screen();
    S.erase(std::remove_if(S.begin(), S.end(), [this](const auto& W) { return W.Get() == this || !W.IsValid(); }), S.end());
    NativeDestruct();
}

void UUserWidget::BeginDestroy()
{
    // A widget that goes away with its owner leaves the screen first.
    if (bInViewport)
    {
        bInViewport = false;
        NativeDestruct();
    }
    Super::BeginDestroy();
}

std::vector<UUserWidget*> UUserWidget::GetWidgetsOnScreen()
{
    std::vector<UUserWidget*> Out;
    auto& S = Screen();
    S.erase(std::remove_if(S.begin(), S.end(), [](const auto& W) { return !W.IsValid(); }), S.end());
    for (const auto& W : S)
        Out.push_back(W.Get());
    std::stable_sort(Out.begin(), Out.end(), [](const UUserWidget* A, const UUserWidget* B) { return A->GetZOrder() < B->GetZOrder(); });
    return Out;
}
