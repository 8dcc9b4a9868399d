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

#include <nlohmann/json_fwd.hpp>

#include <array>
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

// How one C++ type converts to and from JSON. Specialised in Object/Reflect.h for every supported
// type (the only header that needs the whole JSON library); a struct used as a property
// specialises it there too.
template <class T, class Enable = void>
struct TPropertyTraits;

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
