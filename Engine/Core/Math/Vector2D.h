// FVector2D: a 2D vector of doubles (X, Y), used for screen positions, sizes, ranges and the
// horizontal part of world vectors. Arithmetic is component-wise; | is the dot product and ^ the 2D
// cross product (a scalar).
#pragma once

#include "Core/Math/MathUtility.h"
#include "Core/String.h"

struct FVector;

struct FVector2D
{
    double X = 0.0;
    double Y = 0.0;

    static const FVector2D ZeroVector;
    static const FVector2D UnitVector;

    // Zero vector.
    constexpr FVector2D() = default;
    constexpr FVector2D(double InX, double InY) : X(InX), Y(InY) {}
    // Both components set to InF.
    constexpr explicit FVector2D(double InF) : X(InF), Y(InF) {}
    // The X and Y of a 3D vector (Z dropped).
    explicit FVector2D(const FVector& V);

    constexpr FVector2D operator+(const FVector2D& V) const { return {X + V.X, Y + V.Y}; }
    constexpr FVector2D operator-(const FVector2D& V) const { return {X - V.X, Y - V.Y}; }
    constexpr FVector2D operator*(const FVector2D& V) const { return {X * V.X, Y * V.Y}; }
    constexpr FVector2D operator/(const FVector2D& V) const { return {X / V.X, Y / V.Y}; }
    constexpr FVector2D operator*(double S) const { return {X * S, Y * S}; }
    constexpr FVector2D operator/(double S) const { return {X / S, Y / S}; }
    constexpr FVector2D operator+(double S) const { return {X + S, Y + S}; }
    constexpr FVector2D operator-(double S) const { return {X - S, Y - S}; }
    constexpr FVector2D operator-() const { return {-X, -Y}; }
    // Dot product.
    constexpr double operator|(const FVector2D& V) const { return X * V.X + Y * V.Y; }
    // 2D cross product: X * V.Y - Y * V.X (positive when V is turned toward +Y from this).
    constexpr double operator^(const FVector2D& V) const { return X * V.Y - Y * V.X; }
    FVector2D& operator+=(const FVector2D& V) { X += V.X; Y += V.Y; return *this; }
    FVector2D& operator-=(const FVector2D& V) { X -= V.X; Y -= V.Y; return *this; }
    FVector2D& operator*=(const FVector2D& V) { X *= V.X; Y *= V.Y; return *this; }
    FVector2D& operator*=(double S) { X *= S; Y *= S; return *this; }
    FVector2D& operator/=(double S) { X /= S; Y /= S; return *this; }
    constexpr bool operator==(const FVector2D& V) const { return X == V.X && Y == V.Y; }
    constexpr bool operator!=(const FVector2D& V) const { return !(*this == V); }
    // Index 0 is X; any other index reads Y.
    double& operator[](int32 Index) { return Index == 0 ? X : Y; }
    double operator[](int32 Index) const { return Index == 0 ? X : Y; }

    static constexpr double DotProduct(const FVector2D& A, const FVector2D& B) { return A | B; }
    static constexpr double CrossProduct(const FVector2D& A, const FVector2D& B) { return A ^ B; }
    static double Distance(const FVector2D& A, const FVector2D& B) { return (B - A).Size(); }
    static constexpr double DistSquared(const FVector2D& A, const FVector2D& B) { return (B - A).SizeSquared(); }

    double Size() const { return std::sqrt(X * X + Y * Y); }
    constexpr double SizeSquared() const { return X * X + Y * Y; }
    // Unit vector in the same direction; zero when the squared length is below Tolerance.
    FVector2D GetSafeNormal(double Tolerance = SMALL_NUMBER) const
    {
        const double SquareSum = SizeSquared();
        if (SquareSum < Tolerance)
            return ZeroVector;
        return *this * (1.0 / std::sqrt(SquareSum));
    }
    // Normalises in place; a vector too short to normalise becomes zero and false is returned.
    bool Normalize(double Tolerance = SMALL_NUMBER)
    {
        const double SquareSum = SizeSquared();
        if (SquareSum < Tolerance)
        {
            *this = ZeroVector;
            return false;
        }
        *this *= 1.0 / std::sqrt(SquareSum);
        return true;
    }
    bool IsNearlyZero(double Tolerance = KINDA_SMALL_NUMBER) const { return FMath::Abs(X) <= Tolerance && FMath::Abs(Y) <= Tolerance; }
    constexpr bool IsZero() const { return X == 0.0 && Y == 0.0; }
    bool Equals(const FVector2D& V, double Tolerance = KINDA_SMALL_NUMBER) const
    {
        return FMath::Abs(X - V.X) <= Tolerance && FMath::Abs(Y - V.Y) <= Tolerance;
    }
    FVector2D GetAbs() const { return {FMath::Abs(X), FMath::Abs(Y)}; }
    double GetMax() const { return FMath::Max(X, Y); }
    double GetMin() const { return FMath::Min(X, Y); }
    // This vector turned by AngleDeg degrees (positive turns +X toward +Y).
    FVector2D GetRotated(double AngleDeg) const;
    // "X=%.3f Y=%.3f".
    FString ToString() const;
};

constexpr FVector2D operator*(double S, const FVector2D& V) { return V * S; }

inline constexpr FVector2D FVector2D::ZeroVector{0.0, 0.0};
inline constexpr FVector2D FVector2D::UnitVector{1.0, 1.0};
