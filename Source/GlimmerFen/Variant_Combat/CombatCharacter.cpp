#include "GlimmerFen/Variant_Combat/CombatCharacter.h"

#include "GlimmerFen/Variant_Combat/CombatPlayerController.h"

GF_IMPLEMENT_CLASS(ACombatCharacter, "/Script/GlimmerFen")

void ACombatCharacter::PossessedBy(AController* NewController)
{
    Super::PossessedBy(NewController);
    if (auto* Combat = Cast<ACombatPlayerController>(NewController))
        Combat->SetRespawnTransform(GetActorTransform());
}
