// A platform that an interaction sends to PlatformTarget: content (BP_MoveToTarget) moves it there
// in MoveDuration seconds and calls ResetInteraction when it arrives; a one-shot platform moves once.
#pragma once

#include "Framework/Actor.h"
#include "GlimmerFen/Variant_SideScrolling/SideScrollingInteractable.h"

class ASideScrollingMovingPlatform : public AActor, public ISideScrollingInteractable
{
    GF_CLASS(ASideScrollingMovingPlatform, AActor)
public:
    ASideScrollingMovingPlatform();
    static void StaticReflect(UClass& C);

    FVector PlatformTarget = FVector::ZeroVector;  // cm, world
    float MoveDuration = 5.f;                      // s
    bool bOneShot = false;

    void Interaction(AActor* Interactor) override;
    virtual void ResetInteraction();
    // Content moves the platform (nothing here).
    virtual void BP_MoveToTarget();
    bool IsMoving() const { return bMoving; }

private:
    USceneComponent* Root = nullptr;
    bool bMoving = false;
};
