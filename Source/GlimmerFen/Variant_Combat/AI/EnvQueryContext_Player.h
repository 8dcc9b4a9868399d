// Query context "EnvQueryContext_Player": the pawn of local player 0 (one actor), found through the
// querier's world; nothing when that player has no pawn (or the querier is gone).
#pragma once

#include "AI/EnvQueryContext.h"

class UEnvQueryContext_Player : public UEnvQueryContext
{
    GF_CLASS(UEnvQueryContext_Player, UEnvQueryContext)
public:
    void ProvideContext(FEnvQueryInstance& QueryInstance, FEnvQueryContextData& ContextData) const override;
};
