/*
 * Keeps the process-wide table of reflected classes and does the by-name work on top of it:
 * finding classes, setting properties and calling functions. Register files a class under several
 * lower-case keys, and FindClass searches those keys before it asks the installed resolver.
 * Content classes add JSON data to a UClass; ApplyContentDefaults writes that data through
 * SetPropertyByName, and ProcessContentEvent turns it into calls through CallFunctionByName or a
 * library's static function. Lookups climb the Super chain from the most derived class, while
 * defaults and config values are applied from the root down, so in both directions the derived
 * class wins.
 */
#include "Object/Class.h"
#include "Object/Reflect.h"

#include "Core/ConfigCache.h"
#include "Core/Log.h"
#include "Object/JsonText.h"

#include <unordered_map>

DEFINE_LOG_CATEGORY_STATIC(LogClass, Log, All);

namespace
{
struct FClassRegistry
{
    // Registration order, one entry per Register call. ByName holds several keys for the same
    // class, so it can't be used to list classes without repeats.
    std::vector<UClass*> All;
    std::unordered_map<FString, UClass*> ByName;  // lower-case keys: every accepted spelling
};

FClassRegistry& Registry()
{
    // Built on first use, because classes register during static initialisation, when the order
    // between .cpp files is not fixed; a namespace-scope object might not exist yet.
    static FClassRegistry R;
    return R;
}
}  // namespace

// The flags combine to 1 | 2 = 3. CLASS_Abstract alone makes CanInstantiate false, whether or not
// a factory was set.
GF_IMPLEMENT_CLASS_FLAGS(UInterface, "/Script/CoreUObject", CLASS_Interface | CLASS_Abstract)

void UClass::Register(UClass* Class)
{
    // CppName, Name, Package and bContentClass must be set before this runs, as the keys are built
    // from them. "AGlimmerFenGameMode" is filed as "aglimmerfengamemode", "glimmerfengamemode" and
    // "/script/glimmerfen.glimmerfengamemode". A key already in use passes to the newer class,
    // while the older one stays in All.
    FClassRegistry& R = Registry();
    R.All.push_back(Class);
    R.ByName[Class->CppName.ToLower()] = Class;
    R.ByName[Class->GetName().ToLower()] = Class;
    R.ByName[Class->GetPathName().ToLower()] = Class;
}

UClass* UClass::FindClass(std::string_view AnyName)
{
    // Lower-cased to match the registry's keys. For "Class'/Script/X.Y'" the key has 18
    // characters; dropping the 6 of "class'" and the closing quote leaves Mid(6, 11), which is
    // "/script/x.y".
    FString Key = FString(AnyName).TrimStartAndEnd().ToLower();
    // Content may write a generated-class suffix ("Foo_C") or a class reference "Class'/Script/X.Y'".
    if (Key.StartsWith("class'") && Key.EndsWith("'"))
        Key = Key.Mid(6, Key.Len() - 7);
    const FClassRegistry& R = Registry();
    if (auto It = R.ByName.find(Key); It != R.ByName.end())
        return It->second;
    // Tried after the exact key, so a class registered with its "_C" is preferred over one that
    // has the bare name.
    if (Key.EndsWith("_c"))
        if (auto It = R.ByName.find(Key.Mid(0, Key.Len() - 2)); It != R.ByName.end())
            return It->second;
    // The resolver gets the trimmed name in its original case, with any suffix or Class'' wrapper
    // still on it. The view points into a temporary string, so the resolver must copy the text if
    // it keeps it. The result is not stored here; a class made through RegisterContentClass is
    // found by key next time.
    if (ClassResolver() && !FString(AnyName).TrimStartAndEnd().IsEmpty())
        return ClassResolver()(FString(AnyName).TrimStartAndEnd().Str());
    return nullptr;
}

