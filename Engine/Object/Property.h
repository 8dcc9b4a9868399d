// Reflected properties: a name, flags and typed access to one member of an object, with conversion
// to and from JSON for content (maps, widget files), config values and save games.
//
// Values in content: numbers and booleans as JSON (or as strings, as an ini file gives them);
// numbers must be finite and fit their type ("nan", "inf", 1e300 for a float are refused);
// vectors and rotators as arrays [X, Y, Z] / [Pitch, Yaw, Roll] or objects {"X": ...}; colours as
// [R, G, B] or [R, G, B, A]; object references as strings resolved through the import context
// (asset paths, names of actors in the same map); classes as class names.
#pragma once

#include "Core/CoreTypes.h"
#include "Core/Math/LinearColor.h"
#include "Core/Math/Rotator.h"
#include "Core/Math/Transform.h"
#include "Core/Math/Vector.h"
#include "Core/Math/Vector2D.h"
#include "Core/Name.h"
#include "Core/String.h"
#include "Core/Text.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

class UClass;
class UObject;
template <class T>
class TWeakObjectPtr;
template <class T>
class TSubclassOf;

// Property flags; a table of bits.
enum EPropertyFlags : uint64
{
    CPF_None = 0,
    CPF_Edit = 1ull << 0,                // editable in content (EditAnywhere and its kin)
    CPF_BlueprintVisible = 1ull << 1,    // readable from content
    CPF_BlueprintReadOnly = 1ull << 2,   // readable but not writable from content
    CPF_Config = 1ull << 3,              // read from the class's config section after construction
    CPF_SaveGame = 1ull << 4,            // written to and read from save games
    CPF_Transient = 1ull << 5,           // never saved with a level or a save game
    CPF_Instanced = 1ull << 6,           // an object the owner makes at run time
    CPF_VisibleAnywhere = 1ull << 7,     // shown but not editable
};

// What importing needs from the caller: how to turn a reference string into an object.
struct FPropertyContext
{
    // Resolves a reference ("/Engine/BasicShapes/Cube.Cube", an actor name in the same map) to an
    // object of the expected class; null when not found. When empty, asset paths are loaded through
    // StaticLoadObject.
    std::function<UObject*(const FString& Reference, UClass* Expected)> ResolveObject;
};

namespace ReflectionPrivate
{
bool ImportObjectRef(const nlohmann::json& Value, UClass* Expected, const FPropertyContext& Context, UObject*& Out, FString& OutError);
bool ImportClassRef(const nlohmann::json& Value, UClass* Base, UClass*& Out, FString& OutError);
nlohmann::json ExportObjectRef(const UObject* Object);
nlohmann::json ExportClassRef(const UClass* Class);
// "(X=1,Y=2,Z=3)" (the ini form of a struct) to {"X":1,"Y":2,"Z":3}; null JSON when it is not one.
nlohmann::json ParseParenthesisedStruct(std::string_view Text);
// Reads N numbers from an array, an object with the given field names, or a parenthesised string.
bool ImportNumbers(const nlohmann::json& Value, const char* const* Fields, size_t Count, size_t MinCount, double* Out, FString& OutError);
}  // namespace ReflectionPrivate

// Names of an enumeration's values, for content that writes them as strings. Specialise through
// GF_ENUM_NAMES; without it an enumeration imports from its integer value only.
template <class E>
struct TEnumNames
{
    static constexpr bool bHasNames = false;
};

#define GF_ENUM_NAMES(EnumType, ...)                                         \
    template <>                                                              \
    struct TEnumNames<EnumType>                                              \
    {                                                                        \
        static constexpr bool bHasNames = true;                              \
        static constexpr std::string_view Names[] = {__VA_ARGS__};           \
    };

