// Loading objects by path ("/Engine/BasicShapes/Cube.Cube", "/Game/Maps/L_MainMenu"). The object
// module only declares the entry points; the asset manager above it installs the loader. Each path
// resolves once per process and the object is shared; a missing path gives null.
#pragma once

#include "Object/Class.h"

using FObjectLoaderFunction = UObject* (*)(UClass* Class, const FString& Path, bool bQuiet);

// Installs the loader; the previous one is returned.
FObjectLoaderFunction SetObjectLoader(FObjectLoaderFunction Loader);

// Loads an object of (a subclass of) Class at Path. Returns null when there is none or it is of
// another class; unless bQuiet a Warning names the path.
UObject* StaticLoadObject(UClass* Class, const FString& Path, bool bQuiet = false);

template <class T>
T* LoadObject(UObject* /*Outer*/, const FString& Path, bool bQuiet = false)
{
    return static_cast<T*>(StaticLoadObject(T::StaticClass(), Path, bQuiet));
}
