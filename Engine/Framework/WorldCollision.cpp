// The world's collision queries. Until the collision scene serves them they find nothing.
#include "Framework/World.h"

bool UWorld::LineTraceSingleByChannel(FHitResult& OutHit, const FVector& Start, const FVector& End, ECollisionChannel, const FCollisionQueryParams&, const FCollisionResponseParams&) const
{
    OutHit = FHitResult(Start, End);
    return false;
}
bool UWorld::LineTraceMultiByChannel(std::vector<FHitResult>& OutHits, const FVector&, const FVector&, ECollisionChannel, const FCollisionQueryParams&, const FCollisionResponseParams&) const
{
    OutHits.clear();
    return false;
}
bool UWorld::LineTraceSingleByObjectType(FHitResult& OutHit, const FVector& Start, const FVector& End, const FCollisionObjectQueryParams&, const FCollisionQueryParams&) const
{
    OutHit = FHitResult(Start, End);
    return false;
}
bool UWorld::LineTraceMultiByObjectType(std::vector<FHitResult>& OutHits, const FVector&, const FVector&, const FCollisionObjectQueryParams&, const FCollisionQueryParams&) const
{
    OutHits.clear();
    return false;
}
bool UWorld::SweepSingleByChannel(FHitResult& OutHit, const FVector& Start, const FVector& End, const FQuat&, ECollisionChannel, const FCollisionShape&, const FCollisionQueryParams&, const FCollisionResponseParams&) const
{
    OutHit = FHitResult(Start, End);
    return false;
}
bool UWorld::SweepMultiByChannel(std::vector<FHitResult>& OutHits, const FVector&, const FVector&, const FQuat&, ECollisionChannel, const FCollisionShape&, const FCollisionQueryParams&, const FCollisionResponseParams&) const
{
    OutHits.clear();
    return false;
}
bool UWorld::SweepSingleByObjectType(FHitResult& OutHit, const FVector& Start, const FVector& End, const FQuat&, const FCollisionObjectQueryParams&, const FCollisionShape&, const FCollisionQueryParams&) const
{
    OutHit = FHitResult(Start, End);
    return false;
}
bool UWorld::SweepMultiByObjectType(std::vector<FHitResult>& OutHits, const FVector&, const FVector&, const FQuat&, const FCollisionObjectQueryParams&, const FCollisionShape&, const FCollisionQueryParams&) const
{
    OutHits.clear();
    return false;
}
bool UWorld::OverlapMultiByChannel(std::vector<FOverlapResult>& OutOverlaps, const FVector&, const FQuat&, ECollisionChannel, const FCollisionShape&, const FCollisionQueryParams&, const FCollisionResponseParams&) const
{
    OutOverlaps.clear();
    return false;
}
bool UWorld::OverlapMultiByObjectType(std::vector<FOverlapResult>& OutOverlaps, const FVector&, const FQuat&, const FCollisionObjectQueryParams&, const FCollisionShape&, const FCollisionQueryParams&) const
{
    OutOverlaps.clear();
    return false;
}
bool UWorld::OverlapBlockingTestByChannel(const FVector&, const FQuat&, ECollisionChannel, const FCollisionShape&, const FCollisionQueryParams&, const FCollisionResponseParams&) const
{
    return false;
}
