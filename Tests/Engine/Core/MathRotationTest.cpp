// Rotators, quaternions and rotation matrices must describe the same rotations: these tests run a
// table of orientations through every conversion and check known turns of the frame.
#include "Core/Math/Quat.h"
#include "Core/Math/RotationMatrix.h"
#include "Core/Math/Rotator.h"

#include "MathTestHelpers.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace
{
// Orientations away from the straight-up/down singularity, given in canonical form (pitch in
// (-90, 90), yaw and roll in (-180, 180]) so the round trip must reproduce them.
const FRotator CanonicalRotations[] = {
    {0, 0, 0},        {30, 45, 60},      {-30, -120, 170},  {89.9, 10, -20},   {-89.9, -170, 45}, {89.9999, 33, 12},
    {-89.9999, 5, -5}, {10, 179.9, -179.9}, {0, -90, 90},    {45, 180, 0},      {-60, 0, 180},     {12.5, -33.25, 77.75},
    {1e-7, 1e-7, 1e-7},
};

// Orientations that only match as rotations after the round trip: outside the canonical ranges,
// or at the singularity where yaw and roll share an axis.
const FRotator OtherRotations[] = {
    {90, 30, 10}, {-90, 30, 10}, {90, 0, 0}, {-90, -135, 0}, {90, 0, 180}, {89.9999999, 20, 5},
    {120, 0, 0},  {-135, 45, 30}, {0, 270, 0}, {720, -450, 365}, {-180, 0, 0}, {0, 0, -180},
};

const FVector SampleVectors[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {3, -4, 12}, {-0.5, 0.25, -2}};
}

TEST(FRotationConversionTest, RotatorQuatRotatorRoundTripsCanonicalRotations)
{
    for (const FRotator& R : CanonicalRotations)
    {
        const FRotator Back = R.Quaternion().Rotator();
        EXPECT_TRUE(RotatorsNear(Back, R, 1e-6)) << *R.ToString();
        EXPECT_TRUE(RotatorsNear(FRotator(R.Quaternion()), R, 1e-6)) << *R.ToString();
        EXPECT_TRUE(RotatorsNear(FRotationMatrix(R).Rotator(), R, 1e-6)) << *R.ToString();
    }
}

TEST(FRotationConversionTest, EveryRotationSurvivesQuatRotatorQuat)
{
    auto Check = [](const FRotator& R) {
        const FQuat Q = R.Quaternion();
        const FRotator Back = Q.Rotator();
        EXPECT_TRUE(QuatsNear(Back.Quaternion(), Q, 1e-6)) << *R.ToString() << " came back as " << *Back.ToString();
        EXPECT_GE(Back.Pitch, -90.0);
        EXPECT_LE(Back.Pitch, 90.0);
        EXPECT_GT(Back.Yaw, -180.0);
        EXPECT_LE(Back.Yaw, 180.0);
        EXPECT_GT(Back.Roll, -180.0);
        EXPECT_LE(Back.Roll, 180.0);
    };
    for (const FRotator& R : CanonicalRotations)
        Check(R);
    for (const FRotator& R : OtherRotations)
        Check(R);
}

TEST(FRotationConversionTest, GimbalLockReportsTheTurnAsYawWithZeroRoll)
{
    // Pitching straight up, yaw and roll turn about the same axis; only yaw - roll matters.
    const FRotator Up = FRotator(90, 30, 10).Quaternion().Rotator();
    EXPECT_EQ(Up.Pitch, 90.0);
    EXPECT_EQ(Up.Roll, 0.0);
    EXPECT_NEAR(Up.Yaw, 20.0, 1e-9);
    // Straight down, yaw + roll matters.
    const FRotator Down = FRotator(-90, 30, 10).Quaternion().Rotator();
    EXPECT_EQ(Down.Pitch, -90.0);
    EXPECT_EQ(Down.Roll, 0.0);
    EXPECT_NEAR(Down.Yaw, 40.0, 1e-9);
    // Just short of the singularity the exact angles still come back.
    EXPECT_TRUE(RotatorsNear(FRotator(89.999, -100, 25).Quaternion().Rotator(), FRotator(89.999, -100, 25), 1e-6));
}

TEST(FRotationConversionTest, QuatAndMatrixAgreeWithTheRotator)
{
    for (const FRotator& R : CanonicalRotations)
    {
        const FQuat Q = R.Quaternion();
        EXPECT_TRUE(MatricesNear(FRotationMatrix::Make(Q), FRotationMatrix(R), 1e-12)) << *R.ToString();
        EXPECT_TRUE(QuatsNear(FRotationMatrix(R).ToQuat(), Q, 1e-12)) << *R.ToString();
        EXPECT_NEAR(Q.Size(), 1.0, 1e-12);
    }
    for (const FRotator& R : OtherRotations)
    {
        EXPECT_TRUE(MatricesNear(FRotationMatrix::Make(R.Quaternion()), FRotationMatrix(R), 1e-12)) << *R.ToString();
        EXPECT_TRUE(QuatsNear(FRotationMatrix(R).ToQuat(), R.Quaternion(), 1e-12)) << *R.ToString();
    }
}

