// UClass: run-time description of a reflected class.
//
// Every reflected class registers itself at static initialisation (GF_IMPLEMENT_CLASS in its .cpp),
// with its parent, a factory, its reflected properties and functions. Content names classes, sets
// properties and calls functions through this registry, by name: "AGlimmerFenGameMode",
// "GlimmerFenGameMode" and "/Script/GlimmerFen.GlimmerFenGameMode" all find the same class.
#pragma once

#include "Object/Object.h"
#include "Object/Property.h"

#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

enum EClassFlags : uint32
{
    CLASS_None = 0,
    CLASS_Abstract = 1u << 0,   // cannot be instantiated (from content or code)
    CLASS_Interface = 1u << 1,  // a reflected interface (a UInterface subclass)
};

// A reflected function that content may call by name. Arguments arrive as a JSON array (or a single
// value for a one-parameter function); an object-pointer parameter named first and of type UObject*
// in a static function receives the calling object as its world context.
class UFunction
{
public:
    using FInvoker = std::function<bool(UObject* Target, const nlohmann::json& Args, const FPropertyContext& Context, FString& OutError)>;

    UFunction(FName InName, bool bInStatic, int32 InNumParams, FInvoker InInvoker)
        : Name(InName), bStatic(bInStatic), NumParams(InNumParams), Invoker(std::move(InInvoker)) {}

    FName GetFName() const { return Name; }
    bool IsStatic() const { return bStatic; }
    int32 GetNumParams() const { return NumParams; }
    bool Invoke(UObject* Target, const nlohmann::json& Args, const FPropertyContext& Context, FString& OutError) const
    {
        return Invoker(Target, Args, Context, OutError);
    }

private:
    FName Name;
    bool bStatic = false;
    int32 NumParams = 0;
    FInvoker Invoker;
};

class UClass
{
public:
    using FFactory = UObject* (*)();

    // Registers a native class; called once per class from its StaticClass().
    template <class T>
    static UClass* RegisterNative(const char* CppName, const char* Package, uint32 ClassFlags = CLASS_None);

    // The name without its one-letter prefix ("GlimmerFenGameMode").
    FName GetFName() const { return Name; }
    FString GetName() const { return Name.ToString(); }
    // The C++ name with its prefix ("AGlimmerFenGameMode").
    const FString& GetCppName() const { return CppName; }
    // "/Script/Package.Name".
    FString GetPathName() const;
    // "/Script/Package", or a content class's asset path ("/Game/Folder/BP_Thing").
    const FString& GetPackagePath() const { return Package; }
    UClass* GetSuperClass() const { return Super; }
    bool IsChildOf(const UClass* Base) const;
    bool HasAnyClassFlags(uint32 Mask) const { return (Flags & Mask) != 0; }
    bool CanInstantiate() const { return Factory != nullptr && !HasAnyClassFlags(CLASS_Abstract); }

    // Config file ("Game", "Engine"...) whose section named after this class's path sets its Config
    // properties; inherited from the parent unless set.
    const FString& GetConfigName() const;
    void SetConfigName(FString InName) { ConfigName = std::move(InName); }

    // The class default object: made on first use, owned by the transient package.
    UObject* GetDefaultObject() const;

    // Properties and functions, searching parents too. ForEachProperty visits the root class's first.
    FProperty* FindPropertyByName(FName PropName) const;
    void ForEachProperty(const std::function<void(FProperty&)>& Visit) const;
    const UFunction* FindFunctionByName(FName FuncName) const;

    // Registration, used from a class's StaticReflect; defined in Object/Reflect.h, which the .cpp
    // holding a StaticReflect includes (without it, TProperty is an incomplete type there).
    template <class C, class V>
    FProperty& AddProperty(const char* PropName, V C::*Member, uint64 PropFlags);
    template <class C, class R, class... A>
    UFunction& AddFunction(const char* FuncName, R (C::*Method)(A...));
    template <class C, class R, class... A>
    UFunction& AddFunction(const char* FuncName, R (C::*Method)(A...) const);
    template <class R, class... A>
    UFunction& AddStaticFunction(const char* FuncName, R (*Function)(A...));

