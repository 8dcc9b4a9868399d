// What a class's StaticReflect needs: how every property type converts to and from JSON, the typed
// property, and UClass's templates that register properties and functions. Include it in the .cpp
// that defines a StaticReflect (and in code that converts property values itself), never in a
// header: it brings the whole JSON library, which the rest of the code base only names through
// <nlohmann/json_fwd.hpp>.
#pragma once

#include "Object/Class.h"
#include "Object/Property.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

// Turns JSON into C++ values and back, and builds on that to set object members and call functions
// from JSON. The TPropertyTraits specialisations do the converting: Import reports failure through
// its return value and OutError, and the pointer, weak, class and array forms lean on other traits
// or on the ReflectionPrivate helpers. TProperty applies them to the member its accessor finds.
// AddProperty, AddFunction and AddStaticFunction wrap a member or function pointer in a lambda
// held by the class; the function ones read their arguments into a tuple first and call only once
// all of them have converted.
template <>
struct TPropertyTraits<bool>
{
    static bool Import(bool& Out, const nlohmann::json& V, const FPropertyContext&, FString& OutError);
    static nlohmann::json Export(bool V) { return V; }
};

template <class T>
struct TPropertyTraits<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>>
{
    static bool Import(T& Out, const nlohmann::json& V, const FPropertyContext&, FString& OutError)
    {
        double D = 0;
        if (V.is_number())
            D = V.get<double>();
        else if (V.is_string())
        {
            // The reference avoids copying the string, and strtod reads straight from its buffer,
            // so End can be compared with that buffer's end below.
            const std::string& S = V.get_ref<const std::string&>();
            char* End = nullptr;
            D = std::strtod(S.c_str(), &End);
            // strtod stops at the first character it cannot use, so End must reach the end of the
            // text: "12abc" stops after two characters and is refused. An empty string needs its
            // own test because End would equal both its start and its end.
            if (S.empty() || End != S.c_str() + S.size())
            {
                OutError = FString::Printf("'%s' is not a number", *FString::ForLog(S));
                return false;
            }
        }
        else
        {
            OutError = "expected a number";
            return false;
        }
        // "nan", "inf" and numbers past the type's range are refused: no tunable means them.
        if (!std::isfinite(D) || (std::is_floating_point_v<T> && std::fabs(D) > double(std::numeric_limits<T>::max())))
        {
            OutError = FString::Printf("%g is not a finite number for this property", D);
            return false;
        }
        // The range tests come first because casting an out-of-range double to an integer is
        // undefined. The last test refuses fractions: 2.5 becomes 2 as an int64, which differs
        // from 2.5. For a uint8, 300 fails against 255 and -1 fails against 0.
        if constexpr (std::is_integral_v<T>)
        {
            if (D < double(std::numeric_limits<T>::lowest()) || D > double(std::numeric_limits<T>::max()) || D != double(int64(D)))
            {
                OutError = FString::Printf("%g is not a valid integer for this property", D);
                return false;
            }
        }
        // Out is written only here, after every check, so a refused value leaves it as it was.
        Out = static_cast<T>(D);
        return true;
    }
    static nlohmann::json Export(T V) { return V; }
};

// With names, an enumerator's value is its place in the Names list, so the list must follow the
// enumeration's order from 0 without gaps. Without names, a string goes on to the numeric import,
// where "2" is read as 2.
template <class E>
struct TPropertyTraits<E, std::enable_if_t<std::is_enum_v<E>>>
{
    using U = std::underlying_type_t<E>;
    static bool Import(E& Out, const nlohmann::json& V, const FPropertyContext& Context, FString& OutError)
    {
        if constexpr (TEnumNames<E>::bHasNames)
        {
            if (V.is_string())
            {
                std::string_view S = V.get_ref<const std::string&>();
                // Drops any scope in front of the name: "EMode::Fast" is looked up as "Fast".
                // Searching from the right copes with several scopes.
                if (const size_t Colon = S.rfind("::"); Colon != std::string_view::npos)
                    S = S.substr(Colon + 2);
                for (size_t I = 0; I < std::size(TEnumNames<E>::Names); ++I)
                    if (FString(TEnumNames<E>::Names[I]).Equals(S, true))
                    {
                        Out = static_cast<E>(I);
                        return true;
                    }
                OutError = FString::Printf("'%s' is not a value of this enumeration", *FString::ForLog(S));
                return false;
            }
        }
        // Reading through the underlying type applies the integer range and fraction checks before
        // the value becomes an enumerator.
        U Raw{};
        if (!TPropertyTraits<U>::Import(Raw, V, Context, OutError))
            return false;
        // With three names, 0 to 2 pass and 3 is refused. A negative value turns into a huge
        // size_t, so this one comparison catches it too.
        if constexpr (TEnumNames<E>::bHasNames)
            if (size_t(Raw) >= std::size(TEnumNames<E>::Names))
            {
                OutError = FString::Printf("%d is out of range for this enumeration", int(Raw));
                return false;
            }
        Out = static_cast<E>(Raw);
        return true;
    }
    // The bounds test keeps a value with no name from indexing past the table; it is written as
    // its integer instead.
    static nlohmann::json Export(E V)
    {
        if constexpr (TEnumNames<E>::bHasNames)
            if (size_t(V) < std::size(TEnumNames<E>::Names))
                return std::string(TEnumNames<E>::Names[size_t(V)]);
        return static_cast<U>(V);
    }
};

