// Delegates: single-cast (TDelegate), native multicast (TMulticastDelegate) and dynamic multicast
// (TDynamicMulticastDelegate, for component, widget and button events).
//
// Object-bound entries (BindUObject, AddUObject, AddWeakLambda, AddDynamic) hold the object weakly:
// once it is garbage the entry does nothing and a single-cast delegate reports itself unbound.
// Broadcasting works on a snapshot, so a handler may add or remove entries (its own included), and
// an entry removed during a broadcast is not called afterwards in that broadcast.
#pragma once

#include "Object/WeakObjectPtr.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

// Identifies one entry of a multicast delegate; zero means none.
class FDelegateHandle
{
public:
    FDelegateHandle() = default;
    bool IsValid() const { return Id != 0; }
    void Reset() { Id = 0; }
    friend bool operator==(FDelegateHandle A, FDelegateHandle B) { return A.Id == B.Id; }

    static FDelegateHandle Make()
    {
        static uint64 Next = 0;
        FDelegateHandle H;
        H.Id = ++Next;
        return H;
    }

private:
    uint64 Id = 0;
};

namespace DelegatePrivate
{
// A callable with an optional weakly held owner object.
template <class Fn>
struct FBinding
{
    std::function<Fn> Call;
    TWeakObjectPtr<UObject> Owner;
    bool bHasOwner = false;
    const void* UserKey = nullptr;  // object or raw pointer the entry was bound to, for RemoveAll
    void* MethodKey = nullptr;      // for dynamic delegates: identifies the member function

    bool IsLive() const { return Call && (!bHasOwner || Owner.IsValid()); }
};

template <class C, class M>
void* MethodKeyOf(M C::*Method)
{
    // Member-function pointers are not void* convertible; keep their bytes in a static slot per
    // method so that the same method always gives the same key.
    static std::vector<std::pair<M C::*, std::unique_ptr<char>>> Keys;
    for (auto& [K, Slot] : Keys)
        if (K == Method)
            return Slot.get();
    Keys.emplace_back(Method, std::make_unique<char>());
    return Keys.back().second.get();
}
}  // namespace DelegatePrivate

template <class Signature>
class TDelegate;

template <class R, class... Args>
class TDelegate<R(Args...)>
{
public:
    // Each Bind replaces what was bound before.
    template <class C>
    void BindUObject(C* Object, R (C::*Method)(Args...))
    {
        Binding = {[Object, Method](Args... A) -> R { return (Object->*Method)(std::forward<Args>(A)...); }, Object, true, Object};
    }
    template <class C>
    void BindUObject(C* Object, R (C::*Method)(Args...) const)
    {
        Binding = {[Object, Method](Args... A) -> R { return (Object->*Method)(std::forward<Args>(A)...); }, Object, true, Object};
    }
    template <class C>
    void BindRaw(C* Object, R (C::*Method)(Args...))
    {
        Binding = {[Object, Method](Args... A) -> R { return (Object->*Method)(std::forward<Args>(A)...); }, nullptr, false, Object};
    }
    template <class F>
    void BindLambda(F&& Functor) { Binding = {std::forward<F>(Functor), nullptr, false, nullptr}; }
    template <class F>
    void BindWeakLambda(UObject* Owner, F&& Functor) { Binding = {std::forward<F>(Functor), Owner, true, Owner}; }
    void BindStatic(R (*Function)(Args...)) { Binding = {Function, nullptr, false, nullptr}; }

    void Unbind() { Binding = {}; }
    // False when nothing is bound or the bound object is gone.
    bool IsBound() const { return Binding.IsLive(); }
    bool IsBoundToObject(const void* Object) const { return IsBound() && Binding.UserKey == Object; }

    // Calls the binding; with nothing bound returns a value-initialised result.
    R Execute(Args... A) const
    {
        if (!IsBound())
            return R();
        return Binding.Call(std::forward<Args>(A)...);
    }
    // Calls the binding when bound; returns whether it was called.
    bool ExecuteIfBound(Args... A) const
    {
        if (!IsBound())
            return false;
        Binding.Call(std::forward<Args>(A)...);
        return true;
    }

private:
    DelegatePrivate::FBinding<R(Args...)> Binding;
};

template <class Signature>
class TMulticastDelegate;

