// APlayerStart: where a player's pawn spawns. A game mode can pick a start by its tag.
#pragma once

#include "Framework/Actor.h"

class APlayerStart : public AActor
{
    GF_CLASS(APlayerStart, AActor)
public:
    APlayerStart();
    static void StaticReflect(UClass& C);

    FName PlayerStartTag;
};
