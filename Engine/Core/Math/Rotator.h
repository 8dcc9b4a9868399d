// FRotator: an orientation as three angles in degrees, (Pitch, Yaw, Roll). The rotation is applied
// as roll about X, then pitch about Y, then yaw about Z: positive pitch lifts the forward vector
// toward +Z, positive yaw turns +X toward +Y, positive roll dips the right vector (+Y) toward -Z.
// Angles are not wrapped automatically; comparisons (Equals, IsNearlyZero) wrap the differences.
#pragma once

#include "Core/Math/Vector.h"

struct FQuat;

struct FRotator
{
    double Pitch = 0.0; // degrees, about the right axis (Y); positive looks up
    double Yaw = 0.0;   // degrees, about the up axis (Z); positive turns right
    double Roll = 0.0;  // degrees, about the forward axis (X); positive banks right

    static const FRotator ZeroRotator;

    constexpr FRotator() = default;
    constexpr FRotator(double InPitch, double InYaw, double InRoll) : Pitch(InPitch), Yaw(InYaw), Roll(InRoll) {}
    // All three angles set to InF.
    constexpr explicit FRotator(double InF) : Pitch(InF), Yaw(InF), Roll(InF) {}
    // Same as Q.Rotator(): pitch in [-90, 90], yaw and roll in (-180, 180].
    explicit FRotator(const FQuat& Q);

    constexpr FRotator operator+(const FRotator& R) const { return {Pitch + R.Pitch, Yaw + R.Yaw, Roll + R.Roll}; }
    constexpr FRotator operator-(const FRotator& R) const { return {Pitch - R.Pitch, Yaw - R.Yaw, Roll - R.Roll}; }
    constexpr FRotator operator*(double S) const { return {Pitch * S, Yaw * S, Roll * S}; }
    FRotator& operator+=(const FRotator& R) { Pitch += R.Pitch; Yaw += R.Yaw; Roll += R.Roll; return *this; }
    FRotator& operator-=(const FRotator& R) { Pitch -= R.Pitch; Yaw -= R.Yaw; Roll -= R.Roll; return *this; }
    FRotator& operator*=(double S) { Pitch *= S; Yaw *= S; Roll *= S; return *this; }
    // Exact comparison of the stored angles; use Equals to compare orientations per axis.
    constexpr bool operator==(const FRotator& R) const { return Pitch == R.Pitch && Yaw == R.Yaw && Roll == R.Roll; }
    constexpr bool operator!=(const FRotator& R) const { return !(*this == R); }

    // Adds to each angle in place and returns this rotator.
    FRotator& Add(double DeltaPitch, double DeltaYaw, double DeltaRoll)
    {
        Pitch += DeltaPitch;
        Yaw += DeltaYaw;
        Roll += DeltaRoll;
        return *this;
    }

    // Angle wrapped into [0, 360).
    static double ClampAxis(double Angle)
    {
        // fmod leaves an angle within (-360, 360) as it is: skip it for the common cases.
        if (Angle >= 0.0 && Angle < 360.0)
            return Angle;
        if (!(Angle > -360.0 && Angle < 0.0))
            Angle = FMath::FmodTurn(Angle);
        if (Angle < 0.0)
            Angle += 360.0;
        // A tiny negative input rounds up to exactly 360 above.
        return Angle >= 360.0 ? 0.0 : Angle;
    }
    // Angle wrapped into (-180, 180].
    static double NormalizeAxis(double Angle)
    {
        Angle = ClampAxis(Angle);
        return Angle > 180.0 ? Angle - 360.0 : Angle;
    }

    // Each angle wrapped into (-180, 180].
    FRotator GetNormalized() const { return {NormalizeAxis(Pitch), NormalizeAxis(Yaw), NormalizeAxis(Roll)}; }
    void Normalize() { *this = GetNormalized(); }
    // Each angle wrapped into [0, 360).
    FRotator GetDenormalized() const { return {ClampAxis(Pitch), ClampAxis(Yaw), ClampAxis(Roll)}; }
    FRotator Clamp() const { return GetDenormalized(); }

    // True when each axis differs from R's by at most Tolerance degrees, after wrapping the
    // difference into (-180, 180] (so yaw 359 equals yaw -1).
    bool Equals(const FRotator& R, double Tolerance = KINDA_SMALL_NUMBER) const
    {
        return FMath::Abs(NormalizeAxis(Pitch - R.Pitch)) <= Tolerance && FMath::Abs(NormalizeAxis(Yaw - R.Yaw)) <= Tolerance &&
               FMath::Abs(NormalizeAxis(Roll - R.Roll)) <= Tolerance;
    }
    // True when every wrapped angle is within Tolerance of 0 (so 360 counts as zero).
    bool IsNearlyZero(double Tolerance = KINDA_SMALL_NUMBER) const
    {
        return FMath::Abs(NormalizeAxis(Pitch)) <= Tolerance && FMath::Abs(NormalizeAxis(Yaw)) <= Tolerance &&
               FMath::Abs(NormalizeAxis(Roll)) <= Tolerance;
    }
    // True when every angle is a whole number of turns.
    bool IsZero() const { return ClampAxis(Pitch) == 0.0 && ClampAxis(Yaw) == 0.0 && ClampAxis(Roll) == 0.0; }
    bool ContainsNaN() const { return !std::isfinite(Pitch) || !std::isfinite(Yaw) || !std::isfinite(Roll); }

    // Forward direction (unit): (cos P cos Y, cos P sin Y, sin P).
    FVector Vector() const;
    FVector GetForwardVector() const { return Vector(); }
    // Right direction (unit) of the rotated frame.
    FVector GetRightVector() const;
    // Up direction (unit) of the rotated frame.
    FVector GetUpVector() const;
    // V expressed in this rotation's frame turned into world space.
    FVector RotateVector(const FVector& V) const;
    // Inverse of RotateVector.
    FVector UnrotateVector(const FVector& V) const;
    FQuat Quaternion() const;
    // The rotator of the inverse rotation.
    FRotator GetInverse() const;
    // (Roll, Pitch, Yaw) as a vector, the order of rotations about X, Y, Z.
    FVector Euler() const { return {Roll, Pitch, Yaw}; }
    static FRotator MakeFromEuler(const FVector& Euler) { return {Euler.Y, Euler.Z, Euler.X}; }

    // "P=%f Y=%f R=%f".
    FString ToString() const;
};

constexpr FRotator operator*(double S, const FRotator& R) { return R * S; }

inline constexpr FRotator FRotator::ZeroRotator{0.0, 0.0, 0.0};
