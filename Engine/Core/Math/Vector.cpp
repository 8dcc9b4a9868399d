/*
 * Limits vector lengths, derives orientations from directions and formats vectors as text. The
 * orientation functions all go through Rotation, so they share its zero roll.
 */
#include "Core/Math/Vector.h"

FVector FVector::GetClampedToMaxSize(double MaxSize) const
{
    if (MaxSize < KINDA_SMALL_NUMBER)
        return FVector();
    const double SquareSum = SizeSquared();
    // Comparing squares avoids a square root for vectors already short enough. (6, 8, 0) limited
    // to 5 is scaled by 5 / 10 to (3, 4, 0).
    if (SquareSum > MaxSize * MaxSize)
        return *this * (MaxSize / std::sqrt(SquareSum));
    return *this;
}

FVector FVector::GetClampedToMaxSize2D(double MaxSize) const
{
    if (MaxSize < KINDA_SMALL_NUMBER)
        return {0.0, 0.0, Z};
    const double SquareSum = SizeSquared2D();
    if (SquareSum > MaxSize * MaxSize)
    {
        const double Scale = MaxSize / std::sqrt(SquareSum);
        return {X * Scale, Y * Scale, Z};
    }
    return *this;
}

FVector FVector::GetClampedToSize(double MinSize, double MaxSize) const
{
    const double Length = Size();
    // A zero vector has no direction to stretch, so MinSize is not honoured here.
    if (Length <= SMALL_NUMBER)
        return FVector();
    return *this * (FMath::Clamp(Length, MinSize, MaxSize) / Length);
}

FRotator FVector::Rotation() const
{
    // Yaw from the horizontal direction, pitch from the elevation above the horizontal plane.
    const double Yaw = FMath::RadiansToDegrees(std::atan2(Y, X));
    // The second argument is never negative, which keeps pitch within [-90, 90]; straight up gives
    // 90 without a division by zero.
    const double Pitch = FMath::RadiansToDegrees(std::atan2(Z, std::sqrt(X * X + Y * Y)));
    return {Pitch, Yaw, 0.0};
}

FRotator FVector::ToOrientationRotator() const { return Rotation(); }

FQuat FVector::ToOrientationQuat() const { return FQuat(Rotation()); }

FString FVector::ToString() const { return FString::Printf("X=%.3f Y=%.3f Z=%.3f", X, Y, Z); }
