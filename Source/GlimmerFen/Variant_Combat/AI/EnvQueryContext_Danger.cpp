/*
 * Feeds an environment query a single world point, read from the querying enemy when asked; if the
 * cast fails, ContextData is left untouched.
 */
#include "GlimmerFen/Variant_Combat/AI/EnvQueryContext_Danger.h"

#include "GlimmerFen/Variant_Combat/AI/CombatEnemy.h"

GF_IMPLEMENT_CLASS(UEnvQueryContext_Danger, "/Script/GlimmerFen")

void UEnvQueryContext_Danger::ProvideContext(FEnvQueryInstance& QueryInstance, FEnvQueryContextData& ContextData) const
{
    if (const auto* Enemy = Cast<ACombatEnemy>(QueryInstance.GetOwner()))
        UEnvQueryItemType_Point::SetContextHelper(ContextData, Enemy->GetLastDangerLocation());
}
