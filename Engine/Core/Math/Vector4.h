// FVector4: four doubles (X, Y, Z, W), the homogeneous form of a point (W = 1) or a direction
// (W = 0) for FMatrix, and a plain 4-component value elsewhere.
#pragma once

#include "Core/Math/Vector.h"

struct FVector4
{
    double X = 0.0;
    double Y = 0.0;
    double Z = 0.0;
    double W = 0.0;

    constexpr FVector4() = default;
    constexpr FVector4(double InX, double InY, double InZ, double InW) : X(InX), Y(InY), Z(InZ), W(InW) {}
    constexpr explicit FVector4(const FVector& V, double InW = 1.0) : X(V.X), Y(V.Y), Z(V.Z), W(InW) {}

    constexpr FVector4 operator+(const FVector4& V) const { return {X + V.X, Y + V.Y, Z + V.Z, W + V.W}; }
    constexpr FVector4 operator-(const FVector4& V) const { return {X - V.X, Y - V.Y, Z - V.Z, W - V.W}; }
    constexpr FVector4 operator*(double S) const { return {X * S, Y * S, Z * S, W * S}; }
    constexpr bool operator==(const FVector4& V) const { return X == V.X && Y == V.Y && Z == V.Z && W == V.W; }
    constexpr bool operator!=(const FVector4& V) const { return !(*this == V); }
    // 0..2 are X..Z, any other index reads W.
    double& operator[](int32 Index) { return Index == 0 ? X : (Index == 1 ? Y : (Index == 2 ? Z : W)); }
    double operator[](int32 Index) const { return Index == 0 ? X : (Index == 1 ? Y : (Index == 2 ? Z : W)); }

    // The first three components.
    constexpr FVector XYZ() const { return {X, Y, Z}; }
    bool Equals(const FVector4& V, double Tolerance = KINDA_SMALL_NUMBER) const
    {
        return FMath::Abs(X - V.X) <= Tolerance && FMath::Abs(Y - V.Y) <= Tolerance && FMath::Abs(Z - V.Z) <= Tolerance &&
               FMath::Abs(W - V.W) <= Tolerance;
    }
};
