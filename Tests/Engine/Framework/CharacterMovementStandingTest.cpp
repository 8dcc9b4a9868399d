// A character standing still keeps its floor check result only while nothing under it changes:
// whatever happens to the floor it stands on is seen by the next update.
#include "CharacterMovementFixture.h"
#include "Object/WeakObjectPtr.h"

class CharacterMovementStandingTest : public FMovementFixture
{
};

TEST_F(CharacterMovementStandingTest, AStandingCharacterSeesEveryChangeToItsFloorAtTheNextUpdate)
{
    struct FCase
    {
        const char* Name;
        void (*Change)(ATestBlock* Floor);
        bool bStillWalking;
        double StandZ;  // cm, where it then stands (walking cases)
    };
    const FCase Cases[] = {
        {"lowered by 20 cm", [](ATestBlock* F) { F->SetActorLocation(F->GetActorLocation() - FVector(0, 0, 20)); }, true, -20.0 + 90.15},
        {"raised by 1 cm", [](ATestBlock* F) { F->SetActorLocation(F->GetActorLocation() + FVector(0, 0, 1)); }, true, 1.0 + 90.15},
        {"collision off", [](ATestBlock* F) { F->SetActorEnableCollision(false); }, false, 0.0},
        {"destroyed", [](ATestBlock* F) { F->Destroy(); }, false, 0.0},
        {"turned into a steep slope", [](ATestBlock* F) { F->SetActorRotation(FRotator(0, 0, 60)); }, false, 0.0},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        // A floor under the character only (the world has no other ground).
        ATestBlock* Floor = SpawnBlock(FVector(0, 0, -25), FVector(200, 200, 25));
        const TWeakObjectPtr<ATestBlock> WeakFloor(Floor);  // one case destroys it
        ATestCharacter* C = SpawnCharacter(StandingOn(0, 0, 0.0));
        Tick(10);
        ASSERT_TRUE(C->GetCharacterMovement()->IsMovingOnGround());
        Case.Change(Floor);
        Tick(1);
        if (Case.bStillWalking)
        {
            Tick(2);
            EXPECT_TRUE(C->GetCharacterMovement()->IsMovingOnGround());
            EXPECT_NEAR(C->GetActorLocation().Z, Case.StandZ, 0.3);
        }
        else
            EXPECT_TRUE(C->GetCharacterMovement()->IsFalling());
        C->Destroy();
        if (WeakFloor.IsValid())
            WeakFloor->Destroy();
        Tick(1);
    }
}
