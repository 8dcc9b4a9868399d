#include "Core/Math/RotationMatrix.h"

namespace
{
enum : int32
{
    AxisX = 0,
    AxisY = 1,
    AxisZ = 2
};

FMatrix MakeSingle(int32 Primary, const FVector& Axis);

// The reference direction for the single-axis builders: world up unless the axis is (nearly)
// vertical, then world forward.
FVector ReferenceFor(const FVector& UnitAxis)
{
    return FMath::Abs(UnitAxis.Z) < 1.0 - KINDA_SMALL_NUMBER ? FVector(0.0, 0.0, 1.0) : FVector(1.0, 0.0, 0.0);
}

// Keeps the primary axis (normalised), makes the secondary orthogonal to it and completes the frame
// so that Z = X ^ Y. A degenerate secondary falls back to the single-axis rule of the primary.
FMatrix MakeBasis(int32 Primary, const FVector& PrimaryAxis, int32 Secondary, const FVector& SecondaryAxis, bool bAllowFallback)
{
    const FVector P = PrimaryAxis.GetSafeNormal();
    if (P.IsZero())
        return FMatrix();
    const FVector SNormal = SecondaryAxis.GetSafeNormal();
    const FVector SOrtho = SNormal - P * (SNormal | P);
    if (SNormal.IsZero() || SOrtho.SizeSquared() < SMALL_NUMBER)
        return bAllowFallback ? MakeSingle(Primary, P) : FMatrix();

    FVector Axes[3];
    Axes[Primary] = P;
    Axes[Secondary] = SOrtho.GetSafeNormal();
    const int32 Third = 3 - Primary - Secondary;
    // In cyclic order (X, Y, Z), (Y, Z, X), (Z, X, Y) the third axis is first ^ second.
    Axes[Third] = Secondary == (Primary + 1) % 3 ? (Axes[Primary] ^ Axes[Secondary]) : (Axes[Secondary] ^ Axes[Primary]);
    return FMatrix(Axes[AxisX], Axes[AxisY], Axes[AxisZ], FVector());
}

FMatrix MakeSingle(int32 Primary, const FVector& Axis)
{
    const FVector P = Axis.GetSafeNormal();
    if (P.IsZero())
        return FMatrix();
    // X and Y keep their Z axis closest to the reference; Z keeps its X axis closest to it.
    const int32 Secondary = Primary == AxisZ ? AxisX : AxisZ;
    return MakeBasis(Primary, P, Secondary, ReferenceFor(P), false);
}
}

FRotationMatrix::FRotationMatrix(const FRotator& Rot)
{
    double SP, CP, SY, CY, SR, CR;
    FMath::SinCosDegrees(Rot.Pitch, SP, CP);
    FMath::SinCosDegrees(Rot.Yaw, SY, CY);
    FMath::SinCosDegrees(Rot.Roll, SR, CR);

    M[0][0] = CP * CY;
    M[0][1] = CP * SY;
    M[0][2] = SP;
    M[0][3] = 0.0;

    M[1][0] = SR * SP * CY - CR * SY;
    M[1][1] = SR * SP * SY + CR * CY;
    M[1][2] = -SR * CP;
    M[1][3] = 0.0;

    M[2][0] = -(CR * SP * CY + SR * SY);
    M[2][1] = CY * SR - CR * SP * SY;
    M[2][2] = CR * CP;
    M[2][3] = 0.0;

    M[3][0] = 0.0;
    M[3][1] = 0.0;
    M[3][2] = 0.0;
    M[3][3] = 1.0;
}

FMatrix FRotationMatrix::Make(const FQuat& Rot)
{
    const FQuat Q = Rot.GetNormalized();
    const double X2 = Q.X + Q.X, Y2 = Q.Y + Q.Y, Z2 = Q.Z + Q.Z;
    const double XX = Q.X * X2, XY = Q.X * Y2, XZ = Q.X * Z2;
    const double YY = Q.Y * Y2, YZ = Q.Y * Z2, ZZ = Q.Z * Z2;
    const double WX = Q.W * X2, WY = Q.W * Y2, WZ = Q.W * Z2;
    // Each row is the image of a basis vector under the rotation.
    return FMatrix(FVector(1.0 - (YY + ZZ), XY + WZ, XZ - WY),
                   FVector(XY - WZ, 1.0 - (XX + ZZ), YZ + WX),
                   FVector(XZ + WY, YZ - WX, 1.0 - (XX + YY)),
                   FVector());
}

FMatrix FRotationMatrix::MakeFromX(const FVector& XAxis) { return MakeSingle(AxisX, XAxis); }
FMatrix FRotationMatrix::MakeFromY(const FVector& YAxis) { return MakeSingle(AxisY, YAxis); }
FMatrix FRotationMatrix::MakeFromZ(const FVector& ZAxis) { return MakeSingle(AxisZ, ZAxis); }

FMatrix FRotationMatrix::MakeFromXY(const FVector& XAxis, const FVector& YAxis) { return MakeBasis(AxisX, XAxis, AxisY, YAxis, true); }
FMatrix FRotationMatrix::MakeFromXZ(const FVector& XAxis, const FVector& ZAxis) { return MakeBasis(AxisX, XAxis, AxisZ, ZAxis, true); }
FMatrix FRotationMatrix::MakeFromYX(const FVector& YAxis, const FVector& XAxis) { return MakeBasis(AxisY, YAxis, AxisX, XAxis, true); }
FMatrix FRotationMatrix::MakeFromYZ(const FVector& YAxis, const FVector& ZAxis) { return MakeBasis(AxisY, YAxis, AxisZ, ZAxis, true); }
FMatrix FRotationMatrix::MakeFromZX(const FVector& ZAxis, const FVector& XAxis) { return MakeBasis(AxisZ, ZAxis, AxisX, XAxis, true); }
FMatrix FRotationMatrix::MakeFromZY(const FVector& ZAxis, const FVector& YAxis) { return MakeBasis(AxisZ, ZAxis, AxisY, YAxis, true); }
