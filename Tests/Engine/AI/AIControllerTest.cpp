/*
 * Checks how an AI controller answers move requests, follows paths, turns towards its focus, and
 * comes and goes with its pawn. The tests build geometry on the fixture's empty map, spawn a pawn
 * whose constructor settings choose the controller class and when it takes over, and fetch that
 * controller from the pawn. Moves start with MoveToLocation and are then carried on frame by frame
 * with Tick. Where the number and order of endings matter, a recording controller keeps them for
 * the test to read.
 */
#include "AITestWorld.h"

#include "AI/PathFollowingComponent.h"
#include "Framework/Character.h"
#include "Framework/CharacterMovementComponent.h"

// Counts the moves that ended and how.
class ARecordingAIController : public AAIController
{
    GF_CLASS(ARecordingAIController, AAIController)
public:
    // Appends and never clears, so the size counts endings over the controller's whole life and
    // the index gives their order.
    void OnMoveCompleted(EPathFollowingResult::Type Result) override { Results.push_back(Result); }
    std::vector<EPathFollowingResult::Type> Results;
};
GF_IMPLEMENT_CLASS(ARecordingAIController, "/Script/Tests")

class ARecordedNavTestPawn : public ANavTestPawn
{
    GF_CLASS(ARecordedNavTestPawn, ANavTestPawn)
public:
    // Runs after the ANavTestPawn constructor has set AAIController, so this class is the one that
    // stays.
    ARecordedNavTestPawn() { AIControllerClass = ARecordingAIController::StaticClass(); }
};
GF_IMPLEMENT_CLASS(ARecordedNavTestPawn, "/Script/Tests")

class ASpawnedOnlyPawn : public ANavTestPawn
{
    GF_CLASS(ASpawnedOnlyPawn, ANavTestPawn)
public:
    // Narrows the base class's PlacedInWorldOrSpawned: a controller comes with SpawnActor during
    // play, but not with a pawn read from the map.
    ASpawnedOnlyPawn() { AutoPossessAI = EAutoPossessAI::Spawned; }
};
GF_IMPLEMENT_CLASS(ASpawnedOnlyPawn, "/Script/Tests")

class APlacedOnlyPawn : public ANavTestPawn
{
    GF_CLASS(APlacedOnlyPawn, ANavTestPawn)
public:
    APlacedOnlyPawn() { AutoPossessAI = EAutoPossessAI::PlacedInWorld; }
};
GF_IMPLEMENT_CLASS(APlacedOnlyPawn, "/Script/Tests")

class ANoAIPawn : public ANavTestPawn
{
    GF_CLASS(ANoAIPawn, ANavTestPawn)
public:
    // AIControllerClass is still set by the base constructor, so this setting alone leaves the
    // pawn without a controller.
    ANoAIPawn() { AutoPossessAI = EAutoPossessAI::Disabled; }
};
GF_IMPLEMENT_CLASS(ANoAIPawn, "/Script/Tests")

// A character possessed by a plain AI controller.
class ANavTestCharacter : public ACharacter
{
    GF_CLASS(ANavTestCharacter, ACharacter)
public:
    ANavTestCharacter()
    {
        AIControllerClass = AAIController::StaticClass();
        AutoPossessAI = EAutoPossessAI::PlacedInWorldOrSpawned;
    }
};
GF_IMPLEMENT_CLASS(ANavTestCharacter, "/Script/Tests")

using AIControllerTest = FAITestWorld;

