// UWidgetTree: the widgets of one user widget. The tree owns them (their outer); RootWidget is the
// top of the layout. Walking visits every widget from the root down, each panel before its
// children, children in slot order.
#pragma once

#include "UI/Widget.h"

class UWidgetTree : public UObject
{
    GF_CLASS(UWidgetTree, UObject)
public:
    UWidget* RootWidget = nullptr;  // owned by this tree

    // Makes a widget of Class (a T) owned by this tree; null when the class is not a widget.
    template <class T>
    T* ConstructWidget(UClass* Class = nullptr, FName Name = FName())
    {
        return Cast<T>(ConstructWidgetOfClass(Class ? Class : T::StaticClass(), Name));
    }
    UWidget* ConstructWidgetOfClass(UClass* Class, FName Name = FName());

    // Every widget from the root down, in tree order.
    void ForEachWidget(const std::function<void(UWidget*)>& Visit) const;
    void GetAllWidgets(std::vector<UWidget*>& Out) const;
    // The widget of that name in the tree, or null.
    UWidget* FindWidget(FName Name) const;
};
