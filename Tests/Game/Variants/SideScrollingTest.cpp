// The side-scrolling sample: character, camera manager, soft platforms, jump pads, crates, the NPC
// and its get-player task, pickups and the moving platform.
#include "Game/Variants/VariantTestFixture.h"
#include "Object/Reflect.h"

#include "AI/StateTreeAIComponent.h"
#include "Core/Log.h"
#include "Core/LogCapture.h"
#include "Framework/CapsuleComponent.h"
#include "Framework/CharacterMovementComponent.h"
#include "Framework/StaticMeshComponent.h"
#include "GlimmerFen/Variant_SideScrolling/AI/SideScrollingAIController.h"
#include "GlimmerFen/Variant_SideScrolling/AI/StateTreeGetPlayerTask.h"
#include "GlimmerFen/Variant_SideScrolling/SideScrollingCameraManager.h"
#include "GlimmerFen/Variant_SideScrolling/SideScrollingCharacter.h"
#include "GlimmerFen/Variant_SideScrolling/SideScrollingGameMode.h"
#include "GlimmerFen/Variant_SideScrolling/SideScrollingJumpPad.h"
#include "GlimmerFen/Variant_SideScrolling/SideScrollingMovingPlatform.h"
#include "GlimmerFen/Variant_SideScrolling/SideScrollingNPC.h"
#include "GlimmerFen/Variant_SideScrolling/SideScrollingPickup.h"
#include "GlimmerFen/Variant_SideScrolling/SideScrollingSoftPlatform.h"
#include "GlimmerFen/Variant_SideScrolling/SideScrollingUI.h"
#include "UI/TextBlock.h"
#include "UI/WidgetTree.h"

namespace
{
// A global, because the game mode creates the widget from a class name and the recording has to be
// readable without holding that instance.
std::vector<int32> GShownCounts;
class USideScrollingTestUI : public USideScrollingUI
{
    GF_CLASS(USideScrollingTestUI, USideScrollingUI)
public:
    // Does not call the base class, so the amount is recorded and nothing is drawn.
    void UpdatePickups(int32 Amount) override { GShownCounts.push_back(Amount); }
};
}  // namespace
GF_IMPLEMENT_CLASS(USideScrollingTestUI, "/Script/Tests")

class SideScrollingTest : public FVariantFixture
{
protected:
    void SetUp() override
    {
        FVariantFixture::SetUp();
        // Cleared before the map starts, so counts from an earlier test are gone and any shown
        // during start-up are kept.
        GShownCounts.clear();
        // The last argument is a piece of JSON that begins with a comma because it continues a
        // list of settings. It makes the game mode use the recording widget.
        ASSERT_TRUE(StartVariantMap("SideScrollingGameMode", "/Game/Variant_SideScrolling/Blueprints/BP_SideScrollingCharacter",
                                    "/Game/Variant_SideScrolling/Blueprints/BP_SideScrollingPlayerController", "", R"(, "UserInterfaceClass": "SideScrollingTestUI")"));
        Hero = PlayerPawn<ASideScrollingCharacter>();
        ASSERT_NE(Hero, nullptr);
        // Half a second for the character to settle, since several tests take its resting height
        // as their reference.
        Tick(30);
    }
    UCharacterMovementComponent* Move() const { return Hero->GetCharacterMovement(); }
    ASideScrollingSoftPlatform* SoftPlatform(const FVector& Location)
    {
        // Uses the content class instead of the native one, so the platform has the mesh and box
        // sizes that the heights in these tests rely on.
        UClass* Class = UClass::FindClass("/Game/Variant_SideScrolling/Blueprints/BP_SideScrollingSoftPlatform");
        return World()->SpawnActor<ASideScrollingSoftPlatform>(Class, Location, FRotator::ZeroRotator);
    }
    ASideScrollingCharacter* Hero = nullptr;
};