std::function<UClass*(std::string_view)>& UClass::ClassResolver()
{
    // Empty until SetClassResolver assigns through the returned reference; FindClass tests for
    // that before calling.
    static std::function<UClass*(std::string_view)> Resolver;
    return Resolver;
}

void UClass::SetClassResolver(std::function<UClass*(std::string_view)> Resolver) { ClassResolver() = std::move(Resolver); }

bool UClass::ImplementsInterface(const UClass* InterfaceClass) const
{
    // IsChildOf makes a declared interface count for the interfaces it derives from as well.
    for (const UClass* C = this; C; C = C->Super)
        for (const UClass* I : C->Interfaces)
            if (I->IsChildOf(InterfaceClass))
                return true;
    return false;
}

bool ImplementsInterface(const UObject* Object, const UClass* InterfaceClass)
{
    return Object && InterfaceClass && Object->GetClass()->ImplementsInterface(InterfaceClass);
}

// Each member starts as an empty JSON object and is replaced only by another object, so the code
// that iterates or searches them needs no type check.
struct UClass::FContentData
{
    nlohmann::json Defaults = nlohmann::json::object();
    nlohmann::json ComponentDefaults = nlohmann::json::object();
    nlohmann::json Events = nlohmann::json::object();
};

UClass* UClass::RegisterContentClass(const FString& Name, const FString& PackagePath, UClass* Parent, const nlohmann::json& Defaults,
                                     const nlohmann::json& ComponentDefaults, const nlohmann::json& Events)
{
    // Classes live for the whole process, like the native ones: kept in a list that is never torn
    // down, so no object destroyed at exit can outlive its class.
    static std::vector<UClass*>* const ContentClasses = new std::vector<UClass*>();
    auto* C = new UClass();
    ContentClasses->push_back(C);
    C->CppName = Name;
    C->Name = FName(Name);
    C->Package = PackagePath;
    C->Super = Parent;
    // The parent's factory makes the C++ object, so a content class without a parent, or whose
    // parent has no factory, can't be instantiated.
    C->Factory = Parent ? Parent->Factory : nullptr;
    // Content may make a usable class from one flagged abstract, so that bit is cleared and the
    // others are inherited: parent flags 3 (abstract and interface) become 2.
    C->Flags = Parent ? (Parent->Flags & ~uint32(CLASS_Abstract)) : CLASS_None;
    // Set before Register, because GetPathName chooses the name by this flag. From here on Content
    // must also be filled in: ApplyContentDefaults and FindContentEvent dereference it without a
    // null test.
    C->bContentClass = true;
    auto Data = std::make_shared<FContentData>();
    if (Defaults.is_object())
        Data->Defaults = Defaults;
    if (ComponentDefaults.is_object())
        Data->ComponentDefaults = ComponentDefaults;
    if (Events.is_object())
        Data->Events = Events;
    C->Content = std::move(Data);
    Register(C);
    // Extra spellings beyond those of Register. "BP_Thing_C" at "/Game/Folder/BP_Thing" can then
    // also be found by the bare asset path and as "BP_Thing".
    FClassRegistry& R = Registry();
    R.ByName[PackagePath.ToLower()] = C;
    if (Name.ToLower().EndsWith("_c"))
        R.ByName[Name.Mid(0, Name.Len() - 2).ToLower()] = C;
    return C;
}

