// The sample variants' game modes and controllers: player starts by tag, extra local players,
// input contexts with forced touch controls, and replacement pawns.
#include "Game/Variants/VariantTestFixture.h"

#include "Core/LogCapture.h"
#include "Framework/GameInstance.h"
#include "Framework/LocalPlayer.h"
#include "GlimmerFen/GlimmerFen.h"
#include "GlimmerFen/Variant_Combat/CombatCharacter.h"
#include "GlimmerFen/Variant_Combat/CombatPlayerController.h"
#include "GlimmerFen/Variant_Platforming/PlatformingCharacter.h"
#include "GlimmerFen/Variant_Platforming/PlatformingGameMode.h"
#include "GlimmerFen/Variant_Platforming/PlatformingPlayerController.h"
#include "GlimmerFen/Variant_SideScrolling/SideScrollingPlayerController.h"
#include "Input/EnhancedInputSubsystem.h"
#include "Input/InputMappingContext.h"
#include "Object/ObjectLoading.h"
#include "UI/UserWidget.h"

// Each test starts its own engine on a freshly written map, so nothing carries over from one
// mode's test to the next.
class VariantModesTest : public FVariantFixture
{
protected:
    // Spliced into the map's Actors array right after StartA, hence the leading comma. StartA (X =
    // 0, tag Player0) thus stays the first start; StartB is tagged Player1 and StartC has no tag.
    static constexpr const char* Starts = R"(,
      { "Class": "PlayerStart", "Name": "StartB", "Location": [800, 0, 100], "Properties": { "Tags": ["Player1"] } },
      { "Class": "PlayerStart", "Name": "StartC", "Location": [-800, 0, 100] })";
};

TEST_F(VariantModesTest, TaggedStartsGoToTheirPlayersAndTheNextPlayerGetsAnyStart)
{
    // The last argument lands inside the GameMode JSON object behind the controller class, so it
    // too must begin with a comma.
    ASSERT_TRUE(StartVariantMap("PlatformingGameMode", "/Game/Variant_Platforming/Blueprints/BP_PlatformingCharacter",
                                "/Game/Variant_Platforming/Blueprints/BP_PlatformingPlayerController", Starts, R"(, "NumberOfLocalPlayers": 3)"));
    ASSERT_EQ(World()->GetGameInstance()->GetLocalPlayers().size(), 3u);
    ASSERT_NE(PlayerPawn<APlatformingCharacter>(0), nullptr);
    ASSERT_NE(PlayerPawn<APlatformingCharacter>(1), nullptr);
    ASSERT_NE(PlayerPawn<APlatformingCharacter>(2), nullptr);
    EXPECT_NEAR(PlayerPawn<APawn>(0)->GetActorLocation().X, 0.0, 60.0);
    EXPECT_NEAR(PlayerPawn<APawn>(1)->GetActorLocation().X, 800.0, 60.0);
    // No start carries a Player2 tag, so the third player may stand near any of X = 0, 800 or
    // -800; a pawn at 400, say, fails.
    const double Third = PlayerPawn<APawn>(2)->GetActorLocation().X;
    EXPECT_TRUE(std::abs(Third) < 100.0 || std::abs(Third - 800.0) < 100.0 || std::abs(Third + 800.0) < 100.0);
    // Each player is driven by its own controller id.
    EXPECT_EQ(PC(1)->GetLocalPlayer()->ControllerId, 1);
    EXPECT_EQ(PC(2)->GetLocalPlayer()->ControllerId, 2);
}

// The count is read from the game instance after two reopenings: if each load added its one extra
// player again, 2 would grow to 4.
TEST_F(VariantModesTest, ReopeningTheLevelAddsNoFurtherLocalPlayers)
{
    ASSERT_TRUE(StartVariantMap("PlatformingGameMode", "/Game/Variant_Platforming/Blueprints/BP_PlatformingCharacter",
                                "/Game/Variant_Platforming/Blueprints/BP_PlatformingPlayerController", Starts, R"(, "NumberOfLocalPlayers": 2)"));
    ASSERT_EQ(World()->GetGameInstance()->GetLocalPlayers().size(), 2u);
    UGameplayStatics::OpenLevel(World(), FName("L_VariantTest"));
    // Frames must run before the result is read, and World() is asked anew each time because
    // opening a level can replace the world.
    Tick(2);
    UGameplayStatics::OpenLevel(World(), FName("L_VariantTest"));
    Tick(2);
    EXPECT_EQ(World()->GetGameInstance()->GetLocalPlayers().size(), 2u);
    EXPECT_NE(PlayerPawn<APlatformingCharacter>(1), nullptr) << "the second player plays again";
}