TEST_F(SideScrollingTest, TheCameraLooksFromTheSideFollowsWithinItsBoundsAndOffsetsOnlyAtFirst)
{
    auto* Camera = Cast<ASideScrollingCameraManager>(PC()->PlayerCameraManager);
    ASSERT_NE(Camera, nullptr) << "the controller's content class names the camera manager";
    EXPECT_NEAR(Camera->GetCameraRotation().Yaw, -90.0, 1e-3);
    EXPECT_NEAR(Camera->GetFOVAngle(), 65.f, 1e-3);
    // Yaw -90 looks along -Y, so a camera that sees the character from the side has to stand 1000
    // cm towards +Y.
    EXPECT_NEAR(Camera->GetCameraLocation().Y, Hero->GetActorLocation().Y + 1000.0, 1.0);

    struct FCase
    {
        double PawnX;
        double CameraX;
    };
    // The camera's X is held between -400 and 10000: a pawn at -1000 gives the lower limit, one at
    // 20000 the upper, and one at 500 lies between them and is followed exactly.
    for (const FCase Case : {FCase{-1000, -400}, FCase{20000, 10000}, FCase{500, 500}})
    {
        SCOPED_TRACE(Case.PawnX);
        // Each position gets its own floor with its top at Z 0, or the character would fall and
        // take the camera's height with it.
        Block(FVector(Case.PawnX, 0, -50), FVector(300, 300, 50));
        Hero->SetActorLocation(FVector(Case.PawnX, 0, 92));
        // Ten seconds, enough for a camera that follows gradually to arrive before it is measured.
        Tick(600);
        EXPECT_NEAR(Camera->GetCameraLocation().X, Case.CameraX, 2.0);
        EXPECT_NEAR(Camera->GetCameraLocation().Z, Hero->GetActorLocation().Z, 2.0) << "the offset applies to the first placement only";
    }
}

TEST_F(SideScrollingTest, DropThroughNeedsASoftPlatformBelowAndPlainGroundHoldsTheCharacter)
{
    // On plain ground, drop held and jump: nothing at all happens (no jump, no fall through).
    const double GroundZ = Hero->GetActorLocation().Z;
    // Drop stays held while jump is pressed. It is this combination that asks for a fall through
    // the floor, and on plain ground it must also suppress the jump.
    Hero->DoDrop(1.f);
    Hero->DoJumpStart();
    Tick(60);
    EXPECT_TRUE(Move()->IsMovingOnGround());
    EXPECT_NEAR(Hero->GetActorLocation().Z, GroundZ, 1.0);
    // Dropping works by changing the capsule's response to soft platforms. It must still block
    // here, or the next soft platform would not carry the character.
    EXPECT_EQ(Hero->GetCapsuleComponent()->GetCollisionResponseToChannel(Hero->SoftCollisionObjectType), ECR_Block);

    // On a soft platform, the same drops through it without a jump and lands below.
    SoftPlatform(FVector(600, 0, 500));
    // The platform is 30 cm thick, so its top is 15 above its centre, and 92 is the height of a
    // standing character's centre.
    Hero->SetActorLocation(FVector(600, 0, 500 + 15 + 92));
    Tick(30);
    ASSERT_TRUE(Move()->IsMovingOnGround());
    // Standing on the platform puts the centre near 607 and standing on the ground near 92, so 550
    // tells the two apart before the drop is tried.
    ASSERT_GT(Hero->GetActorLocation().Z, 550.0);
    Hero->DoDrop(1.f);
    Hero->DoJumpStart();
    // A single tick, because a jump would show as upward speed at once and gravity could hide it
    // later.
    Tick(1);
    EXPECT_LE(Move()->Velocity.Z, 0.0) << "no jump";
    Tick(90);
    EXPECT_TRUE(Move()->IsMovingOnGround());
    EXPECT_NEAR(Hero->GetActorLocation().Z, GroundZ, 2.0);
    EXPECT_EQ(Hero->GetCapsuleComponent()->GetCollisionResponseToChannel(Hero->SoftCollisionObjectType), ECR_Block) << "blocking again below";
}

TEST_F(SideScrollingTest, JumpingUpIntoTheCheckBoxPassesThroughAndLandsOnTop)
{
    // A platform just above the character's head (bottom at 215 cm): a jump and an air jump at the
    // top of the first carry it up through the platform, and it lands on top.
    SoftPlatform(FVector(0, 0, 230));
    Tick(2);
    Hero->DoJumpStart();
    // The second press comes about 0.4 s into the first jump, near its top, where the air jump
    // adds the most height.
    Tick(25);
    Hero->DoJumpStart();
    Tick(120);
    EXPECT_TRUE(Move()->IsMovingOnGround());
    // The platform's top is at 230 + 15 = 245, and the character's centre is at least 90 above
    // what it stands on.
    EXPECT_GT(Hero->GetActorLocation().Z, 245.0 + 90.0) << "stands on the platform";
    EXPECT_EQ(Hero->GetCapsuleComponent()->GetCollisionResponseToChannel(Hero->SoftCollisionObjectType), ECR_Block);
}

