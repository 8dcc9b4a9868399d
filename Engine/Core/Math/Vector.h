// FVector: a 3D vector of doubles in the world frame: left-handed, Z up, X forward, Y right, in
// centimetres. Arithmetic is component-wise; | is the dot product and ^ the cross product
// (X ^ Y = Z). Vector.h, Rotator.h and Quat.h include each other, so including any one of them
// makes all three types complete.
#pragma once

#include "Core/Math/MathUtility.h"
#include "Core/Math/Vector2D.h"
#include "Core/String.h"

struct FRotator;
struct FQuat;

struct FVector
{
    double X = 0.0;
    double Y = 0.0;
    double Z = 0.0;

    static const FVector ZeroVector;     // (0, 0, 0)
    static const FVector OneVector;      // (1, 1, 1)
    static const FVector UpVector;       // (0, 0, 1)
    static const FVector DownVector;     // (0, 0, -1)
    static const FVector ForwardVector;  // (1, 0, 0)
    static const FVector BackwardVector; // (-1, 0, 0)
    static const FVector RightVector;    // (0, 1, 0)
    static const FVector LeftVector;     // (0, -1, 0)
    static const FVector XAxisVector;    // (1, 0, 0)
    static const FVector YAxisVector;    // (0, 1, 0)
    static const FVector ZAxisVector;    // (0, 0, 1)

    // Zero vector.
    constexpr FVector() = default;
    constexpr FVector(double InX, double InY, double InZ) : X(InX), Y(InY), Z(InZ) {}
    // All three components set to InF.
    constexpr explicit FVector(double InF) : X(InF), Y(InF), Z(InF) {}
    constexpr explicit FVector(const FVector2D& V, double InZ = 0.0) : X(V.X), Y(V.Y), Z(InZ) {}

    constexpr FVector operator+(const FVector& V) const { return {X + V.X, Y + V.Y, Z + V.Z}; }
    constexpr FVector operator-(const FVector& V) const { return {X - V.X, Y - V.Y, Z - V.Z}; }
    // Component-wise product.
    constexpr FVector operator*(const FVector& V) const { return {X * V.X, Y * V.Y, Z * V.Z}; }
    // Component-wise quotient.
    constexpr FVector operator/(const FVector& V) const { return {X / V.X, Y / V.Y, Z / V.Z}; }
    constexpr FVector operator+(double S) const { return {X + S, Y + S, Z + S}; }
    constexpr FVector operator-(double S) const { return {X - S, Y - S, Z - S}; }
    constexpr FVector operator*(double S) const { return {X * S, Y * S, Z * S}; }
    constexpr FVector operator/(double S) const { return {X / S, Y / S, Z / S}; }
    constexpr FVector operator-() const { return {-X, -Y, -Z}; }
    // Dot product.
    constexpr double operator|(const FVector& V) const { return X * V.X + Y * V.Y + Z * V.Z; }
    // Cross product: ForwardVector ^ RightVector == UpVector.
    constexpr FVector operator^(const FVector& V) const
    {
        return {Y * V.Z - Z * V.Y, Z * V.X - X * V.Z, X * V.Y - Y * V.X};
    }
    FVector& operator+=(const FVector& V) { X += V.X; Y += V.Y; Z += V.Z; return *this; }
    FVector& operator-=(const FVector& V) { X -= V.X; Y -= V.Y; Z -= V.Z; return *this; }
    FVector& operator*=(const FVector& V) { X *= V.X; Y *= V.Y; Z *= V.Z; return *this; }
    FVector& operator/=(const FVector& V) { X /= V.X; Y /= V.Y; Z /= V.Z; return *this; }
    FVector& operator*=(double S) { X *= S; Y *= S; Z *= S; return *this; }
    FVector& operator/=(double S) { X /= S; Y /= S; Z /= S; return *this; }
    // Exact comparison; use Equals for a tolerance.
    constexpr bool operator==(const FVector& V) const { return X == V.X && Y == V.Y && Z == V.Z; }
    constexpr bool operator!=(const FVector& V) const { return !(*this == V); }
    // 0 is X, 1 is Y, any other index reads Z.
    double& operator[](int32 Index) { return Index == 0 ? X : (Index == 1 ? Y : Z); }
    double operator[](int32 Index) const { return Index == 0 ? X : (Index == 1 ? Y : Z); }

