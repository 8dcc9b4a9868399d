// The combat sample's game mode (see AVariantGameMode).
#pragma once

#include "GlimmerFen/VariantGameMode.h"

class ACombatGameMode : public AVariantGameMode
{
    GF_CLASS(ACombatGameMode, AVariantGameMode)
};
