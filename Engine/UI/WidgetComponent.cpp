/*
 * Makes one user widget for a scene component, gives it a placement callback, puts it on screen
 * and takes it down when play ends or the component goes. BeginPlay and SetWidgetClass lead to
 * InitWidget; after that the position is pulled through PlaceWidget, so nothing here ticks. The
 * weak Widget handle is the shared state: InitWidget fills it only when it is empty, and teardown
 * clears it, so several teardown paths may run one after another.
 */
#include "UI/WidgetComponent.h"

#include "Core/Math/Quat.h"
#include "Framework/Actor.h"
#include "Framework/PlayerCameraManager.h"
#include "Framework/PlayerController.h"
#include "Framework/SplitScreenLayout.h"
#include "Framework/World.h"
#include "Object/Reflect.h"

#include <algorithm>
#include <cmath>

GF_IMPLEMENT_CLASS(UWidgetComponent, "/Script/UMG")

UWidgetComponent::UWidgetComponent() = default;

void UWidgetComponent::StaticReflect(UClass& C)
{
    C.AddProperty("WidgetClass", &UWidgetComponent::WidgetClass, CPF_Edit);
    C.AddProperty("DrawSize", &UWidgetComponent::DrawSize, CPF_Edit);
}

// An unchanged class keeps the live widget and its state. Before play only the class is stored,
// for BeginPlay to use; a null class in play just removes the old widget, as InitWidget then
// returns early.
void UWidgetComponent::SetWidgetClass(TSubclassOf<UUserWidget> InWidgetClass)
{
    if (WidgetClass.Get() == InWidgetClass.Get())
        return;
    WidgetClass = InWidgetClass;
    if (!HasBegunPlay())
        return;
    ReleaseWidget();
    InitWidget();
}

void UWidgetComponent::InitWidget()
{
    if (!HasBegunPlay() || Widget.IsValid() || !WidgetClass.Get() || IsGarbage())
        return;
    UWorld* World = GetWorld();
    APlayerController* Player = World ? World->GetFirstPlayerController() : nullptr;
    UUserWidget* Made = CreateWidget(Player, WidgetClass.Get());
    if (!Made)
        return;
    Widget = Made;
    // The callback belongs to the widget, which may outlive the component, so it holds the
    // component weakly and answers false once that is gone.
    TWeakObjectPtr<UWidgetComponent> Self(this);
    Made->SetScreenPlacement([Self](int32 Width, int32 Height, float Scale, FVector2D& OutPos, FVector2D& OutSize) {
        const UWidgetComponent* Component = Self.Get();
        return Component && Component->PlaceWidget(Width, Height, Scale, OutPos, OutSize);
    });
    Made->AddToViewport(WorldWidgetZOrder);
}

bool UWidgetComponent::IsWidgetVisible() const
{
    if (!IsRegistered() || IsGarbage())
        return false;
    const AActor* Owner = GetOwner();
    if (Owner && (Owner->IsHidden() || Owner->IsActorBeingDestroyed()))
        return false;
    // Only its own flags: a parent's do not carry down unless they were set with propagation (a
    // character's capsule is hidden in game, and its life bar still shows).
    return IsVisible();
}

bool UWidgetComponent::ProjectWorldToScreen(const FMinimalViewInfo& View, const FVector& WorldLocation, const FVector2D& ViewportSize,
                                            FVector2D& OutScreenPosition)
{
    const FQuat Rotation(View.Rotation);
    const FVector Delta = WorldLocation - View.Location;
    const double Depth = FVector::DotProduct(Delta, Rotation.GetAxisX());
    // The negated test refuses a NaN depth too; past this line Depth is positive and can divide.
    if (!(Depth > 1e-4) || ViewportSize.X <= 0.0 || ViewportSize.Y <= 0.0)
        return false;
    // The renderer's perspective: the horizontal field of view spans the width, square pixels.
    const double TanHalf = std::tan(double(std::clamp(View.FOV, 5.f, 170.f)) * 0.5 * 3.14159265358979323846 / 180.0);
    // Pixels per world unit at this depth. With a 90 degree view 1920 px wide, TanHalf is 1, so at
    // depth 1000 this is 960 / 1000 = 0.96, and a point 100 units to the right lands at X = 960 +
    // 96 = 1056.
    const double PxPerUnit = ViewportSize.X * 0.5 / (Depth * TanHalf);
    OutScreenPosition.X = ViewportSize.X * 0.5 + FVector::DotProduct(Delta, Rotation.GetAxisY()) * PxPerUnit;
    OutScreenPosition.Y = ViewportSize.Y * 0.5 - FVector::DotProduct(Delta, Rotation.GetAxisZ()) * PxPerUnit;
    return true;
}

bool UWidgetComponent::PlaceWidget(int32 Width, int32 Height, float Scale, FVector2D& OutPos, FVector2D& OutSize) const
{
    if (!IsWidgetVisible())
        return false;
    const UUserWidget* Live = Widget.Get();
    APlayerController* Player = Live ? Live->GetOwningPlayer() : nullptr;
    if (!Player)
        if (UWorld* World = GetWorld())
            Player = World->GetFirstPlayerController();
    if (!Player || !Player->PlayerCameraManager)
        return false;
    // The player's camera is drawn into its band of a shared screen (the whole screen for one).
    int32 BandX = 0, BandY = 0, BandWidth = Width, BandHeight = Height;
    FSplitScreenLayout::ToPixels(FSplitScreenLayout::GetPlayerBand(Player), Width, Height, BandX, BandY, BandWidth, BandHeight);
    FVector2D Screen;
    if (!ProjectWorldToScreen(Player->PlayerCameraManager->GetCameraCacheView(), GetComponentLocation(), FVector2D(double(BandWidth), double(BandHeight)),
                              Screen))
        return false;
    OutSize = DrawSize;
    // Adding the band's corner turns band pixels into screen pixels, and dividing by Scale turns
    // those into layout units, which DrawSize is already in. At Scale 2, a point at 1920 px with
    // DrawSize.X 500 gives 960 - 250 = 710.
    OutPos = FVector2D((Screen.X + BandX) / double(Scale) - DrawSize.X * 0.5, (Screen.Y + BandY) / double(Scale) - DrawSize.Y * 0.5);
    return true;
}

void UWidgetComponent::BeginPlay()
{
    Super::BeginPlay();
    InitWidget();
}

void UWidgetComponent::ReleaseWidget()
{
    UUserWidget* Live = Widget.Get();
    // Cleared before the calls below, so that code they reach finds no widget here.
    Widget.Reset();
    if (!Live)
        return;
    Live->RemoveFromParent();
    Live->ConditionalDestroy();
}

void UWidgetComponent::EndPlay(EEndPlayReason::Type Reason)
{
    ReleaseWidget();
    Super::EndPlay(Reason);
}

void UWidgetComponent::OnComponentDestroyed(bool bDestroyingHierarchy)
{
    ReleaseWidget();
    Super::OnComponentDestroyed(bDestroyingHierarchy);
}

void UWidgetComponent::BeginDestroy()
{
    // Torn down without ending play (a world freed at once): the widget leaves the screen; its
    // owner frees it.
    if (UUserWidget* Live = Widget.Get())
    {
        Widget.Reset();
        Live->RemoveFromParent();
        Live->MarkAsGarbage();
    }
    Super::BeginDestroy();
}