template <class... Args>
class TMulticastDelegate<void(Args...)>
{
public:
    template <class C>
    FDelegateHandle AddUObject(C* Object, void (C::*Method)(Args...))
    {
        return Add({[Object, Method](Args... A) { (Object->*Method)(A...); }, Object, true, Object});
    }
    template <class C>
    FDelegateHandle AddUObject(C* Object, void (C::*Method)(Args...) const)
    {
        return Add({[Object, Method](Args... A) { (Object->*Method)(A...); }, Object, true, Object});
    }
    template <class C>
    FDelegateHandle AddRaw(C* Object, void (C::*Method)(Args...))
    {
        return Add({[Object, Method](Args... A) { (Object->*Method)(A...); }, nullptr, false, Object});
    }
    template <class F>
    FDelegateHandle AddLambda(F&& Functor) { return Add({std::forward<F>(Functor), nullptr, false, nullptr}); }
    // Does nothing once Owner is garbage.
    template <class F>
    FDelegateHandle AddWeakLambda(UObject* Owner, F&& Functor) { return Add({std::forward<F>(Functor), Owner, true, Owner}); }
    FDelegateHandle AddStatic(void (*Function)(Args...)) { return Add({Function, nullptr, false, nullptr}); }

    bool Remove(FDelegateHandle Handle)
    {
        for (Entry& E : Entries)
            if (E.Handle == Handle && E.B.Call)
            {
                E.B.Call = nullptr;
                return true;
            }
        return false;
    }
    // Removes every entry bound to this object.
    void RemoveAll(const void* Object)
    {
        for (Entry& E : Entries)
            if (E.B.UserKey == Object)
                E.B.Call = nullptr;
    }
    void Clear() { for (Entry& E : Entries) E.B.Call = nullptr; }

    bool IsBound() const
    {
        return std::any_of(Entries.begin(), Entries.end(), [](const Entry& E) { return E.B.IsLive(); });
    }

    // Calls every live entry in the order it was added.
    void Broadcast(Args... A) const
    {
        ++Depth;
        const size_t Count = Entries.size();  // entries added during the broadcast wait for the next
        for (size_t I = 0; I < Count; ++I)
        {
            // Copy the callable: a handler may clear its own entry while it runs.
            if (!Entries[I].B.IsLive())
                continue;
            auto Call = Entries[I].B.Call;
            Call(A...);
        }
        if (--Depth == 0)
            Compact();
    }

protected:
    struct Entry
    {
        FDelegateHandle Handle;
        DelegatePrivate::FBinding<void(Args...)> B;
    };

    FDelegateHandle Add(DelegatePrivate::FBinding<void(Args...)> Binding)
    {
        if (Depth == 0)
            Compact();
        Entries.push_back({FDelegateHandle::Make(), std::move(Binding)});
        return Entries.back().Handle;
    }
    void Compact() const
    {
        Entries.erase(std::remove_if(Entries.begin(), Entries.end(), [](const Entry& E) { return !E.B.Call || (E.B.bHasOwner && !E.B.Owner.IsValid()); }), Entries.end());
    }

    mutable std::vector<Entry> Entries;
    mutable int32 Depth = 0;
};

// Multicast whose entries are (object, member function) pairs; the same pair can be added once with
// AddUniqueDynamic and removed with RemoveDynamic.
template <class... Args>
class TDynamicMulticastDelegate : public TMulticastDelegate<void(Args...)>
{
    using Base = TMulticastDelegate<void(Args...)>;

public:
    template <class C>
    void AddDynamic(C* Object, void (C::*Method)(Args...))
    {
        DelegatePrivate::FBinding<void(Args...)> B{[Object, Method](Args... A) { (Object->*Method)(A...); }, Object, true, Object};
        B.MethodKey = DelegatePrivate::MethodKeyOf(Method);
        Base::Add(std::move(B));
    }
    template <class C>
    void AddUniqueDynamic(C* Object, void (C::*Method)(Args...))
    {
        if (!IsAlreadyBound(Object, Method))
            AddDynamic(Object, Method);
    }
    template <class C>
    bool IsAlreadyBound(const C* Object, void (C::*Method)(Args...)) const
    {
        void* Key = DelegatePrivate::MethodKeyOf(Method);
        for (const auto& E : Base::Entries)
            if (E.B.IsLive() && E.B.UserKey == Object && E.B.MethodKey == Key)
                return true;
        return false;
    }
    template <class C>
    void RemoveDynamic(const C* Object, void (C::*Method)(Args...))
    {
        void* Key = DelegatePrivate::MethodKeyOf(Method);
        for (auto& E : Base::Entries)
            if (E.B.UserKey == Object && E.B.MethodKey == Key)
                E.B.Call = nullptr;
    }
};
