/*
 * Creates widgets with the tree as their outer and finds them again by a recursive walk from
 * RootWidget, on which all the lookups are built.
 */
#include "UI/WidgetTree.h"

GF_IMPLEMENT_CLASS(UWidgetTree, "/Script/UMG")

UWidget* UWidgetTree::ConstructWidgetOfClass(UClass* Class, FName Name)
{
    if (!Class || !Class->IsChildOf(UWidget::StaticClass()) || !Class->CanInstantiate())
        return nullptr;
    return NewObject<UWidget>(this, Class, Name);
}

namespace
{
void Walk(UWidget* Widget, const std::function<void(UWidget*)>& Visit)
{
    Visit(Widget);
    if (auto* Panel = Cast<UPanelWidget>(Widget))
        for (UPanelSlot* S : Panel->GetSlots())
            if (S->Content)
                Walk(S->Content, Visit);
}
}  // namespace

void UWidgetTree::ForEachWidget(const std::function<void(UWidget*)>& Visit) const
{
    if (RootWidget)
        Walk(RootWidget, Visit);
}

void UWidgetTree::GetAllWidgets(std::vector<UWidget*>& Out) const
{
    Out.clear();
    ForEachWidget([&Out](UWidget* W) { Out.push_back(W); });
}

// With duplicate names the first in tree order wins; the walk cannot stop early, so later matches
// are visited and ignored.
UWidget* UWidgetTree::FindWidget(FName Name) const
{
    UWidget* Found = nullptr;
    ForEachWidget([&](UWidget* W) {
        if (!Found && W->GetFName() == Name)
            Found = W;
    });
    return Found;
}
