/*
 * Switches a character's soft collision on when it enters the check box and off when its overlap
 * with the platform ends. The switch belongs to the character and is shared by all soft platforms,
 * so the end handler first looks for another platform whose box still holds the character.
 */
#include "GlimmerFen/Variant_SideScrolling/SideScrollingSoftPlatform.h"

#include "Framework/BoxComponent.h"
#include "Framework/CapsuleComponent.h"
#include "Framework/StaticMeshComponent.h"
#include "GlimmerFen/Variant_SideScrolling/SideScrollingCharacter.h"

GF_IMPLEMENT_CLASS(ASideScrollingSoftPlatform, "/Script/GlimmerFen")

ASideScrollingSoftPlatform::ASideScrollingSoftPlatform()
{
    PrimaryActorTick.bCanEverTick = true;
    Root = CreateDefaultSubobject<USceneComponent>("Root");
    SetRootComponent(Root);
    Mesh = CreateDefaultSubobject<UStaticMeshComponent>("Mesh");
    Mesh->SetupAttachment(Root);
    Mesh->SetCollisionEnabled(ECollisionEnabled::QueryAndPhysics);
    Mesh->SetCollisionObjectType(ECC_WorldStatic);
    Mesh->SetCollisionResponseToAllChannels(ECR_Block);
    CollisionCheckBox = CreateDefaultSubobject<UBoxComponent>("Collision Check Box");
    CollisionCheckBox->SetupAttachment(Mesh);
    // Relative to the mesh, so the box follows it; its centre lies 40 cm below the mesh origin.
    CollisionCheckBox->SetRelativeLocation(FVector(0, 0, -40));
    CollisionCheckBox->SetCollisionEnabled(ECollisionEnabled::QueryOnly);
    CollisionCheckBox->SetCollisionObjectType(ECC_WorldDynamic);
    CollisionCheckBox->SetCollisionResponseToAllChannels(ECR_Ignore);
    CollisionCheckBox->SetCollisionResponseToChannel(ECC_Pawn, ECR_Overlap);
    CollisionCheckBox->OnComponentBeginOverlap.AddDynamic(this, &ThisClass::OnSoftCollisionOverlap);
}


// Repeated entries, also from several platforms, just set the same switch again; there is no count
// to keep balanced.
void ASideScrollingSoftPlatform::OnSoftCollisionOverlap(UPrimitiveComponent* OverlappedComponent, AActor* OtherActor, UPrimitiveComponent* OtherComp,
                                                        int32 OtherBodyIndex, bool bFromSweep, const FHitResult& SweepResult)
{
    if (auto* Character = Cast<ASideScrollingCharacter>(OtherActor))
        Character->SetSoftCollision(true);
}

void ASideScrollingSoftPlatform::NotifyActorEndOverlap(AActor* OtherActor)
{
    Super::NotifyActorEndOverlap(OtherActor);
    auto* Character = Cast<ASideScrollingCharacter>(OtherActor);
    if (!Character)
        return;
    // Soft collision is one switch for the character: while it is still inside another soft
    // platform's check box, turning blocking back on would catch it inside that platform.
    std::vector<AActor*> Overlapping;
    Character->GetCapsuleComponent()->GetOverlappingActors(Overlapping, ASideScrollingSoftPlatform::StaticClass());
    // The query finds platforms touched through any component, so each one's check box is asked
    // itself. For example, on leaving A while still inside B's box, the switch stays on; leaving B
    // later finds no other box and turns it off.
    for (AActor* Other : Overlapping)
        if (Other != this && Cast<ASideScrollingSoftPlatform>(Other)->CollisionCheckBox->IsOverlappingActor(Character))
            return;
    Character->SetSoftCollision(false);
}
