// TSubclassOf<T>: a class reference that only ever holds T's class or a class derived from it;
// assigning any other class leaves it empty.
#pragma once

#include "Object/Class.h"

template <class T>
class TSubclassOf
{
public:
    TSubclassOf() = default;
    TSubclassOf(std::nullptr_t) {}
    TSubclassOf(UClass* InClass) { *this = InClass; }

    TSubclassOf& operator=(UClass* InClass)
    {
        Class = (InClass && InClass->IsChildOf(T::StaticClass())) ? InClass : nullptr;
        return *this;
    }

    UClass* Get() const { return Class; }
    UClass* operator*() const { return Class; }
    UClass* operator->() const { return Class; }
    operator UClass*() const { return Class; }
    explicit operator bool() const { return Class != nullptr; }
    const T* GetDefaultObject() const { return Class ? static_cast<const T*>(Class->GetDefaultObject()) : nullptr; }

private:
    UClass* Class = nullptr;
};
