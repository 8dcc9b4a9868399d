// A floor of the combat sample that damages whatever damageable touches it: each hit of its mesh
// applies Damage (enough to kill any combat character at the first touch). The mesh raises hit
// events only with bNotifyRigidBodyCollision, which content sets. Later contacts hit again; the
// dead ignore them.
#pragma once

#include "Framework/Actor.h"

class UPrimitiveComponent;
class UStaticMeshComponent;
struct FHitResult;

class ACombatLavaFloor : public AActor
{
    GF_CLASS(ACombatLavaFloor, AActor)
public:
    ACombatLavaFloor();
    static void StaticReflect(UClass& C);

    float Damage = 10000.f;  // hit points per touch

    UStaticMeshComponent* GetMesh() const { return Mesh; }

    // The mesh's hit handler.
    void OnFloorHit(UPrimitiveComponent* HitComponent, AActor* OtherActor, UPrimitiveComponent* OtherComp, FVector NormalImpulse, const FHitResult& Hit);

private:
    UStaticMeshComponent* Mesh = nullptr;
};
