/*
 * Turns asset paths into objects, made on first request and cached under their lower-cased full
 * path. StaticLoadObject comes in through the installed loader to LoadAsset, which calls Resolve;
 * that parses the path, looks in the cache, then runs a registered factory or reads a JSON file
 * from the content directory. Either way the object is made for a package object named after its
 * path, from which GetAssetPath reads the path back. Loading can recurse, since factories and
 * properties may ask for other assets, so a cache entry is marked while its asset is being made.
 */
#include "Framework/Assets/AssetManager.h"

#include "Core/Log.h"
#include "Core/Paths.h"
#include "Framework/Assets/BasicShapes.h"
#include "Object/JsonText.h"
#include "Object/ObjectLoading.h"

#include <nlohmann/json.hpp>

#include <vector>

DEFINE_LOG_CATEGORY(LogAssets);

namespace
{
// The root asset package's name; an asset's GetPathName() starts with it.
constexpr std::string_view AssetPackageName = "AssetPackage";
// Limit in bytes for one path element, object name, type prefix or extension; exactly 128 still
// passes.
constexpr size_t MaxElementLength = 128;

// '.' is not accepted, so an element ".." is refused and never becomes part of a file name.
// Non-ASCII letters are refused too.
bool IsPlainName(std::string_view S)
{
    if (S.empty() || S.size() > MaxElementLength)
        return false;
    for (const char C : S)
    {
        const bool bPlain = (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || (C >= '0' && C <= '9') || C == '_' || C == '-' || C == ' ';
        if (!bPlain)
            return false;
    }
    return true;
}

// Narrower than IsPlainName: no '-' and no space. Applied to the type prefix of a quoted path and
// to file extensions.
bool IsIdentifier(std::string_view S)
{
    if (S.empty() || S.size() > MaxElementLength)
        return false;
    for (const char C : S)
        if (!((C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || (C >= '0' && C <= '9') || C == '_'))
            return false;
    return true;
}

// A path split into its elements: the root ("Engine", "Game") first, the package name last.
struct FParsedAssetPath
{
    std::vector<std::string> Elements;
    // The part after the dot, or the package name when there is no dot: "/Game/Props/Crate" gives
    // "Crate", and FullPath() then returns "/Game/Props/Crate.Crate". Both spellings therefore
    // share one cache key.
    std::string ObjectName;

    FString PackagePath() const
    {
        FString Out;
        for (const std::string& E : Elements)
        {
            Out += '/';
            Out += E;
        }
        return Out;
    }
    FString FullPath() const { return PackagePath() + "." + ObjectName; }
    // Reads Elements[0], so call it only after a successful parse.
    bool IsUnder(std::string_view Root) const { return FString(Elements[0]).Equals(Root, true); }
    // "/Game/Maps/...": maps are the world loader's.
    bool IsMap() const { return IsUnder("Game") && Elements.size() >= 3 && FString(Elements[1]).Equals("Maps", true); }
};

// Parses a bare path "/Root/.../Package[.Object]"; false when it is not a safe one.
bool ParseBarePath(std::string_view Path, FParsedAssetPath& Out)
{
    if (Path.size() < 2 || Path[0] != '/')
        return false;
    std::string_view Rest = Path.substr(1);
    Out.Elements.clear();
    while (true)
    {
        // A doubled or trailing slash yields an empty element, which the name checks below refuse.
        const size_t Slash = Rest.find('/');
        Out.Elements.emplace_back(Rest.substr(0, Slash));
        if (Slash == std::string_view::npos)
            break;
        Rest = Rest.substr(Slash + 1);
    }
    std::string& Last = Out.Elements.back();
    // Cuts at the first dot. A second dot stays in the object name and fails the check:
    // "Crate.A.B" gives the object name "A.B".
    const size_t Dot = Last.find('.');
    if (Dot != std::string::npos)
    {
        Out.ObjectName = Last.substr(Dot + 1);
        Last.resize(Dot);
    }
    else
        Out.ObjectName = Last;
    // A root alone, such as "/Game", names no package. On a false return Out may be partly filled
    // and must not be used.
    if (Out.Elements.size() < 2 || !IsPlainName(Out.ObjectName))
        return false;
    for (const std::string& E : Out.Elements)
        if (!IsPlainName(E))
            return false;
    return true;
}

// Parses any accepted form: a bare path, Type'bare path', or an asset's GetPathName().
bool ParseAssetPath(std::string_view Path, FParsedAssetPath& Out)
{
    if (Path.size() >= 2 && Path.back() == '\'')
    {
        // For "Class'/Game/Crate'" (18 characters) Quote is 5, and 18 - 5 - 2 = 11 characters
        // remain: "/Game/Crate". If the first quote is also the last character, there is no
        // opening quote and the path is refused. The type name is checked for form only, then
        // dropped.
        const size_t Quote = Path.find('\'');
        if (Quote == Path.size() - 1 || !IsIdentifier(Path.substr(0, Quote)))
            return false;
        Path = Path.substr(Quote + 1, Path.size() - Quote - 2);
    }
    // "AssetPackage./Game/Props/Crate.Crate" loses its first 13 characters and becomes a bare
    // path. The length test comes first, so that reading the character after the dot stays in
    // range.
    if (Path.size() > AssetPackageName.size() + 1 && Path.substr(0, AssetPackageName.size()) == AssetPackageName &&
        Path[AssetPackageName.size()] == '.' && Path[AssetPackageName.size() + 1] == '/')
        Path = Path.substr(AssetPackageName.size() + 1);
    return ParseBarePath(Path, Out);
}

FString ContentFileFor(const FParsedAssetPath& P, std::string_view Extension)
{
    FString File = FPaths::ContentDir();
    // Starts at 1 because the content directory stands in for the root: "/Game/Props/Crate" with
    // "json" gives "Props/Crate.json" under it. The object name plays no part.
    for (size_t I = 1; I < P.Elements.size(); ++I)
    {
        File += '/';
        File += P.Elements[I];
    }
    if (!Extension.empty() && Extension[0] == '.')
        Extension = Extension.substr(1);
    if (!Extension.empty())
    {
        File += '.';
        File += Extension;
    }
    return File;
}

// Collects nothing but the first syntax error of a JSON text, for the warning.
UObject* LoadThroughAssetManager(UClass* Class, const FString& Path, bool /*bQuiet*/)
{
    // A miss is reported by StaticLoadObject itself, unless the caller asked for quiet.
    return FAssetManager::Get().LoadAsset(Class, Path);
}

// Installs the manager as the object loader before main runs, so that StaticLoadObject works from
// the first constructor on. The loader slot is constant-initialised, so the order of static
// initialisers does not matter.
[[maybe_unused]] const bool GAssetLoaderInstalled = (SetObjectLoader(&LoadThroughAssetManager), true);
}  // namespace

FAssetManager& FAssetManager::Get()
{
    // Never destroyed: assets outlive every static that might still hold one at exit.
    static FAssetManager* const Manager = new FAssetManager();
    return *Manager;
}

// Runs while Get() is still initialising its static, so the shapes must be registered through the
// reference passed here; calling Get() from there would re-enter that initialisation, which is
// undefined behaviour.
FAssetManager::FAssetManager() { RegisterEngineBasicShapes(*this); }

bool FAssetManager::IsSafeAssetPath(std::string_view Path)
{
    // Only the bare form passes. The quoted and GetPathName() forms return false here, although
    // Resolve accepts them.
    FParsedAssetPath Parsed;
    return ParseBarePath(Path, Parsed);
}

UObject* FAssetManager::GetAssetPackage()
{
    if (!IsValid(Root))
        Root = NewObject<UObject>(GetTransientPackage(), UObject::StaticClass(), FName(AssetPackageName));
    return Root;
}

UObject* FAssetManager::LoadAsset(UClass* Class, const FString& Path)
{
    // The class is checked after loading: on a mismatch this caller gets null, but the object
    // stays cached for others. A null Class accepts any object.
    UObject* Object = Resolve(Path);
    if (Object && Class && !Object->IsA(Class))
        return nullptr;
    return Object;
}

bool FAssetManager::RegisterBuiltIn(const FString& Path, FBuiltInAssetFactory Factory)
{
    FParsedAssetPath Parsed;
    if (!ParseBarePath(Path, Parsed) || !Factory)
    {
        GF_LOG(LogAssets, Warning, "Built-in asset '%s' not registered: %s.", *Path, Factory ? "not a safe asset path" : "no factory");
        return false;
    }
    // Lower-cased, so paths differing only in case collide and the first registration wins.
    // FBuiltIn keeps the original spelling for messages.
    const std::string Key = Parsed.FullPath().ToLower();
    if (BuiltIns.count(Key))
    {
        GF_LOG(LogAssets, Warning, "Built-in asset '%s' not registered: the path is taken.", *Path);
        return false;
    }
    BuiltIns.emplace(Key, FBuiltIn{Parsed.FullPath(), std::move(Factory)});
    // A lookup that missed before the registration must not hide the new asset.
    if (auto It = Cache.find(Key); It != Cache.end() && !It->second.bResolving && !It->second.Object.Get())
        Cache.erase(It);
    return true;
}

bool FAssetManager::IsBuiltIn(const FString& Path) const
{
    FParsedAssetPath Parsed;
    return ParseAssetPath(Path, Parsed) && BuiltIns.count(Parsed.FullPath().ToLower()) > 0;
}

FString FAssetManager::ResolveContentFile(const FString& Path, std::string_view Extension) const
{
    // Only builds the name; whether the file exists is not checked. Unlike Resolve, this also
    // accepts map paths. "json" and ".json" give the same result, an empty extension adds none,
    // and a refusal returns an empty string.
    FParsedAssetPath Parsed;
    if (!ParseAssetPath(Path, Parsed) || !Parsed.IsUnder("Game"))
        return FString();
    const std::string_view Bare = (!Extension.empty() && Extension[0] == '.') ? Extension.substr(1) : Extension;
    if (!Bare.empty() && !IsIdentifier(Bare))
        return FString();
    return ContentFileFor(Parsed, Bare);
}

FString FAssetManager::GetAssetPath(const UObject* Asset) const
{
    // Matches only objects exactly two levels below Root (root, package, asset). A package itself,
    // or an object nested inside an asset, gives an empty string.
    if (!Asset || !Root || !Asset->GetOuter() || Asset->GetOuter()->GetOuter() != Root)
        return FString();
    return Asset->GetOuter()->GetName() + "." + Asset->GetName().Str();
}

UObject* FAssetManager::Resolve(const FString& Path)
{
    FParsedAssetPath Parsed;
    if (!ParseAssetPath(Path, Parsed))
    {
        GF_LOG(LogAssets, Warning, "Refused asset path '%s': every element must be a plain name (letters, digits, '_', '-', ' ').", *Path);
        return nullptr;
    }
    const std::string Key = Parsed.FullPath().ToLower();
    // An entry is either being made, finished, or stale. A finished entry may hold null: that is a
    // remembered miss, returned without looking at the disk again, so a file added later is not
    // picked up.
    if (auto It = Cache.find(Key); It != Cache.end())
    {
        if (It->second.bResolving)
        {
            GF_LOG(LogAssets, Warning, "Asset '%s' needs itself while it is being made; the inner reference gets null.", *Path);
            return nullptr;
        }
        if (!It->second.Object.IsStale())
            return It->second.Object.Get();
        // The asset was destroyed by hand: make it again.
        Cache.erase(It);
    }

    // Marked before anything is made, so that a nested request for the same key is caught above
    // instead of recursing without end.
    Cache[Key].bResolving = true;
    UObject* Result = nullptr;
    // Built-ins come first and hide a content file with the same path. A file is tried only when
    // the object bears its package's name, so "/Game/Props/Crate.Lid" is a miss unless registered.
    if (auto B = BuiltIns.find(Key); B != BuiltIns.end())
    {
        const FBuiltIn BuiltIn = B->second;  // a copy: the factory may register or load others
        Result = MakeBuiltIn(BuiltIn, Parsed.PackagePath(), FString(Parsed.ObjectName));
    }
    else if (Parsed.IsUnder("Game") && !Parsed.IsMap() && FString(Parsed.ObjectName).Equals(Parsed.Elements.back(), true))
        Result = LoadContentAsset(FString(Key), Parsed.PackagePath(), FString(Parsed.ObjectName), ContentFileFor(Parsed, "json"));

    // Looked up afresh, because the factory or loader may have changed the cache meanwhile. The
    // mark is cleared on failure too; otherwise later requests would be reported as an asset
    // needing itself.
    FCacheEntry& Entry = Cache[Key];
    Entry.bResolving = false;
    Entry.Object = Result;
    return Result;
}

UObject* FAssetManager::FindOrMakePackage(const FString& PackagePath)
{
    // Keyed by lower-cased path, so objects of one package share one outer whatever the case of
    // the request. The spelling that creates the package becomes its name.
    TWeakObjectPtr<UObject>& Package = Packages[PackagePath.ToLower().Str()];
    if (!Package.IsValid())
        Package = NewObject<UObject>(GetAssetPackage(), UObject::StaticClass(), FName(PackagePath));
    return Package.Get();
}

UObject* FAssetManager::MakeBuiltIn(const FBuiltIn& BuiltIn, const FString& PackagePath, const FString& ObjectName)
{
    UObject* Package = FindOrMakePackage(PackagePath);
    UObject* Object = BuiltIn.Factory(Package, FName(ObjectName));
    if (!Object)
        GF_LOG(LogAssets, Warning, "Built-in asset '%s' could not be made.", *BuiltIn.Path);
    return Object;
}

// Checks the whole frame of the file (size, syntax, class, shape of "Properties") before
// constructing anything. A null return is cached by Resolve, so a refused file is not read again
// on the next request.
UObject* FAssetManager::LoadContentAsset(const FString& CacheKey, const FString& PackagePath, const FString& ObjectName, const FString& File)
{
    if (!FPaths::FileExists(File))
        return nullptr;  // a plain miss
    FString Text;
    FString ReadError;
    if (!FPaths::LoadFileToString(File, Text, FPaths::MaxAssetFileBytes, &ReadError))
    {
        GF_LOG(LogAssets, Warning, "Asset file '%s' could not be read: it %s.", *File, *ReadError);
        return nullptr;
    }
    nlohmann::json Doc;
    if (FString ParseError; !ParseJsonText(Text.Str(), Doc, ParseError))
    {
        GF_LOG(LogAssets, Warning, "Asset file '%s' is refused: %s", *File, *ParseError);
        return nullptr;
    }
    if (!Doc.is_object())
    {
        GF_LOG(LogAssets, Warning, "Asset file '%s' must hold a JSON object {\"Class\": ..., \"Properties\": {...}}.", *File);
        return nullptr;
    }
    const auto ClassIt = Doc.find("Class");
    if (ClassIt == Doc.end() || !ClassIt->is_string())
    {
        GF_LOG(LogAssets, Warning, "Asset file '%s' has no \"Class\" string.", *File);
        return nullptr;
    }
    const std::string& ClassName = ClassIt->get_ref<const std::string&>();
    UClass* Class = UClass::FindClass(ClassName);
    if (!Class)
    {
        GF_LOG(LogAssets, Warning, "Asset file '%s' names an unknown class '%s'.", *File, ClassName.c_str());
        return nullptr;
    }
    if (!Class->CanInstantiate())
    {
        GF_LOG(LogAssets, Warning, "Asset file '%s' names class '%s', which cannot be instantiated.", *File, ClassName.c_str());
        return nullptr;
    }
    // "Properties" may be absent, which leaves the object as constructed; present with another
    // type, it refuses the file.
    const auto PropertiesIt = Doc.find("Properties");
    if (PropertiesIt != Doc.end() && !PropertiesIt->is_object())
    {
        GF_LOG(LogAssets, Warning, "Asset file '%s': \"Properties\" must be an object.", *File);
        return nullptr;
    }
    for (auto It = Doc.begin(); It != Doc.end(); ++It)
        if (It.key() != "Class" && It.key() != "Properties")
            GF_LOG(LogAssets, Warning, "Asset file '%s': unknown field '%s' ignored.", *File, It.key().c_str());

    UObject* Object = StaticConstructObject({Class, FindOrMakePackage(PackagePath), FName(ObjectName), RF_NoFlags});
    if (!Object)
        return nullptr;
    // Registered before its properties are read, so assets that refer to each other resolve to
    // the same objects instead of recursing.
    FCacheEntry& Entry = Cache[CacheKey.Str()];
    // With A referring to B and B back to A, B receives this A while A's properties are still
    // being read. Code that runs during loading must not expect a referenced asset to be complete.
    Entry.Object = Object;
    Entry.bResolving = false;

    if (PropertiesIt == Doc.end())
        return Object;
    FPropertyContext Context;
    // References go back through LoadAsset, so one file can load a chain of others; an object of
    // the wrong class resolves to null.
    Context.ResolveObject = [](const FString& Reference, UClass* Expected) { return FAssetManager::Get().LoadAsset(Expected, Reference); };
    for (auto It = PropertiesIt->begin(); It != PropertiesIt->end(); ++It)
    {
        // Property names from the file are looked up without growing the name table.
        const FName PropertyName = FName::FindExisting(It.key());
        if (PropertyName.IsNone() || !Class->FindPropertyByName(PropertyName))
        {
            GF_LOG(LogAssets, Warning, "Asset file '%s': no property '%s' on %s; skipped.", *File, It.key().c_str(), *Class->GetName());
            continue;
        }
        FString Error;
        // A property that fails costs only itself: the loop goes on and the object is still
        // returned.
        if (!SetPropertyByName(Object, PropertyName, It.value(), Context, &Error))
            GF_LOG(LogAssets, Warning, "Asset file '%s': %s; skipped.", *File, *Error);
    }
    return Object;
}