TEST_F(SideScrollingTest, WallJumpsNeedRunInputAndCratesArePushedOnlyInTheAir)
{
    // A wall whose face is 40 cm ahead (+X), within the 50 cm probe.
    Block(FVector(60, 0, 600), FVector(20, 300, 600));
    // The wall reaches from Z 0 to 1200, so the character has it in front during the whole fall.
    Hero->SetActorLocation(FVector(0, 0, 600));
    Move()->SetMovementMode(MOVE_Falling);
    Tick(30);
    // No run input: the press is a double jump, not a wall jump.
    Hero->DoJumpStart();
    EXPECT_FALSE(Hero->HasWallJumped());
    EXPECT_TRUE(Hero->HasDoubleJumped());
    Tick(10);
    // The input comes right before the press with no tick between them, so it still counts as
    // held. The air jump is already used at this point, which shows that a wall jump does not need
    // it.
    Hero->DoMove(1.f);
    Hero->DoJumpStart();
    EXPECT_TRUE(Hero->HasWallJumped());
    Tick(1);
    EXPECT_NEAR(Move()->Velocity.X, -500.0, 30.0);
    // The wall jump's upward speed is 1.4 times 750, or 1050. The margin covers the gravity of one
    // tick.
    EXPECT_NEAR(Move()->Velocity.Z, 750.0 * 1.4, 40.0);

    // A crate: standing against it pushes nothing; running into it in the air gives it +600 along X.
    auto* Crate = Block(FVector(-800, 0, 40), FVector(40, 40, 40));
    // The crate needs both the physics profile and simulation to be something that can be pushed.
    Crate->Box->SetCollisionProfileName(FName("PhysicsActor"));
    Crate->Box->SetSimulatePhysics(true);
    Tick(60);
    Hero->SetActorLocation(FVector(-1000, 0, 92));
    Tick(30);
    for (int32 I = 0; I < 60; ++I)
    {
        // Movement input lasts for one tick, so running means giving it again each time.
        Hero->DoMove(1.f);
        Tick();
    }
    // A limit and not zero, since a walking character may still shove the crate a little by
    // contact.
    EXPECT_LT(Crate->Box->GetPhysicsLinearVelocity().X, 300.0) << "walking into it is not a push";
    Hero->SetActorLocation(FVector(-1000, 0, 300));
    Move()->SetMovementMode(MOVE_Falling);
    double MaxPush = 0.0;
    for (int32 I = 0; I < 40; ++I)
    {
        Hero->DoMove(1.f);
        Tick();
        // Friction slows the crate after the push, so the highest speed is kept instead of the
        // last one.
        MaxPush = std::max(MaxPush, Crate->Box->GetPhysicsLinearVelocity().X);
    }
    EXPECT_GT(MaxPush, 500.0);
}

TEST_F(SideScrollingTest, JumpPadsLaunchAnyCharacterAndTheNPCRestsAfterAnInteraction)
{
    UClass* NPCClass = UClass::FindClass("/Game/Variant_SideScrolling/Blueprints/BP_SideScrollingNPC");
    ASSERT_NE(NPCClass, nullptr);
    auto* NPC = World()->SpawnActor<ASideScrollingNPC>(NPCClass, FVector(1200, 0, 92), FRotator::ZeroRotator);
    ASSERT_NE(NPC, nullptr);
    // A pawn spawned during play does not get a controller by itself, and the check below needs
    // the one its class names.
    NPC->SpawnDefaultController();
    EXPECT_TRUE(ImplementsInterface(NPC, USideScrollingInteractable::StaticClass()));
    EXPECT_NE(Cast<ASideScrollingAIController>(NPC->GetController()), nullptr);
    Tick(10);

    // The interaction launches it; a null interactor or a second one while resting does nothing.
    FString Error;
    // The call itself succeeds. The null interactor shows in the next line, where the NPC is still
    // active.
    EXPECT_TRUE(CallFunctionByName(NPC, FName("Interaction"), nlohmann::json::array({nullptr}), FPropertyContext(), &Error)) << *Error;
    EXPECT_FALSE(NPC->bDeactivated);
    NPC->Interaction(Hero);
    EXPECT_TRUE(NPC->bDeactivated);
    Tick(1);
    EXPECT_NEAR(NPC->GetCharacterMovement()->Velocity.Z, 500.0, 20.0);
    Tick(60);
    NPC->Interaction(Hero);
    Tick(1);
    // A second launch would set the speed to about 500 again, so anything below 400 means it was
    // refused.
    EXPECT_LT(NPC->GetCharacterMovement()->Velocity.Z, 400.0) << "resting: not launched again";
    // Now 187 ticks, about 3.1 s, have passed since the launch, and the rest must be over.
    Tick(125);
    EXPECT_FALSE(NPC->bDeactivated);

    // A jump pad sends the NPC up at 1000 cm/s.
    auto* Pad = World()->SpawnActor<ASideScrollingJumpPad>(FVector(-1500, 0, 0));
    // Placed on the pad's spot, so that one tick is enough for the pad to notice it.
    NPC->SetActorLocation(FVector(-1500, 0, 92));
    Tick(1);
    EXPECT_NEAR(NPC->GetCharacterMovement()->Velocity.Z, 1000.0, 30.0);
    (void)Pad;
}

