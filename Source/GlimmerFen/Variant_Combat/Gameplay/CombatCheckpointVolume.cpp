/*
 * Stores the transform of a visiting combat character in its controller as the next respawn
 * transform. The volume keeps no state of its own, so the checkpoint entered last wins, and
 * walking back into an earlier one moves the respawn point back.
 */
#include "GlimmerFen/Variant_Combat/Gameplay/CombatCheckpointVolume.h"
#include "Object/Reflect.h"

#include "Framework/BoxComponent.h"
#include "GlimmerFen/Variant_Combat/CombatCharacter.h"
#include "GlimmerFen/Variant_Combat/CombatPlayerController.h"

GF_IMPLEMENT_CLASS(ACombatCheckpointVolume, "/Script/GlimmerFen")

ACombatCheckpointVolume::ACombatCheckpointVolume()
{
    Box = CreateDefaultSubobject<UBoxComponent>("Box");
    SetRootComponent(Box);
    Box->SetBoxExtent(FVector(500, 500, 500));
    Box->SetCollisionProfileName(FName("OverlapAllDynamic"), false);
    Box->OnComponentBeginOverlap.AddDynamic(this, &ThisClass::OnOverlap);
}

void ACombatCheckpointVolume::StaticReflect(UClass& C) { C.AddProperty("Box", &ThisClass::Box, CPF_VisibleAnywhere | CPF_BlueprintReadOnly); }

void ACombatCheckpointVolume::OnOverlap(UPrimitiveComponent* OverlappedComponent, AActor* OtherActor, UPrimitiveComponent* OtherComp, int32 OtherBodyIndex,
                                        bool bFromSweep, const FHitResult& SweepResult)
{
    auto* Character = Cast<ACombatCharacter>(OtherActor);
    if (!Character)
        return;
    // Only this controller class holds a respawn transform. The character's transform is copied
    // and not the box's, so its facing at entry is kept along with its place.
    if (auto* Controller = Cast<ACombatPlayerController>(Character->GetController()))
        Controller->SetRespawnTransform(Character->GetActorTransform());
}
