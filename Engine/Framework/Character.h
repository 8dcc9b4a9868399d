// ACharacter: a walking pawn. The collision capsule, skeletal mesh and character movement join it
// with the collision and movement modules.
#pragma once

#include "Framework/Pawn.h"

class ACharacter : public APawn
{
    GF_CLASS(ACharacter, APawn)
public:
    ACharacter();
};