TEST_F(SideScrollingTest, TheGetPlayerTaskSucceedsAt999AndFailsAt1000ButSetsTheTarget)
{
    auto* Controller = World()->SpawnActor<AAIController>(FVector::ZeroVector);
    auto* NPC = World()->SpawnActor<ASideScrollingNPC>(FVector(0, 0, 92));
    Controller->Possess(NPC);
    struct FCase
    {
        double Distance;
        EStateTreeRunStatus Expected;
    };
    // The range excludes its limit: 999 cm still succeeds and 1000 cm fails.
    for (const FCase Case : {FCase{999, EStateTreeRunStatus::Succeeded}, FCase{1000, EStateTreeRunStatus::Failed}})
    {
        SCOPED_TRACE(Case.Distance);
        NPC->SetActorLocation(Hero->GetActorLocation() + FVector(Case.Distance, 0, 0));
        UStateTreeAIComponent* Brain = NewObject<UStateTreeAIComponent>(Controller);
        FStateTreeGetPlayerInstanceData Data;
        Data.NPC = NPC;
        Data.Controller = Controller;
        // The context works on the data through a pointer, so Data is declared first and outlives
        // it.
        FStateTreeExecutionContext Context(*Brain, INDEX_NONE, &Data);
        EXPECT_EQ(FStateTreeGetPlayerTask().EnterState(Context, FStateTreeTransitionResult()), Case.Expected);
        // Checked in both cases: the target is filled in even when the distance makes the task
        // fail.
        EXPECT_EQ(Data.TargetPlayer.Get(), Hero);
    }
    // No NPC bound: failed, not a crash.
    FStateTreeGetPlayerInstanceData Empty;
    FStateTreeExecutionContext Context(*NewObject<UStateTreeAIComponent>(Controller), INDEX_NONE, &Empty);
    EXPECT_EQ(FStateTreeGetPlayerTask().EnterState(Context, FStateTreeTransitionResult()), EStateTreeRunStatus::Failed);
}

TEST_F(SideScrollingTest, PickupsAreCountedAndTheWidgetShowsFromTheFirst)
{
    UClass* PickupClass = UClass::FindClass("/Game/Variant_SideScrolling/Blueprints/BP_SideScrollingPickup");
    auto* Mode = Cast<ASideScrollingGameMode>(World()->GetAuthGameMode());
    ASSERT_NE(Mode, nullptr);
    ASSERT_NE(Mode->UserInterface, nullptr);
    EXPECT_FALSE(Mode->UserInterface->IsInViewport());
    auto* First = World()->SpawnActor<ASideScrollingPickup>(PickupClass, FVector(300, 0, 100), FRotator::ZeroRotator);
    auto* Second = World()->SpawnActor<ASideScrollingPickup>(PickupClass, FVector(700, 0, 100), FRotator::ZeroRotator);
    // The weak pointer is made while the pickup certainly exists. It turns invalid when the pickup
    // is destroyed, where First would be left dangling.
    const TWeakObjectPtr<ASideScrollingPickup> FirstAlive(First);  // content destroys it: read it weakly after that
    for (int32 I = 0; I < 120; ++I)
    {
        Hero->DoMove(1.f);
        Tick();
    }
    EXPECT_EQ(Mode->PickupsCollected, 2);
    // Comparing the whole list shows that each pickup reported once, in order, with the running
    // total.
    EXPECT_EQ(GShownCounts, (std::vector<int32>{1, 2}));
    EXPECT_TRUE(Mode->UserInterface->IsInViewport());
    // Two states are accepted, since the pickup may already be removed or may still be on its way
    // out with its collision off.
    EXPECT_TRUE(!FirstAlive.IsValid() || !FirstAlive->GetActorEnableCollision()) << "collected: no second touch";
    Tick(60);
    EXPECT_FALSE(FirstAlive.IsValid()) << "content hides and removes it";
    (void)Second;
}

