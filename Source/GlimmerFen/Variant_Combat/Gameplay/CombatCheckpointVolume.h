// A trigger box of the combat sample that moves the player's respawn point: a combat character
// controlled by a combat player controller that walks in is respawned, from then on, where it stood
// as it entered.
#pragma once

#include "Framework/Actor.h"

class UBoxComponent;
class UPrimitiveComponent;
struct FHitResult;

class ACombatCheckpointVolume : public AActor
{
    GF_CLASS(ACombatCheckpointVolume, AActor)
public:
    ACombatCheckpointVolume();
    static void StaticReflect(UClass& C);

    UBoxComponent* GetBox() const { return Box; }

    // The box's begin-overlap handler.
    void OnOverlap(UPrimitiveComponent* OverlappedComponent, AActor* OtherActor, UPrimitiveComponent* OtherComp, int32 OtherBodyIndex, bool bFromSweep,
                   const FHitResult& SweepResult);

private:
    UBoxComponent* Box = nullptr;
};
