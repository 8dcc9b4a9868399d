// A jump pad: any character that overlaps its box jumps with vertical speed ZStrength.
#pragma once

#include "Framework/Actor.h"

class UBoxComponent;

class ASideScrollingJumpPad : public AActor
{
    GF_CLASS(ASideScrollingJumpPad, AActor)
public:
    ASideScrollingJumpPad();
    static void StaticReflect(UClass& C);

    float ZStrength = 1000.f;  // cm/s

    void BeginOverlap(AActor* OverlappedActor, AActor* OtherActor);

private:
    USceneComponent* Root = nullptr;
    UBoxComponent* Box = nullptr;
};
