// Point items: plain world locations.
#pragma once

#include "AI/EnvQueryItemType.h"
#include "Core/Math/Vector.h"

#include <vector>

struct FEnvQueryContextData;

class UEnvQueryItemType_Point : public UEnvQueryItemType
{
    GF_CLASS(UEnvQueryItemType_Point, UEnvQueryItemType)
public:
    // Makes the context data one point (replacing whatever it held).
    static void SetContextHelper(FEnvQueryContextData& ContextData, const FVector& SinglePoint);
    // Makes the context data these points (none: the context provides nothing).
    static void SetContextHelper(FEnvQueryContextData& ContextData, const std::vector<FVector>& MultiplePoints);
};
