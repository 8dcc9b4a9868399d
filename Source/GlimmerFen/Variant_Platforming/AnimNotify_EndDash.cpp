/*
 * Passes the notify on to EndDash of the platforming character that owns the mesh; a null mesh or
 * another owner is ignored.
 */
#include "GlimmerFen/Variant_Platforming/AnimNotify_EndDash.h"

#include "Framework/SkeletalMeshComponent.h"
#include "GlimmerFen/Variant_Platforming/PlatformingCharacter.h"

GF_IMPLEMENT_CLASS(UAnimNotify_EndDash, "/Script/GlimmerFen")

void UAnimNotify_EndDash::Notify(USkeletalMeshComponent* MeshComp, UAnimMontage* Animation)
{
    if (auto* Character = MeshComp ? Cast<APlatformingCharacter>(MeshComp->GetOwner()) : nullptr)
        Character->EndDash();
}
