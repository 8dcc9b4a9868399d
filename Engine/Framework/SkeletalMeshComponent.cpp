#include "Framework/SkeletalMeshComponent.h"

GF_IMPLEMENT_CLASS(USkeletalMeshComponent, "/Script/Engine")

USkeletalMeshComponent::USkeletalMeshComponent()
{
    SetCollisionProfileName(FName("CharacterMesh"), false);
    SetGenerateOverlapEvents(false);
    SetCanEverAffectNavigation(false);
}