TEST(FRotationConversionTest, RotateVectorAgreesAcrossRepresentationsAndUnrotates)
{
    for (const FRotator& R : CanonicalRotations)
        for (const FVector& V : SampleVectors)
        {
            const FVector Expected = FRotationMatrix(R).TransformVector(V);
            EXPECT_TRUE(VectorsNear(R.RotateVector(V), Expected)) << *R.ToString();
            EXPECT_TRUE(VectorsNear(R.Quaternion().RotateVector(V), Expected)) << *R.ToString();
            EXPECT_TRUE(VectorsNear(R.UnrotateVector(Expected), V)) << *R.ToString();
            EXPECT_TRUE(VectorsNear(R.Quaternion().UnrotateVector(Expected), V)) << *R.ToString();
        }
}

TEST(FRotatorTest, KnownTurnsOfTheFrame)
{
    struct FCase
    {
        FRotator Rotation;
        FVector In;
        FVector Out;
    };
    const FCase Cases[] = {
        {{0, 90, 0}, {1, 0, 0}, {0, 1, 0}},   // positive yaw turns forward toward right
        {{0, 90, 0}, {0, 1, 0}, {-1, 0, 0}},
        {{90, 0, 0}, {1, 0, 0}, {0, 0, 1}},   // positive pitch points forward up
        {{90, 0, 0}, {0, 0, 1}, {-1, 0, 0}},
        {{0, 0, 90}, {0, 1, 0}, {0, 0, -1}},  // positive roll dips the right side
        {{0, 0, 90}, {0, 0, 1}, {0, 1, 0}},
        {{0, -90, 0}, {1, 0, 0}, {0, -1, 0}},
        {{0, 180, 0}, {1, 2, 3}, {-1, -2, 3}},
        // Order: roll first, then pitch, then yaw. Roll 90 takes up to right, yaw 90 takes right
        // to back; the other order would leave up at right.
        {{0, 90, 90}, {0, 0, 1}, {-1, 0, 0}},
        // Pitch before yaw: forward goes up and yaw leaves up alone.
        {{90, 90, 0}, {1, 0, 0}, {0, 0, 1}},
        {{45, 90, 0}, {1, 0, 0}, {0, 0.7071067811865476, 0.7071067811865476}},
    };
    for (const FCase& C : Cases)
    {
        EXPECT_TRUE(VectorsNear(C.Rotation.RotateVector(C.In), C.Out, 1e-12)) << *C.Rotation.ToString() << " on " << *C.In.ToString();
        EXPECT_TRUE(VectorsNear(C.Rotation.Quaternion().RotateVector(C.In), C.Out, 1e-12)) << *C.Rotation.ToString();
    }
    // Quarter turns are exact.
    EXPECT_EQ(FRotator(0, 90, 0).RotateVector(FVector(1, 0, 0)), FVector(0, 1, 0));
}

TEST(FRotatorTest, DirectionVectorsMatchTheRotatedAxes)
{
    for (const FRotator& R : CanonicalRotations)
    {
        EXPECT_TRUE(VectorsNear(R.Vector(), R.RotateVector(FVector::ForwardVector))) << *R.ToString();
        EXPECT_TRUE(VectorsNear(R.GetRightVector(), R.RotateVector(FVector::RightVector))) << *R.ToString();
        EXPECT_TRUE(VectorsNear(R.GetUpVector(), R.RotateVector(FVector::UpVector))) << *R.ToString();
        const FQuat Q = R.Quaternion();
        EXPECT_TRUE(VectorsNear(Q.GetForwardVector(), R.Vector()));
        EXPECT_TRUE(VectorsNear(Q.GetRightVector(), R.GetRightVector()));
        EXPECT_TRUE(VectorsNear(Q.GetUpVector(), R.GetUpVector()));
    }
    const FRotator R(30, 60, 0);
    const double CP = std::cos(FMath::DegreesToRadians(30.0));
    EXPECT_TRUE(VectorsNear(R.Vector(), FVector(CP * 0.5, CP * std::sqrt(0.75), 0.5)));
}

