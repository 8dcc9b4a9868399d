// ConstructorHelpers: finding assets from a constructor. FObjectFinder loads the object at a path
// (once per process: the loader caches every path), warning with the path when it is missing, so a
// class whose constructor needs an asset gets it or a null it can test with Succeeded().
#pragma once

#include "Object/ObjectLoading.h"

namespace ConstructorHelpers
{
template <class T>
struct FObjectFinder
{
    T* Object = nullptr;

    explicit FObjectFinder(const char* ObjectToFind) : Object(LoadObject<T>(nullptr, FString(ObjectToFind), false)) {}
    bool Succeeded() const { return Object != nullptr; }
};
}  // namespace ConstructorHelpers
