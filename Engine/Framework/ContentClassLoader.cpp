// Content classes by path: a "/Game/..." class name that no registered class answers to is read
// from its JSON file, {"ParentClass": <class>, "Defaults": {...}, "Components": {<name>: {...}},
// "Events": {<event>: [<call>...]}}, and registered once (see UClass::RegisterContentClass). A
// missing file is a plain miss; a malformed one, or a parent that is not a class, is a Warning
// naming the file, and the name stays unknown.
#include "Core/Log.h"
#include "Object/Reflect.h"
#include "Core/Paths.h"
#include "Framework/Assets/AssetManager.h"
#include "Object/Class.h"

#include <nlohmann/json.hpp>

#include <set>
#include <string>

namespace
{
UClass* ResolveContentClass(std::string_view Name)
{
    static std::set<std::string> Resolving;  // a class deriving from itself must not recurse
    if (!FString(Name).ToLower().StartsWith("/game/"))
        return nullptr;
    FString Path(Name);
    const FString File = FAssetManager::Get().ResolveContentFile(Path, "json");
    if (File.IsEmpty() || !FPaths::FileExists(File) || Resolving.count(File.Str()))
        return nullptr;
    FString Text;
    if (!FPaths::LoadFileToString(File, Text))
        return nullptr;
    const nlohmann::json Doc = nlohmann::json::parse(Text.Str(), nullptr, false);
    if (Doc.is_discarded() || !Doc.is_object() || !Doc.contains("ParentClass") || !Doc["ParentClass"].is_string())
    {
        GF_LOG(LogAssets, Warning, "Content class file '%s' is not a JSON object with a \"ParentClass\" name.", *File);
        return nullptr;
    }
    Resolving.insert(File.Str());
    struct FDone
    {
        std::string Key;
        ~FDone() { Resolving.erase(Key); }
    } Done{File.Str()};
    UClass* Parent = UClass::FindClass(Doc["ParentClass"].get_ref<const std::string&>());
    if (!Parent)
    {
        GF_LOG(LogAssets, Warning, "Content class file '%s': unknown parent class '%s'.", *File, Doc["ParentClass"].get_ref<const std::string&>().c_str());
        return nullptr;
    }
    // "/Game/Folder/BP_Thing" or "/Game/Folder/BP_Thing.BP_Thing_C": the package and the class name.
    std::string Package = Path.Str();
    if (const size_t Dot = Package.find('.'); Dot != std::string::npos)
        Package.resize(Dot);
    const FString ClassName = FString(Package.substr(Package.rfind('/') + 1)) + "_C";
    return UClass::RegisterContentClass(ClassName, FString(Package), Parent, Doc.value("Defaults", nlohmann::json::object()),
                                        Doc.value("Components", nlohmann::json::object()), Doc.value("Events", nlohmann::json::object()));
}

[[maybe_unused]] const bool GContentClassResolver = [] {
    UClass::SetClassResolver(&ResolveContentClass);
    return true;
}();
}  // namespace
