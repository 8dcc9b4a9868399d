// FQuat: a rotation as a unit quaternion (X, Y, Z, W) of doubles. A * B is the rotation that
// applies B first and then A; RotateVector applies the rotation to a vector. Angles given to FQuat
// are in radians (FRotator is the degree-based form). Q and -Q are the same rotation and compare
// equal under Equals.
#pragma once

#include "Core/Math/Vector.h"

struct FRotator;

struct FQuat
{
    double X = 0.0;
    double Y = 0.0;
    double Z = 0.0;
    double W = 1.0;

    static const FQuat Identity;

    // The identity rotation.
    constexpr FQuat() = default;
    constexpr FQuat(double InX, double InY, double InZ, double InW) : X(InX), Y(InY), Z(InZ), W(InW) {}
    // Rotation by AngleRad radians about Axis (which must be a unit vector). Positive angles turn
    // the way of the right-hand rule on the numeric axes: about +Z, +X turns toward +Y.
    FQuat(const FVector& Axis, double AngleRad);
    // Same rotation as R.
    explicit FQuat(const FRotator& R);
    static FQuat MakeFromRotator(const FRotator& R) { return FQuat(R); }

    // Composition: (A * B).RotateVector(V) == A.RotateVector(B.RotateVector(V)).
    constexpr FQuat operator*(const FQuat& Q) const
    {
        return {W * Q.X + X * Q.W + Y * Q.Z - Z * Q.Y,
                W * Q.Y - X * Q.Z + Y * Q.W + Z * Q.X,
                W * Q.Z + X * Q.Y - Y * Q.X + Z * Q.W,
                W * Q.W - X * Q.X - Y * Q.Y - Z * Q.Z};
    }
    FQuat& operator*=(const FQuat& Q) { return *this = *this * Q; }
    // Rotates V (same as RotateVector).
    FVector operator*(const FVector& V) const { return RotateVector(V); }
    constexpr FQuat operator*(double S) const { return {X * S, Y * S, Z * S, W * S}; }
    constexpr FQuat operator+(const FQuat& Q) const { return {X + Q.X, Y + Q.Y, Z + Q.Z, W + Q.W}; }
    constexpr FQuat operator-(const FQuat& Q) const { return {X - Q.X, Y - Q.Y, Z - Q.Z, W - Q.W}; }
    constexpr FQuat operator-() const { return {-X, -Y, -Z, -W}; }
    // 4D dot product.
    constexpr double operator|(const FQuat& Q) const { return X * Q.X + Y * Q.Y + Z * Q.Z + W * Q.W; }
    // Exact comparison of the components.
    constexpr bool operator==(const FQuat& Q) const { return X == Q.X && Y == Q.Y && Z == Q.Z && W == Q.W; }
    constexpr bool operator!=(const FQuat& Q) const { return !(*this == Q); }

    FVector RotateVector(const FVector& V) const
    {
        // V' = V + 2w(q x V) + 2 q x (q x V), written with T = 2 (q x V).
        const FVector Q(X, Y, Z);
        const FVector T = (Q ^ V) * 2.0;
        return V + T * W + (Q ^ T);
    }
    FVector UnrotateVector(const FVector& V) const
    {
        const FVector Q(-X, -Y, -Z);
        const FVector T = (Q ^ V) * 2.0;
        return V + T * W + (Q ^ T);
    }
    // Inverse rotation (the conjugate; assumes a unit quaternion).
    constexpr FQuat Inverse() const { return {-X, -Y, -Z, W}; }

    double Size() const { return std::sqrt(X * X + Y * Y + Z * Z + W * W); }
    constexpr double SizeSquared() const { return X * X + Y * Y + Z * Z + W * W; }
    // Scales to unit length; a quaternion with squared size below Tolerance becomes the identity.
    void Normalize(double Tolerance = SMALL_NUMBER)
    {
        const double SquareSum = SizeSquared();
        if (SquareSum >= Tolerance)
        {
            const double Scale = 1.0 / std::sqrt(SquareSum);
            X *= Scale;
            Y *= Scale;
            Z *= Scale;
            W *= Scale;
        }
        else
        {
            *this = FQuat();
        }
    }
    FQuat GetNormalized(double Tolerance = SMALL_NUMBER) const
    {
        FQuat Result = *this;
        Result.Normalize(Tolerance);
        return Result;
    }
    bool IsNormalized() const { return FMath::Abs(1.0 - SizeSquared()) < 0.01; }
    // True when both quaternions are the same rotation within Tolerance per component (Q and -Q
    // represent the same rotation and compare equal).
    bool Equals(const FQuat& Q, double Tolerance = KINDA_SMALL_NUMBER) const
    {
        const bool bSame = FMath::Abs(X - Q.X) <= Tolerance && FMath::Abs(Y - Q.Y) <= Tolerance && FMath::Abs(Z - Q.Z) <= Tolerance &&
                           FMath::Abs(W - Q.W) <= Tolerance;
        const bool bNegated = FMath::Abs(X + Q.X) <= Tolerance && FMath::Abs(Y + Q.Y) <= Tolerance && FMath::Abs(Z + Q.Z) <= Tolerance &&
                              FMath::Abs(W + Q.W) <= Tolerance;
        return bSame || bNegated;
    }
    bool IsIdentity(double Tolerance = SMALL_NUMBER) const { return Equals(FQuat(), Tolerance); }
    bool ContainsNaN() const { return !std::isfinite(X) || !std::isfinite(Y) || !std::isfinite(Z) || !std::isfinite(W); }

    // The equivalent rotator: pitch in [-90, 90], yaw and roll in (-180, 180]. At pitch +-90
    // (where yaw and roll turn about the same axis) the whole turn is reported as yaw and roll is 0.
    FRotator Rotator() const;

    FVector GetAxisX() const { return RotateVector(FVector(1.0, 0.0, 0.0)); }
    FVector GetAxisY() const { return RotateVector(FVector(0.0, 1.0, 0.0)); }
    FVector GetAxisZ() const { return RotateVector(FVector(0.0, 0.0, 1.0)); }
    FVector GetForwardVector() const { return GetAxisX(); }
    FVector GetRightVector() const { return GetAxisY(); }
    FVector GetUpVector() const { return GetAxisZ(); }

    // Rotation angle in radians, in [0, 2 PI].
    double GetAngle() const { return 2.0 * FMath::Acos(W); }
    // Unit rotation axis; +X for (nearly) no rotation.
    FVector GetRotationAxis() const;
    void ToAxisAndAngle(FVector& OutAxis, double& OutAngleRad) const
    {
        OutAxis = GetRotationAxis();
        OutAngleRad = GetAngle();
    }
    // Angle in radians of the smallest rotation taking this orientation to Q, in [0, PI].
    double AngularDistance(const FQuat& Q) const;

    // Spherical interpolation along the shorter arc; Alpha 0 gives A, 1 gives B (or -B). The result
    // is normalised.
    static FQuat Slerp(const FQuat& A, const FQuat& B, double Alpha);
    // The smallest rotation taking unit vector A onto unit vector B.
    static FQuat FindBetweenNormals(const FVector& A, const FVector& B);
    // The smallest rotation taking the direction of A onto the direction of B (any lengths).
    static FQuat FindBetweenVectors(const FVector& A, const FVector& B);

    // "X=%.9f Y=%.9f Z=%.9f W=%.9f".
    FString ToString() const;
};

inline constexpr FQuat FQuat::Identity{0.0, 0.0, 0.0, 1.0};
