/*
 * Start records where the owner stands and where it should go; TickComponent then moves it there
 * by linear interpolation and finally calls the named function on the owner.
 */
#include "Framework/TimedMoveComponent.h"
#include "Object/Reflect.h"

#include "Core/Log.h"
#include "Framework/Actor.h"

#include <algorithm>

GF_IMPLEMENT_CLASS(UTimedMoveComponent, "/Script/Engine")

UTimedMoveComponent::UTimedMoveComponent() { PrimaryComponentTick.bCanEverTick = true; }

void UTimedMoveComponent::Start(const FVector& InTarget, float InDuration, FName InOnArrived)
{
    AActor* Owner = GetOwner();
    if (!Owner)
        return;
    From = Owner->GetActorLocation();
    Target = InTarget;
    Duration = std::max(0.f, InDuration);
    Elapsed = 0.f;
    OnArrived = InOnArrived;
    bMoving = true;
}

void UTimedMoveComponent::TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction)
{
    AActor* Owner = GetOwner();
    if (!bMoving || !Owner)
        return;
    Elapsed += DeltaTime;
    // Capped at 1 so the last step lands on the target: Elapsed 2.1 of Duration 2 gives 1, not
    // 1.05. A zero duration gives 1 on the first tick and avoids a division by zero.
    const double Alpha = Duration > 0.f ? std::min(1.0, double(Elapsed) / double(Duration)) : 1.0;
    Owner->SetActorLocation(From + (Target - From) * Alpha);
    if (Alpha < 1.0)
        return;
    // Cleared before the call, so the called function can Start another move without having it
    // switched off afterwards.
    bMoving = false;
    FString Error;
    if (!OnArrived.IsNone() && !CallFunctionByName(Owner, OnArrived, nlohmann::json::array(), FPropertyContext(), &Error))
        GF_LOG(LogTemp, Warning, "%s: the move's end call failed: %s", *Owner->GetName(), *Error);
}