TEST(FRotatorTest, AxisWrappingRanges)
{
    struct FCase
    {
        double In, Clamped, Normalized;
    };
    const FCase Cases[] = {
        {0, 0, 0}, {180, 180, 180}, {-180, 180, 180}, {190, 190, -170}, {-190, 170, 170}, {360, 0, 0},
        {540, 180, 180}, {-540, 180, 180}, {-1, 359, -1}, {725, 5, 5}, {-1e-20, 0, 0},
        {359.5, 359.5, -0.5}, {1e-300, 1e-300, 1e-300}, {-359.5, 0.5, 0.5}, {720, 0, 0},
    };
    for (const FCase& C : Cases)
    {
        EXPECT_DOUBLE_EQ(FRotator::ClampAxis(C.In), C.Clamped) << C.In;
        EXPECT_DOUBLE_EQ(FRotator::NormalizeAxis(C.In), C.Normalized) << C.In;
    }
    EXPECT_TRUE(std::isnan(FRotator::ClampAxis(std::numeric_limits<double>::quiet_NaN())));
    EXPECT_TRUE(std::signbit(FRotator::ClampAxis(-0.0))) << "-0 stays -0, as fmod leaves it";
    EXPECT_EQ(FRotator(270, -270, 540).GetNormalized(), FRotator(-90, 90, 180));
    EXPECT_EQ(FRotator(-90, -1, 360).GetDenormalized(), FRotator(270, 359, 0));
    FRotator R(370, 0, -190);
    R.Normalize();
    EXPECT_EQ(R, FRotator(10, 0, 170));
}

TEST(FRotatorTest, ComparisonsWrapTheDifference)
{
    EXPECT_TRUE(FRotator(0, 359.99999, 0).Equals(FRotator(0, -0.00001, 0)));
    EXPECT_TRUE(FRotator(0, 180, 0).Equals(FRotator(0, -180, 0)));
    EXPECT_FALSE(FRotator(0, 10, 0).Equals(FRotator(0, 10.01, 0)));
    EXPECT_TRUE(FRotator(0, 10, 0).Equals(FRotator(0, 10.01, 0), 0.02));
    EXPECT_TRUE(FRotator(360, -720, 0).IsZero());
    EXPECT_TRUE(FRotator(1e-5, 360, -360.00001).IsNearlyZero());
    EXPECT_FALSE(FRotator(0.01, 0, 0).IsNearlyZero());
    FRotator A(10, 20, 30);
    A.Add(1, 2, 3);
    EXPECT_EQ(A, FRotator(11, 22, 33));
    EXPECT_EQ((A - FRotator(1, 2, 3)) * 0.5, FRotator(5, 10, 15));
}

TEST(FRotatorTest, InverseUndoesTheRotation)
{
    for (const FRotator& R : CanonicalRotations)
    {
        const FRotator Inv = R.GetInverse();
        EXPECT_TRUE(QuatsNear(Inv.Quaternion() * R.Quaternion(), FQuat::Identity, 1e-9)) << *R.ToString();
        for (const FVector& V : SampleVectors)
            EXPECT_TRUE(VectorsNear(Inv.RotateVector(R.RotateVector(V)), V, 1e-9));
    }
}

TEST(FQuatTest, ProductAppliesTheRightOperandFirst)
{
    const FQuat Yaw = FRotator(0, 90, 0).Quaternion();
    const FQuat Pitch = FRotator(90, 0, 0).Quaternion();
    // Pitch first sends forward up, which yaw keeps; yaw first sends it right, which pitch keeps.
    EXPECT_TRUE(VectorsNear((Yaw * Pitch).RotateVector(FVector::ForwardVector), FVector::UpVector));
    EXPECT_TRUE(VectorsNear((Pitch * Yaw).RotateVector(FVector::ForwardVector), FVector::RightVector));
    for (const FRotator& A : CanonicalRotations)
        for (const FRotator& B : OtherRotations)
        {
            const FQuat QA = A.Quaternion(), QB = B.Quaternion();
            const FVector V(3, -4, 12);
            EXPECT_TRUE(VectorsNear((QA * QB).RotateVector(V), QA.RotateVector(QB.RotateVector(V)), 1e-9));
            EXPECT_TRUE(VectorsNear((QA * QB) * V, QA * (QB * V), 1e-9));
        }
    // The rotator form of the whole sequence is yaw * pitch * roll.
    const FRotator R(20, 40, 60);
    const FQuat Composed = FRotator(0, 40, 0).Quaternion() * FRotator(20, 0, 0).Quaternion() * FRotator(0, 0, 60).Quaternion();
    EXPECT_TRUE(QuatsNear(Composed, R.Quaternion(), 1e-12));
}

