/*
 * Registers the platforming game mode's class, whose behaviour comes wholly from its base.
 */
#include "GlimmerFen/Variant_Platforming/PlatformingGameMode.h"

GF_IMPLEMENT_CLASS(APlatformingGameMode, "/Script/GlimmerFen")
