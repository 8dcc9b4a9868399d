/*
 * Joins a fixed plate and a simulated body by a physics constraint and turns hits into motion.
 * ApplyDamage uses neither the damage amount nor the causer: it pushes the body, then reports the
 * hit to content. No hit count or health is stored, so each hit is handled like the first.
 */
#include "GlimmerFen/Variant_Combat/Gameplay/CombatDummy.h"
#include "Object/Reflect.h"

#include "Framework/PhysicsConstraintComponent.h"
#include "Framework/StaticMeshComponent.h"

GF_IMPLEMENT_CLASS(ACombatDummy, "/Script/GlimmerFen")

ACombatDummy::ACombatDummy()
{
    PrimaryActorTick.bCanEverTick = true;
    Root = CreateDefaultSubobject<USceneComponent>("Root");
    // Plate, body and constraint are siblings under a plain root, so the simulated body is not the
    // component that defines the actor's transform.
    SetRootComponent(Root);
    BasePlate = CreateDefaultSubobject<UStaticMeshComponent>("Base Plate");
    BasePlate->SetupAttachment(Root);
    Dummy = CreateDefaultSubobject<UStaticMeshComponent>("Dummy");
    Dummy->SetupAttachment(Root);
    Dummy->SetSimulatePhysics(true);
    PhysicsConstraint = CreateDefaultSubobject<UPhysicsConstraintComponent>("Physics Constraint");
    PhysicsConstraint->SetupAttachment(Root);
    PhysicsConstraint->SetConstrainedComponents(BasePlate, FName(), Dummy, FName());
}

void ACombatDummy::StaticReflect(UClass& C)
{
    ICombatDamageable::ReflectOperations<ThisClass>(C);
    constexpr uint64 Visible = CPF_VisibleAnywhere | CPF_BlueprintReadOnly;
    C.AddProperty("Root", &ThisClass::Root, Visible);
    C.AddProperty("BasePlate", &ThisClass::BasePlate, Visible);
    C.AddProperty("Dummy", &ThisClass::Dummy, Visible);
    C.AddProperty("PhysicsConstraint", &ThisClass::PhysicsConstraint, Visible);
}

void ACombatDummy::ApplyDamage(float Damage, AActor* DamageCauser, const FVector& DamageLocation, const FVector& DamageImpulse)
{
    // Without scaling by mass, a heavier body moves less: an impulse of 300 on 30 kg adds 10 cm/s.
    Dummy->AddImpulseAtLocation(DamageImpulse, DamageLocation);
    // GetSafeNormal gives a zero vector for a zero impulse, such as the lava floor's, where a
    // plain division by the length would fail.
    BP_OnDummyDamaged(DamageLocation, DamageImpulse.GetSafeNormal());
}

void ACombatDummy::BP_OnDummyDamaged(const FVector& Location, const FVector& Direction)
{
    ProcessContentEvent(this, FName("BP_OnDummyDamaged"),
                        nlohmann::json::array({nlohmann::json::array({Location.X, Location.Y, Location.Z}), nlohmann::json::array({Direction.X, Direction.Y, Direction.Z})}));
}
