/*
 * Launches characters upward when they enter a trigger box. The constructor sets the box to notice
 * pawns only and binds the actor's overlap event to BeginOverlap, which does the launch.
 */
#include "GlimmerFen/Variant_SideScrolling/SideScrollingJumpPad.h"
#include "Object/Reflect.h"

#include "Framework/BoxComponent.h"
#include "Framework/Character.h"

GF_IMPLEMENT_CLASS(ASideScrollingJumpPad, "/Script/GlimmerFen")

ASideScrollingJumpPad::ASideScrollingJumpPad()
{
    Root = CreateDefaultSubobject<USceneComponent>("Root");
    SetRootComponent(Root);
    Box = CreateDefaultSubobject<UBoxComponent>("Box");
    Box->SetupAttachment(Root);
    Box->SetRelativeLocation(FVector(0, 0, 16));
    // Extents are half sizes: centred at height 16, the box spans from -4 to 36 cm.
    Box->SetBoxExtent(FVector(115, 90, 20));
    Box->SetCollisionObjectType(ECC_WorldDynamic);
    Box->SetCollisionEnabled(ECollisionEnabled::QueryOnly);
    // This must come before the pawn response, which it would otherwise overwrite.
    Box->SetCollisionResponseToAllChannels(ECR_Ignore);
    Box->SetCollisionResponseToChannel(ECC_Pawn, ECR_Overlap);
    OnActorBeginOverlap.AddDynamic(this, &ThisClass::BeginOverlap);
}

void ASideScrollingJumpPad::StaticReflect(UClass& C)
{
    C.AddProperty("ZStrength", &ThisClass::ZStrength, CPF_Edit);
    C.AddFunction("BeginOverlap", &ThisClass::BeginOverlap);
}

void ASideScrollingJumpPad::BeginOverlap(AActor* OverlappedActor, AActor* OtherActor)
{
    if (auto* Character = Cast<ACharacter>(OtherActor))
    {
        Character->Jump();
        // Horizontal velocity is kept and vertical velocity replaced: a character falling at -600
        // leaves at the full 1000, not 400.
        Character->LaunchCharacter(FVector(0, 0, double(ZStrength)), false, true);
    }
}
