// AHUD: the per-player heads-up display actor a game mode names. Games mostly draw with widgets;
// the actor exists so a level's HUD class can be chosen in content.
#pragma once

#include "Framework/Actor.h"

class APlayerController;

class AHUD : public AActor
{
    GF_CLASS(AHUD, AActor)
public:
    AHUD();
    APlayerController* GetOwningPlayerController() const;
};
