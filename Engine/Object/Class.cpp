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
    std::vector<UClass*> All;
    std::unordered_map<FString, UClass*> ByName;  // lower-case keys: every accepted spelling
};

FClassRegistry& Registry()
{
    static FClassRegistry R;
    return R;
}
}  // namespace

void UClass::Register(UClass* Class)
{
    FClassRegistry& R = Registry();
    R.All.push_back(Class);
    R.ByName[Class->CppName.ToLower()] = Class;
    R.ByName[Class->GetName().ToLower()] = Class;
    R.ByName[Class->GetPathName().ToLower()] = Class;
}

UClass* UClass::FindClass(std::string_view AnyName)
{
    FString Key = FString(AnyName).TrimStartAndEnd().ToLower();
    // Content may write a generated-class suffix ("Foo_C") or a class reference "Class'/Script/X.Y'".
    if (Key.StartsWith("class'") && Key.EndsWith("'"))
        Key = Key.Mid(6, Key.Len() - 7);
    const FClassRegistry& R = Registry();
    if (auto It = R.ByName.find(Key); It != R.ByName.end())
        return It->second;
    return nullptr;
}

const std::vector<UClass*>& UClass::GetAllClasses() { return Registry().All; }

FString UClass::GetPathName() const { return Package + "." + GetName(); }

bool UClass::IsChildOf(const UClass* Base) const
{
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
    return ConfigName;
}

UObject* UClass::GetDefaultObject() const
{
    if (!DefaultObject && CanInstantiate())
        DefaultObject = StaticConstructObject({const_cast<UClass*>(this), GetTransientPackage(), FName(FString("Default__") + GetName()), RF_ClassDefaultObject});
    return DefaultObject;
}

FProperty* UClass::FindPropertyByName(FName PropName) const
{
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
    for (const UClass* C = this; C; C = C->Super)
        for (const auto& F : C->Functions)
            if (F->GetFName() == FuncName)
                return F.get();
    return nullptr;
}

void UClass::ApplyConfig(UObject* Object) const
{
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
            FString Text;
            if (!FConfigCache::Get().GetString(File, Section, P.GetFName().ToString(), Text))
                return;
            // Ini values are text: try them as JSON first (numbers, arrays), else as a string.
            nlohmann::json Value;
            if (FString Unused; !ParseJsonText(Text.Str(), Value, Unused))
                Value = Text.Str();
            FString Error;
            if (!P.ImportJson(Object, Value, FPropertyContext{}, Error))
                GF_LOG(LogClass, Warning, "Config [%s] %s=%s ignored: %s", *Section, *P.GetFName().ToString(), *FString::ForLog(Text.Str()), *FString::ForLog(Error.Str()));
        });
    }
}

bool CallFunctionByName(UObject* Target, FName FunctionName, const nlohmann::json& Args, const FPropertyContext& Context, FString* OutError)
{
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
