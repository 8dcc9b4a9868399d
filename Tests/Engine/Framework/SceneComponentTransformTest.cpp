// Scene component transforms: the world transform is always exactly Relative * ParentWorld with the
// relative rotator's own quaternion (however the rotator was written), the three-part setter makes
// one update and keeps the rotator as given, and writes that change nothing cost nothing.
#include "Framework/SceneComponent.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>

namespace
{
bool SameBits(double A, double B) { return std::bit_cast<uint64>(A) == std::bit_cast<uint64>(B); }

bool SameBits(const FQuat& A, const FQuat& B) { return SameBits(A.X, B.X) && SameBits(A.Y, B.Y) && SameBits(A.Z, B.Z) && SameBits(A.W, B.W); }

bool SameBits(const FVector& A, const FVector& B) { return SameBits(A.X, B.X) && SameBits(A.Y, B.Y) && SameBits(A.Z, B.Z); }
}  // namespace

// Writes the reflected rotator directly, as loading a map or an editor does, bypassing the setters.
class UDirectWriteSceneComponent : public USceneComponent
{
    GF_CLASS(UDirectWriteSceneComponent, USceneComponent)
public:
    void WriteRotation(const FRotator& R)
    {
        RelativeRotation = R;
        UpdateComponentToWorld();
    }
};
GF_IMPLEMENT_CLASS(UDirectWriteSceneComponent, "/Script/FrameworkTest")

class SceneComponentTransformTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Parent = NewObject<USceneComponent>(nullptr);
        Child = NewObject<UDirectWriteSceneComponent>(nullptr);
        Child->SetupAttachment(Parent);
        Parent->SetRelativeTransform(FTransform(FRotator(0, 90, 0), FVector(0, 0, 50), FVector(2.0)));
    }
    void TearDown() override
    {
        Child->ConditionalDestroy();
        Parent->ConditionalDestroy();
    }
    // The world transform composed from scratch, the way the component defines it.
    FTransform Expected() const
    {
        return FTransform(Child->GetRelativeRotation().Quaternion(), Child->GetRelativeLocation(), Child->GetRelativeScale3D()) *
               Parent->GetComponentTransform();
    }
    void ExpectExactWorld(const char* What) const
    {
        const FTransform E = Expected();
        const FTransform& W = Child->GetComponentTransform();
        EXPECT_TRUE(SameBits(W.GetRotation(), E.GetRotation())) << What;
        EXPECT_TRUE(SameBits(W.GetLocation(), E.GetLocation())) << What;
        EXPECT_TRUE(SameBits(W.GetScale3D(), E.GetScale3D())) << What;
    }
    USceneComponent* Parent = nullptr;
    UDirectWriteSceneComponent* Child = nullptr;
};

TEST_F(SceneComponentTransformTest, WorldRotationIsExactlyTheRelativeRotatorsQuaternionHoweverItWasWritten)
{
    // Back and forth between rotations, signed zeros included (their quaternions differ in the sign
    // of zero), by setter and by direct write: a stale quaternion would show as a mismatch.
    const FRotator Rotations[] = {FRotator(10, 20, 30), FRotator(0, -0.0, 0), FRotator(0, 0, 0), FRotator(0, 270, 0), FRotator(10, 20, 30),
                                  FRotator(-0.0, -0.0, -0.0), FRotator(89.5, -179.9, 400)};
    for (const FRotator& R : Rotations)
    {
        Child->SetRelativeRotation(R);
        ExpectExactWorld(R.ToString().Str().c_str());
        Child->WriteRotation(FRotator(R.Roll, R.Pitch, R.Yaw));
        ExpectExactWorld("direct write");
        Child->WriteRotation(R);
        ExpectExactWorld("direct write back");
    }
    // Absolute rotation takes the same quaternion as the world rotation.
    Child->SetUsingAbsoluteRotation(true);
    Child->WriteRotation(FRotator(5, 15, 25));
    EXPECT_TRUE(SameBits(Child->GetComponentQuat(), FRotator(5, 15, 25).Quaternion()));
}

TEST_F(SceneComponentTransformTest, LocationRotationAndScaleSetTogetherMakeOneUpdateAndKeepTheRotatorAsGiven)
{
    auto* Grandchild = NewObject<USceneComponent>(nullptr);
    Grandchild->SetupAttachment(Child);
    Grandchild->SetRelativeLocation(FVector(10, 0, 0));

    const uint64 Revision = Child->GetTransformRevision();
    const uint64 GrandchildRevision = Grandchild->GetTransformRevision();
    Child->SetRelativeLocationRotationAndScale(FVector(100, 0, 0), FRotator(0, 270, 0), FVector(0.5));
    EXPECT_EQ(Child->GetTransformRevision(), Revision + 1) << "one update for all three parts";
    EXPECT_EQ(Grandchild->GetTransformRevision(), GrandchildRevision + 1) << "children follow once";
    EXPECT_EQ(Child->GetRelativeRotation(), FRotator(0, 270, 0)) << "stored as given, not wrapped";
    ExpectExactWorld("after the three-part set");
    // Parent: turned 90 about Z, scaled 2, at Z 50; the child's 100 cm along X lands 200 cm along Y.
    EXPECT_TRUE(Child->GetComponentLocation().Equals(FVector(0, 200, 50), 1e-9));
    EXPECT_TRUE(Grandchild->GetComponentLocation().Equals(FVector(0, 200, 50) + FVector(10, 0, 0), 1e-9))
        << "the grandchild's 10 cm along X turns by 90 + 270 degrees and scales by 2 * 0.5";

    // The same three parts again change nothing and cost nothing, down the hierarchy.
    Child->SetRelativeLocationRotationAndScale(FVector(100, 0, 0), FRotator(0, 270, 0), FVector(0.5));
    EXPECT_EQ(Child->GetTransformRevision(), Revision + 1);
    EXPECT_EQ(Grandchild->GetTransformRevision(), GrandchildRevision + 1);

    // One part differing is enough for an update.
    Child->SetRelativeLocationRotationAndScale(FVector(100, 0, 0), FRotator(0, 270, 0), FVector(0.25));
    EXPECT_EQ(Child->GetTransformRevision(), Revision + 2);
    EXPECT_EQ(Child->GetRelativeScale3D(), FVector(0.25));
    Grandchild->ConditionalDestroy();
}

TEST_F(SceneComponentTransformTest, UnchangedWorldRotationWritesCostNothing)
{
    Child->SetRelativeRotation(FRotator(0, 30, 0));
    const uint64 Revision = Child->GetTransformRevision();
    Child->SetWorldRotation(Child->GetComponentQuat());
    Child->SetWorldRotation(Child->GetComponentRotation());
    EXPECT_EQ(Child->GetTransformRevision(), Revision);
    EXPECT_EQ(Child->GetRelativeRotation(), FRotator(0, 30, 0)) << "the stored rotator is kept";
    Child->SetWorldRotation(FRotator(0, 45, 0));
    EXPECT_EQ(Child->GetTransformRevision(), Revision + 1);
    EXPECT_NEAR(Child->GetComponentRotation().Yaw, 45.0, 1e-9);
}
