// Query context "EnvQueryContext_Danger": where the querying combat enemy was last warned of a
// blow (one point); nothing when the querier is not a combat enemy.
#pragma once

#include "AI/EnvQueryContext.h"

class UEnvQueryContext_Danger : public UEnvQueryContext
{
    GF_CLASS(UEnvQueryContext_Danger, UEnvQueryContext)
public:
    void ProvideContext(FEnvQueryInstance& QueryInstance, FEnvQueryContextData& ContextData) const override;
};
