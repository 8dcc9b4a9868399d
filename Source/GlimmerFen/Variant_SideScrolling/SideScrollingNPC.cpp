/*
 * Turns an interaction into a launch followed by a rest period. Interaction sets bDeactivated,
 * which blocks further launches, and starts a one-shot timer whose callback, ResetDeactivation,
 * clears it again. EndPlay cancels that timer.
 */
#include "GlimmerFen/Variant_SideScrolling/SideScrollingNPC.h"
#include "Object/Reflect.h"

#include "Framework/CharacterMovementComponent.h"

GF_IMPLEMENT_CLASS(ASideScrollingNPC, "/Script/GlimmerFen")

ASideScrollingNPC::ASideScrollingNPC()
{
    PrimaryActorTick.bCanEverTick = true;
    GetCharacterMovement()->MaxWalkSpeed = 150.f;
}

void ASideScrollingNPC::StaticReflect(UClass& C)
{
    C.AddInterface(USideScrollingInteractable::StaticClass());
    C.AddProperty("LaunchImpulse", &ThisClass::LaunchImpulse, CPF_Edit);
    C.AddProperty("LaunchVerticalImpulse", &ThisClass::LaunchVerticalImpulse, CPF_Edit);
    C.AddProperty("DeactivationTime", &ThisClass::DeactivationTime, CPF_Edit);
    C.AddProperty("bDeactivated", &ThisClass::bDeactivated, CPF_VisibleAnywhere | CPF_BlueprintReadOnly);
    C.AddFunction("Interaction", &ThisClass::Interaction);
}

void ASideScrollingNPC::EndPlay(EEndPlayReason::Type Reason)
{
    Super::EndPlay(Reason);
    // A character removed during its rest still has a pending callback bound to it.
    GetWorldTimerManager().ClearTimer(DeactivationTimer);
}

void ASideScrollingNPC::Interaction(AActor* Interactor)
{
    // Content may call this with no interactor: there is nothing to be knocked away from.
    if (bDeactivated || !IsValid(Interactor))
        return;
    bDeactivated = true;
    GetCharacterMovement()->StopMovementImmediately();
    const FVector Forward = Interactor->GetRootComponent() ? Interactor->GetActorForwardVector() : FVector(1, 0, 0);
    // Only the X part of the facing counts: with the default impulses, an interactor turned 60
    // degrees from +X gives 500 * 0.5 = 250 sideways and 500 up; one facing along Y launches it
    // straight up.
    LaunchCharacter(FVector(Forward.X * double(LaunchImpulse), 0, double(LaunchVerticalImpulse)), true, true);
    GetWorldTimerManager().SetTimer(DeactivationTimer, this, &ThisClass::ResetDeactivation, DeactivationTime, false);
}
