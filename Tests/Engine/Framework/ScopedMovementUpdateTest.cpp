// Scoped movement updates: inside the scope only the moved component follows its moves; its
// children catch up in one pass when the outermost scope ends, and not at all when it ends where it
// started. A character's movement update is one such scope.
#include "CharacterMovementFixture.h"

#include "Framework/ScopedMovementUpdate.h"

class ScopedMovementUpdateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Root = NewObject<USceneComponent>(nullptr);
        Child = NewObject<USceneComponent>(nullptr);
        Grandchild = NewObject<USceneComponent>(nullptr);
        Child->SetupAttachment(Root);
        Grandchild->SetupAttachment(Child);
        Child->SetRelativeTransform(FTransform(FRotator(0, 30, 0), FVector(100, 0, 20), FVector(1.5)));
        Grandchild->SetRelativeLocation(FVector(0, 40, 0));
    }
    void TearDown() override
    {
        Grandchild->ConditionalDestroy();
        Child->ConditionalDestroy();
        Root->ConditionalDestroy();
    }
    // Every child where its relative transform and its parent's world transform put it.
    void ExpectChildrenFollow() const
    {
        for (const USceneComponent* C : {Child, Grandchild})
        {
            const FTransform Expected = C->GetRelativeTransform() * C->GetAttachParent()->GetComponentTransform();
            EXPECT_TRUE(C->GetComponentTransform().Equals(Expected, 1e-9)) << C->GetName().Str();
        }
    }
    USceneComponent* Root = nullptr;
    USceneComponent* Child = nullptr;
    USceneComponent* Grandchild = nullptr;
};

TEST_F(ScopedMovementUpdateTest, ChildrenFollowOnceWhenTheOutermostScopeEnds)
{
    const FTransform ChildBefore = Child->GetComponentTransform();
    const uint64 ChildRevision = Child->GetTransformRevision();
    const uint64 GrandchildRevision = Grandchild->GetTransformRevision();
    {
        FScopedMovementUpdate Outer(Root);
        Root->SetWorldLocation(FVector(10, 0, 0));
        {
            FScopedMovementUpdate Inner(Root);
            Root->SetWorldLocationAndRotation(FVector(20, 5, 0), FRotator(0, 45, 0));
        }
        // The moved component is where it was put, at once; the children wait for the outer scope.
        EXPECT_TRUE(Root->GetComponentLocation().Equals(FVector(20, 5, 0), 1e-12));
        EXPECT_TRUE(Child->GetComponentTransform().Equals(ChildBefore, 0.0));
        Root->AddWorldOffset(FVector(0, 0, 30));
        EXPECT_EQ(Child->GetTransformRevision(), ChildRevision);
    }
    ExpectChildrenFollow();
    EXPECT_EQ(Child->GetTransformRevision(), ChildRevision + 1) << "one pass for three moves";
    EXPECT_EQ(Grandchild->GetTransformRevision(), GrandchildRevision + 1);
}

TEST_F(ScopedMovementUpdateTest, AScopeThatEndsWhereItStartedCostsTheChildrenNothing)
{
    const uint64 ChildRevision = Child->GetTransformRevision();
    {
        FScopedMovementUpdate Scope(Root);
        const FVector Start = Root->GetComponentLocation();
        Root->SetWorldLocation(FVector(0, 0, 45));  // a step up that did not work out
        Root->SetWorldLocation(Start);
    }
    EXPECT_EQ(Child->GetTransformRevision(), ChildRevision);
    ExpectChildrenFollow();
}

TEST_F(ScopedMovementUpdateTest, AChildMovedInsideTheScopeIsPlacedFromTheMovedParent)
{
    {
        FScopedMovementUpdate Scope(Root);
        Root->SetWorldLocation(FVector(300, 0, 0));
        Child->SetRelativeLocation(FVector(50, 0, 0));
        ExpectChildrenFollow();
    }
    ExpectChildrenFollow();
}

class ScopedCharacterMovementTest : public FMovementFixture
{
};

TEST_F(ScopedCharacterMovementTest, PartsAttachedToAWalkingCharacterFollowItAndTheirOverlapsKeepUpEveryFrame)
{
    SpawnFloor(0.0);
    ATestCharacter* C = SpawnCharacter(StandingOn(0, 0, 0.0));
    auto* Front = NewObject<UBoxComponent>(C, nullptr, FName("Front"));
    Front->SetBoxExtent(FVector(10.0), false);
    Front->SetCollisionProfileName(FName("OverlapAllDynamic"), false);
    Front->SetupAttachment(C->GetRootComponent());
    Front->SetRelativeLocation(FVector(100, 0, 0));
    Front->RegisterComponent();
    // A trigger whose near face is at x = 400.
    ATestBlock* Trigger = SpawnBlock(FVector(500, 0, 100), FVector(100, 100, 100));
    Trigger->Box->SetCollisionProfileName(FName("OverlapAllDynamic"));
    Tick(1);

    bool bEntered = false;
    for (int32 Frame = 0; Frame < 90 && !bEntered; ++Frame)
    {
        Run(C, FVector(1, 0, 0), 1);
        const FTransform Expected = Front->GetRelativeTransform() * C->GetRootComponent()->GetComponentTransform();
        ASSERT_TRUE(Front->GetComponentTransform().Equals(Expected, 1e-9)) << "frame " << Frame;
        // The box (10 cm half size) overlaps the trigger once its front passes x = 400.
        const double FrontEdge = Front->GetComponentLocation().X + 10.0;
        if (FrontEdge > 400.5)
            bEntered = true;
        if (FrontEdge > 400.5 || FrontEdge < 399.5)
        {
            EXPECT_EQ(Front->IsOverlappingComponent(Trigger->Box), FrontEdge > 400.5) << "frame " << Frame;
        }
    }
    EXPECT_TRUE(bEntered);
}
