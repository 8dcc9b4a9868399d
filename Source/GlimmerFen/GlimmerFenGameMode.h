// The game's game mode. It adds nothing to the engine's: which pawn, controller and HUD classes a
// level uses is set in content (the map's game-mode values).
#pragma once

#include "Framework/GameModeBase.h"

class AGlimmerFenGameMode : public AGameModeBase
{
    GF_CLASS(AGlimmerFenGameMode, AGameModeBase)
public:
    AGlimmerFenGameMode();
};
