/*
 * Guards a movement that content carries out. Interaction sets bMoving and raises the content
 * event; ResetInteraction clears the flag so that the platform can be used again.
 */
#include "GlimmerFen/Variant_SideScrolling/SideScrollingMovingPlatform.h"
#include "Object/Reflect.h"

GF_IMPLEMENT_CLASS(ASideScrollingMovingPlatform, "/Script/GlimmerFen")

ASideScrollingMovingPlatform::ASideScrollingMovingPlatform()
{
    Root = CreateDefaultSubobject<USceneComponent>("Root");
    SetRootComponent(Root);
}

void ASideScrollingMovingPlatform::StaticReflect(UClass& C)
{
    // Lets ImplementsInterface recognise the platform, which the character checks before
    // interacting.
    C.AddInterface(USideScrollingInteractable::StaticClass());
    C.AddProperty("PlatformTarget", &ThisClass::PlatformTarget, CPF_Edit | CPF_BlueprintVisible);
    C.AddProperty("MoveDuration", &ThisClass::MoveDuration, CPF_Edit | CPF_BlueprintVisible);
    C.AddProperty("bOneShot", &ThisClass::bOneShot, CPF_Edit);
    C.AddFunction("Interaction", &ThisClass::Interaction);
    C.AddFunction("ResetInteraction", &ThisClass::ResetInteraction);
}

void ASideScrollingMovingPlatform::Interaction(AActor* Interactor)
{
    if (bMoving)
        return;
    // Set before the event, so a reset made while the event runs is not overwritten afterwards.
    bMoving = true;
    BP_MoveToTarget();
}

void ASideScrollingMovingPlatform::ResetInteraction()
{
    // A one-shot platform keeps bMoving set for good, so Interaction ignores later calls.
    if (!bOneShot)
        bMoving = false;
}

// Content's event is found by this name, so the two must match.
void ASideScrollingMovingPlatform::BP_MoveToTarget() { ProcessContentEvent(this, FName("BP_MoveToTarget")); }
