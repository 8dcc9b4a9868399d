/*
 * Turns physical contacts with the floor's mesh into damage. The constructor binds the mesh's hit
 * delegate to OnFloorHit, which hands Damage to the other actor if it is damageable, naming the
 * floor as the causer.
 */
#include "GlimmerFen/Variant_Combat/Gameplay/CombatLavaFloor.h"
#include "Object/Reflect.h"

#include "Framework/StaticMeshComponent.h"
#include "GlimmerFen/Variant_Combat/Interfaces/CombatDamageable.h"

GF_IMPLEMENT_CLASS(ACombatLavaFloor, "/Script/GlimmerFen")

ACombatLavaFloor::ACombatLavaFloor()
{
    Mesh = CreateDefaultSubobject<UStaticMeshComponent>("Mesh");
    SetRootComponent(Mesh);
    Mesh->OnComponentHit.AddDynamic(this, &ThisClass::OnFloorHit);
}

void ACombatLavaFloor::StaticReflect(UClass& C)
{
    C.AddProperty("Mesh", &ThisClass::Mesh, CPF_VisibleAnywhere | CPF_BlueprintReadOnly);
    C.AddProperty("Damage", &ThisClass::Damage, CPF_Edit);
}

void ACombatLavaFloor::OnFloorHit(UPrimitiveComponent* HitComponent, AActor* OtherActor, UPrimitiveComponent* OtherComp, FVector NormalImpulse,
                                  const FHitResult& Hit)
{
    // The zero impulse means the floor never pushes: a box with 3 hit points drops to -9997 and
    // breaks without being thrown.
    if (ICombatDamageable* Damageable = ICombatDamageable::From(OtherActor))
        Damageable->ApplyDamage(Damage, this, Hit.ImpactPoint, FVector::ZeroVector);
}
