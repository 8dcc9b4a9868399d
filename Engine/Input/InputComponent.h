// UInputComponent: the component a controller or pawn binds its input on. The input module makes
// one for each local player controller and for each pawn a local player possesses.
#pragma once

#include "Framework/ActorComponent.h"

class UInputComponent : public UActorComponent
{
    GF_CLASS(UInputComponent, UActorComponent)
public:
    int32 Priority = 0;
    bool bBlockInput = false;
};
