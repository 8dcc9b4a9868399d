/*
 * Registers USaveGame with the class system under the /Script/Engine path.
 */
#include "Framework/SaveGame.h"

GF_IMPLEMENT_CLASS(USaveGame, "/Script/Engine")
