/*
 * Switches off collision, overlap events, navigation influence and in-game drawing when an arrow
 * is constructed.
 */
#include "Framework/ArrowComponent.h"

GF_IMPLEMENT_CLASS(UArrowComponent, "/Script/Engine")

UArrowComponent::UArrowComponent()
{
    SetCollisionProfileName(FName("NoCollision"), false);
    SetHiddenInGame(true);
    SetGenerateOverlapEvents(false);
    SetCanEverAffectNavigation(false);
}