    // Lookup by any of the accepted names; null when unknown.
    static UClass* FindClass(std::string_view AnyName);
    static const std::vector<UClass*>& GetAllClasses();

    // Applies the values of this class's Config properties from the config cache to an object.
    void ApplyConfig(UObject* Object) const;

    // ----- reflected interfaces -----
    // Declares that this class implements the interface (a UInterface class); from StaticReflect.
    void AddInterface(UClass* InterfaceClass) { Interfaces.push_back(InterfaceClass); }
    // True when this class or a parent declared the interface.
    bool ImplementsInterface(const UClass* InterfaceClass) const;

    // ----- content classes -----
    // A class made from content: it derives a native (or content) class, makes objects with the
    // parent's constructor and then sets Defaults (property values) and ComponentDefaults (values per
    // default sub-object name) on them, parents' content first; Events maps an event name to the
    // calls it makes (see ProcessContentEvent). Registered under Name, Name without "_C" and
    // PathName. A bad value is a Warning naming the class, and the property keeps its value.
    static UClass* RegisterContentClass(const FString& Name, const FString& PackagePath, UClass* Parent, const nlohmann::json& Defaults,
                                        const nlohmann::json& ComponentDefaults, const nlohmann::json& Events);
    bool IsContentClass() const { return bContentClass; }
    // The calls content attached to an event of this class or its parents; null when none.
    const nlohmann::json* FindContentEvent(FName EventName) const;
    // Makes classes that FindClass does not know yet (content classes by path): the resolver is
    // asked with the name as written and returns the class or null.
    static void SetClassResolver(std::function<UClass*(std::string_view)> Resolver);

private:
    friend UObject* StaticConstructObject(const FObjectInitializer& Init);
    UClass() = default;
    static void Register(UClass* Class);
    static std::function<UClass*(std::string_view)>& ClassResolver();

    FName Name;
    FString CppName;
    FString Package;
    UClass* Super = nullptr;
    FFactory Factory = nullptr;
    uint32 Flags = CLASS_None;
    FString ConfigName;
    std::vector<std::unique_ptr<FProperty>> Properties;
    std::vector<std::unique_ptr<UFunction>> Functions;
    mutable UObject* DefaultObject = nullptr;
    std::vector<UClass*> Interfaces;
    bool bContentClass = false;
    struct FContentData;  // defaults, component defaults and events of a content class
    std::shared_ptr<const FContentData> Content;
    void ApplyContentDefaults(UObject* Object) const;
};



// Makes an object of a class with an outer (the transient package when null) and an optional name.
// Returns null with an Error line when the class cannot be instantiated or does not derive from the
// requested type.
UObject* StaticConstructObject(const FObjectInitializer& Init);
// The package that owns objects made without an outer.
UObject* GetTransientPackage();

template <class T>
T* NewObject(UObject* Outer = nullptr, UClass* Class = nullptr, FName Name = FName(), uint32 Flags = RF_NoFlags)
{
    if (!Class)
        Class = T::StaticClass();
    if (!Class->IsChildOf(T::StaticClass()))
        return nullptr;
    return static_cast<T*>(StaticConstructObject({Class, Outer, Name, Flags}));
}

template <class T>
T* NewObject(UObject* Outer, FName Name)
{
    return NewObject<T>(Outer, nullptr, Name);
}

template <class T>
T* UObject::CreateDefaultSubobject(FName SubobjectName)
{
    return static_cast<T*>(StaticConstructObject({T::StaticClass(), this, SubobjectName, RF_DefaultSubObject}));
}

// The default object of a class; its property values are the constructor's defaults.
template <class T>
const T* GetDefault()
{
    return static_cast<const T*>(T::StaticClass()->GetDefaultObject());
}

// Calls a reflected function on an object by name; false with a message when it is unknown or the
// arguments do not fit.
bool CallFunctionByName(UObject* Target, FName FunctionName, const nlohmann::json& Args, const FPropertyContext& Context, FString* OutError = nullptr);

