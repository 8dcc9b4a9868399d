// Actor items: actors, located where they stand when the context is asked.
#pragma once

#include "AI/EnvQueryItemType.h"

#include <vector>

class AActor;
struct FEnvQueryContextData;

class UEnvQueryItemType_Actor : public UEnvQueryItemType
{
    GF_CLASS(UEnvQueryItemType_Actor, UEnvQueryItemType)
public:
    // Makes the context data one actor (replacing whatever it held); a null or destroyed actor
    // leaves it empty, so the context provides nothing.
    static void SetContextHelper(FEnvQueryContextData& ContextData, const AActor* SingleActor);
    // Makes the context data these actors; null and destroyed ones are left out.
    static void SetContextHelper(FEnvQueryContextData& ContextData, const std::vector<AActor*>& MultipleActors);
};