    static constexpr double DotProduct(const FVector& A, const FVector& B) { return A | B; }
    static constexpr FVector CrossProduct(const FVector& A, const FVector& B) { return A ^ B; }
    static constexpr double Dot(const FVector& A, const FVector& B) { return A | B; }
    static constexpr FVector Cross(const FVector& A, const FVector& B) { return A ^ B; }
    static double Dist(const FVector& A, const FVector& B) { return (B - A).Size(); }
    static double Distance(const FVector& A, const FVector& B) { return (B - A).Size(); }
    static constexpr double DistSquared(const FVector& A, const FVector& B) { return (B - A).SizeSquared(); }
    // Distance ignoring Z.
    static double Dist2D(const FVector& A, const FVector& B) { return (B - A).Size2D(); }
    static constexpr double DistSquared2D(const FVector& A, const FVector& B) { return (B - A).SizeSquared2D(); }
    // V with its component along the unit PlaneNormal removed.
    static constexpr FVector VectorPlaneProject(const FVector& V, const FVector& PlaneNormal)
    {
        return V - PlaneNormal * (V | PlaneNormal);
    }
    // Signed distance of Point from the plane through PlaneBase with unit normal PlaneNormal.
    static constexpr double PointPlaneDist(const FVector& Point, const FVector& PlaneBase, const FVector& PlaneNormal)
    {
        return (Point - PlaneBase) | PlaneNormal;
    }

    double Size() const { return std::sqrt(X * X + Y * Y + Z * Z); }
    constexpr double SizeSquared() const { return X * X + Y * Y + Z * Z; }
    // Length of the horizontal (X, Y) part.
    double Size2D() const { return std::sqrt(X * X + Y * Y); }
    constexpr double SizeSquared2D() const { return X * X + Y * Y; }

    // Unit vector in the same direction; the zero vector when the squared length is below Tolerance.
    FVector GetSafeNormal(double Tolerance = SMALL_NUMBER) const
    {
        const double SquareSum = SizeSquared();
        if (SquareSum < Tolerance)
            return FVector();
        if (SquareSum == 1.0)
            return *this;
        return *this * (1.0 / std::sqrt(SquareSum));
    }
    // Unit vector of the horizontal part (Z = 0); zero when that part's squared length is below Tolerance.
    FVector GetSafeNormal2D(double Tolerance = SMALL_NUMBER) const
    {
        const double SquareSum = SizeSquared2D();
        if (SquareSum < Tolerance)
            return FVector();
        const double Scale = 1.0 / std::sqrt(SquareSum);
        return {X * Scale, Y * Scale, 0.0};
    }
    // Divides by the length without any check.
    FVector GetUnsafeNormal() const { return *this * (1.0 / Size()); }
    // Normalises in place when the squared length is at least Tolerance and returns true; otherwise
    // leaves the vector unchanged and returns false.
    bool Normalize(double Tolerance = SMALL_NUMBER)
    {
        const double SquareSum = SizeSquared();
        if (SquareSum < Tolerance)
            return false;
        *this *= 1.0 / std::sqrt(SquareSum);
        return true;
    }
    // True when every component is within Tolerance of 0.
    bool IsNearlyZero(double Tolerance = KINDA_SMALL_NUMBER) const
    {
        return FMath::Abs(X) <= Tolerance && FMath::Abs(Y) <= Tolerance && FMath::Abs(Z) <= Tolerance;
    }
    constexpr bool IsZero() const { return X == 0.0 && Y == 0.0 && Z == 0.0; }
    // True when the squared length is within LengthSquaredTolerance of 1.
    bool IsUnit(double LengthSquaredTolerance = KINDA_SMALL_NUMBER) const
    {
        return FMath::Abs(1.0 - SizeSquared()) < LengthSquaredTolerance;
    }
    // True when the squared length is within 0.01 of 1.
    bool IsNormalized() const { return FMath::Abs(1.0 - SizeSquared()) < 0.01; }
    // Component-wise comparison within Tolerance.
    bool Equals(const FVector& V, double Tolerance = KINDA_SMALL_NUMBER) const
    {
        return FMath::Abs(X - V.X) <= Tolerance && FMath::Abs(Y - V.Y) <= Tolerance && FMath::Abs(Z - V.Z) <= Tolerance;
    }
    bool AllComponentsEqual(double Tolerance = KINDA_SMALL_NUMBER) const
    {
        return FMath::Abs(X - Y) <= Tolerance && FMath::Abs(X - Z) <= Tolerance && FMath::Abs(Y - Z) <= Tolerance;
    }
    bool ContainsNaN() const { return !std::isfinite(X) || !std::isfinite(Y) || !std::isfinite(Z); }

