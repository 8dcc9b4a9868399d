// Character movement starting inside level geometry: the push-out at the start of each update.
#include "CharacterMovementFixture.h"
#include "Object/WeakObjectPtr.h"

class CharacterMovementPenetrationTest : public FMovementFixture
{
};

TEST_F(CharacterMovementPenetrationTest, ACapsuleHeldBetweenTwoBodiesWaitsInPlaceAndGetsOutOnceOneGoes)
{
    // A block (top at 100) with a slab across its top (80 to 120), and a capsule (radius 34, half
    // height 88) through both: pushed up out of the block it meets the slab, pushed down out of the
    // slab it meets the block. However the slab goes, the capsule then gets out and stands.
    struct FCase
    {
        const char* Name;
        void (*Clear)(ATestBlock* Slab);
    };
    const FCase Cases[] = {
        {"destroyed", [](ATestBlock* Slab) { Slab->Destroy(); }},
        {"put far away", [](ATestBlock* Slab) { Slab->SetActorLocation(FVector(0, 5000, 100)); }},
        {"swept up and away", [](ATestBlock* Slab) { Slab->SetActorLocation(FVector(0, 0, 5000), true); }},
        {"collision off", [](ATestBlock* Slab) { Slab->SetActorEnableCollision(false); }},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        ATestBlock* Block = SpawnBlock(FVector(0, 0, -100), FVector(300, 300, 200));
        ATestBlock* Slab = SpawnBlock(FVector(0, 0, 100), FVector(320, 320, 20));
        const TWeakObjectPtr<ATestBlock> WeakSlab(Slab);  // one case destroys it
        ATestCharacter* C = SpawnCharacter(FVector(0, 0, 60));
        const FVector Start = C->GetActorLocation();
        Tick(10);
        EXPECT_TRUE(C->GetActorLocation().Equals(Start, 1e-6)) << "no way out: it neither drifts nor jumps";

        Case.Clear(Slab);
        Tick(10);
        EXPECT_TRUE(C->GetCharacterMovement()->IsMovingOnGround());
        EXPECT_NEAR(C->GetActorLocation().Z, 100.0 + 90.15, 0.5);
        EXPECT_FALSE(World()->OverlapBlockingTestByChannel(C->GetActorLocation(), FQuat::Identity, ECC_Pawn, FCollisionShape::MakeCapsule(33.5f, 87.5f),
                                                           FCollisionQueryParams(FName("Test"), false, C)));
        C->Destroy();
        Block->Destroy();
        if (WeakSlab.IsValid())
            WeakSlab->Destroy();
        Tick(1);
    }
}

TEST_F(CharacterMovementPenetrationTest, AStandingCapsuleIsPushedOutOfWhatAppearsOrStopsBeingIgnoredAroundIt)
{
    SpawnFloor(0.0);
    // Something spawned into a character that has stood clear for a while.
    ATestCharacter* C = SpawnCharacter(StandingOn(0, 0, 0.0));
    Tick(5);
    SpawnBlock(FVector(60, 0, 100), FVector(50, 200, 100));  // its face at x = 10, 24 cm into the capsule
    Tick(3);
    EXPECT_LE(C->GetActorLocation().X, 10.0 - 34.0 + 0.5);
    EXPECT_TRUE(C->GetCharacterMovement()->IsMovingOnGround());

    // A block the capsule ignored while moving into it: once no longer ignored, it pushes out.
    ATestCharacter* D = SpawnCharacter(StandingOn(0, 1000, 0.0));
    ATestBlock* Post = SpawnBlock(FVector(200, 1000, 100), FVector(50, 50, 100));
    D->GetCapsuleComponent()->IgnoreActorWhenMoving(Post, true);
    Tick(2);
    D->SetActorLocation(FVector(200, 1000, D->GetActorLocation().Z), true);  // swept, through the post
    Tick(3);
    D->GetCapsuleComponent()->IgnoreActorWhenMoving(Post, false);
    Tick(3);
    EXPECT_FALSE(World()->OverlapBlockingTestByChannel(D->GetActorLocation(), FQuat::Identity, ECC_Pawn, FCollisionShape::MakeCapsule(33.5f, 87.5f),
                                                       FCollisionQueryParams(FName("Test"), false, D)));
}