// Sets a reflected property from a JSON value, as content does: only properties marked CPF_Edit can
// be set (a component a constructor made, a run-time value, is never replaced from a file); false
// with a message naming the property otherwise.
bool SetPropertyByName(UObject* Target, FName PropertyName, const nlohmann::json& Value, const FPropertyContext& Context, FString* OutError = nullptr);

// ----------------------------------------------------------------------------------------------
// Class declaration and registration macros.
//
// In the class body:       GF_CLASS(AMyActor, AActor)
// In the .cpp:             GF_IMPLEMENT_CLASS(AMyActor, "/Script/GlimmerFen")
// Optional, in the .cpp:   void AMyActor::StaticReflect(UClass& C) { C.AddProperty("Speed", &AMyActor::Speed, CPF_Edit); }
// (declare `static void StaticReflect(UClass&);` in the class to give it reflected members; the
// .cpp that defines it includes "Object/Reflect.h").

#define GF_CLASS(ThisT, SuperT) \
public:                         \
    using Super = SuperT;       \
    using ThisClass = ThisT;    \
    static UClass* StaticClass();

#define GF_CONCAT_INNER(a, b) a##b
#define GF_CONCAT(a, b) GF_CONCAT_INNER(a, b)

#define GF_IMPLEMENT_CLASS_FLAGS(ThisT, Package, ClassFlags)                                        \
    UClass* ThisT::StaticClass()                                                                    \
    {                                                                                               \
        static UClass* const Registered = UClass::RegisterNative<ThisT>(#ThisT, Package, ClassFlags); \
        return Registered;                                                                          \
    }                                                                                               \
    namespace                                                                                       \
    {                                                                                               \
    [[maybe_unused]] UClass* const GF_CONCAT(GRegisteredClass_, __LINE__) = ThisT::StaticClass();  \
    }

#define GF_IMPLEMENT_CLASS(ThisT, Package) GF_IMPLEMENT_CLASS_FLAGS(ThisT, Package, CLASS_None)

// ----------------------------------------------------------------------------------------------

template <class T>
UClass* UClass::RegisterNative(const char* InCppName, const char* InPackage, uint32 ClassFlags)
{
    auto* C = new UClass();  // classes live for the whole process
    C->CppName = InCppName;
    const std::string_view Cpp(InCppName);
    const bool bPrefixed = Cpp.size() > 1 && (Cpp[0] == 'U' || Cpp[0] == 'A' || Cpp[0] == 'F') && Cpp[1] >= 'A' && Cpp[1] <= 'Z';
    C->Name = FName(FString(bPrefixed ? Cpp.substr(1) : Cpp));
    C->Package = InPackage;
    C->Flags = ClassFlags;
    if constexpr (!std::is_same_v<T, UObject>)
        C->Super = T::Super::StaticClass();
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
        C->Factory = []() -> UObject* { return new T(); };
    Register(C);
    if constexpr (std::is_same_v<T, UObject>)
        T::StaticReflect(*C);
    else if (&T::StaticReflect != &T::Super::StaticReflect)
        T::StaticReflect(*C);
    return C;
}
// The root of reflected interfaces: an interface is a UInterface subclass (registered with
// CLASS_Interface | CLASS_Abstract) beside a plain C++ class with its operations; a class that
// implements it derives from the C++ class and declares the UInterface class with AddInterface.
class UInterface : public UObject
{
    GF_CLASS(UInterface, UObject)
};

// True when the object's class implements the interface.
bool ImplementsInterface(const UObject* Object, const UClass* InterfaceClass);

// Runs what content attached to an event of the object's class: a list of calls
// [{"Call": <reflected function>, "Args": [...], "Target": <component name>}], each made on the object
// (or the object's FindContentTarget of that name: an owned sub-object, a widget of its tree; "A.B" is
// the target B of the target A); "Class.Function" calls a static function of that class
// with the object as its world context. A string argument "$0", "$1"... is replaced by the
// event's argument of that index, and "@Name" by the value of the object's property Name. False when the class attaches nothing to the event. A call that
// fails is a Warning naming the class and the event; the next call still runs.
bool ProcessContentEvent(UObject* Object, FName EventName, const nlohmann::json& EventArgs);
// The same for an event without arguments.
bool ProcessContentEvent(UObject* Object, FName EventName);
