/*
 * Exposes input actions and mapping contexts to reflection and converts key mappings to and from
 * JSON. A context's Mappings property holds these mappings, so loading one goes through Import for
 * each entry, which hands the action, key, modifiers and triggers to their own property traits.
 * Contexts can also be edited in code by mapping and unmapping keys.
 */
#include "Input/InputAction.h"
#include "Object/Reflect.h"
#include "Input/InputMappingContext.h"

#include <algorithm>

GF_IMPLEMENT_CLASS(UInputAction, "/Script/EnhancedInput")
GF_IMPLEMENT_CLASS(UInputMappingContext, "/Script/EnhancedInput")

GF_ENUM_NAMES(EInputActionValueType, "Boolean", "Axis1D", "Axis2D", "Axis3D")

void UInputAction::StaticReflect(UClass& C)
{
    C.AddProperty("ValueType", &UInputAction::ValueType, CPF_Edit);
}

void UInputMappingContext::StaticReflect(UClass& C)
{
    C.AddProperty("ContextDescription", &UInputMappingContext::ContextDescription, CPF_Edit);
    C.AddProperty("Mappings", &UInputMappingContext::Mappings, CPF_Edit);
}

FEnhancedActionKeyMapping& UInputMappingContext::MapKey(const UInputAction* Action, const FKey& Key)
{
    FEnhancedActionKeyMapping M;
    M.Action = Action;
    M.Key = Key;
    // Duplicates are not checked: mapping the same action and key twice stores two entries. The
    // returned reference, meant for adding modifiers or triggers, is valid only until Mappings
    // next changes.
    Mappings.push_back(std::move(M));
    return Mappings.back();
}

void UInputMappingContext::UnmapKey(const UInputAction* Action, const FKey& Key)
{
    // Removes every entry with this action and key, duplicates included; other keys of the action
    // stay.
    Mappings.erase(std::remove_if(Mappings.begin(), Mappings.end(), [&](const FEnhancedActionKeyMapping& M) { return M.Action == Action && M.Key == Key; }),
                   Mappings.end());
}

bool TPropertyTraits<FEnhancedActionKeyMapping>::Import(FEnhancedActionKeyMapping& Out, const nlohmann::json& V, const FPropertyContext& Context, FString& OutError)
{
    if (!V.is_object())
    {
        OutError = "expected a mapping object {\"Action\": ..., \"Key\": ...}";
        return false;
    }
    // Parsing fills a local, so a refused mapping leaves Out untouched.
    FEnhancedActionKeyMapping M;
    bool bHasAction = false;
    bool bHasKey = false;
    for (auto It = V.begin(); It != V.end(); ++It)
    {
        const std::string& Field = It.key();
        bool bOk = true;
        if (Field == "Action")
        {
            UInputAction* Action = nullptr;
            bOk = TPropertyTraits<UInputAction*>::Import(Action, *It, Context, OutError);
            M.Action = Action;
            // An import that succeeds but yields a null action still counts as missing, and is
            // refused after the loop.
            bHasAction = Action != nullptr;
        }
        else if (Field == "Key")
        {
            bOk = TPropertyTraits<FKey>::Import(M.Key, *It, Context, OutError);
            bHasKey = bOk;
        }
        else if (Field == "Modifiers")
            bOk = TPropertyTraits<std::vector<FInputModifier>>::Import(M.Modifiers, *It, Context, OutError);
        else if (Field == "Triggers")
            bOk = TPropertyTraits<std::vector<FInputTrigger>>::Import(M.Triggers, *It, Context, OutError);
        else
        {
            // A misspelt field such as "Modifer" is an error here rather than a silently dropped
            // setting.
            OutError = FString::Printf("unknown mapping field '%s'", Field.c_str());
            return false;
        }
        if (!bOk)
        {
            // Prefixes the inner error with its field: "X" while reading Key becomes "mapping
            // field 'Key': X".
            OutError = FString::Printf("mapping field '%s': %s", Field.c_str(), *OutError);
            return false;
        }
    }
    // Checked after the loop because fields may come in any order; when both are missing, the
    // Action is the one reported.
    if (!bHasAction || !bHasKey)
    {
        OutError = bHasAction ? "a mapping needs a \"Key\"" : "a mapping needs an \"Action\"";
        return false;
    }
    Out = std::move(M);
    return true;
}

nlohmann::json TPropertyTraits<FEnhancedActionKeyMapping>::Export(const FEnhancedActionKeyMapping& M)
{
    // Each inner pair starts with a string, so the json library builds an object, not an array.
    // Both lists are written even when empty.
    return {{"Action", TPropertyTraits<UInputAction*>::Export(M.Action)},
            {"Key", TPropertyTraits<FKey>::Export(M.Key)},
            {"Modifiers", TPropertyTraits<std::vector<FInputModifier>>::Export(M.Modifiers)},
            {"Triggers", TPropertyTraits<std::vector<FInputTrigger>>::Export(M.Triggers)}};
}
