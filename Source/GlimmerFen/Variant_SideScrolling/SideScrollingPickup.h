// A pickup: a player's character that touches it is counted by the side-scrolling game mode; the
// pickup then stops colliding and content (BP_OnPickedUp) hides or destroys it.
#pragma once

#include "Framework/Actor.h"

class USphereComponent;

class ASideScrollingPickup : public AActor
{
    GF_CLASS(ASideScrollingPickup, AActor)
public:
    ASideScrollingPickup();
    static void StaticReflect(UClass& C);

    void BeginOverlap(AActor* OverlappedActor, AActor* OtherActor);
    // Content's reaction to being picked up (nothing here).
    virtual void BP_OnPickedUp();

private:
    USceneComponent* Root = nullptr;
    USphereComponent* Sphere = nullptr;
};
