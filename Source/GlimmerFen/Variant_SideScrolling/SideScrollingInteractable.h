// Something the side-scrolling character can interact with (the NPC, the moving platform).
// Content asks ImplementsInterface(Actor, USideScrollingInteractable::StaticClass()) and calls the
// reflected "Interaction" by name; code casts to ISideScrollingInteractable.
#pragma once

#include "Object/Class.h"

class AActor;

class USideScrollingInteractable : public UInterface
{
    GF_CLASS(USideScrollingInteractable, UInterface)
};

class ISideScrollingInteractable
{
public:
    virtual ~ISideScrollingInteractable() = default;
    // Interactor is the actor that interacts (null does nothing).
    virtual void Interaction(AActor* Interactor) = 0;
};
