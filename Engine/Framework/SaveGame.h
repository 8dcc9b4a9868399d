// USaveGame: a record the game writes to a save slot. Only its reflected properties flagged
// CPF_SaveGame are stored; everything else starts from the class defaults when a slot is loaded.
#pragma once

#include "Object/Class.h"

class USaveGame : public UObject
{
    GF_CLASS(USaveGame, UObject)
};
