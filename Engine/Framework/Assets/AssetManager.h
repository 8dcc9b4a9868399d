// FAssetManager: every object loaded by path, resolved once per process and shared. A path names
// a package and an object in it ("/Engine/BasicShapes/Cube.Cube"; "/Engine/BasicShapes/Cube" means
// the object named after the package). Built-in engine assets are made by registered factories;
// "/Game/..." paths are JSON files under the content folder. Loaded objects belong to one package
// object per path under the root asset package and live until the process ends; misses are cached
// too. It is the object loader behind StaticLoadObject and LoadObject. Game thread only.
#pragma once

#include "Core/LogCategory.h"
#include "Core/String.h"
#include "Object/Class.h"
#include "Object/WeakObjectPtr.h"

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

// Asset loading problems: refused paths, unreadable or malformed content files.
DECLARE_LOG_CATEGORY_EXTERN(LogAssets, Log, All);

// Makes a built-in asset: an object with the given outer (its package) and name, or null.
using FBuiltInAssetFactory = std::function<UObject*(UObject* Outer, FName Name)>;

class FAssetManager
{
public:
    // The process-wide manager, made on first use with the engine's built-in assets registered.
    static FAssetManager& Get();

    // The object at Path when it is (a subclass of) Class (any class when Class is null), else null.
    // Accepted forms: "/Root/Folder/Package.Object", "/Root/Folder/Package" (the object named after
    // the package), either wrapped as Type'...', and an asset's own GetPathName(). Paths compare
    // ignoring case. The first request for a path decides its object (or its miss) for the rest of
    // the process. A plain miss logs nothing here (StaticLoadObject reports it unless quiet). A path
    // that is not safe (see IsSafeAssetPath) is refused with a Warning on every request, and a
    // broken content file gives Warnings naming the file on its first request (then it is a cached
    // miss), whether the caller is quiet or not. "/Game/Maps/..." paths are never loaded here: maps
    // belong to the world loader. Content assets are made before their properties are read, so
    // assets that refer to each other get each other.
    UObject* LoadAsset(UClass* Class, const FString& Path);
    template <class T>
    T* LoadAsset(const FString& Path) { return static_cast<T*>(LoadAsset(T::StaticClass(), Path)); }

    // Registers a built-in asset at Path ("/Engine/..." or any other root). False, with a Warning,
    // when the path is not safe or already registered. A miss cached for the path is forgotten.
    bool RegisterBuiltIn(const FString& Path, FBuiltInAssetFactory Factory);
    bool IsBuiltIn(const FString& Path) const;

    // The content file of a safe "/Game/..." path with the given extension ("json" or ".json"; ""
    // for none): "/Game/Input/IA_Jump.IA_Jump" -> <ContentDir>/Input/IA_Jump.json. Maps resolve
    // too. Empty, without logging, for an unsafe path or another root.
    FString ResolveContentFile(const FString& Path, std::string_view Extension) const;

    // The normalised path an asset was loaded under ("/Engine/BasicShapes/Cube.Cube"); empty for an
    // object that is not an asset.
    FString GetAssetPath(const UObject* Asset) const;
    // The root object owning every asset package (made on first use).
    UObject* GetAssetPackage();

    // True for "/Root/Name/.../Package" or ".../Package.Object" in which every element is a plain
    // name: 1 to 128 letters, digits, '_', '-' or ' '. So no "..", no empty element, no drive or
    // back-slash, nothing that could leave the content folder.
    static bool IsSafeAssetPath(std::string_view Path);

private:
    FAssetManager();

    struct FCacheEntry
    {
        TWeakObjectPtr<UObject> Object;
        bool bResolving = false;  // being made now: a request from inside its own making is a cycle
    };
    struct FBuiltIn
    {
        FString Path;  // as registered
        FBuiltInAssetFactory Factory;
    };

    UObject* Resolve(const FString& Path);
    UObject* MakeBuiltIn(const FBuiltIn& BuiltIn, const FString& PackagePath, const FString& ObjectName);
    UObject* LoadContentAsset(const FString& CacheKey, const FString& PackagePath, const FString& ObjectName, const FString& File);
    UObject* FindOrMakePackage(const FString& PackagePath);

    UObject* Root = nullptr;  // lives until exit (owned by the transient package)
    std::unordered_map<std::string, FCacheEntry> Cache;     // normalised lower-case path -> object or miss
    std::unordered_map<std::string, FBuiltIn> BuiltIns;      // normalised lower-case path -> factory
    std::unordered_map<std::string, TWeakObjectPtr<UObject>> Packages;  // lower-case package path
};