// The sample's own counter: a content class of the widget whose tree comes from its file and whose
// UpdatePickups sets the count's text.
TEST_F(SideScrollingTest, TheContentCounterWidgetShowsTheCountItIsGiven)
{
    auto* Counter = Cast<USideScrollingUI>(CreateWidget(PC(), UClass::FindClass("/Game/Variant_SideScrolling/UI/UI_SideScrolling")));
    ASSERT_NE(Counter, nullptr);
    ASSERT_NE(Counter->WidgetTree, nullptr);
    auto* Count = Cast<UTextBlock>(Counter->WidgetTree->FindWidget(FName("PickupCount")));
    ASSERT_NE(Count, nullptr);
    // This text comes from the widget's file, before any update.
    EXPECT_EQ(Count->GetText().ToString(), FString("0"));
    // Two amounts in a row show that the second replaces the first instead of being added to it,
    // and that two digits appear whole.
    for (const int32 Amount : {1, 12})
    {
        Counter->UpdatePickups(Amount);
        EXPECT_EQ(Count->GetText().ToString(), FString::Printf("%d", Amount));
    }
}

TEST_F(SideScrollingTest, TheMovingPlatformMovesOnInteractionAndResetsUnlessOneShot)
{
    UClass* Class = UClass::FindClass("/Game/Variant_SideScrolling/Blueprints/BP_SideScrollingMovingPlatform");
    for (const bool bOneShot : {false, true})
    {
        SCOPED_TRACE(bOneShot);
        auto* Platform = World()->SpawnActor<ASideScrollingMovingPlatform>(Class, FVector(0, 0, 500), FRotator::ZeroRotator);
        // The target is a place in the world and not an offset: the platform starts at 500 and
        // ends at 800.
        Platform->PlatformTarget = FVector(0, 0, 800);
        Platform->MoveDuration = 1.f;
        Platform->bOneShot = bOneShot;
        Platform->Interaction(Hero);
        EXPECT_TRUE(Platform->IsMoving());
        Tick(30);
        // After 30 of 60 ticks it is half way, at 500 + 300 / 2 = 650.
        EXPECT_NEAR(Platform->GetActorLocation().Z, 650.0, 10.0);
        // 70 ticks in all, past the one second move, so the platform must now stand exactly on its
        // target.
        Tick(40);
        EXPECT_NEAR(Platform->GetActorLocation().Z, 800.0, 1e-3);
        // A one-shot platform goes on reporting that it moves after it has arrived, while the
        // other is reset and reports false.
        EXPECT_EQ(Platform->IsMoving(), bOneShot) << "content reports the end";
    }
}

TEST_F(SideScrollingTest, LeavingOneSoftPlatformInsideAnothersBoxDoesNotLeaveTheCharacterStuck)
{
    // Soft collision is one switch: jumping up through a low platform into the check box of a
    // higher one, leaving the low one's box would turn blocking back on inside the high one's box.
    // The character must come to rest on something, not hang inside a platform.
    SoftPlatform(FVector(0, 0, 300));
    // The platforms fill Z 285 to 315 and 405 to 435, leaving a gap of 90 cm, less than the height
    // of the character. It therefore cannot stand between them without reaching into the upper
    // one.
    SoftPlatform(FVector(0, 0, 420));
    Tick(2);
    Hero->DoJumpStart();
    Tick(25);
    Hero->DoJumpStart();
    Tick(240);
    EXPECT_TRUE(Move()->IsMovingOnGround());
    // 90 is half the capsule's height, so this is the level of the character's feet.
    const double Bottom = Hero->GetActorLocation().Z - 90.0;
    const bool bOnGround = std::abs(Bottom - 2.15) < 3.0;
    // The platform's centre at 300, plus 15 to its top, plus the 2.15 cm at which a walking
    // character floats above a floor. The same sum gives 437.15 for the upper one.
    const bool bOnLow = std::abs(Bottom - 317.15) < 3.0;
    const bool bOnHigh = std::abs(Bottom - 437.15) < 3.0;
    // Any of the three floors will do, because the test does not fix how high the jumps reach. A
    // character hanging inside a platform matches none of them.
    EXPECT_TRUE(bOnGround || bOnLow || bOnHigh) << "rests at " << Bottom;
}
