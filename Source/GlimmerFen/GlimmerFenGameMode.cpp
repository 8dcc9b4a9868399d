/*
 * Defines the game mode's defaulted constructor and its class entry under /Script/GlimmerFen.
 */
#include "GlimmerFen/GlimmerFenGameMode.h"

GF_IMPLEMENT_CLASS(AGlimmerFenGameMode, "/Script/GlimmerFen")

AGlimmerFenGameMode::AGlimmerFenGameMode() = default;