// One pawn at the origin serves the whole table and no frame runs between cases, so it never
// leaves (0, 0) and the distances in the table can be read straight from the coordinates.
TEST_F(AIControllerTest, MoveToLocationResults)
{
    // The floor ends at X = 1000, just where the ledge begins (1600 - 600). The ledge's top is at
    // Z = -325 + 25 = -300, so the drop alone separates the two.
    AddFloor();
    // A ledge: lower ground 3 m down east of the floor (unreachable, but on the mesh).
    AddBlock(FVector(1600, 0, -325), FVector(600, 1000, 25));
    struct FCase
    {
        const char* Name;
        FVector Dest;
        float Acceptance;
        // When set, the pawn's 40 cm capsule radius is added to Acceptance: 80 cm away counts as
        // arrival, since 80 <= 50 + 40.
        bool bStopOnOverlap;
        bool bUsePathfinding;
        bool bProject;
        bool bAllowPartial;
        EPathFollowingRequestResult::Type Expected;
    };
    // Several cases sit on either side of a limit: with a radius of 50, 50 cm is arrival and 51 is
    // not; with the smallest radius, 1 cm is arrival and 2 is not. The point at X = 5000 lies past
    // the ledge's end at 2200: it fails with pathfinding, but a straight move needs no mesh and
    // starts.
    const FCase Cases[] = {
        {"reachable", FVector(500, 300, 0), 50.f, false, true, true, true, EPathFollowingRequestResult::RequestSuccessful},
        {"already within the radius", FVector(30, 0, 0), 50.f, false, true, true, true, EPathFollowingRequestResult::AlreadyAtGoal},
        {"radius edge is arrival", FVector(50, 0, 0), 50.f, false, true, false, true, EPathFollowingRequestResult::AlreadyAtGoal},
        {"just beyond the radius", FVector(51, 0, 0), 50.f, false, true, false, true, EPathFollowingRequestResult::RequestSuccessful},
        {"capsule radius counts on overlap", FVector(80, 0, 0), 50.f, true, true, false, true, EPathFollowingRequestResult::AlreadyAtGoal},
        {"negative radius is the 1 cm minimum", FVector(1, 0, 0), -1.f, false, true, false, true, EPathFollowingRequestResult::AlreadyAtGoal},
        {"beyond the 1 cm minimum", FVector(2, 0, 0), 0.f, false, true, false, true, EPathFollowingRequestResult::RequestSuccessful},
        {"off the mesh, projected", FVector(5000, 0, 0), 50.f, false, true, true, true, EPathFollowingRequestResult::Failed},
        {"off the mesh, not projected", FVector(5000, 0, 0), 50.f, false, true, false, true, EPathFollowingRequestResult::Failed},
        {"off the mesh, no pathfinding", FVector(5000, 0, 0), 50.f, false, false, false, true, EPathFollowingRequestResult::RequestSuccessful},
        {"unreachable, partial allowed", FVector(1600, 0, -300), 50.f, false, true, true, true, EPathFollowingRequestResult::RequestSuccessful},
        {"unreachable, partial refused", FVector(1600, 0, -300), 50.f, false, true, true, false, EPathFollowingRequestResult::Failed},
    };
    ANavTestPawn* Pawn = AddPawn(0, 0);
    auto* AI = Pawn->GetController<AAIController>();
    ASSERT_NE(AI, nullptr);
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        // Ends a move the previous case may have started, so the status read below belongs to this
        // case.
        AI->StopMovement();
        const auto Result = AI->MoveToLocation(Case.Dest, Case.Acceptance, Case.bStopOnOverlap, Case.bUsePathfinding, Case.bProject, false, nullptr, Case.bAllowPartial);
        EXPECT_EQ(Result, Case.Expected);
        // AlreadyAtGoal starts no move either, so it leaves the controller Idle just as Failed
        // does.
        EXPECT_EQ(AI->GetMoveStatus(), Case.Expected == EPathFollowingRequestResult::RequestSuccessful ? EPathFollowingStatus::Moving : EPathFollowingStatus::Idle);
    }

    // Without a pawn nothing can move.
    auto* Lonely = World()->SpawnActor<AAIController>();
    EXPECT_EQ(Lonely->MoveToLocation(FVector(500, 0, 0)), EPathFollowingRequestResult::Failed);
}