template <>
struct TPropertyTraits<FString>
{
    static bool Import(FString& Out, const nlohmann::json& V, const FPropertyContext&, FString& OutError);
    static nlohmann::json Export(const FString& V) { return V.Str(); }
};

template <>
struct TPropertyTraits<FName>
{
    static bool Import(FName& Out, const nlohmann::json& V, const FPropertyContext&, FString& OutError);
    static nlohmann::json Export(const FName& V) { return V.ToString().Str(); }
};

template <>
struct TPropertyTraits<FText>
{
    static bool Import(FText& Out, const nlohmann::json& V, const FPropertyContext&, FString& OutError);
    static nlohmann::json Export(const FText& V);
};

template <>
struct TPropertyTraits<FVector>
{
    static bool Import(FVector& Out, const nlohmann::json& V, const FPropertyContext&, FString& OutError);
    // The braces build a JSON array of numbers. The library would make an object only if each
    // element were itself a two-element array starting with a string.
    static nlohmann::json Export(const FVector& V) { return {V.X, V.Y, V.Z}; }
};

template <>
struct TPropertyTraits<FVector2D>
{
    static bool Import(FVector2D& Out, const nlohmann::json& V, const FPropertyContext&, FString& OutError);
    static nlohmann::json Export(const FVector2D& V) { return {V.X, V.Y}; }
};

template <>
struct TPropertyTraits<FRotator>
{
    static bool Import(FRotator& Out, const nlohmann::json& V, const FPropertyContext&, FString& OutError);
    static nlohmann::json Export(const FRotator& V) { return {V.Pitch, V.Yaw, V.Roll}; }
};

template <>
struct TPropertyTraits<FLinearColor>
{
    static bool Import(FLinearColor& Out, const nlohmann::json& V, const FPropertyContext&, FString& OutError);
    static nlohmann::json Export(const FLinearColor& V) { return {V.R, V.G, V.B, V.A}; }
};

// A transform as {"Location": [..], "Rotation": [Pitch, Yaw, Roll], "Scale": [..]}, each optional.
template <>
struct TPropertyTraits<FTransform>
{
    static bool Import(FTransform& Out, const nlohmann::json& V, const FPropertyContext&, FString& OutError);
    static nlohmann::json Export(const FTransform& V);
};

// The base-class test needs T to be a complete type, so the header defining T must be included
// wherever such a property is registered.
template <class T>
struct TPropertyTraits<T*, std::enable_if_t<std::is_base_of_v<UObject, T>>>
{
    static bool Import(T*& Out, const nlohmann::json& V, const FPropertyContext& Context, FString& OutError)
    {
        UObject* Object = nullptr;
        if (!ReflectionPrivate::ImportObjectRef(V, T::StaticClass(), Context, Object, OutError))
            return false;
        // This cast checks nothing at run time. It relies on ImportObjectRef giving back either
        // null or an object of the class passed to it.
        Out = static_cast<T*>(Object);
        return true;
    }
    static nlohmann::json Export(const T* V) { return ReflectionPrivate::ExportObjectRef(V); }
};

template <class T>
struct TPropertyTraits<TWeakObjectPtr<T>>
{
    static bool Import(TWeakObjectPtr<T>& Out, const nlohmann::json& V, const FPropertyContext& Context, FString& OutError)
    {
        // Goes through the raw pointer's import so that both kinds of reference resolve alike; the
        // weak pointer then keeps only the object's index and serial, not ownership.
        T* Object = nullptr;
        if (!TPropertyTraits<T*>::Import(Object, V, Context, OutError))
            return false;
        Out = Object;
        return true;
    }
    // Get gives null for an object that is gone or marked as garbage, so a stale reference is
    // exported as a null one.
    static nlohmann::json Export(const TWeakObjectPtr<T>& V) { return ReflectionPrivate::ExportObjectRef(V.Get()); }
};