TEST_F(VariantModesTest, ADestroyedPawnIsReplacedAtTheFirstPlayerStartWhateverItsTag)
{
    ASSERT_TRUE(StartVariantMap("SideScrollingGameMode", "/Game/Variant_SideScrolling/Blueprints/BP_SideScrollingCharacter",
                                "/Game/Variant_SideScrolling/Blueprints/BP_SideScrollingPlayerController", Starts));
    APawn* First = PC()->GetPawn();
    ASSERT_NE(First, nullptr);
    // Moved far from every start, so a replacement at the place of death (X = 1500) can't pass for
    // one at StartA (X = 0).
    First->SetActorLocation(FVector(1500, 0, 100));
    First->Destroy();
    Tick();
    APawn* Second = PC()->GetPawn();
    ASSERT_NE(Second, nullptr);
    // Only the pointer values are compared; First must not be dereferenced after Destroy.
    EXPECT_NE(Second, First);
    EXPECT_NEAR(Second->GetActorLocation().X, 0.0, 1.0) << "StartA comes first";
    // The replacement is watched the same way.
    Second->Destroy();
    Tick();
    EXPECT_NE(PC()->GetPawn(), nullptr);
}

TEST_F(VariantModesTest, ACombatCharacterIsReplacedWhereItWasPossessedOrWhereTheCheckpointSaid)
{
    ASSERT_TRUE(StartVariantMap("CombatGameMode", "CombatCharacter", "CombatPlayerController"));
    auto* Controller = Cast<ACombatPlayerController>(PC());
    ASSERT_NE(Controller, nullptr);
    // Set before the first pawn is destroyed, so that it is in place when the controller needs a
    // replacement.
    Controller->CharacterClass = ACombatCharacter::StaticClass();
    APawn* First = Controller->GetPawn();
    ASSERT_NE(First, nullptr);
    // Taken before the pawn is moved, as this is where the replacement is expected, not at X = 700
    // where the pawn is destroyed.
    const FVector Possessed = First->GetActorLocation();
    First->SetActorLocation(FVector(700, 0, 100));
    First->Destroy();
    Tick();
    ASSERT_NE(Controller->GetPawn(), nullptr);
    // Dist2D leaves out Z, so a difference in height between the two pawns doesn't matter.
    EXPECT_NEAR(FVector::Dist2D(Controller->GetPawn()->GetActorLocation(), Possessed), 0.0, 1.0);
    // From here the given transform wins over the possession point: the next pawn must appear at X
    // = -600.
    Controller->SetRespawnTransform(FTransform(FVector(-600, 0, 100)));
    Controller->GetPawn()->Destroy();
    Tick();
    ASSERT_NE(Controller->GetPawn(), nullptr);
    EXPECT_NEAR(Controller->GetPawn()->GetActorLocation().X, -600.0, 1.0);
}

TEST_F(VariantModesTest, ForcedTouchControlsLeaveOutTheMobileExcludedContextsAndShowTheControls)
{
    ASSERT_TRUE(StartVariantMap("PlatformingGameMode", "/Game/Variant_Platforming/Blueprints/BP_PlatformingCharacter",
                                "/Game/Variant_Platforming/Blueprints/BP_PlatformingPlayerController"));
    auto* Controller = Cast<APlatformingPlayerController>(PC());
    ASSERT_NE(Controller, nullptr);
    auto* Subsystem = ULocalPlayer::GetSubsystem<UEnhancedInputLocalPlayerSubsystem>(Controller->GetLocalPlayer());
    ASSERT_NE(Subsystem, nullptr);
    auto* Excluded = LoadObject<UInputMappingContext>(nullptr, "/Game/Input/IMC_Default");
    ASSERT_NE(Excluded, nullptr);
    Controller->MobileExcludedMappingContexts = {Excluded};

    struct FCase
    {
        bool bForce;
        bool bWidgetClass;
    };
    // Not forced: context added, no widget, no error. Forced with a class: context left out,
    // widget made. Forced without a class: context left out, no widget, error logged.
    for (const FCase Case : {FCase{false, true}, FCase{true, true}, FCase{true, false}})
    {
        // The trace prints 1, 3 and 2 for the three cases in order.
        SCOPED_TRACE(Case.bForce * 2 + Case.bWidgetClass);
        // Contexts added by the engine's start or the previous case would otherwise still be found
        // by HasMappingContext.
        Subsystem->ClearAllMappings();
        Controller->bForceTouchControls = Case.bForce;
        Controller->MobileControlsWidgetClass = Case.bWidgetClass ? UUserWidget::StaticClass() : nullptr;
        // Without this the widget made in the second case would still be set in the third, which
        // expects none.
        Controller->MobileControlsWidget = nullptr;
        // Opened before the setup call and closed with each pass, so it holds the messages of this
        // case alone.
        FLogCapture Log;
        Controller->SetupInputComponent();
        EXPECT_EQ(Subsystem->HasMappingContext(Excluded), !Case.bForce);
        EXPECT_EQ(Controller->MobileControlsWidget != nullptr, Case.bForce && Case.bWidgetClass);
        EXPECT_EQ(Log.Contains(LogGlimmerFen, ELogVerbosity::Error, "Could not spawn mobile controls widget."), Case.bForce && !Case.bWidgetClass);
    }
}