void UClass::ApplyContentDefaults(UObject* Object) const
{
    // Parents go first so that this class's values overwrite theirs; the recursion ends at the
    // first parent that is not a content class.
    if (Super && Super->bContentClass)
        Super->ApplyContentDefaults(Object);
    if (!bContentClass)
        return;
    const FPropertyContext Context;  // asset references load by path
    const auto Apply = [&](UObject* Target, const nlohmann::json& Values, const FString& Where) {
        for (auto It = Values.begin(); It != Values.end(); ++It)
        {
            // A failed value is logged and the loop goes on, so one bad entry doesn't stop the
            // rest.
            FString Error;
            if (!SetPropertyByName(Target, FName(std::string_view(It.key())), It.value(), Context, &Error))
                GF_LOG(LogClass, Warning, "Content class %s: %s%s; kept the default.", *GetName(), *Where, *Error);
        }
    };
    Apply(Object, Content->Defaults, FString());
    for (auto It = Content->ComponentDefaults.begin(); It != Content->ComponentDefaults.end(); ++It)
    {
        // Components are looked up by name among the objects already owned, so the constructor
        // must have made them before this runs.
        UObject* Component = Object->FindOwnedObject(FName(std::string_view(It.key())));
        if (!Component || !It.value().is_object())
        {
            GF_LOG(LogClass, Warning, "Content class %s: no component '%s' to set.", *GetName(), It.key().c_str());
            continue;
        }
        Apply(Component, It.value(), FString::Printf("component '%s': ", It.key().c_str()));
    }
}

const nlohmann::json* UClass::FindContentEvent(FName EventName) const
{
    // The nearest class with an entry wins: a child's calls replace its parent's for that event
    // and are not added to them. The key must match the event name's text exactly, and the
    // returned pointer refers into that class's Content.
    const std::string Key = EventName.ToString().Str();
    for (const UClass* C = this; C; C = C->Super)
        if (C->bContentClass)
            if (auto It = C->Content->Events.find(Key); It != C->Content->Events.end())
                return &*It;
    return nullptr;
}

bool ProcessContentEvent(UObject* Object, FName EventName) { return ProcessContentEvent(Object, EventName, nlohmann::json::array()); }

bool ProcessContentEvent(UObject* Object, FName EventName, const nlohmann::json& EventArgs)
{
    if (!IsValid(Object))
        return false;
    // The return value tells whether content is attached to the event, not whether its calls
    // succeeded.
    const nlohmann::json* Calls = Object->GetClass()->FindContentEvent(EventName);
    if (!Calls)
        return false;
    const FPropertyContext Context;
    // Copied: a call may destroy the object or change what its class holds.
    const nlohmann::json List = Calls->is_array() ? *Calls : nlohmann::json::array({*Calls});
    // Copied up front, since warnings may still need the name after a call has destroyed the
    // object.
    const FString ClassName = Object->GetClass()->GetName();
    for (const nlohmann::json& Call : List)
    {
        // Checked again before each call because the previous one may have destroyed the object;
        // the remaining calls are then dropped.
        if (!IsValid(Object))
            break;
        // The order matters: reading a missing key of a const JSON value is undefined, and get_ref
        // further down throws if the value is not a string.
        if (!Call.is_object() || !Call.contains("Call") || !Call["Call"].is_string())
        {
            GF_LOG(LogClass, Warning, "Content class %s, event %s: a call needs a \"Call\" name.", *ClassName, *EventName.ToString());
            continue;
        }
        UObject* Target = Object;
        if (Call.contains("Target") && Call["Target"].is_string())
        {
            // "A.B" is the content target B of the object's content target A.
            std::string_view Path = Call["Target"].get_ref<const std::string&>();
            while (Target)
            {
                // For "Panel.Button" the first round finds Dot = 5, looks up "Panel" and removes 6
                // characters; the second finds no dot, looks up "Button" and stops. A failed
                // lookup leaves Target null, which ends the loop and is reported below.
                const size_t Dot = Path.find('.');
                Target = Target->FindContentTarget(FName(Path.substr(0, Dot)));
                if (Dot == std::string_view::npos)
                    break;
                Path.remove_prefix(Dot + 1);
            }
        }
        // A copy, so substitution leaves List as it was. An Args value that is not an array is
        // passed on without substitution.
        nlohmann::json Args = Call.value("Args", nlohmann::json::array());
        if (Args.is_array())
            for (nlohmann::json& Arg : Args)
                if (Arg.is_string() && Arg.get_ref<const std::string&>().starts_with("$"))
                {
                    const std::string& Text = Arg.get_ref<const std::string&>();
                    // With two event arguments, "$1" becomes the second, while "$2" is out of
                    // range and stays as text. A substituted value is not scanned again for "$" or
                    // "@".
                    const size_t Index = size_t(std::strtoul(Text.c_str() + 1, nullptr, 10));
                    if (EventArgs.is_array() && Index < EventArgs.size())
                        Arg = EventArgs[Index];
                }
                else if (Arg.is_string() && Arg.get_ref<const std::string&>().starts_with("@"))
                {
                    // Read from the object that has the event, even when the call goes to another
                    // Target. An unknown name leaves the text unchanged.
                    const FProperty* Property = Object->GetClass()->FindPropertyByName(FName(std::string_view(Arg.get_ref<const std::string&>()).substr(1)));
                    if (Property)
                        Arg = Property->ExportJson(Object);
                }
        FString Error;
        const std::string& Name = Call["Call"].get_ref<const std::string&>();
        // The first dot splits the name, so the class part must be a spelling without dots. With a
        // null Target this branch is skipped and the check at the end of the loop reports it.
        if (const size_t Dot = Name.find('.'); Dot != std::string::npos && Target)
        {
            // A static function of a library class, given the target as its world context.
            const UClass* Library = UClass::FindClass(std::string_view(Name).substr(0, Dot));
            // The IsStatic test below keeps a member function from being invoked on a Target that
            // need not be of the library's class.
            const UFunction* Function = Library ? Library->FindFunctionByName(FName(std::string_view(Name).substr(Dot + 1))) : nullptr;
            if (!Function || !Function->IsStatic())
                GF_LOG(LogClass, Warning, "Content class %s, event %s: no static function %s", *ClassName, *EventName.ToString(), Name.c_str());
            else if (!Function->Invoke(Target, Args, Context, Error))
                GF_LOG(LogClass, Warning, "Content class %s, event %s: %s", *ClassName, *EventName.ToString(), *Error);
            continue;
        }
        if (!Target || !CallFunctionByName(Target, FName(std::string_view(Name)), Args, Context, &Error))
            GF_LOG(LogClass, Warning, "Content class %s, event %s: %s", *ClassName, *EventName.ToString(), Target ? *Error : "no such target");
    }
    return true;
}

