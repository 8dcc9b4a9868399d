/*
 * The constructor creates the mesh component as a default subobject, gives it its collision
 * profile and installs it as the root.
 */
#include "Framework/StaticMeshActor.h"

#include "Framework/StaticMeshComponent.h"

GF_IMPLEMENT_CLASS(AStaticMeshActor, "/Script/Engine")

AStaticMeshActor::AStaticMeshActor()
{
    StaticMeshComponent = CreateDefaultSubobject<UStaticMeshComponent>("StaticMeshComponent0");
    StaticMeshComponent->SetCollisionProfileName(FName("BlockAll"), false);
    SetRootComponent(StaticMeshComponent);
}
