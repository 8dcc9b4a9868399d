/*
 * Registers the combat game mode's class; its behaviour is inherited from AVariantGameMode.
 */
#include "GlimmerFen/Variant_Combat/CombatGameMode.h"

GF_IMPLEMENT_CLASS(ACombatGameMode, "/Script/GlimmerFen")
