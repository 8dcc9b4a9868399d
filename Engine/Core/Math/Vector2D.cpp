/*
 * Builds 2D vectors from the X and Y of 3D ones, rotates them and prints them.
 */
#include "Core/Math/Vector2D.h"

#include "Core/Math/Vector.h"

FVector2D::FVector2D(const FVector& V) : X(V.X), Y(V.Y) {}

FVector2D FVector2D::GetRotated(double AngleDeg) const
{
    const double Rad = FMath::DegreesToRadians(AngleDeg);
    const double S = std::sin(Rad);
    const double C = std::cos(Rad);
    // Positive angles turn +X toward +Y.
    return {C * X - S * Y, S * X + C * Y};
}

FString FVector2D::ToString() const { return FString::Printf("X=%.3f Y=%.3f", X, Y); }
