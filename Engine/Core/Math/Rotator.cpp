#include "Core/Math/Rotator.h"

#include "Core/Math/Quat.h"
#include "Core/Math/RotationMatrix.h"

FRotator::FRotator(const FQuat& Q) { *this = Q.Rotator(); }

FVector FRotator::Vector() const
{
    double SP, CP, SY, CY;
    FMath::SinCosDegrees(Pitch, SP, CP);
    FMath::SinCosDegrees(Yaw, SY, CY);
    return {CP * CY, CP * SY, SP};
}

FVector FRotator::GetRightVector() const { return FRotationMatrix(*this).GetScaledAxis(EAxis::Y); }

FVector FRotator::GetUpVector() const { return FRotationMatrix(*this).GetScaledAxis(EAxis::Z); }

FVector FRotator::RotateVector(const FVector& V) const { return FRotationMatrix(*this).TransformVector(V); }

FVector FRotator::UnrotateVector(const FVector& V) const
{
    // The rotation matrix is orthonormal, so its inverse is its transpose: dot with each axis row.
    const FRotationMatrix M(*this);
    return {V | M.GetScaledAxis(EAxis::X), V | M.GetScaledAxis(EAxis::Y), V | M.GetScaledAxis(EAxis::Z)};
}

FQuat FRotator::Quaternion() const
{
    // Q = QYaw * QPitch * QRoll: roll about X first, then pitch, then yaw. Positive pitch lifts +X
    // toward +Z, which is a negative turn about +Y on the numeric axes; likewise positive roll is a
    // negative turn about +X. Half-angles are taken of the wrapped angles for precision.
    double SP, CP, SY, CY, SR, CR;
    FMath::SinCosDegrees(NormalizeAxis(Pitch) * 0.5, SP, CP);
    FMath::SinCosDegrees(NormalizeAxis(Yaw) * 0.5, SY, CY);
    FMath::SinCosDegrees(NormalizeAxis(Roll) * 0.5, SR, CR);
    return {CR * SP * SY - SR * CP * CY,
            -CR * SP * CY - SR * CP * SY,
            CR * CP * SY - SR * SP * CY,
            CR * CP * CY + SR * SP * SY};
}

FRotator FRotator::GetInverse() const { return Quaternion().Inverse().Rotator(); }

FString FRotator::ToString() const { return FString::Printf("P=%f Y=%f R=%f", Pitch, Yaw, Roll); }
