// A one-way ("soft") platform: a side-scrolling character inside the check box below the mesh
// stops colliding with the soft channel, so it jumps up through the platform; leaving the box
// (landing on top, or having dropped below) makes it collide again.
#pragma once

#include "Framework/Actor.h"

class UBoxComponent;
class UPrimitiveComponent;
class UStaticMeshComponent;
struct FHitResult;

class ASideScrollingSoftPlatform : public AActor
{
    GF_CLASS(ASideScrollingSoftPlatform, AActor)
public:
    ASideScrollingSoftPlatform();

    void OnSoftCollisionOverlap(UPrimitiveComponent* OverlappedComponent, AActor* OtherActor, UPrimitiveComponent* OtherComp, int32 OtherBodyIndex,
                                bool bFromSweep, const FHitResult& SweepResult);
    void NotifyActorEndOverlap(AActor* OtherActor) override;

    UStaticMeshComponent* GetMesh() const { return Mesh; }
    UBoxComponent* GetCollisionCheckBox() const { return CollisionCheckBox; }

private:
    USceneComponent* Root = nullptr;
    UStaticMeshComponent* Mesh = nullptr;
    UBoxComponent* CollisionCheckBox = nullptr;
};
