/*
 * Finds the owning mesh component through the animator's outer, null for other types.
 */
#include "Framework/MeshAnimator.h"

#include "Framework/SkeletalMeshComponent.h"

GF_IMPLEMENT_CLASS_FLAGS(UMeshAnimator, "/Script/Engine", CLASS_None)

USkeletalMeshComponent* UMeshAnimator::GetOwningComponent() const { return Cast<USkeletalMeshComponent>(GetOuter()); }
