/*
 * Takes a simulated mesh from whole to broken to removed. ApplyDamage lowers CurrentHP, calls
 * HandleDeath on the hit that uses it up, then pushes the mesh; HandleDeath starts the timer that
 * ends in RemoveFromLevel. Content hears of hits and breaking by event name, with each vector sent
 * as an array of three numbers.
 */
#include "GlimmerFen/Variant_Combat/Gameplay/CombatDamageableBox.h"
#include "Object/Reflect.h"

#include "Framework/StaticMeshComponent.h"

GF_IMPLEMENT_CLASS(ACombatDamageableBox, "/Script/GlimmerFen")

ACombatDamageableBox::ACombatDamageableBox()
{
    Mesh = CreateDefaultSubobject<UStaticMeshComponent>("Mesh");
    SetRootComponent(Mesh);
    Mesh->SetCollisionProfileName(FName("BlockAllDynamic"), false);
    Mesh->SetSimulatePhysics(true);
    // A box that moves around must not shape the navigation mesh.
    Mesh->SetCanEverAffectNavigation(false);
}

void ACombatDamageableBox::StaticReflect(UClass& C)
{
    ICombatDamageable::ReflectOperations<ThisClass>(C);
    C.AddProperty("Mesh", &ThisClass::Mesh, CPF_VisibleAnywhere | CPF_BlueprintReadOnly);
    C.AddProperty("CurrentHP", &ThisClass::CurrentHP, CPF_Edit);
    C.AddProperty("DeathDelayTime", &ThisClass::DeathDelayTime, CPF_Edit);
}

void ACombatDamageableBox::EndPlay(EEndPlayReason::Type Reason)
{
    Super::EndPlay(Reason);
    // A pending removal must not fire for a box that has already left play.
    GetWorldTimerManager().ClearTimer(DeathTimer);
}

void ACombatDamageableBox::ApplyDamage(float Damage, AActor* DamageCauser, const FVector& DamageLocation, const FVector& DamageImpulse)
{
    // Keeps later hits from running HandleDeath again and restarting the removal timer. With 3 hit
    // points and hits of 1, the third hit breaks the box and a fourth returns here.
    if (CurrentHP <= 0.f)
        return;
    CurrentHP -= Damage;
    if (CurrentHP <= 0.f)
        HandleDeath();
    // The killing hit pushes too, after HandleDeath, so content gets OnBoxDestroyed before that
    // hit's OnBoxDamaged. Scaling by mass makes the speed gained independent of weight: an impulse
    // of 300 on a 20 kg box becomes 6000, still 300 cm/s.
    Mesh->AddImpulseAtLocation(DamageImpulse * double(Mesh->GetMass()), DamageLocation);
    OnBoxDamaged(DamageLocation, DamageImpulse);
}

void ACombatDamageableBox::HandleDeath()
{
    Mesh->SetCollisionObjectType(ECC_Visibility);
    OnBoxDestroyed();
    GetWorldTimerManager().SetTimer(DeathTimer, this, &ThisClass::RemoveFromLevel, DeathDelayTime, false);
}

void ACombatDamageableBox::OnBoxDamaged(const FVector& DamageLocation, const FVector& DamageImpulse)
{
    ProcessContentEvent(this, FName("OnBoxDamaged"),
                        nlohmann::json::array({nlohmann::json::array({DamageLocation.X, DamageLocation.Y, DamageLocation.Z}),
                                               nlohmann::json::array({DamageImpulse.X, DamageImpulse.Y, DamageImpulse.Z})}));
}

void ACombatDamageableBox::OnBoxDestroyed() { ProcessContentEvent(this, FName("OnBoxDestroyed")); }
