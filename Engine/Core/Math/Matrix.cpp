#include "Core/Math/Matrix.h"

namespace
{
// Below this horizontal length of the unit forward axis (about 6e-5 degrees from straight up or
// down) yaw and roll are no longer separable and the conversion treats the pitch as exactly +-90.
constexpr double GimbalThreshold = 1.e-6;
}

FMatrix FMatrix::operator*(const FMatrix& Other) const
{
    FMatrix Result;
    for (int32 Row = 0; Row < 4; ++Row)
        for (int32 Col = 0; Col < 4; ++Col)
            Result.M[Row][Col] = M[Row][0] * Other.M[0][Col] + M[Row][1] * Other.M[1][Col] + M[Row][2] * Other.M[2][Col] +
                                 M[Row][3] * Other.M[3][Col];
    return Result;
}

bool FMatrix::operator==(const FMatrix& Other) const
{
    for (int32 Row = 0; Row < 4; ++Row)
        for (int32 Col = 0; Col < 4; ++Col)
            if (M[Row][Col] != Other.M[Row][Col])
                return false;
    return true;
}

bool FMatrix::Equals(const FMatrix& Other, double Tolerance) const
{
    for (int32 Row = 0; Row < 4; ++Row)
        for (int32 Col = 0; Col < 4; ++Col)
            if (FMath::Abs(M[Row][Col] - Other.M[Row][Col]) > Tolerance)
                return false;
    return true;
}

FVector4 FMatrix::TransformFVector4(const FVector4& P) const
{
    FVector4 Result;
    for (int32 Col = 0; Col < 4; ++Col)
        Result[Col] = P.X * M[0][Col] + P.Y * M[1][Col] + P.Z * M[2][Col] + P.W * M[3][Col];
    return Result;
}

FVector FMatrix::TransformPosition(const FVector& P) const
{
    return {P.X * M[0][0] + P.Y * M[1][0] + P.Z * M[2][0] + M[3][0],
            P.X * M[0][1] + P.Y * M[1][1] + P.Z * M[2][1] + M[3][1],
            P.X * M[0][2] + P.Y * M[1][2] + P.Z * M[2][2] + M[3][2]};
}

FVector FMatrix::TransformVector(const FVector& V) const
{
    return {V.X * M[0][0] + V.Y * M[1][0] + V.Z * M[2][0],
            V.X * M[0][1] + V.Y * M[1][1] + V.Z * M[2][1],
            V.X * M[0][2] + V.Y * M[1][2] + V.Z * M[2][2]};
}

FVector FMatrix::InverseTransformPosition(const FVector& P) const { return Inverse().TransformPosition(P); }

FVector FMatrix::InverseTransformVector(const FVector& V) const { return Inverse().TransformVector(V); }

FMatrix FMatrix::GetTransposed() const
{
    FMatrix Result;
    for (int32 Row = 0; Row < 4; ++Row)
        for (int32 Col = 0; Col < 4; ++Col)
            Result.M[Row][Col] = M[Col][Row];
    return Result;
}

namespace
{
// 2x2 minors of the top two rows (S) and the bottom two rows (C), shared by the determinant and
// the inverse (Laplace expansion along the row pairs).
struct FMinors
{
    double S[6];
    double C[6];
    double Det;
};

FMinors ComputeMinors(const double (&A)[4][4])
{
    FMinors R;
    R.S[0] = A[0][0] * A[1][1] - A[1][0] * A[0][1];
    R.S[1] = A[0][0] * A[1][2] - A[1][0] * A[0][2];
    R.S[2] = A[0][0] * A[1][3] - A[1][0] * A[0][3];
    R.S[3] = A[0][1] * A[1][2] - A[1][1] * A[0][2];
    R.S[4] = A[0][1] * A[1][3] - A[1][1] * A[0][3];
    R.S[5] = A[0][2] * A[1][3] - A[1][2] * A[0][3];
    R.C[0] = A[2][0] * A[3][1] - A[3][0] * A[2][1];
    R.C[1] = A[2][0] * A[3][2] - A[3][0] * A[2][2];
    R.C[2] = A[2][0] * A[3][3] - A[3][0] * A[2][3];
    R.C[3] = A[2][1] * A[3][2] - A[3][1] * A[2][2];
    R.C[4] = A[2][1] * A[3][3] - A[3][1] * A[2][3];
    R.C[5] = A[2][2] * A[3][3] - A[3][2] * A[2][3];
    R.Det = R.S[0] * R.C[5] - R.S[1] * R.C[4] + R.S[2] * R.C[3] + R.S[3] * R.C[2] - R.S[4] * R.C[1] + R.S[5] * R.C[0];
    return R;
}
}

