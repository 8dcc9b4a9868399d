// UGlimmerfenSaveGame: the progress record — the level the hero was in (without the streaming
// prefix) and where to put the hero back.
#pragma once

#include "Core/Math/Transform.h"
#include "Framework/SaveGame.h"

class UGlimmerfenSaveGame : public USaveGame
{
    GF_CLASS(UGlimmerfenSaveGame, USaveGame)
public:
    static void StaticReflect(UClass& C);

    FName LevelName;
    FTransform PlayerTransform = FTransform::Identity;
};
