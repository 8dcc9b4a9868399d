// The querier context ("EnvQueryContext_Querier"): the query's owner as an actor item; a controller
// owner gives its pawn. Nothing when the owner is gone or is neither an actor nor a controller with
// a pawn.
#pragma once

#include "AI/EnvQueryContext.h"

class UEnvQueryContext_Querier : public UEnvQueryContext
{
    GF_CLASS(UEnvQueryContext_Querier, UEnvQueryContext)
public:
    void ProvideContext(FEnvQueryInstance& QueryInstance, FEnvQueryContextData& ContextData) const override;
};
