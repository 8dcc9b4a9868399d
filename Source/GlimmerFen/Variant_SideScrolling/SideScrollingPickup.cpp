/*
 * Detects a player's character with an overlap sphere and reports it to the game mode through
 * ProcessPickup. Collision is switched off once the pickup has been counted, and only then is the
 * content event raised. An overlap that fails one of the checks leaves the pickup active for a
 * later touch.
 */
#include "GlimmerFen/Variant_SideScrolling/SideScrollingPickup.h"
#include "Object/Reflect.h"

#include "Framework/Character.h"
#include "Framework/Controller.h"
#include "Framework/SphereComponent.h"
#include "Framework/World.h"
#include "GlimmerFen/Variant_SideScrolling/SideScrollingGameMode.h"

GF_IMPLEMENT_CLASS(ASideScrollingPickup, "/Script/GlimmerFen")

ASideScrollingPickup::ASideScrollingPickup()
{
    Root = CreateDefaultSubobject<USceneComponent>("Root");
    SetRootComponent(Root);
    Sphere = CreateDefaultSubobject<USphereComponent>("Collision");
    Sphere->SetupAttachment(Root);
    Sphere->SetSphereRadius(100.f);
    Sphere->SetCollisionObjectType(ECC_WorldDynamic);
    Sphere->SetCollisionEnabled(ECollisionEnabled::QueryOnly);
    // Ignore everything first, then open the pawn channel: the reverse order would wipe out the
    // pawn response.
    Sphere->SetCollisionResponseToAllChannels(ECR_Ignore);
    Sphere->SetCollisionResponseToChannel(ECC_Pawn, ECR_Overlap);
    OnActorBeginOverlap.AddDynamic(this, &ThisClass::BeginOverlap);
}

void ASideScrollingPickup::StaticReflect(UClass& C) { C.AddFunction("BeginOverlap", &ThisClass::BeginOverlap); }

void ASideScrollingPickup::BeginOverlap(AActor* OverlappedActor, AActor* OtherActor)
{
    const auto* Character = Cast<ACharacter>(OtherActor);
    const AController* Controller = Character ? Character->GetController() : nullptr;
    // Characters without a controller, or with one that is not a player's, collect nothing.
    if (!Controller || !Controller->IsPlayerController())
        return;
    auto* Mode = Cast<ASideScrollingGameMode>(GetWorld()->GetAuthGameMode());
    if (!Mode)
        return;
    Mode->ProcessPickup();
    SetActorEnableCollision(false);
    BP_OnPickedUp();
}

void ASideScrollingPickup::BP_OnPickedUp() { ProcessContentEvent(this, FName("BP_OnPickedUp")); }