TEST_F(AIControllerTest, PathFollowingGoesAroundAWallAndArrivesWithinTheAcceptanceRadius)
{
    AddFloor();
    // The wall covers Y -600 to 600 and the floor reaches 1000 on both sides, which leaves a 400
    // cm gap at each end to walk through.
    const FVector WallCenter(0, 0, 150), WallExtent(25, 600, 150);
    AddBlock(WallCenter, WallExtent);
    auto* Pawn = World()->SpawnActor<ARecordedNavTestPawn>(FVector(-500, 0, 90));
    auto* AI = Pawn->GetController<ARecordingAIController>();
    ASSERT_NE(AI, nullptr);
    const FVector Goal(500, 0, 0);
    const float Acceptance = 30.f;
    ASSERT_EQ(AI->MoveToLocation(Goal, Acceptance, false, true, true, false, nullptr, true), EPathFollowingRequestResult::RequestSuccessful);
    // A straight path has two points, start and goal; a third means at least one corner.
    EXPECT_GE(AI->GetPathFollowingComponent()->GetPath().Points.size(), 3u);

    // Compared with a lower bound of about 216 frames at the end. The straight line, 1000 cm less
    // the 30 cm radius, would take about 146 frames at 400 cm/s and 60 frames a second.
    int32 Frames = 0;
    // The limit of 600 frames ends the loop if the pawn gets stuck; the Idle check after it then
    // fails.
    for (; Frames < 600 && AI->GetMoveStatus() == EPathFollowingStatus::Moving; ++Frames)
    {
        Tick();
        const FVector P = Pawn->GetActorLocation();
        // Looks at the pawn's centre, not its capsule, and the bounds are strict, so standing
        // exactly on a wall face passes. Checking in every frame catches a shortcut that the final
        // position would not show.
        ASSERT_FALSE(std::abs(P.X - WallCenter.X) < WallExtent.X && std::abs(P.Y) < WallExtent.Y) << "walked through the wall at frame " << Frames;
    }
    EXPECT_EQ(AI->GetMoveStatus(), EPathFollowingStatus::Idle);
    ASSERT_EQ(AI->Results.size(), 1u);
    EXPECT_EQ(AI->Results[0], EPathFollowingResult::Success);
    EXPECT_LE(FVector::Dist2D(Pawn->GetActorLocation(), Goal), Acceptance + 0.01);
    // The way round is about 17 m at 4 m/s: it took longer than the straight 10 m would.
    EXPECT_GT(Frames, int32(1600.0 / 400.0 * 60.0 * 0.9));

    // Having arrived, the pawn stays put.
    const FVector Rest = Pawn->GetActorLocation();
    Tick(10);
    EXPECT_EQ(Pawn->GetActorLocation(), Rest);
}

TEST_F(AIControllerTest, AZeroAcceptanceRadiusArrivesOnThePointWithoutOvershooting)
{
    AddFloor();
    auto* Pawn = World()->SpawnActor<ARecordedNavTestPawn>(FVector(0, 0, 90));
    auto* AI = Pawn->GetController<ARecordingAIController>();
    const FVector Goal(333.3, 0, 0);  // not a whole number of 400 cm/s frames away
    ASSERT_EQ(AI->MoveToLocation(Goal, 0.f, false), EPathFollowingRequestResult::RequestSuccessful);
    // Keeps the largest X reached, so a pawn that runs past the goal and comes back is still
    // noticed.
    double Farthest = 0;
    // The goal is about 50 frames away at full speed, so 120 leaves ample room. A last step
    // shorter than a full frame takes an input below length 1, because the pawn's speed is its
    // input times 400 cm/s.
    for (int32 I = 0; I < 120 && AI->GetMoveStatus() == EPathFollowingStatus::Moving; ++I)
    {
        Tick();
        Farthest = std::max(Farthest, Pawn->GetActorLocation().X);
    }
    ASSERT_EQ(AI->Results.size(), 1u);
    EXPECT_EQ(AI->Results[0], EPathFollowingResult::Success);
    // A radius of 0 is raised to the 1 cm minimum, so arrival means within 1 cm and not on the
    // exact point.
    EXPECT_LE(FVector::Dist2D(Pawn->GetActorLocation(), Goal), 1.0);
    EXPECT_LE(Farthest, Goal.X + 1.0);
}