// This is the live list: registering a class while iterating over it can invalidate the iterators,
// and FindClass may cause that through the resolver.
const std::vector<UClass*>& UClass::GetAllClasses() { return Registry().All; }

FString UClass::GetPathName() const { return Package + "." + (bContentClass ? CppName : GetName()); }

bool UClass::IsChildOf(const UClass* Base) const
{
    // A class counts as a child of itself; a null Base gives false.
    for (const UClass* C = this; C; C = C->Super)
        if (C == Base)
            return true;
    return false;
}

const FString& UClass::GetConfigName() const
{
    for (const UClass* C = this; C; C = C->Super)
        if (!C->ConfigName.IsEmpty())
            return C->ConfigName;
    // Empty at this point, but returned as a member so that the reference stays valid.
    return ConfigName;
}

UObject* UClass::GetDefaultObject() const
{
    // Cached through a mutable member, hence the const method. A class that can't be instantiated
    // gives null, so callers must test the result.
    if (!DefaultObject && CanInstantiate())
        DefaultObject = StaticConstructObject({const_cast<UClass*>(this), GetTransientPackage(), FName(FString("Default__") + GetName()), RF_ClassDefaultObject});
    return DefaultObject;
}

FProperty* UClass::FindPropertyByName(FName PropName) const
{
    // A property declared again in a child hides the parent's here, whereas ForEachProperty visits
    // both.
    for (const UClass* C = this; C; C = C->Super)
        for (const auto& P : C->Properties)
            if (P->GetFName() == PropName)
                return P.get();
    return nullptr;
}

void UClass::ForEachProperty(const std::function<void(FProperty&)>& Visit) const
{
    if (Super)
        Super->ForEachProperty(Visit);
    for (const auto& P : Properties)
        Visit(*P);
}