    // Shortened to MaxSize when longer; the zero vector when MaxSize < KINDA_SMALL_NUMBER.
    FVector GetClampedToMaxSize(double MaxSize) const;
    // Horizontal part shortened to MaxSize when longer; Z unchanged.
    FVector GetClampedToMaxSize2D(double MaxSize) const;
    // Length clamped to [MinSize, MaxSize], direction kept; a zero vector stays zero.
    FVector GetClampedToSize(double MinSize, double MaxSize) const;
    FVector GetAbs() const { return {FMath::Abs(X), FMath::Abs(Y), FMath::Abs(Z)}; }
    // Largest component.
    double GetMax() const { return FMath::Max(FMath::Max(X, Y), Z); }
    // Smallest component.
    double GetMin() const { return FMath::Min(FMath::Min(X, Y), Z); }
    double GetAbsMax() const { return FMath::Max(FMath::Max(FMath::Abs(X), FMath::Abs(Y)), FMath::Abs(Z)); }
    double GetAbsMin() const { return FMath::Min(FMath::Min(FMath::Abs(X), FMath::Abs(Y)), FMath::Abs(Z)); }
    FVector ComponentMax(const FVector& V) const { return {FMath::Max(X, V.X), FMath::Max(Y, V.Y), FMath::Max(Z, V.Z)}; }
    FVector ComponentMin(const FVector& V) const { return {FMath::Min(X, V.X), FMath::Min(Y, V.Y), FMath::Min(Z, V.Z)}; }
    // (+-1, +-1, +-1): the sign of each component, with 0 counted as positive.
    FVector GetSignVector() const { return {X >= 0.0 ? 1.0 : -1.0, Y >= 0.0 ? 1.0 : -1.0, Z >= 0.0 ? 1.0 : -1.0}; }
    // Projection onto A (any length); zero when A is zero.
    FVector ProjectOnTo(const FVector& A) const
    {
        const double ASq = A.SizeSquared();
        return ASq > 0.0 ? A * ((*this | A) / ASq) : FVector();
    }
    // Projection onto the unit vector Normal.
    constexpr FVector ProjectOnToNormal(const FVector& Normal) const { return Normal * (*this | Normal); }
    // Reflection across the plane with the unit normal MirrorNormal.
    constexpr FVector MirrorByVector(const FVector& MirrorNormal) const { return *this - MirrorNormal * (2.0 * (*this | MirrorNormal)); }
    // Yaw of the horizontal part in radians, in [-PI, PI].
    double HeadingAngle() const { return std::atan2(Y, X); }

    // The rotator whose forward vector points along this vector: yaw and pitch from the direction,
    // roll 0. The zero vector gives the zero rotator.
    FRotator Rotation() const;
    FRotator ToOrientationRotator() const;
    // Quaternion of Rotation().
    FQuat ToOrientationQuat() const;

    // "X=%.3f Y=%.3f Z=%.3f".
    FString ToString() const;
};

constexpr FVector operator*(double S, const FVector& V) { return V * S; }

inline constexpr FVector FVector::ZeroVector{0.0, 0.0, 0.0};
inline constexpr FVector FVector::OneVector{1.0, 1.0, 1.0};
inline constexpr FVector FVector::UpVector{0.0, 0.0, 1.0};
inline constexpr FVector FVector::DownVector{0.0, 0.0, -1.0};
inline constexpr FVector FVector::ForwardVector{1.0, 0.0, 0.0};
inline constexpr FVector FVector::BackwardVector{-1.0, 0.0, 0.0};
inline constexpr FVector FVector::RightVector{0.0, 1.0, 0.0};
inline constexpr FVector FVector::LeftVector{0.0, -1.0, 0.0};
inline constexpr FVector FVector::XAxisVector{1.0, 0.0, 0.0};
inline constexpr FVector FVector::YAxisVector{0.0, 1.0, 0.0};
inline constexpr FVector FVector::ZAxisVector{0.0, 0.0, 1.0};

// FRotator and FQuat are returned by value from FVector and take FVectors everywhere; pulling them
// in here means any of the three headers gives all three complete types.
#include "Core/Math/Quat.h"
#include "Core/Math/Rotator.h"
