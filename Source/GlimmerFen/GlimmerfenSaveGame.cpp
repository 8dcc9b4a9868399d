/*
 * Registers the save record's class and flags its two fields for saving under their reflected
 * names.
 */
#include "GlimmerFen/GlimmerfenSaveGame.h"

#include "Object/Reflect.h"
GF_IMPLEMENT_CLASS(UGlimmerfenSaveGame, "/Script/GlimmerFen")

void UGlimmerfenSaveGame::StaticReflect(UClass& C)
{
    C.AddProperty("LevelName", &ThisClass::LevelName, CPF_SaveGame);
    C.AddProperty("PlayerTransform", &ThisClass::PlayerTransform, CPF_SaveGame);
}
