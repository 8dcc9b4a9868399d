/*
 * Walks a pawn along a found path, one corner after another, until it is close enough to the goal.
 * RequestMove stores the path, and each tick tests for arrival, advances the corner and steers the
 * pawn. A move that has started ends through Finish, which resets the state and tells an AI
 * controller the result.
 */
#include "AI/PathFollowingComponent.h"

#include "AI/AIController.h"
#include "Framework/CapsuleComponent.h"
#include "Framework/CharacterMovementComponent.h"
#include "Framework/Pawn.h"
#include "Framework/PawnMovementComponent.h"

GF_IMPLEMENT_CLASS(UPathFollowingComponent, "/Script/AIModule")

UPathFollowingComponent::UPathFollowingComponent()
{
    PrimaryComponentTick.bCanEverTick = true;
    PrimaryComponentTick.TickGroup = TG_PrePhysics;
}

APawn* UPathFollowingComponent::GetPawn() const
{
    const auto* Controller = Cast<AController>(GetOwner());
    return Controller ? Controller->GetPawn() : nullptr;
}

void UPathFollowingComponent::RequestMove(const FNavPathResult& InPath, float InAcceptanceRadius, bool bInStopOnOverlap)
{
    // The running move is finished first, so its Aborted result is reported before the new path
    // replaces its state.
    if (Status == EPathFollowingStatus::Moving)
        Finish(EPathFollowingResult::Aborted);
    if (!InPath.bFound || InPath.Points.empty())
    {
        // A rejected path leaves the component idle and shows only in LastResult; the controller
        // is not called.
        LastResult = EPathFollowingResult::Invalid;
        return;
    }
    Path = InPath;
    CornerIndex = Path.Points.size() > 1 ? 1 : 0;  // the first point is where the pawn stands
    AcceptanceRadius = std::max(0.f, InAcceptanceRadius);
    bStopOnOverlap = bInStopOnOverlap;
    Status = EPathFollowingStatus::Moving;
}

void UPathFollowingComponent::AbortMove()
{
    if (Status == EPathFollowingStatus::Moving)
        Finish(EPathFollowingResult::Aborted);
}

bool UPathFollowingComponent::HasReached(const APawn& Pawn, const FVector& Goal, float Radius, bool bInStopOnOverlap) const
{
    // Distance is horizontal, so height is ignored. With a radius of 50 above the minimum and a
    // capsule radius of 34, stopping on overlap accepts 84 cm.
    double Reach = std::max(double(Radius), double(MinArrivalDistance));
    if (bInStopOnOverlap)
        if (const auto* Capsule = Cast<UCapsuleComponent>(Pawn.GetRootComponent()))
            Reach += Capsule->GetScaledCapsuleRadius();
    return FVector::DistSquared2D(Pawn.GetActorLocation(), Goal) <= Reach * Reach;
}

void UPathFollowingComponent::Finish(EPathFollowingResult::Type Result)
{
    // The state is reset before the controller is called, so a new move requested from
    // OnMoveCompleted is not overwritten here.
    Status = EPathFollowingStatus::Idle;
    LastResult = Result;
    Path = FNavPathResult();
    CornerIndex = 0;
    if (auto* Controller = Cast<AAIController>(GetOwner()))
        Controller->OnMoveCompleted(Result);
}

void UPathFollowingComponent::TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction)
{
    if (Status != EPathFollowingStatus::Moving)
        return;
    APawn* Pawn = GetPawn();
    if (!IsValid(Pawn) || Pawn->IsActorBeingDestroyed())
    {
        Finish(EPathFollowingResult::Aborted);
        return;
    }
    if (HasReached(*Pawn, GetGoal(), AcceptanceRadius, bStopOnOverlap))
    {
        Finish(EPathFollowingResult::Success);
        return;
    }
    const FVector Location = Pawn->GetActorLocation();
    const int32 Last = int32(Path.Points.size()) - 1;
    // Several close corners can be passed in one tick. The last point is never skipped; arrival
    // there is decided by HasReached.
    while (CornerIndex < Last && FVector::DistSquared2D(Location, Path.Points[size_t(CornerIndex)]) <= double(CornerReachRadius) * CornerReachRadius)
        ++CornerIndex;
    const FVector ToCorner = Path.Points[size_t(CornerIndex)] - Location;
    const FVector Flat(ToCorner.X, ToCorner.Y, 0.0);
    const FVector Direction = Flat.GetSafeNormal();
    if (Direction.IsZero())
        return;
    auto* Movement = Pawn->FindComponentByClass<UPawnMovementComponent>();
    const double MaxSpeed = Movement ? double(Movement->GetMaxSpeed()) : 0.0;
    // On the last leg, slow down so that this frame's step ends on the goal rather than past it.
    double Scale = 1.0;
    // At 600 cm/s and a 0.1 s frame a full step is 60 cm; with 15 cm left the scale is 0.25, or
    // 150 cm/s.
    if (CornerIndex == Last && MaxSpeed > 0.0 && DeltaTime > 0.f)
        Scale = std::clamp(Flat.Size() / (MaxSpeed * double(DeltaTime)), 0.0, 1.0);
    // Character movement takes a velocity, other pawns a direction with the scale as input
    // strength.
    if (auto* Character = Cast<UCharacterMovementComponent>(Movement))
        Character->RequestDirectMove(Direction * (MaxSpeed * Scale), false);
    else
        Pawn->AddMovementInput(Direction, float(Scale));
}
