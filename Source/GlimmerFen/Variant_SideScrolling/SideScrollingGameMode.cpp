/*
 * Counts pickups and shows the count to the first player. BeginPlay creates the widget but leaves
 * it off screen; ProcessPickup adds it to the viewport on the first pickup and then sends it each
 * new total.
 */
#include "GlimmerFen/Variant_SideScrolling/SideScrollingGameMode.h"
#include "Object/Reflect.h"

#include "GlimmerFen/Variant_SideScrolling/SideScrollingUI.h"
#include "Framework/GameplayStatics.h"
#include "UI/UserWidget.h"

GF_IMPLEMENT_CLASS(ASideScrollingGameMode, "/Script/GlimmerFen")

void ASideScrollingGameMode::StaticReflect(UClass& C)
{
    C.AddProperty("UserInterfaceClass", &ThisClass::UserInterfaceClass, CPF_Edit);
    C.AddProperty("UserInterface", &ThisClass::UserInterface, CPF_Transient);
    C.AddProperty("PickupsCollected", &ThisClass::PickupsCollected, CPF_Transient);
    C.AddFunction("ProcessPickup", &ThisClass::ProcessPickup);
}

void ASideScrollingGameMode::BeginPlay()
{
    // The widget is made before the extra local players (which the base's BeginPlay adds).
    UserInterface = Cast<USideScrollingUI>(CreateWidget(UGameplayStatics::GetPlayerController(this, 0), UserInterfaceClass.Get()));
    Super::BeginPlay();
}

void ASideScrollingGameMode::ProcessPickup()
{
    ++PickupsCollected;
    // The count goes up before this check, so pickups are still counted when there is no widget.
    if (!UserInterface)
        return;
    // Testing for exactly 1 adds the widget once; later pickups only update its number.
    if (PickupsCollected == 1)
        UserInterface->AddToViewport(0);
    UserInterface->UpdatePickups(PickupsCollected);
}
