// AStaticMeshActor: a piece of level geometry — one static mesh component as its root, blocking
// everything ("BlockAll") unless content says otherwise. Maps set its mesh, materials and collision
// through "Components": { "StaticMeshComponent0": { ... } }.
#pragma once

#include "Framework/Actor.h"

class UStaticMeshComponent;

class AStaticMeshActor : public AActor
{
    GF_CLASS(AStaticMeshActor, AActor)
public:
    AStaticMeshActor();
    UStaticMeshComponent* GetStaticMeshComponent() const { return StaticMeshComponent; }

private:
    UStaticMeshComponent* StaticMeshComponent = nullptr;
};
