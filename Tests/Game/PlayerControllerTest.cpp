/*
 * Checks how the player controller chooses between touch controls and desktop input, and that the
 * game module and its classes are registered. The first test runs one controller per case through
 * input set-up and BeginPlay, then looks at the widget, the error log and the mapping contexts
 * applied to the local player. The others start from the engine's side: a config file written
 * before start-up, and the state of the registries before a level is loaded. Settings have to be
 * in place before the step that reads them, so the tests use deferred spawning or write files
 * before StartEngine.
 */
#include "Shared/EngineFixture.h"

#include "GlimmerFen/GlimmerFen.h"
#include "GlimmerFen/GlimmerFenGameMode.h"
#include "GlimmerFen/GlimmerFenPlayerController.h"
#include "Core/ModuleManager.h"
#include "Framework/GameInstance.h"
#include "Framework/LocalPlayer.h"
#include "Input/EnhancedInputSubsystem.h"
#include "Input/InputMappingContext.h"
#include "UI/UserWidget.h"

// An empty widget class that lets a case name a touch widget without needing one in the content.
class UTestTouchWidget : public UUserWidget
{
    GF_CLASS(UTestTouchWidget, UUserWidget)
};
GF_IMPLEMENT_CLASS(UTestTouchWidget, "/Script/GameTest")

// Exposes the input set-up so a controller without a local player can be asked to run it.
class ATestGlimmerFenController : public AGlimmerFenPlayerController
{
    GF_CLASS(ATestGlimmerFenController, AGlimmerFenPlayerController)
public:
    using AGlimmerFenPlayerController::SetupInputComponent;
};
GF_IMPLEMENT_CLASS(ATestGlimmerFenController, "/Script/GameTest")

class GlimmerFenPlayerControllerTest : public FEngineFixture
{
};

// Runs four combinations of local player, forced touch and widget class. Being local decides
// whether anything happens at all; touch then adds the widget and drops the excluded contexts.
TEST_F(GlimmerFenPlayerControllerTest, TouchWidgetAndMappingContextsFollowLocalityAndTouchControls)
{
    ASSERT_TRUE(StartEngine("/Game/Maps/L_Play"));
    // The first three flags after the name are the input of a case, the rest what it must lead to.
    struct FCase
    {
        const char* Name;
        bool bLocal;
        bool bForceTouch;
        bool bWidgetClass;
        bool bExpectWidget;
        int32 ExpectErrors;
        bool bExpectDefaults;
        bool bExpectExcluded;
    };
    // The first case forces touch and has a widget class, yet expects nothing, so locality
    // outweighs both. In the third the missing class logs one error, but the default contexts are
    // still applied.
    const FCase Cases[] = {
        {"not local", false, true, true, false, 0, false, false},
        {"desktop", true, false, true, false, 0, true, true},
        {"forced, no widget class", true, true, false, false, 1, true, false},
        {"forced with widget class", true, true, true, true, 0, true, false},
    };
    // Each case creates its own player with a new id, so contexts applied in an earlier case
    // cannot show up in its subsystem.
    int32 PlayerId = 1;
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        auto* DefaultA = NewObject<UInputMappingContext>();
        auto* DefaultB = NewObject<UInputMappingContext>();
        auto* Excluded = NewObject<UInputMappingContext>();
        ULocalPlayer* Player = World()->GetGameInstance()->CreateLocalPlayer(PlayerId++);
        auto* Subsystem = Player->GetSubsystem<UEnhancedInputLocalPlayerSubsystem>();
        ASSERT_NE(Subsystem, nullptr);

        // Opened anew for each case and before the controller exists, so the error count covers
        // this case only.
        FLogCapture Log;
        // Deferred, because SetPlayer and BeginPlay below read the settings assigned in between.
        auto* PC = World()->SpawnActorDeferred<ATestGlimmerFenController>(ATestGlimmerFenController::StaticClass(), FTransform::Identity);
        PC->DefaultMappingContexts = {DefaultA, DefaultB};
        PC->MobileExcludedMappingContexts = {Excluded};
        PC->bForceTouchControls = Case.bForceTouch;
        if (Case.bWidgetClass)
            PC->MobileControlsWidgetClass = UTestTouchWidget::StaticClass();
        if (Case.bLocal)
            PC->SetPlayer(Player);  // builds the input component and runs SetupInputComponent
        else
            PC->SetupInputComponent();
        // Comes after input set-up, so BeginPlay already finds the player attached in the local
        // cases.
        PC->FinishSpawning(FTransform::Identity);  // BeginPlay

        EXPECT_EQ(PC->MobileControlsWidget != nullptr, Case.bExpectWidget);
        if (PC->MobileControlsWidget)
        {
            EXPECT_TRUE(PC->MobileControlsWidget->IsInViewport());
        }
        EXPECT_EQ(Log.Count(LogGlimmerFen, ELogVerbosity::Error, "Could not spawn mobile controls widget."), Case.ExpectErrors);

        // Comparing whole lists also checks order and repeats: the defaults in their own order,
        // then the excluded context. In the non-local case the unused player's list must stay
        // empty.
        std::vector<const UInputMappingContext*> Applied;
        for (const auto& A : Subsystem->GetAppliedContexts())
        {
            Applied.push_back(A.Context);
            EXPECT_EQ(A.Priority, 0);
            EXPECT_TRUE(A.Options.bIgnoreAllPressedKeysUntilRelease);
            EXPECT_FALSE(A.Options.bForceImmediately);
            EXPECT_FALSE(A.Options.bNotifyUserSettings);
        }
        std::vector<const UInputMappingContext*> Expected;
        if (Case.bExpectDefaults)
            Expected = {DefaultA, DefaultB};
        if (Case.bExpectExcluded)
            Expected.push_back(Excluded);
        EXPECT_EQ(Applied, Expected);
        // Removes the controller before the next case spawns its own in the same world.
        PC->Destroy();
    }
}