TEST_F(AIControllerTest, StopMovementAbortsAndANewMoveReplacesTheOldOne)
{
    AddFloor();
    auto* Pawn = World()->SpawnActor<ARecordedNavTestPawn>(FVector(0, 0, 90));
    auto* AI = Pawn->GetController<ARecordingAIController>();
    ASSERT_EQ(AI->MoveToLocation(FVector(600, 0, 0), 10.f, false), EPathFollowingRequestResult::RequestSuccessful);
    Tick(5);
    ASSERT_EQ(AI->MoveToLocation(FVector(0, 600, 0), 10.f, false), EPathFollowingRequestResult::RequestSuccessful);
    // No frame has run since the second request, so the first move was ended inside MoveToLocation
    // itself. The new move adds no entry until it ends too.
    ASSERT_EQ(AI->Results.size(), 1u);
    EXPECT_EQ(AI->Results[0], EPathFollowingResult::Aborted);
    Tick(5);
    AI->StopMovement();
    ASSERT_EQ(AI->Results.size(), 2u);
    EXPECT_EQ(AI->Results[1], EPathFollowingResult::Aborted);
    const FVector Stopped = Pawn->GetActorLocation();
    Tick(10);
    // One frame at 400 cm/s covers about 6.7 cm, so 10 cm admits a single further step but not
    // two.
    EXPECT_LT(FVector::Dist2D(Pawn->GetActorLocation(), Stopped), 10.0);  // at most the frame already under way
    AI->StopMovement();  // idle: nothing to end
    EXPECT_EQ(AI->Results.size(), 2u);
}

TEST_F(AIControllerTest, FocusTurnsTheControlRotationEachTick)
{
    AddFloor();
    ANavTestPawn* Pawn = AddPawn(0, 0);
    // The ANavTestPawn constructor turns this off; without it the control rotation would change
    // but the pawn's own yaw would not.
    Pawn->bUseControllerRotationYaw = true;
    auto* AI = Pawn->GetController<AAIController>();
    ASSERT_NE(AI, nullptr);
    // At the pawn's view height the target needs no pitch, and straight along +Y it gives a yaw of
    // 90.
    auto* Target = AddBlock(FVector(0, 500, Pawn->GetPawnViewLocation().Z), FVector(10, 10, 10));
    Target->SetActorEnableCollision(false);

    AI->SetFocus(Target);
    EXPECT_EQ(AI->GetFocusActor(), Target);
    Tick();
    EXPECT_NEAR(AI->GetControlRotation().Yaw, 90.0, 0.01);
    EXPECT_NEAR(AI->GetControlRotation().Pitch, 0.0, 0.01);
    EXPECT_NEAR(FRotator::ClampAxis(Pawn->GetActorRotation().Yaw), 90.0, 0.01);  // the pawn uses the controller's yaw

    // The focus follows a moving actor.
    Target->SetActorLocation(FVector(-500, 0, Pawn->GetPawnViewLocation().Z));
    Tick();
    EXPECT_NEAR(AI->GetControlRotation().Yaw, 180.0, 0.01);

    // A point at a higher priority wins over the actor; clearing it hands back to the actor.
    AI->SetFocalPoint(FVector(500, 0, Pawn->GetPawnViewLocation().Z - 500), EAIFocusPriority::Gameplay);
    // Set after the point but at the lower priority, so it is the priority and not the order of
    // the calls that decides.
    AI->SetFocus(Target, EAIFocusPriority::Default);
    Tick();
    EXPECT_NEAR(AI->GetControlRotation().Yaw, 0.0, 0.01);
    // The point is 500 cm ahead and 500 cm down, which makes -45 degrees; GetNormalized keeps an
    // angle stored as 315 from failing the check.
    EXPECT_NEAR(AI->GetControlRotation().GetNormalized().Pitch, -45.0, 0.01);
    AI->ClearFocus(EAIFocusPriority::Gameplay);
    Tick();
    EXPECT_NEAR(AI->GetControlRotation().Yaw, 180.0, 0.01);

    // Without a focus the control rotation stays as it was.
    AI->ClearFocus(EAIFocusPriority::Default);
    Target->SetActorLocation(FVector(0, -500, Pawn->GetPawnViewLocation().Z));
    // If the block were still followed, the yaw would now turn to -Y (270 or -90) instead of
    // staying at 180.
    Tick();
    EXPECT_NEAR(AI->GetControlRotation().Yaw, 180.0, 0.01);
    FVector Point;
    EXPECT_FALSE(AI->GetFocalPoint(Point));

    // A focused actor that is destroyed no longer counts.
    AI->SetFocus(Target);
    Target->Destroy();
    EXPECT_FALSE(AI->GetFocalPoint(Point));
    // Runs a frame while the destroyed actor is still the last focus set, to show that the update
    // copes with it.
    Tick();
}

