/*
 * Gives the HUD actor a root component and finds its player controller through its owner.
 */
#include "Framework/HUD.h"

#include "Framework/PlayerController.h"

GF_IMPLEMENT_CLASS(AHUD, "/Script/Engine")

AHUD::AHUD()
{
    RootComponent = CreateDefaultSubobject<USceneComponent>("Root");
}

APlayerController* AHUD::GetOwningPlayerController() const { return GetOwner<APlayerController>(); }