TEST_F(GlimmerFenPlayerControllerTest, ForceTouchControlsIsReadFromTheGameConfig)
{
    // Written before StartEngine, so that the value is there when the controller class takes its
    // defaults from config.
    WriteContentFile("Config/DefaultGame.ini", "[/Script/GlimmerFen.GlimmerFenPlayerController]\nbForceTouchControls=True\n");
    FLogCapture Log;
    ASSERT_TRUE(StartEngine("/Game/Maps/L_Play"));
    auto* PC = Cast<AGlimmerFenPlayerController>(World()->GetFirstPlayerController());
    ASSERT_NE(PC, nullptr);
    EXPECT_TRUE(PC->bForceTouchControls);
    EXPECT_TRUE(PC->ShouldUseTouchControls());
    EXPECT_EQ(Log.Count(LogGlimmerFen, ELogVerbosity::Error, "Could not spawn mobile controls widget."), 1) << "no widget class in the level";
}

// The first half runs without StartEngine, which shows that registration does not depend on a
// level being loaded.
TEST_F(GlimmerFenPlayerControllerTest, TheModuleAndItsClassesAreRegisteredBeforeTheFirstLevel)
{
    EXPECT_TRUE(FModuleManager::Get().IsModuleRegistered("GlimmerFen"));
    EXPECT_EQ(FModuleManager::Get().GetPrimaryGameModuleName(), FName("GlimmerFen"));
    EXPECT_EQ(FModuleManager::GetTargetName(), "GlimmerFen");
    // The lookup by path must give the very same class object as the C++ type.
    EXPECT_EQ(UClass::FindClass("/Script/GlimmerFen.GlimmerFenGameMode"), AGlimmerFenGameMode::StaticClass());
    EXPECT_EQ(LogGlimmerFen.GetDefaultVerbosity(), ELogVerbosity::Log);
    EXPECT_EQ(LogGlimmerfenAudio.GetDefaultVerbosity(), ELogVerbosity::Log);

    // The game mode sets nothing in code: the level's content names the classes.
    const auto* Mode = GetDefault<AGlimmerFenGameMode>();
    // Comparing with the base class's defaults shows that nothing was overridden, without naming
    // the default classes here.
    const auto* Base = GetDefault<AGameModeBase>();
    EXPECT_EQ(Mode->DefaultPawnClass.Get(), Base->DefaultPawnClass.Get());
    EXPECT_EQ(Mode->PlayerControllerClass.Get(), Base->PlayerControllerClass.Get());

    // Only now is a level loaded, and its game mode and first controller turn out to be the game's
    // own classes.
    ASSERT_TRUE(StartEngine("/Game/Maps/L_Play"));
    EXPECT_TRUE(World()->GetAuthGameMode<AGlimmerFenGameMode>());
    EXPECT_TRUE(Cast<AGlimmerFenPlayerController>(World()->GetFirstPlayerController()));
}