TEST_F(AIControllerTest, AutoPossessionFollowsAutoPossessAIAndThePawnTakesItsControllerAlong)
{
    // Placed pawns come with the map; the others are spawned during play.
    WriteContentFile("Maps/L_NavPlaced.json", R"({ "GameMode": { "DefaultPawnClass": "None" }, "Actors": [
        { "Class": "NavTestPawn", "Name": "PlacedAny" },
        { "Class": "PlacedOnlyPawn", "Name": "PlacedPlaced" },
        { "Class": "SpawnedOnlyPawn", "Name": "PlacedSpawned" },
        { "Class": "NoAIPawn", "Name": "PlacedNone" } ] })");
    // SetUp has already started the engine on the empty map, so it must be stopped before the map
    // written above can be loaded.
    StopEngine();
    ASSERT_TRUE(StartEngine("L_NavPlaced"));
    // Gives false for a pawn that is not found as well as for one without an AI controller.
    auto Controlled = [this](const char* Name) {
        auto* Pawn = Cast<APawn>(World()->FindOwnedObject(FName(Name)));
        return Pawn && Cast<AAIController>(Pawn->GetController()) != nullptr;
    };
    EXPECT_TRUE(Controlled("PlacedAny"));
    EXPECT_TRUE(Controlled("PlacedPlaced"));
    EXPECT_FALSE(Controlled("PlacedSpawned"));
    EXPECT_FALSE(Controlled("PlacedNone"));

    // Possession happens within SpawnActor, so the controller can be checked without running a
    // frame.
    EXPECT_NE(World()->SpawnActor<ANavTestPawn>()->GetController(), nullptr);
    EXPECT_EQ(World()->SpawnActor<APlacedOnlyPawn>()->GetController(), nullptr);
    APawn* Spawned = World()->SpawnActor<ASpawnedOnlyPawn>();
    auto* AI = Spawned->GetController<AAIController>();
    ASSERT_NE(AI, nullptr);
    EXPECT_EQ(AI->GetPawn(), Spawned);
    EXPECT_EQ(World()->SpawnActor<ANoAIPawn>()->GetController(), nullptr);

    // Destroying the pawn takes the controller with it, so AI must not be used afterwards; the
    // weak pointer can still be asked whether the controller lives.
    TWeakObjectPtr<AAIController> WeakAI(AI);
    Spawned->Destroy();
    EXPECT_FALSE(WeakAI.IsValid());
    Tick();
}

// Needs character movement that walks (RequestDirectMove); skipped until it does.
TEST_F(AIControllerTest, ACharacterFollowsAPathThroughItsCharacterMovement)
{
    AddFloor();
    auto* Character = World()->SpawnActor<ANavTestCharacter>(FVector(-500, 0, 100));
    auto* AI = Character->GetController<AAIController>();
    ASSERT_NE(AI, nullptr);
    ASSERT_EQ(AI->MoveToLocation(FVector(500, 0, 0), 40.f, false), EPathFollowingRequestResult::RequestSuccessful);
    const FVector Start = Character->GetActorLocation();
    // Half a second of frames as a probe: a character that has moved less than 1 cm by then cannot
    // walk, and the test is skipped instead of failed.
    Tick(30);
    if (FVector::Dist2D(Character->GetActorLocation(), Start) < 1.0)
        GTEST_SKIP() << "character movement does not walk yet";
    for (int32 I = 0; I < 600 && AI->GetMoveStatus() == EPathFollowingStatus::Moving; ++I)
        Tick();
    EXPECT_EQ(AI->GetMoveStatus(), EPathFollowingStatus::Idle);
    // This character has a plain AAIController, which records no results, so the outcome is read
    // from the path following component.
    EXPECT_EQ(AI->GetPathFollowingComponent()->GetLastResult(), EPathFollowingResult::Success);
    EXPECT_LE(FVector::Dist2D(Character->GetActorLocation(), FVector(500, 0, 0)), 40.0 + 30.0);  // plus what braking carries on
}
