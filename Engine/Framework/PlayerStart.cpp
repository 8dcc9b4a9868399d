/*
 * Gives the actor a plain scene component as its root and exposes its tag for editing.
 */
#include "Framework/PlayerStart.h"

#include "Object/Reflect.h"
GF_IMPLEMENT_CLASS(APlayerStart, "/Script/Engine")

APlayerStart::APlayerStart()
{
    RootComponent = CreateDefaultSubobject<USceneComponent>("Root");
}

void APlayerStart::StaticReflect(UClass& C)
{
    C.AddProperty("PlayerStartTag", &APlayerStart::PlayerStartTag, CPF_Edit);
}
