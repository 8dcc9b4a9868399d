/*
 * Turns a player character's entry into a box into ActivateInteraction calls. The constructor
 * binds the box's begin-overlap delegate to OnOverlap, which filters the visitor and then walks
 * ActorsToActivate in list order, passing the visitor on as the instigator.
 */
#include "GlimmerFen/Variant_Combat/Gameplay/CombatActivationVolume.h"
#include "Object/Reflect.h"

#include "Framework/BoxComponent.h"
#include "Framework/Character.h"
#include "Framework/Controller.h"
#include "GlimmerFen/Variant_Combat/Interfaces/CombatActivatable.h"

GF_IMPLEMENT_CLASS(ACombatActivationVolume, "/Script/GlimmerFen")

ACombatActivationVolume::ACombatActivationVolume()
{
    Box = CreateDefaultSubobject<UBoxComponent>("Box");
    SetRootComponent(Box);
    Box->SetBoxExtent(FVector(500, 500, 500));
    Box->SetCollisionProfileName(FName("OverlapAllDynamic"), false);
    Box->OnComponentBeginOverlap.AddDynamic(this, &ThisClass::OnOverlap);
}

void ACombatActivationVolume::StaticReflect(UClass& C)
{
    C.AddProperty("Box", &ThisClass::Box, CPF_VisibleAnywhere | CPF_BlueprintReadOnly);
    C.AddProperty("ActorsToActivate", &ThisClass::ActorsToActivate, CPF_Edit);
}

void ACombatActivationVolume::OnOverlap(UPrimitiveComponent* OverlappedComponent, AActor* OtherActor, UPrimitiveComponent* OtherComp, int32 OtherBodyIndex,
                                        bool bFromSweep, const FHitResult& SweepResult)
{
    const auto* Character = Cast<ACharacter>(OtherActor);
    // A character without a controller, or with one that is not a player's, stops at the test
    // below, so wandering enemies activate nothing.
    const AController* Controller = Character ? Character->GetController() : nullptr;
    if (!Controller || !Controller->IsPlayerController())
        return;
    // Entries that are gone or not activatable yield null from From and are passed over; an actor
    // listed twice is activated twice.
    for (const TWeakObjectPtr<AActor>& Entry : ActorsToActivate)
        if (ICombatActivatable* Activatable = ICombatActivatable::From(Entry.Get()))
            Activatable->ActivateInteraction(OtherActor);
}