double FMatrix::Determinant() const { return ComputeMinors(M).Det; }

FMatrix FMatrix::Inverse() const
{
    const FMinors N = ComputeMinors(M);
    if (N.Det == 0.0 || !std::isfinite(N.Det))
        return FMatrix();
    const double* S = N.S;
    const double* C = N.C;
    const double I = 1.0 / N.Det;
    const auto& A = M;
    FMatrix R;
    R.M[0][0] = (A[1][1] * C[5] - A[1][2] * C[4] + A[1][3] * C[3]) * I;
    R.M[0][1] = (-A[0][1] * C[5] + A[0][2] * C[4] - A[0][3] * C[3]) * I;
    R.M[0][2] = (A[3][1] * S[5] - A[3][2] * S[4] + A[3][3] * S[3]) * I;
    R.M[0][3] = (-A[2][1] * S[5] + A[2][2] * S[4] - A[2][3] * S[3]) * I;
    R.M[1][0] = (-A[1][0] * C[5] + A[1][2] * C[2] - A[1][3] * C[1]) * I;
    R.M[1][1] = (A[0][0] * C[5] - A[0][2] * C[2] + A[0][3] * C[1]) * I;
    R.M[1][2] = (-A[3][0] * S[5] + A[3][2] * S[2] - A[3][3] * S[1]) * I;
    R.M[1][3] = (A[2][0] * S[5] - A[2][2] * S[2] + A[2][3] * S[1]) * I;
    R.M[2][0] = (A[1][0] * C[4] - A[1][1] * C[2] + A[1][3] * C[0]) * I;
    R.M[2][1] = (-A[0][0] * C[4] + A[0][1] * C[2] - A[0][3] * C[0]) * I;
    R.M[2][2] = (A[3][0] * S[4] - A[3][1] * S[2] + A[3][3] * S[0]) * I;
    R.M[2][3] = (-A[2][0] * S[4] + A[2][1] * S[2] - A[2][3] * S[0]) * I;
    R.M[3][0] = (-A[1][0] * C[3] + A[1][1] * C[1] - A[1][2] * C[0]) * I;
    R.M[3][1] = (A[0][0] * C[3] - A[0][1] * C[1] + A[0][2] * C[0]) * I;
    R.M[3][2] = (-A[3][0] * S[3] + A[3][1] * S[1] - A[3][2] * S[0]) * I;
    R.M[3][3] = (A[2][0] * S[3] - A[2][1] * S[1] + A[2][2] * S[0]) * I;
    return R;
}

FVector FMatrix::GetScaledAxis(EAxis Axis) const
{
    switch (Axis)
    {
    case EAxis::X: return {M[0][0], M[0][1], M[0][2]};
    case EAxis::Y: return {M[1][0], M[1][1], M[1][2]};
    case EAxis::Z: return {M[2][0], M[2][1], M[2][2]};
    case EAxis::None: break;
    }
    return FVector();
}

void FMatrix::GetScaledAxes(FVector& OutX, FVector& OutY, FVector& OutZ) const
{
    OutX = GetScaledAxis(EAxis::X);
    OutY = GetScaledAxis(EAxis::Y);
    OutZ = GetScaledAxis(EAxis::Z);
}

void FMatrix::SetAxis(EAxis Axis, const FVector& V)
{
    const int32 Row = Axis == EAxis::X ? 0 : (Axis == EAxis::Y ? 1 : (Axis == EAxis::Z ? 2 : -1));
    if (Row < 0)
        return;
    M[Row][0] = V.X;
    M[Row][1] = V.Y;
    M[Row][2] = V.Z;
}

FVector FMatrix::GetScaleVector(double Tolerance) const
{
    FVector Scale;
    for (int32 Row = 0; Row < 3; ++Row)
    {
        const double SquareSum = M[Row][0] * M[Row][0] + M[Row][1] * M[Row][1] + M[Row][2] * M[Row][2];
        Scale[Row] = SquareSum > Tolerance ? std::sqrt(SquareSum) : 0.0;
    }
    return Scale;
}

FMatrix FMatrix::RemoveTranslation() const
{
    FMatrix Result = *this;
    Result.M[3][0] = 0.0;
    Result.M[3][1] = 0.0;
    Result.M[3][2] = 0.0;
    return Result;
}

