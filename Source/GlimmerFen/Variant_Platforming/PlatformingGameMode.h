// The platforming sample's game mode (see AVariantGameMode).
#pragma once

#include "GlimmerFen/VariantGameMode.h"

class APlatformingGameMode : public AVariantGameMode
{
    GF_CLASS(APlatformingGameMode, AVariantGameMode)
};
