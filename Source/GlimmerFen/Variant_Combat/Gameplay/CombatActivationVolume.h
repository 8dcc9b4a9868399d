// A trigger box of the combat sample: a character controlled by a player that walks in activates
// every listed actor that is activatable (an enemy spawner, say). Each entry activates again; the
// receivers decide whether to react.
#pragma once

#include "Framework/Actor.h"
#include "Object/WeakObjectPtr.h"

#include <vector>

class UBoxComponent;
class UPrimitiveComponent;
struct FHitResult;

class ACombatActivationVolume : public AActor
{
    GF_CLASS(ACombatActivationVolume, AActor)
public:
    ACombatActivationVolume();
    static void StaticReflect(UClass& C);

    // Actors of the level to activate (weak: one destroyed meanwhile is skipped).
    std::vector<TWeakObjectPtr<AActor>> ActorsToActivate;

    UBoxComponent* GetBox() const { return Box; }

    // The box's begin-overlap handler.
    void OnOverlap(UPrimitiveComponent* OverlappedComponent, AActor* OtherActor, UPrimitiveComponent* OtherComp, int32 OtherBodyIndex, bool bFromSweep,
                   const FHitResult& SweepResult);

private:
    UBoxComponent* Box = nullptr;
};
