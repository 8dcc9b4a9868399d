#include "Core/Math/Quat.h"

#include "Core/Math/RotationMatrix.h"

FQuat::FQuat(const FVector& Axis, double AngleRad)
{
    const double S = std::sin(AngleRad * 0.5);
    X = Axis.X * S;
    Y = Axis.Y * S;
    Z = Axis.Z * S;
    W = std::cos(AngleRad * 0.5);
}

FQuat::FQuat(const FRotator& R) { *this = R.Quaternion(); }

FRotator FQuat::Rotator() const { return FRotationMatrix::Make(*this).Rotator(); }

FVector FQuat::GetRotationAxis() const
{
    const FVector Axis(X, Y, Z);
    const double SquareSum = Axis.SizeSquared();
    if (SquareSum < SMALL_NUMBER * SMALL_NUMBER)
        return FVector(1.0, 0.0, 0.0);
    return Axis * (1.0 / std::sqrt(SquareSum));
}

double FQuat::AngularDistance(const FQuat& Q) const
{
    // Angle of the relative rotation, via atan2 so that nearly equal rotations stay precise.
    const FQuat Relative = Inverse() * Q;
    const double VectorPart = std::sqrt(Relative.X * Relative.X + Relative.Y * Relative.Y + Relative.Z * Relative.Z);
    return 2.0 * std::atan2(VectorPart, FMath::Abs(Relative.W));
}

FQuat FQuat::Slerp(const FQuat& A, const FQuat& B, double Alpha)
{
    double CosOmega = A | B;
    // Take the shorter arc: B and -B are the same rotation.
    const FQuat To = CosOmega < 0.0 ? -B : B;
    CosOmega = FMath::Abs(CosOmega);

    double ScaleA, ScaleB;
    if (CosOmega > 0.9999)
    {
        // Nearly the same rotation: the sine ratio is unstable, a normalised lerp is exact enough.
        ScaleA = 1.0 - Alpha;
        ScaleB = Alpha;
    }
    else
    {
        const double Omega = std::acos(CosOmega);
        const double InvSin = 1.0 / std::sin(Omega);
        ScaleA = std::sin((1.0 - Alpha) * Omega) * InvSin;
        ScaleB = std::sin(Alpha * Omega) * InvSin;
    }
    FQuat Result = A * ScaleA + To * ScaleB;
    Result.Normalize();
    return Result;
}

FQuat FQuat::FindBetweenNormals(const FVector& A, const FVector& B)
{
    // The quaternion (A x B, 1 + A.B) normalised is the half-way rotation from A to B.
    const double W = 1.0 + (A | B);
    FQuat Result;
    if (W < 1.e-6)
    {
        // Opposite directions: turn half a circle about any axis perpendicular to A.
        const FVector Axis = FMath::Abs(A.X) > FMath::Abs(A.Z) ? FVector(-A.Y, A.X, 0.0) : FVector(0.0, -A.Z, A.Y);
        Result = FQuat(Axis.X, Axis.Y, Axis.Z, 0.0);
    }
    else
    {
        const FVector Axis = A ^ B;
        Result = FQuat(Axis.X, Axis.Y, Axis.Z, W);
    }
    Result.Normalize();
    return Result;
}

FQuat FQuat::FindBetweenVectors(const FVector& A, const FVector& B)
{
    const FVector NA = A.GetSafeNormal();
    const FVector NB = B.GetSafeNormal();
    if (NA.IsZero() || NB.IsZero())
        return FQuat();
    return FindBetweenNormals(NA, NB);
}

FString FQuat::ToString() const { return FString::Printf("X=%.9f Y=%.9f Z=%.9f W=%.9f", X, Y, Z, W); }