FRotator FMatrix::Rotator() const
{
    // Rows of a rotation matrix for (P, Y, R):
    //   X = (cP cY, cP sY, sP)
    //   Y = (sR sP cY - cR sY, sR sP sY + cR cY, -sR cP)
    //   Z = (-(cR sP cY + sR sY), cY sR - cR sP sY, cR cP)
    const FVector XAxis = GetScaledAxis(EAxis::X).GetSafeNormal();
    const FVector YAxis = GetScaledAxis(EAxis::Y).GetSafeNormal();
    const FVector ZAxis = GetScaledAxis(EAxis::Z).GetSafeNormal();

    const double HorizontalLength = std::sqrt(XAxis.X * XAxis.X + XAxis.Y * XAxis.Y);
    if (HorizontalLength > GimbalThreshold)
    {
        return FRotator(FMath::RadiansToDegrees(std::atan2(XAxis.Z, HorizontalLength)),
                        FRotator::NormalizeAxis(FMath::RadiansToDegrees(std::atan2(XAxis.Y, XAxis.X))),
                        FRotator::NormalizeAxis(FMath::RadiansToDegrees(std::atan2(-YAxis.Z, ZAxis.Z))));
    }
    // Straight up or down: only yaw - roll (up) or yaw + roll (down) is defined. Roll is reported
    // as 0 and the turn as yaw; with sP = +-1 and R = 0 the Z row is (-sP cY, -sP sY, 0).
    const double SP = XAxis.Z >= 0.0 ? 1.0 : -1.0;
    const double Yaw = FMath::RadiansToDegrees(std::atan2(-SP * ZAxis.Y, -SP * ZAxis.X));
    return FRotator(90.0 * SP, FRotator::NormalizeAxis(Yaw), 0.0);
}

FQuat FMatrix::ToQuat() const
{
    const FVector XAxis = GetScaledAxis(EAxis::X).GetSafeNormal();
    const FVector YAxis = GetScaledAxis(EAxis::Y).GetSafeNormal();
    const FVector ZAxis = GetScaledAxis(EAxis::Z).GetSafeNormal();
    if (XAxis.IsZero() || YAxis.IsZero() || ZAxis.IsZero())
        return FQuat();

    // R[i][j] is element (i, j) of the rows-as-axes matrix; the column-vector rotation matrix is its
    // transpose. Branch on the largest of w, x, y, z for a well-conditioned square root.
    const double R[3][3] = {{XAxis.X, XAxis.Y, XAxis.Z}, {YAxis.X, YAxis.Y, YAxis.Z}, {ZAxis.X, ZAxis.Y, ZAxis.Z}};
    const double Trace = R[0][0] + R[1][1] + R[2][2];
    FQuat Q;
    if (Trace > 0.0)
    {
        const double S = 2.0 * std::sqrt(Trace + 1.0); // 4w
        Q.W = 0.25 * S;
        Q.X = (R[1][2] - R[2][1]) / S;
        Q.Y = (R[2][0] - R[0][2]) / S;
        Q.Z = (R[0][1] - R[1][0]) / S;
    }
    else if (R[0][0] > R[1][1] && R[0][0] > R[2][2])
    {
        const double S = 2.0 * std::sqrt(1.0 + R[0][0] - R[1][1] - R[2][2]); // 4x
        Q.W = (R[1][2] - R[2][1]) / S;
        Q.X = 0.25 * S;
        Q.Y = (R[0][1] + R[1][0]) / S;
        Q.Z = (R[0][2] + R[2][0]) / S;
    }
    else if (R[1][1] > R[2][2])
    {
        const double S = 2.0 * std::sqrt(1.0 + R[1][1] - R[0][0] - R[2][2]); // 4y
        Q.W = (R[2][0] - R[0][2]) / S;
        Q.X = (R[0][1] + R[1][0]) / S;
        Q.Y = 0.25 * S;
        Q.Z = (R[1][2] + R[2][1]) / S;
    }
    else
    {
        const double S = 2.0 * std::sqrt(1.0 + R[2][2] - R[0][0] - R[1][1]); // 4z
        Q.W = (R[0][1] - R[1][0]) / S;
        Q.X = (R[0][2] + R[2][0]) / S;
        Q.Y = (R[1][2] + R[2][1]) / S;
        Q.Z = 0.25 * S;
    }
    Q.Normalize();
    return Q;
}

FString FMatrix::ToString() const
{
    FString Out;
    for (int32 Row = 0; Row < 4; ++Row)
        Out += FString::Printf("[%g %g %g %g] ", M[Row][0], M[Row][1], M[Row][2], M[Row][3]).Str();
    return Out.TrimStartAndEnd();
}
