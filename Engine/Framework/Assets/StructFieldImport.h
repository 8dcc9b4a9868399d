// Reading a content struct's optional fields: a missing field keeps its default, a bad one fails
// with the field's name in front of the reason. For .cpp files only (it brings Object/Reflect.h).
#pragma once

#include "Object/Reflect.h"

template <class T>
bool ImportOptionalField(const nlohmann::json& Struct, const char* Key, T& Out, const FPropertyContext& Context, FString& OutError)
{
    const auto It = Struct.find(Key);
    if (It == Struct.end())
        return true;
    if (!TPropertyTraits<T>::Import(Out, *It, Context, OutError))
    {
        OutError = FString::Printf("\"%s\": %s", Key, *OutError);
        return false;
    }
    return true;
}