template <class T>
struct TPropertyTraits<TSubclassOf<T>>
{
    static bool Import(TSubclassOf<T>& Out, const nlohmann::json& V, const FPropertyContext&, FString& OutError)
    {
        UClass* Class = nullptr;
        if (!ReflectionPrivate::ImportClassRef(V, T::StaticClass(), Class, OutError))
            return false;
        // The assignment tests IsChildOf again, so a class outside T's family would be stored as
        // null.
        Out = Class;
        return true;
    }
    static nlohmann::json Export(const TSubclassOf<T>& V) { return ReflectionPrivate::ExportClassRef(V.Get()); }
};

template <class T>
struct TPropertyTraits<std::vector<T>>
{
    static bool Import(std::vector<T>& Out, const nlohmann::json& V, const FPropertyContext& Context, FString& OutError)
    {
        if (!V.is_array())
        {
            OutError = "expected an array";
            return false;
        }
        // Elements are parsed into a separate vector, so a bad one halfway leaves Out whole. T
        // must be default constructible, and std::vector<bool> does not fit because its elements
        // cannot bind to a bool reference.
        std::vector<T> Result(V.size());
        for (size_t I = 0; I < V.size(); ++I)
            if (!TPropertyTraits<T>::Import(Result[I], V[I], Context, OutError))
            {
                // Each level of nesting puts its index in front of the inner message, as in
                // "element 2: element 0: expected a number".
                OutError = FString::Printf("element %zu: %s", I, *OutError);
                return false;
            }
        // The old contents are replaced, not appended to; an empty JSON array empties the vector.
        Out = std::move(Result);
        return true;
    }
    static nlohmann::json Export(const std::vector<T>& V)
    {
        // Starting from an explicit array makes an empty vector export as [] and not as null.
        nlohmann::json A = nlohmann::json::array();
        for (const T& E : V)
            A.push_back(TPropertyTraits<T>::Export(E));
        return A;
    }
};

// Passes typeid(V) to the base, which is what lets the typed GetValuePtr refuse a mismatched type.
// The casts from void* here rely on the accessor pointing at a real V, as AddProperty's does.
template <class V>
class TProperty final : public FProperty
{
public:
    TProperty(FName InName, uint64 InFlags, FAccessor InAccessor) : FProperty(InName, InFlags, typeid(V), std::move(InAccessor)) {}

    bool ImportJson(UObject* Object, const nlohmann::json& Value, const FPropertyContext& Context, FString& OutError) const override
    {
        // Parsing into a temporary keeps the member untouched on failure, even if an Import fills
        // its output partly. It also means that parts an Import leaves out keep the defaults of
        // V{}, not the member's current values.
        V Parsed{};
        if (!TPropertyTraits<V>::Import(Parsed, Value, Context, OutError))
            return false;
        *static_cast<V*>(GetValuePtr(Object)) = std::move(Parsed);
        return true;
    }
    nlohmann::json ExportJson(UObject* Object) const override { return TPropertyTraits<V>::Export(*static_cast<V*>(GetValuePtr(Object))); }
};

template <class C, class V>
FProperty& UClass::AddProperty(const char* PropName, V C::*Member, uint64 PropFlags)
{
    // The accessor captures the member pointer, not an address, so one property serves every
    // instance. The cast to C is unchecked: the object passed in must be a C or derive from it.
    Properties.push_back(std::make_unique<TProperty<V>>(FName(PropName), PropFlags,
        [Member](UObject* Object) -> void* { return &(static_cast<C*>(Object)->*Member); }));
    return *Properties.back();
}

namespace ReflectionPrivate
{
// Reads argument I of a call from JSON args (an array, or one value when the function has one
// parameter).
template <class T>
bool ReadArg(const nlohmann::json& Args, size_t I, size_t Count, const FPropertyContext& Context, T& Out, FString& OutError)
{
    const nlohmann::json* Value = nullptr;
    // An array is always taken as the argument list, even for one parameter. A function taking a
    // single FVector therefore needs [[1, 2, 3]]; given [1, 2, 3], it would try to read the vector
    // from 1.
    if (Args.is_array())
    {
        if (I >= Args.size())
        {
            OutError = FString::Printf("expected %zu arguments, got %zu", Count, Args.size());
            return false;
        }
        Value = &Args[I];
    }
    else if (Count == 1)
        Value = &Args;
    else
    {
        OutError = FString::Printf("expected an array of %zu arguments", Count);
        return false;
    }
    return TPropertyTraits<T>::Import(Out, *Value, Context, OutError);
}

// Callers must spell out A, since it cannot be deduced through decay_t; only the indices are
// deduced.
template <class... A, size_t... I>
bool ReadArgs(const nlohmann::json& Args, const FPropertyContext& Context, std::tuple<std::decay_t<A>...>& Out, FString& OutError, std::index_sequence<I...>)
{
    // With no parameters the fold below is empty and yields true, so stray arguments have to be
    // caught here.
    if (sizeof...(A) == 0 && Args.is_array() && !Args.empty())
    {
        OutError = "the function takes no arguments";
        return false;
    }
    // The fold runs left to right and stops at the first failure, so OutError describes the first
    // bad argument.
    return (ReadArg(Args, I, sizeof...(A), Context, std::get<I>(Out), OutError) && ...);
}
}  // namespace ReflectionPrivate

