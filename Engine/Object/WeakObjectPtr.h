// TWeakObjectPtr: a non-owning reference to an object that reads null as soon as the object is
// marked as garbage (an actor from the moment Destroy is called), and stays null after its memory is
// freed or its slot reused.
#pragma once

#include "Object/Object.h"

template <class T>
class TWeakObjectPtr
{
public:
    TWeakObjectPtr() = default;
    TWeakObjectPtr(std::nullptr_t) {}
    TWeakObjectPtr(const T* Object) { Reset(Object); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    TWeakObjectPtr(const TWeakObjectPtr<U>& Other) : TWeakObjectPtr(static_cast<T*>(Other.Get())) {}

    TWeakObjectPtr& operator=(const T* Object) { Reset(Object); return *this; }
    TWeakObjectPtr& operator=(std::nullptr_t) { Reset(); return *this; }

    // The object, or null when it is gone or garbage.
    T* Get() const
    {
        UObject* Object = UObject::ResolveIndex(Index, Serial);
        return Object ? static_cast<T*>(Object) : nullptr;
    }
    bool IsValid() const { return Get() != nullptr; }
    explicit operator bool() const { return IsValid(); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }

    void Reset(const T* Object = nullptr)
    {
        const UObject* Base = Object;
        Index = Base ? Base->GetObjectIndex() : INDEX_NONE;
        Serial = Base ? Base->GetSerialNumber() : 0;
    }
    // True when this once pointed at an object that is now gone.
    bool IsStale() const { return Index != INDEX_NONE && !IsValid(); }

    // Equal when they name the same object slot and serial (two stale pointers to different
    // objects stay unequal).
    friend bool operator==(const TWeakObjectPtr& A, const TWeakObjectPtr& B) { return A.Index == B.Index && A.Serial == B.Serial; }
    friend bool operator==(const TWeakObjectPtr& A, const T* B) { return A.Get() == B; }

private:
    int32 Index = INDEX_NONE;
    uint32 Serial = 0;
};

template <class T>
TWeakObjectPtr<T> MakeWeakObjectPtr(T* Object)
{
    return TWeakObjectPtr<T>(Object);
}