// How one C++ type converts to and from JSON. Specialised below for every supported type; a game
// struct used as a property specialises it next to its declaration.
template <class T, class Enable = void>
struct TPropertyTraits;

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
            const std::string& S = V.get_ref<const std::string&>();
            char* End = nullptr;
            D = std::strtod(S.c_str(), &End);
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
        if constexpr (std::is_integral_v<T>)
        {
            if (D < double(std::numeric_limits<T>::lowest()) || D > double(std::numeric_limits<T>::max()) || D != double(int64(D)))
            {
                OutError = FString::Printf("%g is not a valid integer for this property", D);
                return false;
            }
        }
        Out = static_cast<T>(D);
        return true;
    }
    static nlohmann::json Export(T V) { return V; }
};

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
        U Raw{};
        if (!TPropertyTraits<U>::Import(Raw, V, Context, OutError))
            return false;
        if constexpr (TEnumNames<E>::bHasNames)
            if (size_t(Raw) >= std::size(TEnumNames<E>::Names))
            {
                OutError = FString::Printf("%d is out of range for this enumeration", int(Raw));
                return false;
            }
        Out = static_cast<E>(Raw);
        return true;
    }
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

template <class T>
struct TPropertyTraits<T*, std::enable_if_t<std::is_base_of_v<UObject, T>>>
{
    static bool Import(T*& Out, const nlohmann::json& V, const FPropertyContext& Context, FString& OutError)
    {
        UObject* Object = nullptr;
        if (!ReflectionPrivate::ImportObjectRef(V, T::StaticClass(), Context, Object, OutError))
            return false;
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
        T* Object = nullptr;
        if (!TPropertyTraits<T*>::Import(Object, V, Context, OutError))
            return false;
        Out = Object;
        return true;
    }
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
        std::vector<T> Result(V.size());
        for (size_t I = 0; I < V.size(); ++I)
            if (!TPropertyTraits<T>::Import(Result[I], V[I], Context, OutError))
            {
                OutError = FString::Printf("element %zu: %s", I, *OutError);
                return false;
            }
        Out = std::move(Result);
        return true;
    }
    static nlohmann::json Export(const std::vector<T>& V)
    {
        nlohmann::json A = nlohmann::json::array();
        for (const T& E : V)
            A.push_back(TPropertyTraits<T>::Export(E));
        return A;
    }
};

// One reflected member of a class.
class FProperty
{
public:
    using FAccessor = std::function<void*(UObject*)>;

    FProperty(FName InName, uint64 InFlags, const std::type_info& InType, FAccessor InAccessor)
        : Name(InName), Flags(InFlags), Type(InType), Accessor(std::move(InAccessor)) {}
    virtual ~FProperty() = default;

    FName GetFName() const { return Name; }
    uint64 GetFlags() const { return Flags; }
    bool HasAnyPropertyFlags(uint64 Mask) const { return (Flags & Mask) != 0; }
    const std::type_info& GetType() const { return Type; }

    // Sets the member from JSON; on failure leaves it unchanged and explains in OutError.
    virtual bool ImportJson(UObject* Object, const nlohmann::json& Value, const FPropertyContext& Context, FString& OutError) const = 0;
    virtual nlohmann::json ExportJson(UObject* Object) const = 0;

    void* GetValuePtr(UObject* Object) const { return Accessor(Object); }
    // Typed access; null when T is not the member's type.
    template <class T>
    T* GetValuePtr(UObject* Object) const { return typeid(T) == Type ? static_cast<T*>(Accessor(Object)) : nullptr; }

private:
    FName Name;
    uint64 Flags;
    const std::type_info& Type;
    FAccessor Accessor;
};

template <class V>
class TProperty final : public FProperty
{
public:
    TProperty(FName InName, uint64 InFlags, FAccessor InAccessor) : FProperty(InName, InFlags, typeid(V), std::move(InAccessor)) {}

    bool ImportJson(UObject* Object, const nlohmann::json& Value, const FPropertyContext& Context, FString& OutError) const override
    {
        V Parsed{};
        if (!TPropertyTraits<V>::Import(Parsed, Value, Context, OutError))
            return false;
        *static_cast<V*>(GetValuePtr(Object)) = std::move(Parsed);
        return true;
    }
    nlohmann::json ExportJson(UObject* Object) const override { return TPropertyTraits<V>::Export(*static_cast<V*>(GetValuePtr(Object))); }
};