template <class C, class R, class... A>
UFunction& UClass::AddFunction(const char* FuncName, R (C::*Method)(A...))
{
    Functions.push_back(std::make_unique<UFunction>(FName(FuncName), false, int32(sizeof...(A)),
        [Method](UObject* Target, const nlohmann::json& Args, const FPropertyContext& Context, FString& OutError) {
            // Decayed types make the tuple own its values: a const FString& parameter is stored as
            // an FString, which lives until the call has returned.
            std::tuple<std::decay_t<A>...> Values;
            if (!ReflectionPrivate::ReadArgs<A...>(Args, Context, Values, OutError, std::index_sequence_for<A...>()))
                return false;
            // Arguments are passed as lvalues, so reference parameters bind to the tuple's
            // elements and anything written to them is lost with it. The method's result is
            // dropped; true means only that the call was made.
            std::apply([&](auto&... V) { (static_cast<C*>(Target)->*Method)(V...); }, Values);
            return true;
        }));
    return *Functions.back();
}

// A const method has a different pointer type that the overload above cannot match, so it needs
// this one.
template <class C, class R, class... A>
UFunction& UClass::AddFunction(const char* FuncName, R (C::*Method)(A...) const)
{
    Functions.push_back(std::make_unique<UFunction>(FName(FuncName), false, int32(sizeof...(A)),
        [Method](UObject* Target, const nlohmann::json& Args, const FPropertyContext& Context, FString& OutError) {
            std::tuple<std::decay_t<A>...> Values;
            if (!ReflectionPrivate::ReadArgs<A...>(Args, Context, Values, OutError, std::index_sequence_for<A...>()))
                return false;
            std::apply([&](auto&... V) { (static_cast<const C*>(Target)->*Method)(V...); }, Values);
            return true;
        }));
    return *Functions.back();
}

namespace ReflectionPrivate
{
// The general form, which reads every parameter from JSON. Overload resolution prefers the two
// forms below when the first parameter is exactly UObject* or const UObject*; a pointer to a
// derived class still lands here and is read as an object reference.
template <class R, class... A>
bool CallStatic(R (*Function)(A...), UObject*, const nlohmann::json& Args, const FPropertyContext& Context, FString& OutError)
{
    std::tuple<std::decay_t<A>...> Values;
    if (!ReadArgs<A...>(Args, Context, Values, OutError, std::index_sequence_for<A...>()))
        return false;
    std::apply([&](auto&... V) { Function(V...); }, Values);
    return true;
}

// A static function whose first parameter is a world-context object receives the calling object.
template <class R, class... A>
bool CallStatic(R (*Function)(UObject*, A...), UObject* Target, const nlohmann::json& Args, const FPropertyContext& Context, FString& OutError)
{
    // A holds only the parameters after the context object, so a function taking (UObject*, float)
    // accepts a bare 2.5 as its arguments.
    std::tuple<std::decay_t<A>...> Values;
    if (!ReadArgs<A...>(Args, Context, Values, OutError, std::index_sequence_for<A...>()))
        return false;
    std::apply([&](auto&... V) { Function(Target, V...); }, Values);
    return true;
}

// Without this overload, a const UObject* first parameter would fall to the general form and be
// expected in the JSON.
template <class R, class... A>
bool CallStatic(R (*Function)(const UObject*, A...), UObject* Target, const nlohmann::json& Args, const FPropertyContext& Context, FString& OutError)
{
    std::tuple<std::decay_t<A>...> Values;
    if (!ReadArgs<A...>(Args, Context, Values, OutError, std::index_sequence_for<A...>()))
        return false;
    std::apply([&](auto&... V) { Function(Target, V...); }, Values);
    return true;
}
}  // namespace ReflectionPrivate

template <class R, class... A>
UFunction& UClass::AddStaticFunction(const char* FuncName, R (*Function)(A...))
{
    Functions.push_back(std::make_unique<UFunction>(FName(FuncName), true, int32(sizeof...(A)),
        [Function](UObject* Target, const nlohmann::json& Args, const FPropertyContext& Context, FString& OutError) {
            // The type of Function picks the CallStatic overload at compile time, which decides
            // whether Target is passed on or ignored.
            return ReflectionPrivate::CallStatic(Function, Target, Args, Context, OutError);
        }));
    return *Functions.back();
}
