/*
 * Feeds an environment query a single actor, looked up afresh on each call, so a newly spawned
 * player pawn is picked up without any cached pointer.
 */
#include "GlimmerFen/Variant_Combat/AI/EnvQueryContext_Player.h"

#include "Framework/GameplayStatics.h"
#include "Framework/Pawn.h"

GF_IMPLEMENT_CLASS(UEnvQueryContext_Player, "/Script/GlimmerFen")

void UEnvQueryContext_Player::ProvideContext(FEnvQueryInstance& QueryInstance, FEnvQueryContextData& ContextData) const
{
    if (const UObject* Querier = QueryInstance.GetOwner())
        if (const APawn* Pawn = UGameplayStatics::GetPlayerPawn(Querier, 0))
            UEnvQueryItemType_Actor::SetContextHelper(ContextData, Pawn);
}