TEST(FQuatTest, AxisAngleUsesRadiansAndMatchesRotators)
{
    EXPECT_TRUE(QuatsNear(FQuat(FVector::UpVector, HALF_PI), FRotator(0, 90, 0).Quaternion()));
    EXPECT_TRUE(VectorsNear(FQuat(FVector::UpVector, HALF_PI).RotateVector(FVector(1, 0, 0)), FVector(0, 1, 0)));
    // Pitch up is a negative turn about +Y, roll right a negative turn about +X.
    EXPECT_TRUE(QuatsNear(FQuat(FVector::RightVector, -0.5), FRotator(FMath::RadiansToDegrees(0.5), 0, 0).Quaternion()));
    EXPECT_TRUE(QuatsNear(FQuat(FVector::ForwardVector, -0.5), FRotator(0, 0, FMath::RadiansToDegrees(0.5)).Quaternion()));

    const FVector Axis = FVector(1, -2, 0.5).GetSafeNormal();
    const FQuat Q(Axis, 1.2);
    FVector OutAxis;
    double OutAngle = 0.0;
    Q.ToAxisAndAngle(OutAxis, OutAngle);
    EXPECT_TRUE(VectorsNear(OutAxis, Axis, 1e-12));
    EXPECT_NEAR(OutAngle, 1.2, 1e-12);
}

TEST(FQuatTest, InverseNormalizeAndIdentity)
{
    const FQuat Q = FRotator(10, -70, 33).Quaternion();
    EXPECT_TRUE((Q * Q.Inverse()).IsIdentity(1e-12));
    EXPECT_TRUE(FQuat().IsIdentity());
    EXPECT_TRUE(FQuat::Identity.IsIdentity());
    EXPECT_FALSE(Q.IsIdentity());
    // -Q is the same rotation.
    EXPECT_TRUE(Q.Equals(-Q));
    EXPECT_TRUE(FQuat(0, 0, 0, -1).IsIdentity());

    const FQuat Scaled = Q * 3.0;
    EXPECT_TRUE(QuatsNear(Scaled.GetNormalized(), Q, 1e-12));
    FQuat Zero(0, 0, 0, 0);
    Zero.Normalize();
    EXPECT_EQ(Zero, FQuat::Identity);
}

TEST(FQuatTest, SlerpFollowsTheShortArc)
{
    const FQuat A = FRotator(0, 0, 0).Quaternion();
    const FQuat B = FRotator(0, 90, 0).Quaternion();
    EXPECT_TRUE(QuatsNear(FQuat::Slerp(A, B, 0.0), A));
    EXPECT_TRUE(QuatsNear(FQuat::Slerp(A, B, 1.0), B));
    EXPECT_TRUE(QuatsNear(FQuat::Slerp(A, B, 0.5), FRotator(0, 45, 0).Quaternion(), 1e-12));
    EXPECT_TRUE(QuatsNear(FQuat::Slerp(A, B, 0.25), FRotator(0, 22.5, 0).Quaternion(), 1e-12));
    // -B is the same target: the result must not swing the long way round.
    EXPECT_TRUE(QuatsNear(FQuat::Slerp(A, -B, 0.5), FRotator(0, 45, 0).Quaternion(), 1e-12));
    // From yaw 170 to yaw -170 passes 180, not 0.
    const FQuat Mid = FQuat::Slerp(FRotator(0, 170, 0).Quaternion(), FRotator(0, -170, 0).Quaternion(), 0.5);
    EXPECT_TRUE(RotatorsNear(Mid.Rotator(), FRotator(0, 180, 0), 1e-9));
    // Nearly equal inputs still give a unit result.
    const FQuat Close = FQuat::Slerp(A, FRotator(0, 1e-4, 0).Quaternion(), 0.5);
    EXPECT_NEAR(Close.Size(), 1.0, 1e-12);
}

TEST(FQuatTest, AngularDistanceAndFindBetween)
{
    const FQuat A = FRotator(0, 10, 0).Quaternion();
    const FQuat B = FRotator(0, 50, 0).Quaternion();
    EXPECT_NEAR(A.AngularDistance(B), FMath::DegreesToRadians(40.0), 1e-12);
    EXPECT_NEAR(A.AngularDistance(-A), 0.0, 1e-12);
    EXPECT_NEAR(FQuat::Identity.AngularDistance(FRotator(0, 0, 180).Quaternion()), PI, 1e-12);
    EXPECT_NEAR(A.AngularDistance(FRotator(0, 10.0001, 0).Quaternion()), FMath::DegreesToRadians(0.0001), 1e-12);

    const FVector From(1, 2, -3), To(-4, 0.5, 2);
    const FQuat Q = FQuat::FindBetweenVectors(From, To);
    EXPECT_TRUE(VectorsNear(Q.RotateVector(From.GetSafeNormal()), To.GetSafeNormal(), 1e-12));
    // Opposite directions still find a half turn.
    const FQuat Flip = FQuat::FindBetweenNormals(FVector::UpVector, FVector::DownVector);
    EXPECT_TRUE(VectorsNear(Flip.RotateVector(FVector::UpVector), FVector::DownVector, 1e-12));
    EXPECT_TRUE(FQuat::FindBetweenVectors(FVector::ZeroVector, To).IsIdentity());
}
