// The combat sample's character, bare for now: a character that, when a combat player controller
// takes it, gives that controller its transform as the place to respawn.
#pragma once

#include "Framework/Character.h"

class ACombatCharacter : public ACharacter
{
    GF_CLASS(ACombatCharacter, ACharacter)
public:
    void PossessedBy(AController* NewController) override;
};
