/*
 * Passes input queries on to the owning pawn, which holds the vectors; nothing is stored here, and
 * an owner that is not a pawn reads as zero input.
 */
#include "Framework/PawnMovementComponent.h"

#include "Framework/Pawn.h"

GF_IMPLEMENT_CLASS(UPawnMovementComponent, "/Script/Engine")

APawn* UPawnMovementComponent::GetPawnOwner() const { return Cast<APawn>(GetOwner()); }

FVector UPawnMovementComponent::ConsumeInputVector()
{
    APawn* Pawn = GetPawnOwner();
    // Empties the pawn's accumulator, so a second reader gets zero.
    return Pawn ? Pawn->ConsumeMovementInputVector() : FVector::ZeroVector;
}

FVector UPawnMovementComponent::GetPendingInputVector() const
{
    const APawn* Pawn = GetPawnOwner();
    return Pawn ? Pawn->GetPendingMovementInputVector() : FVector::ZeroVector;
}

FVector UPawnMovementComponent::GetLastInputVector() const
{
    const APawn* Pawn = GetPawnOwner();
    return Pawn ? Pawn->GetLastMovementInputVector() : FVector::ZeroVector;
}
