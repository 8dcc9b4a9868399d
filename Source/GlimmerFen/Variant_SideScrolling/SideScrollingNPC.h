// The side-scrolling sample's non-player character: an interaction knocks it into the air, after
// which it rests for DeactivationTime seconds, ignoring further interactions.
#pragma once

#include "Framework/Character.h"
#include "Framework/TimerManager.h"
#include "GlimmerFen/Variant_SideScrolling/SideScrollingInteractable.h"

class ASideScrollingNPC : public ACharacter, public ISideScrollingInteractable
{
    GF_CLASS(ASideScrollingNPC, ACharacter)
public:
    ASideScrollingNPC();
    static void StaticReflect(UClass& C);

    float LaunchImpulse = 500.f;          // cm/s along the interactor's facing (its X part only)
    float LaunchVerticalImpulse = 500.f;  // cm/s upward
    float DeactivationTime = 3.f;         // s of rest after a launch
    bool bDeactivated = false;

    void Interaction(AActor* Interactor) override;
    void EndPlay(EEndPlayReason::Type Reason) override;

private:
    void ResetDeactivation() { bDeactivated = false; }
    FTimerHandle DeactivationTimer;
};