const UFunction* UClass::FindFunctionByName(FName FuncName) const
{
    // Matches by name alone, so of two functions with one name in the same class, the first added
    // is found.
    for (const UClass* C = this; C; C = C->Super)
        for (const auto& F : C->Functions)
            if (F->GetFName() == FuncName)
                return F.get();
    return nullptr;
}

void UClass::ApplyConfig(UObject* Object) const
{
    // The file comes from the object's own class and serves the whole chain: a parent's section is
    // read from this file even if the parent names another.
    const FString& File = GetConfigName();
    if (File.IsEmpty())
        return;
    // Each class in the chain reads its own section for every Config property it has (inherited ones
    // too), the root class first and the object's own class last, so the most derived value wins.
    std::vector<const UClass*> Chain;
    for (const UClass* C = this; C; C = C->Super)
        Chain.push_back(C);
    for (auto It = Chain.rbegin(); It != Chain.rend(); ++It)
    {
        const FString Section = (*It)->GetPathName();
        (*It)->ForEachProperty([&](FProperty& P) {
            if (!P.HasAnyPropertyFlags(CPF_Config))
                return;
            // A key absent from this section leaves the value set by an earlier section or by the
            // constructor.
            FString Text;
            if (!FConfigCache::Get().GetString(File, Section, P.GetFName().ToString(), Text))
                return;
            // Ini values are text: try them as JSON first (numbers, arrays), else as a string.
            nlohmann::json Value;
            // "600" becomes a number, while plain text such as hello does not parse and is kept as
            // a string.
            if (FString Unused; !ParseJsonText(Text.Str(), Value, Unused))
                Value = Text.Str();
            FString Error;
            // Imported directly and not through SetPropertyByName, so a Config property needs no
            // CPF_Edit flag to be set from here.
            if (!P.ImportJson(Object, Value, FPropertyContext{}, Error))
                GF_LOG(LogClass, Warning, "Config [%s] %s=%s ignored: %s", *Section, *P.GetFName().ToString(), *FString::ForLog(Text.Str()), *FString::ForLog(Error.Str()));
        });
    }
}

bool CallFunctionByName(UObject* Target, FName FunctionName, const nlohmann::json& Args, const FPropertyContext& Context, FString* OutError)
{
    // Collected locally because OutError may be null; on success OutError is left untouched.
    FString Error;
    const UFunction* Function = Target ? Target->GetClass()->FindFunctionByName(FunctionName) : nullptr;
    if (!Function)
        Error = FString::Printf("no function '%s' on %s", *FunctionName.ToString(), Target ? *Target->GetClass()->GetName() : "(null)");
    else if (Function->Invoke(Target, Args, Context, Error))
        return true;
    if (OutError)
        *OutError = Error;
    return false;
}

bool SetPropertyByName(UObject* Target, FName PropertyName, const nlohmann::json& Value, const FPropertyContext& Context, FString* OutError)
{
    FString Error;
    FProperty* Property = Target ? Target->GetClass()->FindPropertyByName(PropertyName) : nullptr;
    // The checks run from missing to not editable to import, so a property without CPF_Edit is
    // refused before its value is looked at. An import error is wrapped with the property's name,
    // which the callers' warnings rely on.
    if (!Property)
        Error = FString::Printf("no property '%s' on %s", *PropertyName.ToString(), Target ? *Target->GetClass()->GetName() : "(null)");
    else if (!Property->HasAnyPropertyFlags(CPF_Edit))
        Error = FString::Printf("property '%s' of %s is not editable", *PropertyName.ToString(), *Target->GetClass()->GetName());
    else if (Property->ImportJson(Target, Value, Context, Error))
        return true;
    else
        Error = FString::Printf("property '%s': %s", *PropertyName.ToString(), *Error);
    if (OutError)
        *OutError = Error;
    return false;
}
